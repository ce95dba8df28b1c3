#pragma once
// CustomDebug: the game's own diagnostic lines. Log() writes the message followed by
// " TrelDebug " as one info line, so our lines can be picked out of the engine's, and keeps the
// most recent messages in memory for an on-screen debug view. Always on.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/scene/component.h"

class CustomDebug : public engine::Component {
 public:
  // How many recent messages are kept; older ones are dropped so a long session cannot grow it.
  static constexpr size_t KEPT_LINES = 200;

  // Logs `message` + " TrelDebug " at info level and keeps `message` in the recent lines.
  static void Log(const std::string& message);
  // The kept messages, each preceded by a line break, oldest first.
  static std::string debugText();
  static const std::deque<std::string>& recentLines();
  // Forgets the kept messages (tests).
  static void ResetForTests();
};
