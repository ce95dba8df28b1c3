#include "engine/fs/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/app_description.h"
#include "engine/log/log.h"

#ifndef TAPFALL_ASSETS_DIR
#define TAPFALL_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

constexpr const char* TAG = "files";
constexpr size_t MAX_ID = 128;
constexpr size_t MAX_FILE_NAME = 255;
constexpr size_t MAX_RELATIVE_PATH = 1024;

bool is_id_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Refused text comes from outside, so it is logged quoted, shortened and with control bytes
// escaped: a crafted id must not be able to forge log lines.
std::string shown(std::string_view text) { return quote_for_log(text); }

std::string join(const std::string& root, std::string_view rel) {
  std::string path = root;
  if (!path.empty() && path.back() != '/') path += '/';
  path += rel;
  return path;
}

// The full path of rel under root, or nullopt with a logged error when rel could leave root.
std::optional<std::string> checked_path(const std::string& root, std::string_view rel) {
  if (!is_safe_relative_path(rel)) {
    log_error(TAG, "refused path " + shown(rel) +
                       ": only relative paths of letters, digits, '_', '-' and inner '.' are allowed");
    return std::nullopt;
  }
  return join(root, rel);
}

std::string errno_text(int err) { return std::strerror(err); }

// True when `inner`, made of real folder names, is `outer` or lies under it.
bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto in = inner.begin();
  for (auto out = outer.begin(); out != outer.end(); ++out, ++in)
    if (in == inner.end() || *in != *out) return false;
  return true;
}

// Reads follow a link only while it stays inside the data folder: a planted link must not make
// the game read (and trust) a file of somebody else's choosing. True, logged, when `path` exists
// and, every link resolved, lies outside `root`. A missing file or a dangling link is no answer
// here: the read finds nothing there anyway.
bool read_leads_out(const std::string& root, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  if (ec) return false;
  const fs::path real_root = fs::canonical(root, ec);
  if (ec) return false;
  if (lies_within(real, real_root)) return false;
  log_error(TAG, "refused to read " + path + ": a link leads out of the data folder, to " + real.string());
  return true;
}

// Writes never pass through a link among the folders of the data folder: the temporary file and
// the rename would land wherever it points. True, logged, when one of rel's folders below root is
// a link; its target is left as it was. A link at the file's own place is no danger: the rename
// replaces the link itself (see write_atomic).
bool write_passes_link(const std::string& root, std::string_view rel, std::string_view action) {
  namespace fs = std::filesystem;
  std::string folder = root;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  size_t start = 0;
  for (size_t slash; (slash = rel.find('/', start)) != std::string_view::npos; start = slash + 1) {
    folder += rel.substr(start, slash - start);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;  // missing: made as a real folder
    if (S_ISLNK(st.st_mode)) {
      std::error_code ec;
      const fs::path real = fs::canonical(folder, ec);
      const fs::path real_root = fs::canonical(root, ec);
      const bool out = real.empty() || real_root.empty() || !lies_within(real, real_root);
      log_error(TAG, "refused to " + std::string(action) + " " + join(root, rel) + ": " + folder + " is a link" +
                         (out ? " leading out of the data folder" : "") +
                         (real.empty() ? std::string() : " (to " + real.string() + ")") +
                         "; links in the data folder are not written through");
      return true;
    }
    folder += '/';
  }
  return false;
}

enum class Opened { OK, MISSING, REFUSED };

// Opens path for reading after making sure it is a regular file of at most max_bytes. O_NONBLOCK
// keeps the open itself from waiting on a FIFO with no writer; the type and size come from the
// opened file, so what is checked is what will be read. A refusal is logged here.
Opened open_for_read(const std::string& path, std::size_t max_bytes, int& fd, off_t& size) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return Opened::MISSING;
    log_error(TAG, "cannot read " + path + ": " + errno_text(err));
    return Opened::REFUSED;
  }
  struct stat st {};
  std::string refused;
  if (::fstat(fd, &st) != 0) {
    refused = errno_text(errno);
  } else if (!S_ISREG(st.st_mode)) {
    refused = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file (a FIFO, device or socket)";
  } else if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    refused = "it is " + std::to_string(st.st_size) + " bytes, over the limit of " + std::to_string(max_bytes);
  }
  if (!refused.empty()) {
    ::close(fd);
    fd = -1;
    log_error(TAG, "refused to read " + path + ": " + refused);
    return Opened::REFUSED;
  }
  size = st.st_size;
  return Opened::OK;
}

