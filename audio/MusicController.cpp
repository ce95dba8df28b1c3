#include "audio/MusicController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/GameConstants.h"
#include "core/MusicFiles.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/time/random.h"

namespace {

constexpr const char* TAG = "MusicController";
constexpr int NORMAL = 1, EASY = 0, HARD = 2;

// The shortest text that reads back as the same float ("1.25", not "1.250000").
std::string float_text(float value) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace

/* ROUND SET-UP */

bool MusicController::Init(const Song& song, IGameController* round) {
  song.LogSongInfo();
  currentSong = std::make_shared<const Song>(song);
  gameController = round;
  roundHandle_ = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(round));
  failureReported_ = false;
  if (!BuildLevelData(song)) return false;
  resetData();
  return true;
}

IGameController* MusicController::Round() const {
  // A round that is a component may be gone before us; a plain object is trusted as given.
  if (roundHandle_.id().slot != 0 && !roundHandle_) return nullptr;
  return gameController;
}

bool MusicController::BuildLevelData(const Song& song) {
  levelData.reset();
  if (!song.hasSongData) {
    // Generated play: rows are made up as the song goes.
    auto level = std::make_shared<LevelData>();
    level->numNote = 999999;
    level->speedOffset = 0;
    level->minLength = 3;
    level->starNotes1 = DEFAULT_STAR_NOTES_1;
    level->starNotes2 = DEFAULT_STAR_NOTES_2;
    level->starNotes3 = DEFAULT_STAR_NOTES_3;
    levelData = std::move(level);
    maxNoteBonus = 7;
    return true;
  }
  const IGameController* round = Round();
  const int difficulty = round ? round->GetDifficultMode() : NORMAL;
  const std::string key = song.GetFileKey();
  std::string fileName = key;
  if (difficulty == EASY) fileName += "-easy";
  else if (difficulty == HARD) fileName += "-hard";
  // A downloaded song comes with its one note file: the other difficulties play that one.
  auto chartExists = [](const std::string& name) {
    return engine::is_safe_id(name) &&
           (engine::files().exists(name + ".json") || engine::files().asset_exists("Level/" + name + ".json"));
  };
  if (fileName != key && !chartExists(fileName) && chartExists(key)) {
    engine::log_warning(
        TAG, "song " + song.id + " has no note file " + fileName + "; its note file " + key + " is played instead");
    fileName = key;
  }
  std::string error;
  auto level = LevelData::LoadPlayable(song.id, fileName, &error);
  if (!level) return false;  // logged
  levelData = std::move(level);
  // In 64 bits: a huge "num_note" must not overflow into a negative limit.
  const auto bonus = static_cast<std::int64_t>(levelData->numNote) * 150 / 400;
  maxNoteBonus = static_cast<int>(std::min<std::int64_t>(bonus, std::numeric_limits<int>::max()));
  return true;
}

void MusicController::resetData() {
  currentSegmentIndex = 0;
  currentNoteIndex = 0;
  currentNoteBonus = 0;
  if (levelData) {
    for (SegmentData& segment : levelData->segments)
      for (SectionRow& row : segment.notes)
        for (SectionData& section : row)
          for (const char* list : {"notes", "extra_notes"})
            if (NoteList* notes = section.GetNotes(list))
              for (NoteData& note : *notes) note.isSpawned = note.isPlayed = false;
  }
  canStartGame = false;
  canGenerateNextNote = true;
  nextGenerateTime = 0;
}

void MusicController::ReportLoadFailure(const std::string& reason) {
  if (failureReported_) return;  // both tracks may fail; the round hears of it once
  failureReported_ = true;
  if (IGameController* round = Round()) round->OnSongLoadFailed(reason);
}

bool MusicController::RejectShortTrack(float length) {
  if (!levelData || !currentSong) return false;
  // A track may end a little before its last row; one that stops this much earlier is broken.
  constexpr float SHORTFALL_SECONDS = 2.0f;
  float lastRow = 0;
  for (const SegmentData& segment : levelData->segments)
    for (const SectionRow& row : segment.notes)
      for (const SectionData& section : row) lastRow = std::max(lastRow, section.GetFloat("start_time"));
  const float needed = std::max(lastRow, currentSong->timeEnd);
  if (!(length + SHORTFALL_SECONDS < needed)) return false;
  const std::string what = "the audio of song " + currentSong->id + " lasts " + float_text(length) + " s, but its " +
                           (lastRow >= currentSong->timeEnd ? "chart" : "catalogue entry") + " runs to " +
                           float_text(needed) + " s: the file is cut short or damaged";
  canStartGame = false;
  // A downloaded copy goes aside (renamed, so the next start does not meet it again) and the
  // built-in one serves where there is one; with none left, the round is refused.
  std::vector<std::string> tracks{currentSong->GetInstrumentalAudioName()};
  if (currentSong->hasVocal) tracks.push_back(currentSong->GetVocalAudioName());
  bool moved = false;
  for (const std::string& track : tracks) {
    if (!MusicFileInDataFolder(track)) continue;
    const std::string rel = *MusicFileRelPath(track);
    moved = engine::files().rename(rel, rel + ".broken") || moved;
  }
  if (moved) {
    engine::log_error(TAG, what + "; the downloaded copy is moved aside and the game's own track is tried");
    const Song song = *currentSong;
    LoadMusic(song);
    return true;
  }
  engine::log_error(TAG, what);
  ReportLoadFailure(what);
  return true;
}

