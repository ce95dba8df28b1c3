#pragma once
// The catalogue's side of the song record: the two JSON forms that make songs (entries of the
// online-song list, server records stored as "song_info_" texts). The record itself is the
// core's Song (core/Song.h), one type for every subsystem.
//
// Both forms come from outside: a JSON null counts as missing, a member of the wrong JSON type
// counts as missing too, and an id that could not safely name a file refuses the whole record
// with a logged error.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Song.h"

class SongFactory {
 public:
  // An online song from one element of the "list_songs" array: "youtube_id" → id, "songName",
  // "singer", "start_time", "end_time", "cost", "has_song_data"; fileId "", unlock false,
  // IsOnline true, hasVocal true. Null (logged) when the element is not an object or its id is
  // missing or unsafe.
  static std::shared_ptr<Song> fromOnlineListEntry(const nlohmann::json& entry);
  // A song from the server's record of id: "song_name", "singer_name", "is_online_song",
  // "has_song_data"; id and fileId = id, unlock = the stored unlock state, hasVocal true. Null
  // (logged) when the record is not an object or id is unsafe.
  static std::shared_ptr<Song> fromServerRecord(const std::string& id, const nlohmann::json& record);
};
