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
#include <string_view>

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

  // The four values a server record gives a song, read from its stored text.
  struct ServerFields {
    std::string songName;
    std::string singer;
    bool isOnline = false;
    bool hasSongData = false;
  };
  // The same reading as fromServerRecord's, on the record's text, without building a JSON tree: a
  // catalogue reads a hundred thousand of them. Only for a record it is sure to read alike: a
  // JSON object whose values are all plain (no object, array or \u escape in it); anything else
  // (and anything broken) answers false, for the full reading to judge and log.
  static bool readFlatServerRecord(std::string_view text, ServerFields& out);
};
