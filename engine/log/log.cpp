/*
 * Passes each message to a single process-wide sink, or to default_sink when none is set. The
 * sink, log file and minimum level are function-local statics, created on first use and guarded by
 * one mutex that the public setters and log() take. LogCapture works by swapping the sink for its
 * lifetime.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <mutex>

#include "engine/fs/append_file.h"

namespace engine {
namespace {

// Logging may be called from worker threads (HTTP, audio), so the sink is guarded.
std::recursive_mutex& log_mutex() {
  // Recursive because log() holds it while the sink runs: a sink that logs again on the same
  // thread would otherwise deadlock.
  static std::recursive_mutex m;
  return m;
}
LogSink& current_sink() {
  static LogSink sink;
  return sink;
}
AppendFile& log_file() {
  static AppendFile f;
  return f;
}
LogLevel& min_level() {
  static LogLevel l = LogLevel::INFO;
  return l;
}

// Runs with the log mutex already held by log(), so it reads the level and file without locking.
void default_sink(LogLevel level, std::string_view tag, std::string_view message) {
  if (static_cast<int>(level) < static_cast<int>(min_level())) return;
  std::string line;
  line.reserve(tag.size() + message.size() + 16);
  line += log_level_name(level);
  line += ' ';
  line += tag;
  line += ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  auto& f = log_file();
  // A failed append is not logged: that would only come back here.
  if (f.is_open()) f.append(line);
}

}  // namespace

const char* log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::INFO:
      return "INFO";
    case LogLevel::WARNING:
      return "WARNING";
    case LogLevel::ERROR:
      return "ERROR";
  }
  return "?";
}

std::string quote_for_log(std::string_view text, size_t max_chars) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < max_chars; ++i) {
    // Unsigned, so UTF-8 bytes from 0x80 up don't compare as negative and get escaped as control
    // bytes. A newline becomes \x0a, yet counts as one byte towards max_chars.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > max_chars) out += "...";
  out += '"';
  return out;
}

void log(LogLevel level, std::string_view tag, std::string_view message) {
  std::lock_guard lock(log_mutex());
  auto& sink = current_sink();
  if (sink) {
    sink(level, tag, message);
  } else {
    default_sink(level, tag, message);
  }
}

LogSink set_log_sink(LogSink sink) {
  std::lock_guard lock(log_mutex());
  LogSink previous = std::move(current_sink());
  current_sink() = std::move(sink);
  return previous;
}

void set_log_file(const std::string& path, size_t max_bytes) {
  std::lock_guard lock(log_mutex());
  auto& f = log_file();
  // Closed before the path is checked, so an empty path ends file logging.
  f.close();
  if (path.empty()) return;
  if (!f.open(path, max_bytes))
    std::fprintf(stderr, "WARNING log: cannot open log file %s: %s\n", path.c_str(), f.error().c_str());
}

void set_log_min_level(LogLevel level) {
  std::lock_guard lock(log_mutex());
  min_level() = level;
}

LogCapture::LogCapture() {
  previous_ = set_log_sink([this](LogLevel level, std::string_view tag, std::string_view message) {
    // The views are copied into strings because the caller's text may be gone once log() returns.
    entries_.push_back(LogEntry{level, std::string(tag), std::string(message)});
  });
}

// Puts back the sink found at construction, so nested captures must end in reverse order.
LogCapture::~LogCapture() { set_log_sink(std::move(previous_)); }

int LogCapture::count(LogLevel level, std::string_view text) const {
  int n = 0;
  // An empty text matches every message, giving the same result as count_level.
  for (const auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) ++n;
  return n;
}

int LogCapture::count_level(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.level == level) ++n;
  return n;
}

}  // namespace engine
