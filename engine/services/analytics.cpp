/*
 * Turns each usage event into one JSON object and appends it as a line to the analytics file. The
 * event methods start from stamped(), add their own fields, serialise with dump() and end in
 * append(), the one place here that touches the disk. append() opens the file on demand, so no
 * event depends on initialize() having run first. The first failure sets write_failed_, after
 * which events are still built but go no further.
 */
#include "engine/services/analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace engine {
namespace {

const char* kind_name(ProgressionKind kind) {
  switch (kind) {
    case ProgressionKind::START:
      return "start";
    case ProgressionKind::COMPLETE:
      return "complete";
    case ProgressionKind::FAIL:
      return "fail";
  }
  return "unknown";
}

// The fields all events share. time_ms is wall-clock time since the epoch, so it can jump when the
// system clock is changed.
nlohmann::json stamped(const char* type) {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return {{"type", type}, {"time_ms", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
}

// An indent of -1 keeps the object on one line, and JSON escapes newlines inside strings, so one
// event stays one line.
std::string dump(const nlohmann::json& j) {
  // Names come from the game and from downloaded ids; replace bad UTF-8 rather than throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void JsonLinesAnalytics::initialize() { append(dump(stamped("initialize"))); }

void JsonLinesAnalytics::design_event(std::string_view name, std::optional<double> value) {
  auto j = stamped("design");
  j["name"] = std::string(name);
  // Without a value the key is left out, so a reader can tell "no value" from a value of 0.
  if (value) j["value"] = *value;
  append(dump(j));
}

void JsonLinesAnalytics::progression_event(ProgressionKind kind, std::string_view progression,
                                           std::optional<long long> score) {
  auto j = stamped("progression");
  j["kind"] = kind_name(kind);
  j["progression"] = std::string(progression);
  if (score) j["score"] = *score;
  append(dump(j));
}

void JsonLinesAnalytics::ad_event(AdAction action, AdType type, std::string_view network, std::string_view placement) {
  auto j = stamped("ad");
  j["action"] = action == AdAction::SHOW ? "show" : "failed_show";
  j["ad_type"] = type == AdType::INTERSTITIAL ? "interstitial" : "rewarded_video";
  j["network"] = std::string(network);
  j["placement"] = std::string(placement);
  append(dump(j));
}

void JsonLinesAnalytics::append(const std::string& json_line) {
  if (write_failed_) return;
  auto path = files_.data_path(FILE_NAME);
  // Appending (not the atomic replace of Files::write_text): a crash loses at most the last line.
  // Reopened when the data folder changed since the last event (the app's --data-dir, a test's folder).
  const bool current = path && file_.is_open() && file_.path() == *path;
  // The order matters: the data folder must exist before the file is opened in it, and both steps
  // are skipped while the open file is still the right one.
  bool ok = path && (current || (files_.ensure_data_dir() && file_.open(*path, max_bytes_)));
  if (ok) ok = file_.append(json_line + '\n');
  if (!ok) {
    write_failed_ = true;
    log_error("analytics", std::string("cannot append to ") + (path ? *path : FILE_NAME) +
                               (file_.error().empty() ? "" : " (" + file_.error() + ")") +
                               "; analytics events are dropped for the rest of the run");
    file_.close();
  }
}

}  // namespace engine
