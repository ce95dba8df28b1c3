#pragma once
// PlayCounter: two running counts in the preferences store, read on every use: launches
// ("number_time_play_game", raised once per launch by core/LaunchCount) and games
// started, replays included ("number_time_play_song"). Every write is flushed at once, so an
// increase survives an immediate quit. Main thread only.
class PlayCounter {
 public:
  static constexpr const char* KEY_LAUNCHES = "number_time_play_game";
  static constexpr const char* KEY_GAMES = "number_time_play_song";

  /* LAUNCHES */
  static int getNumberTimePlayGame();  ///< 0 on a fresh install
  static void setNumberTimePlayGame(int value);
  static void increaseNumberTimePlayGame();
  static void IncreaseLaunchCount() { increaseNumberTimePlayGame(); }

  /* GAMES */
  static int getNumberTimePlaySong();  ///< 0 on a fresh install
  static void setNumberTimePlaySong(int value);
  static void increaseNumberTimePlaySong();
  static void IncreaseSongPlayCount() { increaseNumberTimePlaySong(); }
};