// Reads the whole file, up to max_bytes. A missing file is an ordinary answer (nullopt, no log
// line); any other failure is logged.
template <typename Buffer>
std::optional<Buffer> read_capped(const std::string& path, std::size_t max_bytes) {
  int fd = -1;
  off_t size = 0;
  if (open_for_read(path, max_bytes, fd, size) != Opened::OK) return std::nullopt;
  Buffer data;
  data.reserve(static_cast<std::size_t>(size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      // A file that grows while it is read is stopped at the cap, not followed.
      if (data.size() + static_cast<std::size_t>(n) > max_bytes) {
        ::close(fd);
        log_error(TAG, "refused to read " + path + ": it grew past the limit of " + std::to_string(max_bytes) +
                           " bytes while it was read");
        return std::nullopt;
      }
      data.insert(data.end(), chunk, chunk + n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int err = errno;
      ::close(fd);
      log_error(TAG, "cannot read " + path + ": " + errno_text(err));
      return std::nullopt;
    }
  }
  ::close(fd);
  return data;
}

// `in_data`: root is the data folder, where a link leading out is refused.
template <typename Buffer>
std::optional<Buffer> read_whole(const std::string& root, std::string_view rel, std::size_t max_bytes, bool in_data) {
  const auto path = checked_path(root, rel);
  if (!path || (in_data && read_leads_out(root, *path))) return std::nullopt;
  return read_capped<Buffer>(*path, max_bytes);
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes to a temporary file beside the target, flushes it to disk, then renames it over the
// target: rename is atomic within a folder, so a crash leaves the old file or the new one.
bool write_atomic(const std::string& root, std::string_view rel, const char* data, size_t size) {
  namespace fs = std::filesystem;
  const auto path = checked_path(root, rel);
  if (!path || write_passes_link(root, rel, "write")) return false;
  const fs::path target(*path);
  const fs::path folder = target.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    log_error(TAG, "cannot write " + *path + ": cannot make its folder: " + ec.message());
    return false;
  }

  static std::atomic<unsigned> counter{0};
  // Hidden and unique per process and call, so two writers never share a temporary file.
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + string in release builds.
  std::string temp_name = ".";
  temp_name += target.filename().string();
  temp_name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  const std::string temp = (folder / temp_name).string();
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    log_error(TAG, "cannot write " + *path + ": " + errno_text(errno));
    return false;
  }
  std::string failed;
  if (!write_all(fd, data, size)) failed = "write: " + errno_text(errno);
  // Without the fsync the rename could reach the disk before the data, and a power cut would
  // leave an empty file where the old one was.
  if (failed.empty() && ::fsync(fd) != 0) failed = "fsync: " + errno_text(errno);
  if (::close(fd) != 0 && failed.empty()) failed = "close: " + errno_text(errno);
  // A link in the file's place is replaced, not written through (rename does not follow it);
  // where it pointed is left as it was.
  struct stat st {};
  const bool was_link = ::lstat(path->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (failed.empty() && ::rename(temp.c_str(), path->c_str()) != 0) failed = "rename: " + errno_text(errno);
  if (failed.empty() && was_link)
    log_error(TAG, "the file " + *path + " was a link to somewhere else; replaced the link and kept the file here");
  if (!failed.empty()) {
    ::unlink(temp.c_str());
    log_error(TAG, "cannot write " + *path + " (" + failed + "); the old file is kept");
    return false;
  }
  // Make the rename itself durable. The new content is already in place, so failing here is
  // only worth a warning.
  const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0 || ::fsync(dir_fd) != 0)
    log_warning(TAG, "cannot flush folder " + folder.string() + ": " + errno_text(errno));
  if (dir_fd >= 0) ::close(dir_fd);
  return true;
}

}  // namespace

/* CAPPED READS */

std::optional<std::string> read_file_text(const std::string& path, std::size_t max_bytes) {
  return read_capped<std::string>(path, max_bytes);
}

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::string& path, std::size_t max_bytes) {
  return read_capped<std::vector<std::uint8_t>>(path, max_bytes);
}

