#pragma once
// LaunchCount: the stored launch counter "number_time_play_game", raised once per start of the
// process. Both the main scene hub and the home screen count the launch when they start; the
// first of them raises the counter and the other, like every later return to the home screen,
// finds the launch already counted. Whether this is the first launch ever is decided from the
// count the launch started with, so nothing that happens later in the run changes the answer.
// Main thread only.
class LaunchCount {
 public:
  static constexpr const char* KEY = "number_time_play_game";

  // Raises the stored counter by one (flushed) the first time it is called in this process;
  // later calls store nothing. Returns the count this launch made (1 on a fresh install).
  static int CountThisLaunch();
  // True when this launch started with a count of 0: a fresh install. Counts the launch first
  // when nothing has yet.
  static bool IsFirstLaunch();
  // Forgets that this process counted a launch, so the next CountThisLaunch counts again: for a
  // test that plays a second launch inside one process.
  static void ForgetThisLaunch();
};
