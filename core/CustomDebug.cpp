/*
 * Sends each message to the engine's log and to one process-wide queue, which the readers then
 * share.
 */
#include "core/CustomDebug.h"

#include "engine/log/log.h"

namespace {
std::deque<std::string>& lines() {
  static std::deque<std::string> kept;
  return kept;
}
}  // namespace

void CustomDebug::Log(const std::string& message) {
  engine::log_info("CustomDebug", message + " TrelDebug ");
  auto& kept = lines();
  // Kept without the log's suffix; the 201st message pushes out the first.
  kept.push_back(message);
  while (kept.size() > KEPT_LINES) kept.pop_front();
}

std::string CustomDebug::debugText() {
  std::string text;
  for (const std::string& line : lines()) {
    text += '\n';
    text += line;
  }
  return text;
}

// The live queue, not a copy.
const std::deque<std::string>& CustomDebug::recentLines() { return lines(); }

void CustomDebug::ResetForTests() { lines().clear(); }