void MusicController::LoadMusic(const Song& song) {
  engine::Engine* engine = engine::Engine::current();
  engine::log_info(TAG, "StartLoadMusic :: " + float_text(engine ? engine->clock().time() : 0.0f));
  if (!levelData) {
    const std::string reason = "song " + song.id + " has no level data (its note file failed to load)";
    engine::log_error(TAG, "LoadMusic refused: " + reason);
    ReportLoadFailure(reason);
    return;
  }
  if (!musicPlayer) {
    const std::string reason = "the round scene gives the music controller no music player";
    engine::log_error(TAG, "LoadMusic refused: " + reason);
    ReportLoadFailure(reason);
    return;
  }
  // A second LoadMusic must not subscribe twice.
  if (completedListener_) musicPlayer->onLoadMusicCompleted.remove(completedListener_);
  if (errorListener_) musicPlayer->onLoadMusicError.remove(errorListener_);
  completedListener_ = musicPlayer->onLoadMusicCompleted.add([this] { OnSongAudioLoaded(); });
  errorListener_ = musicPlayer->onLoadMusicError.add([this] { OnSongAudioLoadError(); });
  failureReported_ = false;
  musicPlayer->LoadSongAudio(song);
}

void MusicController::OnSongAudioLoaded() {
  canStartGame = true;
  canGenerateNextNote = true;
  const float timeStart = currentSong ? currentSong->timeStart : 0.0f;
  const float timeEnd = currentSong ? currentSong->timeEnd : 0.0f;
  musicPlayer->ChangeTime(timeStart);
  const float length = musicPlayer->GetLength();
  if (RejectShortTrack(length)) return;
  const float end = timeEnd > timeStart ? timeEnd : length;
  songDuration = end - timeStart;
  if (!(songDuration > 0))
    engine::log_warning(TAG, "song " + (currentSong ? currentSong->id : std::string("?")) + " lasts " +
                                 float_text(songDuration) + " s from its start point; it will earn no stars");
  engine::log_info(TAG, "SongAudioLoadFinished");
  engine::log_info(TAG, "totalTime :: " + float_text(length));
  if (IGameController* round = Round()) round->startGame(1);
  nextBeat = 0;
  nextBeatBeforeMusic = 0;
}

void MusicController::OnSongAudioLoadError() {
  engine::log_error(TAG, "SongAudioLoadError");
  // A data-folder copy that is no playable audio (damaged, planted, half-written by something
  // else) would fail every launch: it goes aside and the game's own track is tried. A copy that
  // scans well failed for another reason (the device, say) and stays.
  if (currentSong) {
    std::vector<std::string> tracks{currentSong->GetInstrumentalAudioName()};
    if (currentSong->hasVocal) tracks.push_back(currentSong->GetVocalAudioName());
    if (SetAsideUnplayableTracks(tracks, currentSong->timeStart, currentSong->timeEnd)) {
      const Song song = *currentSong;
      LoadMusic(song);
      return;
    }
  }
  ReportLoadFailure("the audio of song " + (currentSong ? currentSong->id : std::string("?")) + " could not be loaded");
}

/* PLAYBACK */

void MusicController::PlayMusic() {
  if (musicPlayer) musicPlayer->Play();
}

void MusicController::PauseMusic() {
  if (musicPlayer) musicPlayer->Pause();
}

void MusicController::SetTimePlayMusic(float songTime) {
  if (musicPlayer) musicPlayer->ChangeTime((currentSong ? currentSong->timeStart : 0.0f) + songTime);
}

float MusicController::AudioPosition() const { return musicPlayer ? musicPlayer->GetTime() : 0.0f; }

float MusicController::GetCurrentTimePlay() {
  if (!currentSong) return AudioPosition();
  return AudioPosition() - currentSong->timeStart;
}

/* BEATS */

bool MusicController::BeatDue(float t, int* counter, float period) {
  const float delayed = t - GameConstants::MUSIC_DELAY_OFFSET - GameConstants::DEFAULT_DELAY_OFFSET;
  if (!(delayed > period * static_cast<float>(*counter))) return false;
  // The count comes from t itself, not t minus the offsets; one slow frame gives one beat.
  const float beats = t / period;
  *counter = beats < 2147483520.0f ? static_cast<int>(beats) + 1 : std::numeric_limits<int>::max();
  return true;
}

