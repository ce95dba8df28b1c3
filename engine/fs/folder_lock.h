#pragma once
// FolderLock: one process at a time on a folder (the data folder), so a second copy of the game
// knows at start that it shares its stored state instead of silently competing for it.
//
// The lock is an advisory lock on a file in the folder; the system drops it when the process
// ends in any way, so a killed game never leaves a stale lock behind.
#include <string>

namespace engine {

enum class FolderLockState { TAKEN, HELD_ELSEWHERE, FAILED };

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on folder (which must exist), releasing any held. HELD_ELSEWHERE when another
  // holder has it; FAILED (logged) when the lock file cannot be made, e.g. in a read-only folder.
  FolderLockState take(const std::string& folder);
  void release();
  bool held() const { return fd_ >= 0; }

  // The lock file's name inside the folder.
  static constexpr const char* FILE_NAME = ".lock";

 private:
  int fd_ = -1;
};

}  // namespace engine