bool check_regular_file(const std::string& path, std::size_t max_bytes) {
  int fd = -1;
  off_t size = 0;
  if (open_for_read(path, max_bytes, fd, size) != Opened::OK) return false;
  ::close(fd);
  return true;
}

/* OUTSIDE INPUT CHECKS */

bool is_safe_id(std::string_view id) {
  if (id.empty() || id.size() > MAX_ID) return false;
  for (char c : id)
    if (!is_id_char(c)) return false;
  return true;
}

bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name.size() > MAX_FILE_NAME) return false;
  if (name.front() == '.' || name.back() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (!is_id_char(c) && c != '.') return false;
  return true;
}

bool is_safe_relative_path(std::string_view path) {
  if (path.empty() || path.size() > MAX_RELATIVE_PATH) return false;
  // Every part must be a safe name, which also rules out a leading "/", "//" and a trailing "/".
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (!is_safe_file_name(part)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::optional<std::string> file_name_for_id(std::string_view id, std::string_view suffix) {
  if (!is_safe_id(id)) {
    log_error(TAG, "refused unsafe id " + shown(id) + ": ids may hold only letters, digits, '_' and '-'");
    return std::nullopt;
  }
  std::string name = std::string(id) + std::string(suffix);
  // The suffix is ours, but check the whole name so a wrong suffix cannot open a way out either.
  if (!is_safe_file_name(name)) {
    log_error(TAG, "refused file name " + shown(name) + " made from id " + shown(id));
    return std::nullopt;
  }
  return name;
}

/* FOLDERS */

Files::Files() : Files("", "") {}

Files::Files(std::string data_dir, std::string assets_dir)
    : data_dir_(data_dir.empty() ? default_data_dir() : std::move(data_dir)),
      assets_dir_(assets_dir.empty() ? std::string(TAPFALL_ASSETS_DIR) : std::move(assets_dir)) {}

std::string Files::default_data_dir() {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string& folder = app_description().data_folder;
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/" + folder;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/" + folder;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] != '\0')
    return std::string(pw->pw_dir) + "/.local/share/" + folder;
  log_warning(TAG, "no home folder is known; keeping data in ./" + folder + "-data (use --data-dir to choose)");
  return folder + "-data";
}

bool Files::ensure_data_dir() const {
  std::error_code ec;
  std::filesystem::create_directories(data_dir_, ec);
  if (ec || !std::filesystem::is_directory(data_dir_, ec)) {
    log_error(TAG, "cannot make data folder " + data_dir_ + ": " + (ec ? ec.message() : "not a folder"));
    return false;
  }
  return true;
}

/* DATA FOLDER */

std::optional<std::string> Files::data_path(std::string_view rel) const { return checked_path(data_dir_, rel); }

std::optional<std::string> Files::data_path_for_id(std::string_view id, std::string_view suffix) const {
  const auto name = file_name_for_id(id, suffix);
  if (!name) return std::nullopt;
  return join(data_dir_, *name);
}

std::optional<std::string> Files::read_text(std::string_view rel, std::size_t max_bytes) const {
  return read_whole<std::string>(data_dir_, rel, max_bytes, true);
}

std::optional<std::vector<std::uint8_t>> Files::read_bytes(std::string_view rel, std::size_t max_bytes) const {
  return read_whole<std::vector<std::uint8_t>>(data_dir_, rel, max_bytes, true);
}

bool Files::write_text(std::string_view rel, std::string_view text) const {
  return write_atomic(data_dir_, rel, text.data(), text.size());
}

