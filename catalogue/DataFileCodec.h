#pragma once
// DataFileCodec: the bytes of a .dat file, in the binary object-serialisation format [MS-NRBF],
// for the two root types the game stores: a list of texts and a list of Song records.
//
// The writer lays a list out as the serialiser does. The reader accepts exactly those record
// shapes (a List`1 of System.String or of Song, its item array, strings, references and nulls),
// also as other writers of the format arrange them, refuses any other type name, and caps
// string lengths, item counts, objects and nesting, so damaged or foreign bytes cost a logged
// error and nullopt, never a crash or a huge allocation. No files here: DataFileStore keeps the
// bytes in the data folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Song.h"

class DataFileCodec {
 public:
  using StringList = std::vector<std::string>;
  using SongRecords = std::vector<Song>;

  /* LIMITS */
  static constexpr std::size_t MAX_ITEMS = 100000;            ///< entries of a list
  static constexpr std::size_t MAX_STRING_BYTES = 64u << 10;  ///< one text

  /* WRITING (lists of more than MAX_ITEMS are the caller's to refuse) */
  static std::vector<std::uint8_t> encodeStringList(const StringList& list);
  static std::vector<std::uint8_t> encodeSongList(const SongRecords& songs);

  /* READING */
  // The list in bytes, or nullopt with a logged error naming `source` ("cannot read <source>:
  // <why>; using the default"). Song records whose id or file id could not safely name a file
  // are left out, each with a logged error.
  static std::optional<StringList> decodeStringList(std::span<const std::uint8_t> bytes, std::string_view source);
  static std::optional<SongRecords> decodeSongList(std::span<const std::uint8_t> bytes, std::string_view source);
};
