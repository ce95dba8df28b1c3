/*
 * Runs a MusicController with a MusicPlayer in a simulated world of 60 frames per second, while a
 * FakeRound records the starts and failures it is told of. The playback tests write a chart and
 * silent audio as assets, call Init, then LoadMusic, and wait for the round to hear back before
 * they play, seek or step. Tests of the chart walk and of generated boxes stop after Init and pass
 * song times in by hand, so they play no audio. Times given to the controller count from the
 * song's start point, while times read from the player count from the start of the clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/AudioWorld.h"
#include "audio/MusicController.h"
#include "engine/log/log.h"

using audiotest::AudioWorld;
using audiotest::FakeRound;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The defaults describe a song with a note file, one audio track and no set points. A timeEnd of 0
// leaves the end to the audio, so a 6 s track starting at 2 s lasts 4 s. The id doubles as the
// song name; a test that needs another file name sets fileId afterwards.
Song make_song(const std::string& id, bool hasSongData = true, bool hasVocal = false, float timeStart = 0,
               float timeEnd = 0) {
  Song s;
  s.id = id;
  s.songName = id;
  s.hasSongData = hasSongData;
  s.hasVocal = hasVocal;
  s.timeStart = timeStart;
  s.timeEnd = timeEnd;
  return s;
}

// A chart with one row per entry of `rows`; each row holds `sections` sections due at its time.
std::string chart(int bpm, int numNote, const std::vector<std::pair<float, int>>& rows, const char* name = "Song") {
  // The text uses short key names, which the level data reads back under long ones: the inner o1,
  // for one, comes out as notes. bpm and num_note are written as given, so num_note need not match
  // the rows and a bpm of 0 goes through unchanged.
  std::string out = R"({"songName": ")" + std::string(name) + R"(", "bpm": )" + std::to_string(bpm) +
                    R"(, "num_note": )" + std::to_string(numNote) + R"(, "g1": [{"speed": 1, "o1": [)";
  for (size_t r = 0; r < rows.size(); ++r) {
    // The first row and the first section get no comma before them, since JSON allows neither a
    // leading nor a trailing one. A row of 0 sections would come out as [].
    out += r ? ",[" : "[";
    for (int s = 0; s < rows[r].second; ++s) {
      // The time goes in twice, on the section and on its single note, so that the two agree.
      // std::to_string writes six decimals, and whole seconds such as 1.000000 come back exactly.
      const std::string t = std::to_string(rows[r].first);
      out += (s ? "," : "") + std::string(R"({"p1": 1, "h1": )") + std::to_string(s) + R"(, "b1": )" + t +
             R"(, "n1": 0.1, "k1": 1.6, "o1": [{"h1": 60, "b1": )" + t + R"(, "vol": 1}], "l1": []})";
    }
    out += "]";
  }
  return out + "]}]}";
}

class MusicControllerTest : public ::testing::Test {
 protected:
  MusicControllerTest() {
    engine::Node* roundNode = engine::create_node("Round");
    round = roundNode->add_component<FakeRound>();
    engine::Node* musicNode = engine::create_node("Music");
    player = musicNode->add_component<MusicPlayer>();
    music = musicNode->add_component<MusicController>();
    music->musicPlayer = player;
    round->music = music;
  }

  // Puts a chart and a silent audio file for `id` in the assets folder.
  void put_song(const std::string& id, const std::string& text, double seconds = 5) {
    // WAV bytes go under an mp3 name, so loading has to go by the content and not the extension.
    // Writing the same id again replaces the pair, which lets one test run Init over several
    // charts.
    w.put_asset("Level/" + id + ".json", text);
    w.put_asset("MusicData/" + id + ".mp3", testsupport::silent_wav(seconds));
  }
  // Init, LoadMusic and wait for the round to be started.
  void start(const Song& song) {
    // starts and failures must both be empty on entry: the wait ends at the first entry in either,
    // so an old one would end it before this song has loaded. Waiting for failures too makes a
    // refused song fail with its message and not by timing out. A failed ASSERT leaves only this
    // method, and the test body goes on.
    ASSERT_TRUE(music->Init(song, round));
    music->LoadMusic(song);
    ASSERT_TRUE(w.wait_until([&] { return !round->starts.empty() || !round->failures.empty(); }));
    ASSERT_TRUE(round->failures.empty()) << round->failures.front();
  }

  // A member, so it is built before the constructor body creates the first node. The pointers
  // below refer to components that sit on those nodes, and the tests do not delete them.
  AudioWorld w;
  FakeRound* round = nullptr;
  MusicPlayer* player = nullptr;
  MusicController* music = nullptr;
};

TEST_F(MusicControllerTest, ASongLoadsAndStartsTheRoundOnce) {
  // 6 s of audio with a start point of 2 s leaves 6 - 2 = 4 s of song. The 30 frames at the end
  // check that the round is not started a second time.
  put_song("abc", chart(120, 3, {{1, 1}}), 6);
  start(make_song("abc", true, false, 2.0f));
  EXPECT_EQ(round->starts, std::vector<int>{1});
  EXPECT_TRUE(music->CanStartGame());
  EXPECT_TRUE(music->CanGenerateNextNote());
  EXPECT_NEAR(player->GetTime(), 2.0f, 1e-4) << "the track waits at the song's start point";
  EXPECT_NEAR(music->songDuration, 4.0f, 1e-3);
  w.step(30);
  EXPECT_EQ(round->starts.size(), 1u);
}

TEST_F(MusicControllerTest, SongTimeFollowsTheAudioThroughPauseResumeSeekAndSpeed) {
  put_song("abc", chart(120, 3, {{1, 1}}), 20);
  start(make_song("abc", true, false, 2.0f));
  EXPECT_NEAR(music->GetCurrentTimePlay(), 0.0f, 1e-4);
  music->PlayMusic();
  // 60 frames are one second of audio, so song time goes from 0 to 1 while the track itself goes
  // from 2 s to 3 s.
  w.step(60);
  EXPECT_NEAR(music->GetCurrentTimePlay(), 1.0f, 1e-3);
  music->PauseMusic();
  w.step(30);
  EXPECT_NEAR(music->GetCurrentTimePlay(), 1.0f, 1e-3) << "a paused song holds its time";
  music->PlayMusic();
  w.step(30);
  EXPECT_NEAR(music->GetCurrentTimePlay(), 1.5f, 1e-3);
  // Seeking takes song time: 5 s plus the start point of 2 s puts the track at 7 s.
  music->SetTimePlayMusic(5.0f);
  EXPECT_NEAR(music->GetCurrentTimePlay(), 5.0f, 1e-3);
  EXPECT_NEAR(player->GetTime(), 7.0f, 1e-3);
  // At 1.5 times the speed, 60 frames move the song by 1.5 s, from 5 to 6.5. Song time therefore
  // follows the audio position and not the number of frames.
  player->ChangePlaybackSpeed(1.5f);
  w.step(60);
  EXPECT_NEAR(music->GetCurrentTimePlay(), 6.5f, 1e-3);
}

// One world per tempo (one engine and one audio device at a time), so no fixture.
TEST(MusicControllerBeats, BeatsComeAtTheFirstFrameAfterEachDelayedBeat) {
  struct Case {
    int bpm;
    std::vector<float> after;  // audio positions the beats follow
  };
  // At 120 bpm a beat lasts 0.5 s and the ticks are 0.5 s apart. At 300 bpm a beat lasts 0.2 s,
  // yet the ticks come 0.4 s apart, one for two beats. In both cases the first is due at 0.225 s.
  for (const Case& c : {Case{120, {0.225f, 0.725f, 1.225f}}, Case{300, {0.225f, 0.625f, 1.025f, 1.425f}}}) {
    AudioWorld world;
    auto* r = engine::create_node("Round")->add_component<FakeRound>();
    engine::Node* n = engine::create_node("Music");
    auto* p = n->add_component<MusicPlayer>();
    auto* m = n->add_component<MusicController>();
    m->musicPlayer = p;
    world.put_asset("Level/abc.json", chart(c.bpm, 3, {{1, 1}}));
    world.put_asset("MusicData/abc.mp3", testsupport::silent_wav(5));
    const Song song = make_song("abc");
    ASSERT_TRUE(m->Init(song, r));
    m->LoadMusic(song);
    ASSERT_TRUE(world.wait_until([&] { return !r->starts.empty(); }));
    std::vector<float> at;
    m->onBPMTick.add([&](int bpm) {
      EXPECT_EQ(bpm, c.bpm);
      at.push_back(p->GetTime());
    });
    m->PlayMusic();
    // The window closes before the next tick would be due, at 1.725 s for 120 bpm and 1.825 s for
    // 300, so the number of ticks is exact.
    world.step(96);  // 1.6 s
    ASSERT_EQ(at.size(), c.after.size()) << c.bpm << " bpm";
    for (size_t i = 0; i < at.size(); ++i) {
      // A tick can only fall on a frame, so it lands up to 1/60 s after its due time. For the beat
      // at 0.225 s the first frame past it is the 14th, at about 0.2333 s. Taking one frame off
      // must lead back to the due time or earlier, with 1e-4 for rounding.
      EXPECT_GT(at[i], c.after[i]) << c.bpm << " bpm, beat " << i;
      EXPECT_LE(at[i] - 1.0f / 60.0f, c.after[i] + 1e-4f) << c.bpm << " bpm, beat " << i << " came a frame late";
    }
  }
}

TEST_F(MusicControllerTest, ABpmOfZeroRaisesNoBeatAndWarnsOnce) {
  put_song("abc", chart(0, 3, {{1, 1}}));
  // The capture opens before start, so a warning given during loading counts towards the one
  // allowed. The 120 frames played afterwards must not add another.
  LogCapture log;
  start(make_song("abc"));
  int beats = 0;
  music->onBPMTick.add([&](int) { ++beats; });
  music->PlayMusic();
  w.step(120);
  EXPECT_EQ(beats, 0);
  EXPECT_EQ(log.count(LogLevel::WARNING, "bpm 0"), 1);
}

TEST_F(MusicControllerTest, BeforeTheMusicBeatsRunOnSceneTime) {
  put_song("abc", chart(120, 3, {{1, 1}}));
  start(make_song("abc"));
  std::vector<float> at;
  music->onBPMTick.add([&](int) { at.push_back(engine::game_clock().time_since_scene_load()); });
  // 0.8 s covers the beats due at 0.225 and 0.725 s but not the next one at 1.225. Their times are
  // read from the scene clock, since the player's position does not move without PlayMusic.
  w.step(48);  // 0.8 s, the music standing at 0
  ASSERT_EQ(at.size(), 2u);
  EXPECT_GT(at[0], 0.225f);
  EXPECT_LT(at[0], 0.225f + 1.0f / 60.0f);
  EXPECT_GT(at[1], 0.725f);
}

TEST_F(MusicControllerTest, TheSongEndsAtTheClipsEndAndRowsStopOneSecondBefore) {
  put_song("abc", chart(120, 3, {{1, 1}}), 12);
  start(make_song("abc"));
  music->PlayMusic();
  w.step(1);
  // For 12 s of audio the end lies at 12 - 0.033 - 0.1, about 11.867 s, two frames and a tenth of
  // a second before the clip runs out. The start point is 0 here, so song time and clip time are
  // the same number.
  const float end = player->GetLength() - 2.0f / 60.0f - 0.1f;
  // With 1.05 s to go rows may still come. Six frames, or 0.1 s, later only 0.95 s are left and
  // they may not.
  music->SetTimePlayMusic(end - 1.05f);
  EXPECT_FALSE(music->CheckEndSong());
  EXPECT_TRUE(music->CanGenerateNextNote());
  w.step(6);
  EXPECT_FALSE(music->CheckEndSong());
  EXPECT_FALSE(music->CanGenerateNextNote()) << "no rows in the last second";
  // With 0.01 s to go, a single frame of about 0.0167 s crosses the end.
  music->SetTimePlayMusic(end - 0.01f);
  EXPECT_FALSE(music->CheckEndSong());
  w.step(1);
  EXPECT_TRUE(music->CheckEndSong());
  EXPECT_FALSE(player->musicSource->is_playing()) << "the end pauses the music";
}

TEST_F(MusicControllerTest, ASetEndPointEndsTheSongThere) {
  put_song("abc", chart(120, 3, {{1, 1}}), 12);
  // Points at 1 s and 4 s give 3 s of song, whatever the 12 s file still holds after them.
  start(make_song("abc", true, false, 1.0f, 4.0f));
  EXPECT_NEAR(music->songDuration, 3.0f, 1e-4);
  music->PlayMusic();
  music->SetTimePlayMusic(2.9f);
  EXPECT_FALSE(music->CheckEndSong());
  // Seven frames are about 0.117 s and take song time from 2.9 to about 3.017, just past the
  // duration of 3.
  w.step(7);
  EXPECT_TRUE(music->CheckEndSong());
}

TEST_F(MusicControllerTest, StarsGradeThePlayedShare) {
  put_song("abc", chart(120, 3, {{1, 1}}), 110);
  start(make_song("abc", true, false, 10.0f, 110.0f));
  // A duration of exactly 100 s makes a second worth one percent, so the shares can be read off
  // the positions. The share runs one second ahead: 39 s is 29 s into the song and counts as 30.
  ASSERT_FLOAT_EQ(music->songDuration, 100.0f);
  struct Case {
    float position;
    int stars;
  };
  // 39 s gives a share of 30.000002 in single precision; 108 s exactly 99.
  for (Case c : {Case{38.9f, 0}, Case{39.0f, 1}, Case{70.0f, 2}, Case{108.0f, 2}, Case{108.5f, 3}}) {
    // The shares come to about 29.9 for no star, 30 for one, 61 for two, 99 for still two and 99.5
    // for three. Position alone decides here, as the argument stays 0.
    player->ChangeTime(c.position);
    EXPECT_EQ(music->GetGameStarByNotePass(0), c.stars) << c.position;
  }
}

TEST_F(MusicControllerTest, ASongWithoutLengthEarnsNoStarsWithAWarning) {
  put_song("abc", chart(120, 3, {{1, 1}}), 5);
  LogCapture log;
  start(make_song("abc", true, false, 5.0f));  // starts at the very end of its audio
  EXPECT_LE(music->songDuration, 0.0f);
  // The share is taken of the duration, which is no use as a divisor at 0 or below, so the answer
  // is no stars. The second call is there for the warning, which must not come again.
  EXPECT_EQ(music->GetGameStarByNotePass(0), 0);
  EXPECT_EQ(music->GetGameStarByNotePass(0), 0);
  EXPECT_GE(log.count_level(LogLevel::WARNING), 1);
  EXPECT_EQ(log.count(LogLevel::WARNING, "0 stars"), 1) << "warned once, not every frame";
}

TEST_F(MusicControllerTest, TheChartWalkHandsOutOneDueRowPerCall) {
  put_song("abc", chart(120, 5, {{1.0f, 1}, {1.0f, 2}, {2.0f, 1}}));
  ASSERT_TRUE(music->Init(make_song("abc"), round));
  // The reference stays good through the whole test because resetData rewinds the loaded data and
  // does not replace it. The pointer comparisons below rest on that.
  SegmentData& segment = music->levelData->segments[0];
  EXPECT_EQ(music->getNextNotes(false, 0.99f), nullptr);
  auto first = music->getNextNotes(false, 1.0f);  // due exactly now
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first.get(), &segment.notes[0]) << "the level data's own row";
  auto second = music->getNextNotes(false, 1.0f);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->size(), 2u) << "two rows due together come in two calls";
  EXPECT_EQ(music->getNextNotes(false, 1.5f), nullptr);
  // A row whose first note is already spawned is held back until the data is reset.
  segment.notes[2][0].GetNotes("notes")->at(0).isSpawned = true;
  EXPECT_EQ(music->getNextNotes(false, 5.0f), nullptr);
  music->resetData();
  // resetData has cleared the flag set by hand and gone back to the first row. 5 s is late for all
  // three rows, yet they still come one per call and in chart order, so a long frame loses none.
  EXPECT_EQ(music->getNextNotes(false, 5.0f).get(), &segment.notes[0]);
  EXPECT_EQ(music->getNextNotes(false, 5.0f).get(), &segment.notes[1]);
  EXPECT_EQ(music->getNextNotes(false, 5.0f).get(), &segment.notes[2]);
  EXPECT_EQ(music->getNextNotes(false, 5.0f), nullptr) << "the chart is done";

  // The test walk marks isPlayed and leaves the round's walk alone.
  music->resetData();
  EXPECT_EQ(music->GetNextNoteByDataForTest(5.0f).get(), &segment.notes[0]);
  EXPECT_TRUE(segment.notes[0][0].GetNotes("notes")->at(0).isPlayed);
  EXPECT_FALSE(segment.notes[0][0].GetNotes("notes")->at(0).isSpawned);
  EXPECT_EQ(music->getNextNotes(false, 5.0f).get(), &segment.notes[0]);
}

TEST_F(MusicControllerTest, EmptyRowsAndSegmentsArePassedOver) {
  put_song("abc", R"({"num_note": 2, "track_1": [
      {"notes": []},
      {"notes": [[], [{"start_time": 1, "notes": [], "extra_notes": []}],
                 [{"start_time": 2, "notes": [{"note_id": 1}], "extra_notes": []}]]}]})");
  ASSERT_TRUE(music->Init(make_song("abc"), round));
  // The first segment has no rows and the second opens with an empty one; a single call steps over
  // both and reaches the row at 1 s. That row's section has no notes and is handed out all the
  // same.
  auto noNote = music->getNextNotes(false, 3.0f);
  ASSERT_NE(noNote, nullptr);
  EXPECT_FLOAT_EQ(noNote->at(0).GetFloat("start_time"), 1.0f);
  auto withNote = music->getNextNotes(false, 3.0f);
  ASSERT_NE(withNote, nullptr);
  EXPECT_FLOAT_EQ(withNote->at(0).GetFloat("start_time"), 2.0f);
  EXPECT_EQ(music->getNextNotes(false, 3.0f), nullptr);
}

TEST_F(MusicControllerTest, RevivalMarksTheRowsDueUpToATime) {
  put_song("abc", chart(120, 5, {{0.0f, 2}, {1.0f, 1}}));
  ASSERT_TRUE(music->Init(make_song("abc"), round));
  w.step(1);  // a frame of 1/60 s to step by
  // The row at 0 s holds two sections of one note each, which gives 2, and the row at 1 s is not
  // due yet. The normal walk goes on after the marked row, so asking at 0.5 s finds nothing.
  EXPECT_EQ(music->resetDataForRevival(0.0f), 2);
  EXPECT_TRUE(music->CanStartGame());
  EXPECT_EQ(music->getNextNotes(false, 0.5f), nullptr);
  EXPECT_NE(music->getNextNotes(false, 1.0f), nullptr);

  // Stepping frame by frame, each step asks once: rows due together come one step apart.
  put_song("abc", chart(120, 5, {{0.0f, 2}, {0.0f, 1}, {1.0f, 1}}));
  // Init reads the rewritten file and starts the walk afresh, so nothing marked above carries
  // over.
  ASSERT_TRUE(music->Init(make_song("abc"), round));
  // 2 + 1 + 1 notes make 4. The second row at 0 s is only picked up one step later, at 1/60 s, and
  // going on to 1.1 s leaves about six frames after 1 s for the last row.
  EXPECT_EQ(music->resetDataForRevival(1.1f), 4);
  EXPECT_EQ(music->getNextNotes(false, 10.0f), nullptr);
}

TEST_F(MusicControllerTest, GeneratedPlayMakesBoxesFromRandomRolls) {
  // Without song data there is no chart to read, so Init succeeds with no file in place and fills
  // in level data of its own.
  ASSERT_TRUE(music->Init(make_song("free", false), round));
  ASSERT_TRUE(music->levelData);
  EXPECT_EQ(music->levelData->numNote, 999999);
  EXPECT_EQ(music->levelData->minLength, 3);
  EXPECT_EQ(music->levelData->starNotes3, MusicController::DEFAULT_STAR_NOTES_3);
  EXPECT_EQ(music->maxNoteBonus, 7);

  std::vector<int> rolls;
  // A roll takes the next number from the list, so the numbers must stand in the order the
  // generator asks for them; assigning a new list sets up the next batch. The checks treat the
  // range as half-open: lo can come up, hi cannot.
  music->SetRandomForTests([&](int lo, int hi) {
    EXPECT_FALSE(rolls.empty());
    const int v = rolls.front();
    rolls.erase(rolls.begin());
    EXPECT_GE(v, lo);
    EXPECT_LT(v, hi);
    return v;
  });
  rolls = {29, 3};  // a long box, three box sizes high
  auto longRow = music->getNextNotes(false, 0.0f);
  ASSERT_NE(longRow, nullptr);
  ASSERT_EQ(longRow->size(), 1u);
  const SectionData& box = longRow->at(0);
  EXPECT_EQ(box.GetInt("num"), 2);
  // Three box sizes of 1.6 make 4.8, and at a box speed of 8 they take 4.8 / 8 = 0.6 s to pass.
  // The next batch may come once that time is over.
  EXPECT_FLOAT_EQ(box.GetFloat("size_y"), 1.6f * 3);
  EXPECT_FLOAT_EQ(box.GetFloat("length"), 1.6f * 3 / 8.0f);
  EXPECT_EQ(box.GetInt("speed"), 1);
  EXPECT_EQ(box.GetNotes("notes")->at(0), NoteData(-1, 1.0f, 0.0f, 240.0f, 0, 0.0f));
  EXPECT_TRUE(box.GetNotes("extra_notes")->empty());
  EXPECT_FLOAT_EQ(music->nextGenerateTime, 0.6f);

  EXPECT_EQ(music->getNextNotes(false, 0.5f), nullptr) << "not before the last batch has passed";
  // 29 gave a long box and 30 gives short ones, so the two rolls stand on either side of the
  // limit. For short boxes the second number is how many there are, here 2.
  rolls = {30, 2};  // two short boxes side by side
  auto pair = music->getNextNotes(false, 0.6f);
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(pair->size(), 2u);
  EXPECT_EQ(pair->at(1).GetInt("num"), 1);
  EXPECT_FLOAT_EQ(pair->at(1).GetFloat("start_time"), 0.6f);
  // A short box lasts 1.6 / 8 = 0.2 s, and boxes side by side pass together, so the next batch is
  // due at 0.8 s.
  EXPECT_FLOAT_EQ(music->nextGenerateTime, 0.6f + 0.2f) << "one box length for the batch, not two";

  // A bonus batch takes a single roll, the number of boxes. currentNoteBonus then goes up by 1 for
  // the batch and not by 3 for its boxes.
  rolls = {3};  // a bonus batch of three
  auto bonus = music->getNextNotes(true, 1.0f);
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->size(), 3u);
  EXPECT_FALSE(bonus->at(0).Has("num"));
  EXPECT_EQ(music->currentNoteBonus, 1);
}

TEST_F(MusicControllerTest, ABoxSpeedOfZeroFallsBackToTheDefaultWithAWarning) {
  // A box's length is its height divided by the box speed. Dividing by 0 would make
  // nextGenerateTime infinite, and no further batch would ever come due.
  round->boxSpeed = 0;
  ASSERT_TRUE(music->Init(make_song("free", false), round));
  // 50 lies above the long-box limit and picks short boxes; a range that does not begin at 0 gives
  // its lowest value. The row is therefore the same on each run.
  music->SetRandomForTests([](int lo, int) { return lo == 0 ? 50 : lo; });
  LogCapture log;
  auto row = music->getNextNotes(false, 0.0f);
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->at(0).GetFloat("length"), 1.6f / 8.0f);
  EXPECT_TRUE(std::isfinite(music->nextGenerateTime));
  EXPECT_EQ(log.count_level(LogLevel::WARNING), 1);
}

TEST_F(MusicControllerTest, BonusLimitAndFileNameFollowTheLevel) {
  struct Case {
    int numNote;
    int maxBonus;
  };
  // The limit is not one fixed fraction of num_note: 7 gives 2, while 400 gives 150, more than a
  // third. With 2 notes the limit is 0, and a bonus is then refused even at a late time.
  for (Case c : {Case{7, 2}, Case{400, 150}, Case{2, 0}}) {
    put_song("abc", chart(120, c.numNote, {{1, 1}}));
    ASSERT_TRUE(music->Init(make_song("abc"), round));
    EXPECT_EQ(music->maxNoteBonus, c.maxBonus) << c.numNote;
    if (c.maxBonus == 0) {
      EXPECT_EQ(music->getNextNotes(true, 100.0f), nullptr);
    }
  }
  struct Name {
    int difficulty;
    const char* file;
  };
  // Each chart carries its file name as songName, so the loaded level data shows which file was
  // read. All three exist before the loop below, so a wrong choice shows up as a wrong name and
  // not as a failed load.
  for (Name n : {Name{0, "abc-easy"}, Name{1, "abc"}, Name{2, "abc-hard"}})
    w.put_asset(std::string("Level/") + n.file + ".json", chart(120, 3, {{1, 1}}, n.file));
  for (Name n : {Name{0, "abc-easy"}, Name{1, "abc"}, Name{2, "abc-hard"}}) {
    round->difficulty = n.difficulty;
    ASSERT_TRUE(music->Init(make_song("abc"), round));
    EXPECT_EQ(music->levelData->songName, n.file);
  }
  // The file key, not the id, names the file.
  Song keyed = make_song("other");
  keyed.fileId = "abc";
  round->difficulty = 2;
  ASSERT_TRUE(music->Init(keyed, round));
  EXPECT_EQ(music->levelData->songName, "abc-hard");
  // songId still comes from the id, so borrowing a note file does not change which song the level
  // data belongs to.
  EXPECT_EQ(music->levelData->songId, "other");
}

TEST_F(MusicControllerTest, BrokenNoteFilesFailTheRoundInsteadOfLeavingItWaiting) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no note file at all
  };
  const Case cases[] = {
      {"syntax error", R"({"num_note": 3, "track_1": [)"},
      {"wrong shape", R"({"num_note": 3, "track_1": [[1, 2]]})"},
      {"missing num_note", R"({"track_1": [{"notes": [[{"start_time": 1, "notes": [{}], "extra_notes": []}]]}]})"},
      {"empty track", R"({"num_note": 3, "track_1": []})"},
      {"no note file", nullptr},
  };
  for (const Case& c : cases) {
    // The file of the case before has to go, or the case with nullptr would read that text again.
    std::filesystem::remove(w.assets + "/Level/bad.json");
    if (c.text) w.put_asset("Level/bad.json", c.text);
    // The audio is good, so the failure can only come from the note file.
    w.put_asset("MusicData/bad.mp3", testsupport::silent_wav(2));
    round->starts.clear();
    round->failures.clear();
    LogCapture log;
    const Song song = make_song("bad");
    EXPECT_FALSE(music->Init(song, round)) << c.name;
    EXPECT_GE(log.count_level(LogLevel::ERROR), 1) << c.name;
    // A round that goes on to load the audio anyway hears of the failure instead of waiting.
    music->LoadMusic(song);
    EXPECT_TRUE(w.wait_until([&] { return !round->failures.empty(); })) << c.name;
    // Ten more frames give a second report or a late start time to show up.
    w.step(10);
    EXPECT_EQ(round->failures.size(), 1u) << c.name;
    EXPECT_TRUE(round->starts.empty()) << c.name;
  }
}

TEST_F(MusicControllerTest, ADownloadedNoteFileThatCannotBePlayedIsMovedAsideAndTheBuiltInChartPlays) {
  // Note files that parse (or nearly), each of which would leave the round without a box to play
  // or an end.
  const char* hostile[] = {
      "{}",
      R"({"num_note": 3, "track_1": []})",
      R"({"num_note": 0, "track_1": [{"notes": [[{"start_time": 1, "notes": [{}], "extra_notes": []}]]}]})",
      R"({"num_note": -5, "track_1": [{"notes": [[{"start_time": 1, "notes": [{}], "extra_notes": []}]]}]})",
      R"({"track_1": [{"notes": [[{"start_time": 1, "notes": [{}], "extra_notes": []}]]}]})",
      R"({"num_note": 2147483647, "track_1": [{"notes": [[], []]}]})",
      R"({"num_note": 3, "track_1": "none", "g1": []})",
  };
  put_song("abc", chart(120, 3, {{1, 1}}, "built in"));
  for (const char* text : hostile) {
    SCOPED_TRACE(text);
    // With the last pass's copy gone, the file read back below must have been moved there in this
    // pass.
    std::filesystem::remove(w.data + "/abc.json.broken");
    // The data folder holds downloaded copies and is looked at before the assets, so this text
    // hides the built-in chart until it is moved away.
    w.put_data("abc.json", text);
    round->starts.clear();
    round->failures.clear();
    LogCapture log;
    start(make_song("abc"));
    EXPECT_EQ(music->levelData->songName, "built in");
    EXPECT_EQ(log.count(LogLevel::ERROR, "abc.json.broken"), 1);
    EXPECT_FALSE(std::filesystem::exists(w.data + "/abc.json"));
    // The file is moved with its content whole. It is read in binary so that the comparison covers
    // the exact bytes.
    std::ifstream aside(w.data + "/abc.json.broken", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>()), text);
    // The next round plays the built-in chart without a word.
    LogCapture next;
    // The download is no longer there, so Init goes straight to the built-in chart and has nothing
    // to report.
    ASSERT_TRUE(music->Init(make_song("abc"), round));
    EXPECT_EQ(next.count_level(LogLevel::ERROR), 0);
  }
  // A song with no built-in chart behind its download fails its round, and the copy goes too.
  w.put_data("online_only.json", hostile[1]);
  w.put_asset("MusicData/online_only.mp3", testsupport::silent_wav(2));
  LogCapture log;
  EXPECT_FALSE(music->Init(make_song("online_only"), round));
  EXPECT_TRUE(log.has(LogLevel::ERROR, "cannot be played"));
  EXPECT_FALSE(std::filesystem::exists(w.data + "/online_only.json"));
}

TEST_F(MusicControllerTest, MissingOrBrokenAudioFailsTheRound) {
  struct Case {
    const char* name;
    bool hasVocal;
    const std::string* backing;  // bytes of the music track; nullptr: no file
    const std::string* vocals;
  };
  // The cases point at these two strings, and comparing a pointer with &wav below tells a good
  // track from a broken one.
  const std::string wav = testsupport::silent_wav(2), junk = "this is not audio";
  const Case cases[] = {
      {"missing file", false, nullptr, nullptr},       {"undecodable file", false, &junk, nullptr},
      {"both tracks missing", true, nullptr, nullptr}, {"vocal track missing", true, &wav, nullptr},
      {"vocal track undecodable", true, &wav, &junk},
  };
  for (const Case& c : cases) {
    // The case's place in the table makes the id, s0 to s4, so no case finds files left by an
    // earlier one.
    const std::string id = std::string("s") + std::to_string(&c - cases);
    w.put_asset("Level/" + id + ".json", chart(120, 3, {{1, 1}}));
    // A song with vocals keeps its music under the id with _Backing and the voice under _Vocals.
    // Without vocals the plain id names the one file.
    const std::string music_file = c.hasVocal ? id + "_Backing" : id;
    if (c.backing) w.put_asset("MusicData/" + music_file + ".mp3", *c.backing);
    if (c.vocals) w.put_asset("MusicData/" + id + "_Vocals.mp3", *c.vocals);
    round->starts.clear();
    round->failures.clear();
    LogCapture log;
    const Song song = make_song(id, true, c.hasVocal);
    ASSERT_TRUE(music->Init(song, round)) << c.name;
    music->LoadMusic(song);
    EXPECT_TRUE(w.wait_until([&] { return !round->failures.empty(); })) << c.name;
    if (c.hasVocal && c.backing == &wav) {
      // The good track still lands, and must not start a round whose other track failed.
      EXPECT_TRUE(w.wait_until([&] { return player->musicSource->clip() != nullptr; })) << c.name;
    }
    // The first failure ended the wait, but the other track may still be loading. These frames let
    // its result arrive before the count of one is checked.
    w.step(10);
    EXPECT_EQ(round->failures.size(), 1u) << c.name << ": told once, even when both tracks fail";
    EXPECT_TRUE(round->starts.empty()) << c.name;
    EXPECT_FALSE(music->CanStartGame()) << c.name;
    EXPECT_TRUE(log.has(LogLevel::ERROR, "SongAudioLoadError")) << c.name;
  }
}

TEST_F(MusicControllerTest, TheShippedTutorialAndAVocalSongPlayEndToEnd) {
  // Assets now come from the game's own folder, so files written with put_asset would no longer be
  // found. Downloads are still looked up in the world's data folder.
  engine::files() = engine::Files(w.data, TAPFALL_ASSETS_DIR);
  Song tutorial = make_song("tutorial");
  start(tutorial);
  EXPECT_EQ(music->levelData->songName, "Tap Along");
  EXPECT_NEAR(player->GetLength(), 32.0f, 1.0f);
  music->PlayMusic();
  w.step(30);
  EXPECT_NEAR(music->GetCurrentTimePlay(), 0.5f, 1e-3);
  // The first row comes due at its start time and not before.
  const float first = music->levelData->segments[0].notes[0][0].GetFloat("start_time");
  // Holds only as long as the tutorial's first row comes later than 0.5 s.
  EXPECT_EQ(music->getNextNotes(false, music->GetCurrentTimePlay()), nullptr);
  music->SetTimePlayMusic(first);
  auto row = music->getNextNotes(false, music->GetCurrentTimePlay());
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->at(0).GetFloat("start_time"), first);

  // A song with vocals: both tracks load, start together and stay together.
  music->Dispose();
  // The tutorial's entry would end the wait in start before the new song has loaded.
  round->starts.clear();
  const Song harbor = make_song("harbor_lights", true, true);
  start(harbor);
  ASSERT_TRUE(player->vocalSource->clip());
  music->PlayMusic();
  w.step(90);
  player->Pause();
  player->ChangeTime(10.0f);
  player->Play();
  // 45 frames are 0.75 s, so the seek to 10 s, made while paused, ends at 10.75. The two positions
  // are compared as doubles, to show that neither track gained on the other through the pause and
  // the seek.
  w.step(45);
  EXPECT_DOUBLE_EQ(player->musicSource->time_precise(), player->vocalSource->time_precise());
  EXPECT_NEAR(player->GetTime(), 10.75f, 1e-3);
}

}  // namespace

namespace {

TEST_F(MusicControllerTest, ATrackMuchShorterThanItsChartIsBroken) {
  // The chart runs to 20 s; the tracks are a cut-short 1.2 s copy or a whole 21 s one.
  const std::string text = chart(120, 3, {{1, 1}, {10, 1}, {20, 1}});
  const std::string cut = testsupport::silent_wav(1.2), whole = testsupport::silent_wav(21);

  // A downloaded copy cut short goes aside and the game's own track plays.
  w.put_asset("Level/dl.json", text);
  w.put_asset("MusicData/dl.mp3", whole);
  w.put_data("MusicData/dl.mp3", cut);
  {
    LogCapture log;
    start(make_song("dl"));
    EXPECT_NEAR(player->GetLength(), 21.0f, 0.05f);
    EXPECT_TRUE(log.has(LogLevel::ERROR, "moved aside"));
    EXPECT_FALSE(std::filesystem::exists(w.data + "/MusicData/dl.mp3"));
    EXPECT_TRUE(std::filesystem::exists(w.data + "/MusicData/dl.mp3.broken"));
  }

  struct Refused {
    const char* name;
    double seconds;
    float timeEnd;  // what the catalogue says, 0: nothing
  };
  // 21 s are enough for the chart's last row at 20 s, so in the second case only the timeEnd of 40
  // s can refuse the track. Neither case has a second copy to fall back on.
  for (const Refused& c :
       {Refused{"a built-in track cut short", 1.2, 0}, Refused{"shorter than the catalogue says", 21, 40}}) {
    SCOPED_TRACE(c.name);
    // Gives r0 and r40, so the two cases do not share files.
    const std::string id = "r" + std::to_string(static_cast<int>(c.timeEnd));
    put_song(id, text, c.seconds);
    round->starts.clear();
    round->failures.clear();
    LogCapture log;
    const Song song = make_song(id, true, false, 0, c.timeEnd);
    ASSERT_TRUE(music->Init(song, round));
    music->LoadMusic(song);
    // The wait also ends on a start, so a track accepted by mistake fails the checks below and
    // does not run out the time.
    ASSERT_TRUE(w.wait_until([&] { return !round->failures.empty() || !round->starts.empty(); }));
    w.step(10);
    EXPECT_TRUE(round->starts.empty());
    ASSERT_EQ(round->failures.size(), 1u);
    EXPECT_NE(round->failures.front().find("cut short"), std::string::npos) << round->failures.front();
    EXPECT_FALSE(music->CanStartGame());
  }
}

}  // namespace