bool Files::write_bytes(std::string_view rel, std::span<const std::uint8_t> bytes) const {
  return write_atomic(data_dir_, rel, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::exists(std::string_view rel) const {
  const auto path = checked_path(data_dir_, rel);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

bool Files::remove(std::string_view rel) const {
  const auto path = checked_path(data_dir_, rel);
  if (!path || write_passes_link(data_dir_, rel, "remove")) return false;
  std::error_code ec;
  std::filesystem::remove(*path, ec);
  if (ec) {
    log_error(TAG, "cannot remove " + *path + ": " + ec.message());
    return false;
  }
  return true;
}

bool Files::rename(std::string_view from, std::string_view to) const {
  const auto source = checked_path(data_dir_, from);
  const auto target = checked_path(data_dir_, to);
  if (!source || !target || write_passes_link(data_dir_, from, "rename") || write_passes_link(data_dir_, to, "rename"))
    return false;
  if (::rename(source->c_str(), target->c_str()) != 0) {
    log_error(TAG, "cannot rename " + *source + " to " + *target + ": " + errno_text(errno));
    return false;
  }
  return true;
}

/* LEFTOVERS OF STOPPED WRITES */

namespace {

constexpr std::string_view DOWNLOAD_SUFFIX = ".download";

bool all_digits(std::string_view s) {
  return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id a leftover's name carries: 0 for a download name without one, nullopt for a
// name that is none of ours.
std::optional<long> leftover_owner(std::string_view name) {
  if (name.size() > 1 && name.front() == '.') {
    // ".NAME.tmp-PID-N"
    const size_t tmp = name.rfind(".tmp-");
    if (tmp == std::string_view::npos || tmp == 0) return std::nullopt;
    const std::string_view tail = name.substr(tmp + 5);
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !all_digits(tail.substr(0, dash)) || !all_digits(tail.substr(dash + 1)))
      return std::nullopt;
    return std::stol(std::string(tail.substr(0, dash)));
  }
  if (name.size() <= DOWNLOAD_SUFFIX.size() || !name.ends_with(DOWNLOAD_SUFFIX)) return std::nullopt;
  // "NAME.PID.download", or "NAME.download"
  const std::string_view stem = name.substr(0, name.size() - DOWNLOAD_SUFFIX.size());
  const size_t dot = stem.rfind('.');
  if (dot != std::string_view::npos && all_digits(stem.substr(dot + 1)))
    return std::stol(std::string(stem.substr(dot + 1)));
  return 0L;
}

// A process with this id runs (it may belong to another user: it still is not ours to judge).
bool process_runs(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string Files::download_name(std::string_view rel) {
  std::string name(rel);
  name += ".";
  name += std::to_string(::getpid());
  name += DOWNLOAD_SUFFIX;
  return name;
}

int Files::sweep_leftovers() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(data_dir_, ec)) return 0;
  int removed = 0;
  // The default options do not follow linked folders; a link itself is never a leftover.
  fs::recursive_directory_iterator it(data_dir_, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code type_ec;
    if (!entry.is_regular_file(type_ec) || entry.is_symlink(type_ec)) continue;
    const std::optional<long> owner = leftover_owner(entry.path().filename().string());
    if (!owner || process_runs(*owner)) continue;
    std::error_code remove_ec;
    if (fs::remove(entry.path(), remove_ec)) {
      ++removed;
    } else if (remove_ec) {
      log_warning(TAG, "cannot remove the leftover " + entry.path().string() + ": " + remove_ec.message());
    }
  }
  if (removed > 0)
    log_info(TAG, "removed " + std::to_string(removed) + " file(s) left by writes and downloads that were stopped");
  return removed;
}

/* ASSETS FOLDER */

std::optional<std::string> Files::asset_path(std::string_view rel) const { return checked_path(assets_dir_, rel); }

std::optional<std::string> Files::read_asset_text(std::string_view rel, std::size_t max_bytes) const {
  return read_whole<std::string>(assets_dir_, rel, max_bytes, false);
}

std::optional<std::vector<std::uint8_t>> Files::read_asset_bytes(std::string_view rel, std::size_t max_bytes) const {
  return read_whole<std::vector<std::uint8_t>>(assets_dir_, rel, max_bytes, false);
}

bool Files::asset_exists(std::string_view rel) const {
  const auto path = checked_path(assets_dir_, rel);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

std::optional<std::string> Files::data_or_asset_path(std::string_view rel) const {
  if (data_has_file(rel)) return join(data_dir_, rel);
  return asset_path(rel);
}

bool Files::data_has_file(std::string_view rel) const {
  if (!is_safe_relative_path(rel)) return false;
  std::error_code ec;
  const std::string path = join(data_dir_, rel);
  return std::filesystem::is_regular_file(path, ec) && !read_leads_out(data_dir_, path);
}

Files& files() {
  static Files current;
  return current;
}

}  // namespace engine
