/*
 * Holds the numbers, type names and song fields of the format in one place. A Record byte says
 * what comes next in the stream; within a class record a BinaryType byte gives the form of each
 * member, and a PrimitiveType byte the type of a bare value. SONG_FIELDS ties each member name to
 * a pointer into Song, and visiting that pointer lets code treat a field by its C++ type.
 */
#pragma once
// The record layout of the .dat files, shared by the two halves of DataFileCodec (writing in
// DataFileCodec.cpp, reading in DataFileCodecRead.cpp). Not for other code.
#include <cstdint>
#include <string>
#include <variant>

#include "core/Song.h"

namespace data_file_records {

/* RECORD LAYOUT */

// Record kinds of the format; only those our two root types are made of are read.
enum Record : std::uint8_t {
  SERIALIZED_STREAM_HEADER = 0,
  CLASS_WITH_ID = 1,
  SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4,
  CLASS_WITH_MEMBERS_AND_TYPES = 5,
  BINARY_OBJECT_STRING = 6,
  BINARY_ARRAY = 7,
  MEMBER_REFERENCE = 9,
  OBJECT_NULL = 10,
  MESSAGE_END = 11,
  BINARY_LIBRARY = 12,
  OBJECT_NULL_MULTIPLE_256 = 13,
  OBJECT_NULL_MULTIPLE = 14,
  ARRAY_SINGLE_STRING = 17,
};

// These are stored bytes, so their numbers are fixed. classMeta refuses anything above
// BT_PRIMITIVE_ARRAY, which must therefore stay the highest.
enum BinaryType : std::uint8_t {
  BT_PRIMITIVE = 0,
  BT_STRING = 1,
  BT_OBJECT = 2,
  BT_SYSTEM_CLASS = 3,
  BT_CLASS = 4,
  BT_OBJECT_ARRAY = 5,
  BT_STRING_ARRAY = 6,
  BT_PRIMITIVE_ARRAY = 7,
};

// Numbers left out here are refused by Decoder::primitive. A new entry needs a case there with its
// exact width.
enum PrimitiveType : std::uint8_t {
  PT_BOOLEAN = 1,
  PT_BYTE = 2,
  PT_DOUBLE = 6,
  PT_INT16 = 7,
  PT_INT32 = 8,
  PT_INT64 = 9,
  PT_SBYTE = 10,
  PT_SINGLE = 11,
  PT_TIMESPAN = 12,
  PT_DATETIME = 13,
  PT_UINT16 = 14,
  PT_UINT32 = 15,
  PT_UINT64 = 16,
};

inline constexpr const char* LIST_PREFIX = "System.Collections.Generic.List`1[[";
inline constexpr const char* STRING_TYPE = "System.String";
inline constexpr const char* SONG_TYPE = "Song";
inline constexpr const char* LIST_OF_STRING =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr const char* GAME_LIBRARY = "Tapfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* LIST_OF_SONG =
    "System.Collections.Generic.List`1[[Song, Tapfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]";

/* SONG FIELDS, IN THEIR SERIALISED ORDER */

using FieldPointer = std::variant<std::string Song::*, float Song::*, int Song::*, bool Song::*>;
struct SongField {
  const char* name;
  FieldPointer field;
};
// A Song field without a row here is not read: readSong passes over its member without a message.
// Names must match the file's exactly, including case.
inline const SongField SONG_FIELDS[] = {
    {"songName", &Song::songName},
    {"singer", &Song::singer},
    {"id", &Song::id},
    {"fileId", &Song::fileId},
    {"speedMultipleEasy", &Song::speedMultipleEasy},
    {"speedMultiple", &Song::speedMultiple},
    {"speedMultipleHard", &Song::speedMultipleHard},
    {"hasVocal", &Song::hasVocal},
    {"week", &Song::week},
    {"myCharacterIcon", &Song::myCharacterIcon},
    {"opCharacterIcon", &Song::opCharacterIcon},
    {"unlock", &Song::unlock},
    {"IsOnline", &Song::IsOnline},
    {"hasSongData", &Song::hasSongData},
    {"timeStart", &Song::timeStart},
    {"timeEnd", &Song::timeEnd},
    {"costAds", &Song::costAds},
    {"songNameUnicode", &Song::songNameUnicode},
    {"singerUnicode", &Song::singerUnicode},
};

}  // namespace data_file_records
