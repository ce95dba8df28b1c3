#include "engine/fs/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool AppendFile::open(const std::string& path, std::size_t max_bytes) {
  close();
  path_ = path;
  max_bytes_ = max_bytes;
  error_.clear();
  return open_fd();
}

void AppendFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AppendFile::open_fd() {
  // O_NOFOLLOW: a link at the path fails with ELOOP instead of being written through. O_NONBLOCK:
  // a FIFO without a reader fails at once instead of holding the caller for ever.
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path_.c_str(), flags, 0644);
  if (fd < 0 && errno == ELOOP) {
    // Only the link goes; whatever it pointed at is left as it was.
    if (::unlink(path_.c_str()) != 0) {
      error_ = "a link is in the file's place and cannot be removed: " + std::string(std::strerror(errno));
      return false;
    }
    fd = ::open(path_.c_str(), flags | O_EXCL, 0644);
  }
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error_ = "it is not a regular file";
    return false;
  }
  fd_ = fd;
  size_ = static_cast<std::size_t>(st.st_size);
  return true;
}

bool AppendFile::rotate() {
  close();
  // rename replaces "<path>.1" itself, even when that is a link, so nothing is followed here either.
  const std::string older = path_ + ".1";
  if (::rename(path_.c_str(), older.c_str()) != 0 && errno != ENOENT) {
    error_ = "cannot rotate to " + older + ": " + std::strerror(errno);
    open_fd();  // keep appending to the full file rather than losing the lines
    return false;
  }
  return open_fd();
}

bool AppendFile::append(std::string_view text) {
  if (fd_ < 0) {
    error_ = "not open";
    return false;
  }
  if (size_ > 0 && size_ + text.size() > max_bytes_ && !rotate() && fd_ < 0) return false;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
    size_ += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace engine
