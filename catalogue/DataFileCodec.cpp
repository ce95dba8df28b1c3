// DataFileCodec, writing: our two root types as the serialiser lays them out.
#include "catalogue/DataFileCodec.h"

#include <bit>
#include <iterator>
#include <variant>

#include "catalogue/DataFileRecords.h"

using namespace data_file_records;

namespace {

/* WRITING */

class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  void u8(std::uint8_t v) { bytes.push_back(v); }
  // Least significant byte first, whatever the host's byte order. The unsigned copy keeps the
  // shifts free of sign extension: -1 becomes four 0xFF bytes.
  void i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
  }
  // Writes the float's bit pattern, not its value rounded to an integer: 1.0f goes out as 00 00 80
  // 3F.
  void f32(float v) { i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
  // Length as 7-bit groups, low group first, then the UTF-8 bytes.
  void text(std::string_view s) {
    // Counts bytes, not characters, so a two-byte UTF-8 letter adds 2.
    auto length = static_cast<std::uint32_t>(s.size());
    // The high bit of a group says another follows: 300 is written as AC 02. Testing at the end
    // lets an empty string still write its single 0 length byte.
    do {
      std::uint8_t group = length & 0x7f;
      length >>= 7;
      if (length != 0) group |= 0x80;
      bytes.push_back(group);
    } while (length != 0);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void header() {
    u8(SERIALIZED_STREAM_HEADER);
    i32(1);   // root object id
    i32(-1);  // header id
    i32(1);   // major version
    i32(0);   // minor version
  }
  // The list object (id 1) whose items array is object 2 or 3 (after a library record).
  void listHead(const char* typeName, std::int32_t itemsId, std::int32_t size, bool songItems) {
    u8(SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES);
    i32(1);
    text(typeName);
    i32(3);
    text("_items");
    text("_size");
    text("_version");
    // The three kind bytes come first, in member order, then the extra type details in that same
    // order. A string array has no details, so only the song list adds its class name and library
    // id.
    u8(songItems ? BT_CLASS : BT_STRING_ARRAY);
    u8(BT_PRIMITIVE);
    u8(BT_PRIMITIVE);
    if (songItems) {
      text("Song[]");
      // Must equal LIBRARY_ID in encodeSongList, which writes that library record before calling
      // here.
      i32(2);
    }
    u8(PT_INT32);
    u8(PT_INT32);
    // Points forward: the caller must write the array record with this id next.
    u8(MEMBER_REFERENCE);
    i32(itemsId);
    i32(size);
    i32(size);  // version: any number; readers ignore it
  }
};

}  // namespace

/* FORMAT */

std::vector<std::uint8_t> DataFileCodec::encodeStringList(const StringList& list) {
  Writer out;
  const auto size = static_cast<std::int32_t>(list.size());
  out.header();
  out.listHead(LIST_OF_STRING, 2, size, false);
  out.u8(ARRAY_SINGLE_STRING);
  out.i32(2);
  out.i32(size);
  // Ids 1 and 2 belong to the list and its array. Each string takes a fresh id, even when its text
  // repeats an earlier one.
  std::int32_t nextId = 3;
  for (const auto& item : list) {
    out.u8(BINARY_OBJECT_STRING);
    out.i32(nextId++);
    out.text(item);
  }
  out.u8(MESSAGE_END);
  // A member of a local is not moved implicitly, so without std::move the whole buffer would be
  // copied.
  return std::move(out.bytes);
}

std::vector<std::uint8_t> DataFileCodec::encodeSongList(const SongRecords& songs) {
  Writer out;
  const auto size = static_cast<std::int32_t>(songs.size());
  constexpr std::int32_t LIBRARY_ID = 2, ARRAY_ID = 3, FIRST_SONG_ID = 4;
  out.header();
  out.u8(BINARY_LIBRARY);
  out.i32(LIBRARY_ID);
  out.text(GAME_LIBRARY);
  out.listHead(LIST_OF_SONG, ARRAY_ID, size, true);

  out.u8(BINARY_ARRAY);
  out.i32(ARRAY_ID);
  out.u8(0);  // single-dimension
  out.i32(1);
  out.i32(size);
  out.u8(BT_CLASS);
  out.text(SONG_TYPE);
  out.i32(LIBRARY_ID);
  // The array holds only references; the song records follow it in the same order and must use
  // these ids.
  for (std::int32_t i = 0; i < size; ++i) {
    out.u8(MEMBER_REFERENCE);
    out.i32(FIRST_SONG_ID + i);
  }

  // String ids start after the block reserved for songs: with 3 songs, those are 4 to 6 and the
  // first string is 7.
  std::int32_t nextId = FIRST_SONG_ID + size;
  for (std::int32_t i = 0; i < size; ++i) {
    const Song& song = songs[static_cast<std::size_t>(i)];
    if (i == 0) {
      // The first record carries the class layout; the others refer back to it.
      out.u8(CLASS_WITH_MEMBERS_AND_TYPES);
      out.i32(FIRST_SONG_ID);
      out.text(SONG_TYPE);
      out.i32(static_cast<std::int32_t>(std::size(SONG_FIELDS)));
      for (const auto& field : SONG_FIELDS) out.text(field.name);
      for (const auto& field : SONG_FIELDS) {
        out.u8(std::holds_alternative<std::string Song::*>(field.field) ? BT_STRING : BT_PRIMITIVE);
      }
      // Only primitives have an entry here; string fields are skipped.
      for (const auto& field : SONG_FIELDS) {
        if (std::holds_alternative<float Song::*>(field.field)) out.u8(PT_SINGLE);
        if (std::holds_alternative<int Song::*>(field.field)) out.u8(PT_INT32);
        if (std::holds_alternative<bool Song::*>(field.field)) out.u8(PT_BOOLEAN);
      }
      out.i32(LIBRARY_ID);
    } else {
      out.u8(CLASS_WITH_ID);
      out.i32(FIRST_SONG_ID + i);
      // Names the first song's record, whose layout this one reuses.
      out.i32(FIRST_SONG_ID);
    }
    // Values carry no field names, so they must follow the SONG_FIELDS order declared in the first
    // record.
    for (const auto& field : SONG_FIELDS) {
      std::visit(
          [&](auto pointer) {
            const auto& value = song.*pointer;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
              out.u8(BINARY_OBJECT_STRING);
              out.i32(nextId++);
              out.text(value);
            } else if constexpr (std::is_same_v<T, float>) {
              out.f32(value);
            } else if constexpr (std::is_same_v<T, int>) {
              out.i32(value);
            } else {
              out.u8(value ? 1 : 0);
            }
          },
          field.field);
    }
  }
  out.u8(MESSAGE_END);
  return std::move(out.bytes);
}