void MusicController::on_update() {
  if (!levelData) return;
  const int bpm = levelData->bpm;
  if (bpm <= 0) {
    // Generated play has no tempo by design; a chart without one is worth a word.
    if (!warnedBpm_ && currentSong && currentSong->hasSongData) {
      warnedBpm_ = true;
      engine::log_warning(TAG, "song " + levelData->songId + " has bpm " + std::to_string(bpm) + ": no beat is raised");
    }
    return;
  }
  const float period = 60.0f / static_cast<float>(bpm);
  const float position = AudioPosition();
  bool beat = false;
  if (position < 0.1f) {
    // Before the music has really started, the beat runs on the scene's clock.
    beat = BeatDue(engine::game_clock().time_since_scene_load(), &nextBeatBeforeMusic, period);
  } else if (canStartGame) {
    beat = BeatDue(position, &nextBeat, period);
  }
  if (beat) onBPMTick.invoke(bpm);
}

/* ROWS */

int MusicController::RandomRange(int lo, int hi) {
  if (random_) return random_(lo, hi);
  return engine::random().int_in_range(lo, hi - 1);
}

float MusicController::BoxSpeed() {
  const IGameController* round = Round();
  const float speed = round ? round->GetBoxSpeed() : GameConstants::DEFAULT_BOX_SPEED;
  if (std::isfinite(speed) && speed > 0) return speed;
  if (!warnedSpeed_) {
    warnedSpeed_ = true;
    engine::log_warning(TAG, "box speed " + float_text(speed) + " cannot size generated boxes; using the default " +
                                 float_text(GameConstants::DEFAULT_BOX_SPEED));
  }
  return GameConstants::DEFAULT_BOX_SPEED;
}

std::shared_ptr<SectionRow> MusicController::getNextNotes(bool bonus, float songTime) {
  if (bonus) return getNextNotesBonusTime(songTime);
  if (currentSong && currentSong->hasSongData)
    return WalkChart(songTime, &currentSegmentIndex, &currentNoteIndex, &NoteData::isSpawned);
  return GetNextRandomNotes(songTime);
}

std::shared_ptr<SectionRow> MusicController::GetNextNoteByDataForTest(float songTime) {
  return WalkChart(songTime, &testSegmentIndex, &testRowIndex, &NoteData::isPlayed);
}

std::shared_ptr<SectionRow> MusicController::WalkChart(float songTime, int* segmentIndex, int* rowIndex,
                                                       bool NoteData::*flag) {
  if (!levelData) return nullptr;
  auto& segments = levelData->segments;
  for (;;) {
    if (*segmentIndex < 0 || static_cast<size_t>(*segmentIndex) >= segments.size()) return nullptr;
    std::vector<SectionRow>& rows = segments[*segmentIndex].notes;
    auto advance = [&] {
      if (static_cast<size_t>(++*rowIndex) >= rows.size()) {
        ++*segmentIndex;
        *rowIndex = 0;
      }
    };
    if (*rowIndex < 0 || static_cast<size_t>(*rowIndex) >= rows.size()) {
      // A segment without rows has nothing to hand out.
      ++*segmentIndex;
      *rowIndex = 0;
      continue;
    }
    SectionRow& row = rows[*rowIndex];
    if (row.empty()) {
      advance();  // an empty row would give the round no box; pass over it
      continue;
    }
    SectionData& first = row.front();
    NoteList* notes = first.GetNotes("notes");
    NoteData* note = (notes && !notes->empty()) ? &notes->front() : nullptr;
    if (note && note->*flag) return nullptr;
    const float start = first.GetFloat("start_time", std::numeric_limits<float>::quiet_NaN());
    // Also false when either time is not a number; a row due exactly now is handed out.
    if (!(songTime >= start)) return nullptr;
    // A row whose first section has no sound note has no flag to set; the walk's index alone
    // keeps it from coming twice.
    if (note) note->*flag = true;
    advance();
    // Shares ownership with the level data, so the row outlives a new round's level if held.
    return std::shared_ptr<SectionRow>(levelData, &row);
  }
}

SectionData MusicController::MakeGeneratedSection(float height, float length, float songTime, int num) {
  SectionData section;
  if (num > 0) section.Set("num", num);
  section.Set("speed", 1);
  section.Set("length", length);
  section.Set("size_y", height);
  section.Set("extra_notes", NoteList{});
  section.Set("notes", NoteList{NoteData(-1, 1.0f, 0.0f, 240.0f, 0, 0.0f)});
  section.Set("start_time", songTime);
  return section;
}

