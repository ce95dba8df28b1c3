#pragma once
// Logging: one line per message with a level and a subsystem tag.
// The default sink writes to stderr and, once set_log_file() is called, to a file too.
// Tests swap the sink through LogCapture so expected errors stay quiet and can be checked.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

using LogSink = std::function<void(LogLevel level, std::string_view tag, std::string_view message)>;

/* WRITING */
void log(LogLevel level, std::string_view tag, std::string_view message);
inline void log_info(std::string_view tag, std::string_view message) { log(LogLevel::INFO, tag, message); }
inline void log_warning(std::string_view tag, std::string_view message) { log(LogLevel::WARNING, tag, message); }
inline void log_error(std::string_view tag, std::string_view message) { log(LogLevel::ERROR, tag, message); }

/* SINKS */
// Replaces the sink; an empty function restores the default. Returns the previous sink.
LogSink set_log_sink(LogSink sink);
// Also append every line to this file (empty path: stop). Failure to open is reported on stderr.
// Past max_bytes the file is rotated to "<path>.1"; a link planted at the path is not followed.
inline constexpr size_t LOG_FILE_CAP = size_t{4} << 20;
void set_log_file(const std::string& path, size_t max_bytes = LOG_FILE_CAP);
// Lines below this level are dropped by the default sink (captures see everything).
void set_log_min_level(LogLevel level);
const char* log_level_name(LogLevel level);
// Outside text (ids, paths, names from servers) made safe for a log line: quoted, cut after
// `max_chars` bytes with "...", control bytes, quotes and backslashes escaped as \xNN, so a
// crafted value cannot forge or break log lines.
std::string quote_for_log(std::string_view text, size_t max_chars = 160);

/* CAPTURE (tests) */
struct LogEntry {
  LogLevel level;
  std::string tag;
  std::string message;
};

// While alive, every line goes to entries() instead of the previous sink.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // Number of lines at `level` whose message contains `text`.
  int count(LogLevel level, std::string_view text) const;
  bool has(LogLevel level, std::string_view text) const { return count(level, text) > 0; }
  int count_level(LogLevel level) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  LogSink previous_;
};

}  // namespace engine
