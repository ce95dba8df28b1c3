#pragma once
// AppendFile: a file that lines are appended to (a log, an event journal), kept to a size.
//
// Once an append would take the file past its cap, the file is renamed to "<path>.1" (replacing
// the older one) and a new file is begun, so at most about twice the cap is ever kept. The file
// is opened without following links: a symbolic link planted at the path is removed and a file
// of our own takes its place, so nothing is ever written through it. Anything else that is not a
// regular file (a FIFO, a device) is refused. Not thread-safe: the owner serialises appends.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile() { close(); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens path for appending (creating it), after closing any file open; false with the reason
  // in error() when it cannot be opened.
  bool open(const std::string& path, std::size_t max_bytes);
  void close();
  bool is_open() const { return fd_ >= 0; }
  // Appends text whole, rotating first when it would pass the cap; false (reason in error()) on
  // a write error.
  bool append(std::string_view text);
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  bool open_fd();
  bool rotate();

  int fd_ = -1;
  std::string path_;
  std::size_t max_bytes_ = 0;
  std::size_t size_ = 0;  ///< bytes in the file now
  std::string error_;
};

}  // namespace engine
