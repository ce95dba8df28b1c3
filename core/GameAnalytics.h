#pragma once
// The game's one analytics writer. The menus, the round and the advert manager all send their
// events here, so one file handle appends to "analytics.jsonl" in the data folder and rotates it:
// two writers on the same file would each rotate it under the other. It follows engine::files()
// when the data folder changes. Main thread only.
#include "engine/services/analytics.h"

// The writer; lives until the process ends.
engine::Analytics& GameAnalytics();
