/*
 * Opens a lock file, checks that it is a regular file and keeps its descriptor open for as long as
 * the lock is held.
 */
#include "engine/fs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log/log.h"

namespace engine {

FolderLockState FolderLock::take(const std::string& folder) {
  // Without this, taking the same folder again would conflict with our own descriptor and report
  // HELD_ELSEWHERE.
  release();
  const std::string path = folder + "/" + FILE_NAME;
  // O_NONBLOCK keeps a FIFO from stalling the open; O_CLOEXEC stops an exec'd child from keeping
  // the lock alive.
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags, 0644);
  // ELOOP means the name is a symlink: remove it, then O_EXCL insists on a new file.
  if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), flags | O_EXCL, 0644);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    errno = EINVAL;
  }
  if (fd < 0) {
    log_error("files", "cannot make the lock file " + path + ": " + std::strerror(errno));
    return FolderLockState::FAILED;
  }
  // flock belongs to the open file, so a second open in the same process conflicts as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return FolderLockState::HELD_ELSEWHERE;
    log_error("files", "cannot lock " + path + ": " + std::strerror(err));
    return FolderLockState::FAILED;
  }
  fd_ = fd;
  return FolderLockState::TAKEN;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the lock
  fd_ = -1;
}

}  // namespace engine