std::shared_ptr<SectionRow> MusicController::GetNextRandomNotes(float songTime) {
  const int numNote = levelData ? levelData->numNote : 0;
  if (currentSegmentIndex >= numNote || nextGenerateTime > songTime) return nullptr;
  const int roll = RandomRange(0, 100);
  const float boxSize = GameConstants::DEFAULT_BOX_SIZE;
  int count = 1, num = 1;
  float height = boxSize;
  if (roll >= LONG_BOX_PERCENT) {
    count = RandomRange(1, 3);
  } else {
    height = boxSize * static_cast<float>(RandomRange(2, 5));
    num = 2;
  }
  const float length = height / BoxSpeed();
  auto row = std::make_shared<SectionRow>();
  for (int i = 0; i < count; ++i) row->push_back(MakeGeneratedSection(height, length, songTime, num));
  nextGenerateTime += length;  // once for the batch: boxes of a batch fall side by side
  return row;
}

std::shared_ptr<SectionRow> MusicController::getNextNotesBonusTime(float songTime) {
  if (currentNoteBonus >= maxNoteBonus || nextGenerateTime > songTime) return nullptr;
  ++currentNoteBonus;
  const int count = RandomRange(2, 5);
  const float boxSize = GameConstants::DEFAULT_BOX_SIZE;
  const float length = boxSize / BoxSpeed();
  auto row = std::make_shared<SectionRow>();
  for (int i = 0; i < count; ++i) row->push_back(MakeGeneratedSection(boxSize, length, songTime, 0));
  nextGenerateTime += length;
  return row;
}

int MusicController::resetDataForRevival(float songTime) {
  resetData();
  float step = engine::Engine::current() ? engine::game_clock().delta_time() : 0.0f;
  if (!(step > 0) || !std::isfinite(step)) {
    // A paused or first frame has no duration; stepping by it would never end.
    engine::log_warning(TAG, "resetDataForRevival: the frame lasts " + float_text(step) + " s; stepping by 1/60 s");
    step = 1.0f / 60.0f;
  }
  float t = 0;
  int count = 0;
  while (t <= songTime) {
    if (auto row = getNextNotes(false, t)) count += static_cast<int>(row->size());
    const float next = t + step;
    if (!(next > t)) break;  // so large a time that the step no longer moves it
    t = next;
  }
  SetCanStartGame(true);
  return count;
}

/* END AND STARS */

bool MusicController::CheckEndSong() {
  if (!musicPlayer || !musicPlayer->musicSource || !musicPlayer->musicSource->clip()) return false;
  const float timeStart = currentSong ? currentSong->timeStart : 0.0f;
  const float timeEnd = currentSong ? currentSong->timeEnd : 0.0f;
  // The last moment a playing track is sure to reach: at its very end the position returns to 0.
  const float lastReached = musicPlayer->GetLength() - 2.0f * engine::game_clock().delta_time() - 0.1f;
  float end = timeEnd;
  // An excerpt that runs to the end of the audio, or past it, ends where the track does, or the
  // song would never end.
  if (!(timeEnd > timeStart) || timeEnd > lastReached) end = lastReached;
  const float position = AudioPosition();
  if (canGenerateNextNote && position > end - 1.0f) canGenerateNextNote = false;
  if (position < end) return false;
  PauseMusic();
  return true;
}

int MusicController::GetGameStarByNotePass(int /*notes*/) {
  if (!(songDuration > 0) || !std::isfinite(songDuration)) {
    if (!warnedDuration_) {
      warnedDuration_ = true;
      engine::log_warning(TAG, "stars asked for while the song's duration is " + float_text(songDuration) +
                                   " s (audio not ready, or the song has no length): 0 stars");
    }
    return 0;
  }
  const float timeStart = currentSong ? currentSong->timeStart : 0.0f;
  // Single precision at every step: the thresholds are defined on float arithmetic.
  const float played = AudioPosition() - timeStart + STAR_TIME_BONUS;
  const float share = played / songDuration * 100.0f;
  if (share > STAR_3_PERCENT) return 3;
  if (share > STAR_2_PERCENT) return 2;
  if (share > STAR_1_PERCENT) return 1;
  return 0;
}

/* RELEASE */

void MusicController::Dispose() {
  if (musicPlayer) {
    if (completedListener_) musicPlayer->onLoadMusicCompleted.remove(completedListener_);
    if (errorListener_) musicPlayer->onLoadMusicError.remove(errorListener_);
    musicPlayer->Dispose();
  }
  completedListener_ = errorListener_ = 0;
}

void MusicController::on_destroy() {
  if (musicPlayer) {
    if (completedListener_) musicPlayer->onLoadMusicCompleted.remove(completedListener_);
    if (errorListener_) musicPlayer->onLoadMusicError.remove(errorListener_);
  }
  completedListener_ = errorListener_ = 0;
}
