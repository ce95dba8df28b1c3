#pragma once
// LevelController: what the player chose to play, for the whole run of the app: the song list,
// the song being played, the mode, the difficulty, the week, the character swap, and two running
// score totals (every round since the last start, and the current week's rounds in a row).
//
// The menus write gameDifficultMode / isSwapCharacter / currentWeek and call StartGame; the
// round reads GetCurrentSong() when it starts, hands its score to AddScore when it ends and asks
// NextSong / PreviousSong for the next round. Story play unlocks weeks one at a time through the
// stored "current-week-unlock"; every round's score is offered as a best score under the song's
// id, "mode-story" and "week-" + week (GameStatic::saveHighScore keeps only better ones).
//
// One instance, kept across scene loads: a scene that brings another copy has that copy's scene
// object destroyed at creation. Creation registers the debug console commands
//   "cl" <int>   "Change level"     jump to the song at that index and reload the round
//   "nl"         "Next level"       the song after the current one, reload
//   "cw" <int>   "Change week"      the first song of that week, reload
//   "cli" <text> "Change level id"  the song with that id, reload
// and fills DebugList's character-swap hook and Character's swap source while it lives.
//
// Bad requests (an id that names no song, an index outside the list, a week without songs, an
// empty list) are logged errors with a safe result; nothing here throws. Main thread only.
#include <memory>
#include <string>

#include "core/ILevelFlow.h"
#include "core/Song.h"
#include "core/SongData.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

enum class GameMode { FreePlay = 0, StoryMode = 1 };
enum class DifficultMode { easy = 0, normal = 1, hard = 2 };

class LevelController : public engine::Component, public ILevelFlow {
 public:
  /* STORED KEYS */
  static constexpr const char* KEY_CURRENT_WEEK_UNLOCK = "current-week-unlock";
  static constexpr const char* KEY_MODE_STORY = "mode-story";
  static constexpr const char* PREFIX_WEEK = "week-";

  /* INSTANCE */
  static inline engine::Handle<LevelController> ins;  ///< the live level flow; none before one is made

  /* FIELDS */
  std::shared_ptr<SongData> songData;  ///< the song list, set by the scene
  int currentSongId = 0;               ///< index into songData->listSong
  GameMode gameMode = GameMode::StoryMode;
  DifficultMode gameDifficultMode = DifficultMode::normal;
  int currentScore = 0;               ///< rounds since the last StartGame
  int currentWeek = 0;                ///< the week selected (0 .. GetMaxWeek())
  bool isSwapCharacter = false;       ///< the player sings the opponent's part
  int weekScore = 0;                  ///< rounds of scoredWeek in a row
  int scoredWeek = -1;                ///< the week weekScore belongs to; -1 after a start
  std::shared_ptr<Song> outsideSong;  ///< a free-play song from outside the list; null when none

  /* ILevelFlow (for the characters and the debug list) */
  bool IsSwapCharacter() const override { return isSwapCharacter; }
  void SetSwapCharacter(bool swap) override { isSwapCharacter = swap; }

  /* PLAY */
  // Starts play in `mode`: story mode takes the first song of currentWeek and clears the swap;
  // free play takes the song `levelId` (the first song, with a logged error, when no song has
  // that id) and moves currentWeek to its week. Resets the score totals. A story start into a
  // week without songs, or any start with no songs at all, is refused with a logged error and
  // changes nothing: false.
  // A free-play start of an id that is not in the list plays `record` instead when it is given
  // and carries that id (a server's or an online song): it is the current song until the next
  // start or level change, and there is no next or previous song after it.
  bool StartGame(GameMode mode, const std::string& levelId, std::shared_ptr<Song> record = nullptr);
  // The song being played; null with a logged error when the index lies outside the list.
  std::shared_ptr<Song> GetCurrentSong() const;
  // A new list of the songs of `week`, in list order; empty when there are none.
  SongList GetWeekSong(int week) const;
  // The week of the last song of the list; 0 with a logged error when the list is empty.
  int GetMaxWeek() const;
  // The next song (the index moves on), or null at the end of the list (the index stays). In
  // story mode, passing into a later week or past the end opens one more week.
  std::shared_ptr<Song> NextSong();
  // The previous song (the index moves back), or null at the start of the list.
  std::shared_ptr<Song> PreviousSong();
  // Adds a finished or lost round's score to the totals and offers the three best scores.
  void AddScore(int score);
  // The week story mode may start, from the store (0 when absent).
  static int GetUnlockedWeek();
  // The index of the first song with exactly this id, or -1.
  int FindSongIndex(const std::string& id) const;
  // The song whose stage, singers and portraits a round of `song` uses: `song`'s own when it has a
  // stage ("maps/" + id), else a song of the list with a stage from `song`'s week, or else from the
  // first week that has one (a song from the server or the online list has no stage of its own).
  // Null when it has a stage of its own or none can be lent.
  std::shared_ptr<Song> StageLenderFor(const Song& song) const;

  /* DEBUG COMMANDS (act on ins; mode, week and totals stay) */
  // Jumps to the song at `index` and reloads the round; an index outside the list is refused (logged).
  static void ChangeLevel(int index);
  // The song after the current one, then a reload; refused (logged) past the end of the list.
  static void NextLevel();
  // The first song of `week`, then a reload; refused (logged) for a week without songs.
  static void ChangeWeek(int week);
  // The song with this id, then a reload; an unknown id sets index 0, logs and does not reload.
  static void ChangeLevelId(std::string id);

 protected:
  void on_create() override;

 private:
  const SongList& songs() const;
  // Reloads the round through the hub's round controller, when both exist.
  static void ReloadRound();
};
