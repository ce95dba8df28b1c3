#pragma once
// What the files of GameStatic share (GameStatic.cpp: the stored values; GameStaticUnlock.cpp:
// the unlock rules and song queries; GameStaticHub.cpp: the main scene's hub). Not for other code.
#include <string>
#include <string_view>

#include "engine/prefs/prefs.h"

namespace game_static_parts {

inline constexpr const char* TAG = "GameStatic";

engine::Prefs& prefs();
// Takes every write to disk before the operation returns, so a crash or kill right after it
// keeps the value.
void flush();
// A key that belongs to a thing: the prefix followed directly by the thing's id or number.
std::string keyFor(const char* prefix, std::string_view thing);
std::string keyFor(const char* prefix, int number);
// The same key for a read at once (main thread only): the text is good until the next call.
std::string_view lookupKey(const char* prefix, std::string_view thing);
// Sets and flushes.
void storeInt(const std::string& key, int value);
void storeString(const std::string& key, std::string_view value);
// True when an id from outside could safely name a file; otherwise false with a logged error
// naming `what`. Ids become file names later on (charts, audio, data files), so an id that could
// not is stopped where it enters.
bool checkOutsideId(std::string_view id, std::string_view what);
// The latest-unlocks text with id appended, the oldest entry dropped once the list is full.
std::string latestUnlocksWith(const std::string& id);

}  // namespace game_static_parts
