#pragma once
// MusicController: owns the song of a round.
//
// For the round controller it builds the song's LevelData from the note file (or an empty level
// for generated play), has the MusicPlayer load the song's audio and calls the round's
// startGame(1) once the audio is ready, hands out the chart one row at a time as song time
// passes (or makes rows up for a song without a note file), raises onBPMTick at the song's
// tempo, tells when the song has ended and turns the played share of the song into 0 to 3 stars.
//
// Two clocks: the audio position (the music track's position from the start of its file) and
// the song time, the audio position minus the song's timeStart. Chart times are song times.
//
// Failures reach the round: Init answers false when the note file cannot be loaded or played,
// and the round's OnSongLoadFailed is called when LoadMusic cannot start or a track fails, so a
// round never waits for a start that will not come. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/IGameController.h"
#include "audio/MusicPlayer.h"
#include "chart/LevelData.h"
#include "core/Song.h"
#include "engine/scene/component.h"
#include "engine/ui/listeners.h"

class MusicController : public engine::Component {
 public:
  /* CONSTANTS */
  static constexpr int STAR_1_PERCENT = 30;  ///< played share (percent) above which 1 star is given
  static constexpr int STAR_2_PERCENT = 60;
  static constexpr int STAR_3_PERCENT = 99;
  static constexpr float STAR_TIME_BONUS = 1.0f;  ///< seconds added to the played time
  static constexpr int LONG_BOX_PERCENT = 30;     ///< chance that a random batch is one long box
  static constexpr int DEFAULT_STAR_NOTES_1 = 100;
  static constexpr int DEFAULT_STAR_NOTES_2 = 300;
  static constexpr int DEFAULT_STAR_NOTES_3 = 600;

  /* FIELDS */
  IGameController* gameController = nullptr;  ///< weak: the round; set by Init
  std::shared_ptr<LevelData> levelData;       ///< built by Init; rows handed out keep it alive
  int currentSegmentIndex = 0;
  int currentNoteIndex = 0;
  int currentNoteBonus = 0;
  int maxNoteBonus = 0;
  bool canStartGame = false;
  bool canGenerateNextNote = false;
  float nextGenerateTime = 0;
  float songDuration = 0;                   ///< playable length, known once the audio is ready
  std::shared_ptr<const Song> currentSong;  ///< a copy of the round's song record
  engine::Handle<MusicPlayer> musicPlayer;  ///< set in the scene
  engine::Listeners<int> onBPMTick;         ///< raised on the beat with levelData->bpm
  int nextBeat = 0;
  int nextBeatBeforeMusic = 0;
  int testRowIndex = 0;
  int testSegmentIndex = 0;

  /* ROUND SET-UP */
  // Sets up a round of `song` for `round`: builds the level data and resets the walk. False,
  // with the reason logged, when the song's note file cannot be loaded or holds nothing to play;
  // currentSong and gameController are set even then.
  bool Init(const Song& song, IGameController* round);
  // Starts loading the song's audio; the round's startGame(1) follows once it is ready, or its
  // OnSongLoadFailed when it cannot be loaded (also when Init failed or there is no player).
  virtual void LoadMusic(const Song& song);
  // Builds levelData for `song`; false (logged) when the note file fails to load or to play.
  virtual bool BuildLevelData(const Song& song);
  // Rewinds the chart walk, clears every note's flags and closes the start gate.
  virtual void resetData();

  /* PLAYBACK */
  virtual void PlayMusic();
  virtual void PauseMusic();
  // Seeks to a song time (both tracks).
  virtual void SetTimePlayMusic(float songTime);
  // The song time: the audio position minus the song's timeStart (0 before any song).
  virtual float GetCurrentTimePlay();
  virtual bool IsOnlineSong() { return false; }

  /* GATES */
  virtual bool CanStartGame() { return canStartGame; }
  virtual void SetCanStartGame(bool can) { canStartGame = can; }
  virtual bool CanGenerateNextNote() { return canGenerateNextNote; }
  virtual void SetCanGenerateNextNote(bool can) { canGenerateNextNote = can; }

  /* ROWS */
  // The next row due at `songTime` (or a bonus row when `bonus`), or nullptr when nothing is
  // due. Chart rows are the level data's own (do not change them, except the notes' flags);
  // generated rows are new and belong to the caller.
  virtual std::shared_ptr<SectionRow> getNextNotes(bool bonus, float songTime);
  virtual std::shared_ptr<SectionRow> getNextNotesBonusTime(float songTime);
  // The chart walk on its own indices, marking isPlayed instead of isSpawned (tests).
  std::shared_ptr<SectionRow> GetNextNoteByDataForTest(float songTime);
  // Resets, then marks every row due up to `songTime` as handed out; answers their section count.
  virtual int resetDataForRevival(float songTime);

  /* END AND STARS */
  // True once the audio position reaches the end point (the music is then paused). In the last
  // second before it, rows stop. False while the music has no clip.
  virtual bool CheckEndSong();
  // 0 to 3 stars for the share of the song played so far; the argument is not used. 0 with a
  // warning while the song's duration is unknown or 0.
  virtual int GetGameStarByNotePass(int notes);

  /* RELEASE */
  // Unsubscribes from the player and releases its clips; the round calls it when destroyed.
  void Dispose();

  /* TESTS */
  // Replaces the source of whole random numbers: fn(lo, hi) answers one in [lo, hi).
  void SetRandomForTests(std::function<int(int, int)> fn) { random_ = std::move(fn); }

 protected:
  void on_update() override;
  // Drops the player's listeners, which point at this controller.
  void on_destroy() override;

 private:
  void OnSongAudioLoaded();
  // True (and the round refused, or the built-in track loading instead) when the loaded track is
  // much shorter than its chart or than the catalogue says: a file cut short, not a song.
  bool RejectShortTrack(float length);
  void OnSongAudioLoadError();
  void ReportLoadFailure(const std::string& reason);
  IGameController* Round() const;
  float AudioPosition() const;
  float BoxSpeed();
  int RandomRange(int lo, int hi);
  std::shared_ptr<SectionRow> WalkChart(float songTime, int* segmentIndex, int* rowIndex, bool NoteData::*flag);
  std::shared_ptr<SectionRow> GetNextRandomNotes(float songTime);
  SectionData MakeGeneratedSection(float height, float length, float songTime, int num);
  bool BeatDue(float t, int* counter, float period);

  engine::Handle<engine::Component> roundHandle_;  ///< when the round is a component: tells it is alive
  int completedListener_ = 0, errorListener_ = 0;  ///< ids in the player's events; 0: none
  bool failureReported_ = false;                   ///< the round heard of this song's failure
  bool warnedBpm_ = false, warnedDuration_ = false, warnedSpeed_ = false;
  std::function<int(int, int)> random_;
};
