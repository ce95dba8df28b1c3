#pragma once
// Test helpers for the stored state: a throw-away folder, the game's store opened on a file in
// it, and a child process killed outright, as a crash or a task killer would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/GamePrefs.h"
#include "support/temp_data_folder.h"

// A throw-away folder for the stored state's files.
class TempFolder : public testsupport::TempFolder {
 public:
  TempFolder() : testsupport::TempFolder("stored") {}
};

// The game's store on a file for the length of a test; an empty in-memory store afterwards.
class PrefsOnDisk {
 public:
  PrefsOnDisk() : path_(folder_.path() + "/prefs.db") { EXPECT_TRUE(openGamePrefs(path_)); }
  ~PrefsOnDisk() { GamePrefs().open_memory(); }
  const std::string& path() const { return path_; }
  // What the next launch would read: a second connection sees only what has been saved.
  std::unique_ptr<engine::Prefs> committed() const {
    auto other = std::make_unique<engine::Prefs>();
    EXPECT_TRUE(other->open(path_));
    return other;
  }

 private:
  TempFolder folder_;
  std::string path_;
};

// Runs body in a forked child that is then SIGKILLed without any clean-up, and waits for it.
inline void runThenKill(const std::function<void()>& body) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    raise(SIGKILL);
    _exit(99);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended some other way";
}
