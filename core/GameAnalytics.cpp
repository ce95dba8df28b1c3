#include "core/GameAnalytics.h"

#include "engine/fs/files.h"

engine::Analytics& GameAnalytics() {
  // engine::files() is one object that the app and tests assign to, so the reference stays good.
  static engine::JsonLinesAnalytics writer(engine::files());
  return writer;
}
