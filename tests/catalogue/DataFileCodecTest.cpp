// The bytes of a .dat file: lists written and read back, the record layout other writers of the
// format use, and the bytes the reader refuses (each with one logged error and nothing else).
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/DataFileCodec.h"
#include "engine/log/log.h"
#include "tests/catalogue/DataFileTestSongs.h"

using engine::LogCapture;
using engine::LogLevel;
using StringList = DataFileCodec::StringList;
using SongRecords = DataFileCodec::SongRecords;

namespace {

// Both decoders take this name as their source, and expectRefused looks for it in the logged text
// "cannot read bytes.dat".
constexpr const char* SOURCE = "bytes.dat";

// Decodes bytes as T and expects nothing back with exactly one logged error naming the source.
template <class T>
void expectRefused(std::span<const std::uint8_t> bytes, const std::string& why) {
  // The capture has to exist before the decoder runs, since the error is logged during the call.
  LogCapture capture;
  // T picks the decoder at compile time: StringList goes to the text decoder and any other type to
  // the song decoder.
  if constexpr (std::is_same_v<T, StringList>) {
    EXPECT_FALSE(DataFileCodec::decodeStringList(bytes, SOURCE).has_value()) << why;
  } else {
    EXPECT_FALSE(DataFileCodec::decodeSongList(bytes, SOURCE).has_value()) << why;
  }
  EXPECT_EQ(capture.count(LogLevel::ERROR, std::string("cannot read ") + SOURCE), 1) << why;
}

/* ROUND TRIPS */

TEST(DataFileCodecTest, WrittenListsReadBackEqual) {
  // The edges are a list with no items, a text with no bytes, multi-byte UTF-8, and a text of
  // exactly the longest length allowed.
  const std::vector<StringList> texts = {
      {}, {"a", "b"}, {"", "tiếng Việt có dấu", std::string(DataFileCodec::MAX_STRING_BYTES, 'y')}};
  for (const auto& list : texts)
    EXPECT_EQ(DataFileCodec::decodeStringList(DataFileCodec::encodeStringList(list), SOURCE), list) << list.size();
  // These three pairs of id and week make each varying flag in sampleSong both true and false, and
  // only "b" gets a separate file name.
  const SongRecords songs = {sampleSong("a", 0), sampleSong("b", 1), sampleSong("c", 2)};
  const auto back = DataFileCodec::decodeSongList(DataFileCodec::encodeSongList(songs), SOURCE);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), songs.size());
  for (size_t i = 0; i < songs.size(); ++i) expectSameSong((*back)[i], songs[i]);
}

/* THE RECORD LAYOUT OTHER WRITERS USE */

// Builds files byte by byte the way the .NET serialiser lays them out, independently of the
// codec's own writer.
class Bytes {
 public:
  // Each builder method appends here and returns the object, so calls chain in file order; tests
  // hand this vector straight to the decoders.
  std::vector<std::uint8_t> v;
  // Keeps the low eight bits, so record types and type codes can be written as plain int literals.
  Bytes& u8(int b) {
    v.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  // Writes the low byte first, so 1000 becomes e8 03 00 00. The shift works on the unsigned value,
  // which makes -2 come out as fe ff ff ff.
  Bytes& i32(std::int32_t x) {
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * k)));
    return *this;
  }
  // Copies the bit pattern rather than converting the number: 1.5f is 0x3fc00000 and is written as
  // 00 00 c0 3f.
  Bytes& f32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return i32(static_cast<std::int32_t>(u));
  }
  // The length prefix counts bytes, not characters, in groups of seven bits with the lowest first;
  // the high bit says another group follows. A length of 200 is written as c8 01. The do-while
  // makes an empty text still write its single 0 byte.
  Bytes& str(const std::string& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t g = n & 0x7f;
      n >>= 7;
      if (n) g |= 0x80;
      v.push_back(g);
    } while (n);
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  // Record type 0, root id 1, header id -1, then format version 1.0. Because the root id is fixed
  // at 1, every builder below gives its list object id 1.
  Bytes& header() { return u8(0).i32(1).i32(-1).i32(1).i32(0); }
};

// Class name of the root object in all hand-built text lists; the element type stands inside the
// double brackets.
const char* LIST_OF_STRING =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// A List<string> of "a", "b", "a" with room for 4, the second "a" the same object as the first.
Bytes dotNetStringList() {
  Bytes b;
  b.header();
  // Record 4 is a system class with typed members: object id 1, its name, then three member names.
  b.u8(4).i32(1).str(LIST_OF_STRING).i32(3).str("_items").str("_size").str("_version");
  // Type codes for the three members: 6 is a string array, 0 a primitive. Only the primitives need
  // a further code, and 8 means Int32 for both.
  b.u8(6).u8(0).u8(0).u8(8).u8(8);
  // The member values: _items is a reference to object 2, _size is 3 and _version is 5.
  b.u8(9).i32(2).i32(3).i32(5);
  // Object 2 is a string array of length 4, so four slots must be filled by the records that
  // follow.
  b.u8(17).i32(2).i32(4);
  b.u8(6).i32(3).str("a");
  b.u8(6).i32(4).str("b");
  // Record 9 points back to text 3, the first "a", instead of writing it again.
  b.u8(9).i32(3);
  // A null fills the fourth slot, which lies beyond _size.
  b.u8(10);
  b.u8(11);
  return b;
}

// A List<Song> of two records, the second written as a repeat of the first one's class.
Bytes dotNetSongList(const std::string& listName, const std::string& firstId, const std::string& className = "Song") {
  Bytes b;
  b.header();
  // Song is not a system class, so its library is declared first, as id 2, for later records to
  // name.
  b.u8(12).i32(2).str("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  b.u8(4).i32(1).str(listName).i32(3).str("_items").str("_size").str("_version");
  // Type code 4 is a non-system class, so _items also carries the class name "Song[]" and library
  // id 2 before the two Int32 codes.
  b.u8(4).u8(0).u8(0).str("Song[]").i32(2).u8(8).u8(8);
  b.u8(9).i32(3).i32(2).i32(2);
  // Record 7 is a general array: object 3, single-dimensional, rank 1, length 4, with Song from
  // library 2 as its element type.
  b.u8(7).i32(3).u8(0).i32(1).i32(4).u8(4).str("Song").i32(2);
  // Two references to records that come later in the file, then record 13 with a run of two nulls,
  // which together fill the four slots.
  b.u8(9).i32(4).u8(9).i32(5).u8(13).u8(2);
  // Only some members, in another order, plus one this game does not know.
  b.u8(5).i32(4).str(className).i32(5).str("id").str("week").str("speedMultiple").str("IsOnline").str("rating");
  // The five type codes are a string and four primitives, followed by Int32, Single, Boolean and
  // Double for the primitives and the library id.
  b.u8(1).u8(0).u8(0).u8(0).u8(0).u8(8).u8(11).u8(1).u8(6).i32(2);
  // The unknown rating still takes eight bytes, which the reader has to step over or the next
  // record would start in the wrong place.
  b.u8(6).i32(6).str(firstId).i32(3).f32(1.5f).u8(1).i32(0).i32(0);  // rating: a double
  // Record 1 creates object 5 with the member list of object 4, so only values follow.
  b.u8(1).i32(5).i32(4);
  b.u8(10).i32(-2).f32(0.5f).u8(0).i32(0).i32(0);
  b.u8(11);
  return b;
}

TEST(DataFileCodecTest, ReadsTheSerialiserLayoutWithSpareRoomAndSharedStrings) {
  // The result has three items, not four: the shared "a" is resolved through its reference and the
  // spare slot is dropped.
  EXPECT_EQ(DataFileCodec::decodeStringList(dotNetStringList().v, SOURCE), (StringList{"a", "b", "a"}));
}

TEST(DataFileCodecTest, ReadsSongRecordsByMemberName) {
  const Bytes file = dotNetSongList(
      "System.Collections.Generic.List`1[[Song, Assembly-CSharp, Version=0.0.0.0, "
      "Culture=neutral, PublicKeyToken=null]]",
      "online_1");
  LogCapture capture;
  const auto songs = DataFileCodec::decodeSongList(file.v, SOURCE);
  ASSERT_TRUE(songs.has_value());
  // The second record has a null id, which names no file: it is left out with an error.
  ASSERT_EQ(songs->size(), 1u);
  EXPECT_EQ((*songs)[0].id, "online_1");
  EXPECT_EQ((*songs)[0].week, 3);
  EXPECT_EQ((*songs)[0].speedMultiple, 1.5f);
  EXPECT_TRUE((*songs)[0].IsOnline);
  EXPECT_TRUE((*songs)[0].hasVocal) << "members the file leaves out keep their defaults";
  EXPECT_EQ(capture.count(LogLevel::ERROR, "not a safe name"), 1);
}

// Here the item itself sits in the array slot, where dotNetSongList puts a reference to a later
// record.
TEST(DataFileCodecTest, ReadsSongRecordsWrittenInPlaceWithTheirLibrary) {
  Bytes b;
  b.header();
  b.u8(12).i32(2).str("Tapfall");
  b.u8(4)
      .i32(1)
      .str("System.Collections.Generic.List`1[[Song, Tapfall]]")
      .i32(3)
      .str("_items")
      .str("_size")
      .str("_version");
  b.u8(4).u8(0).u8(0).str("Song[]").i32(2).u8(8).u8(8);
  b.u8(9).i32(3).i32(1).i32(1);
  b.u8(7).i32(3).u8(0).i32(1).i32(1).u8(4).str("Song").i32(2);
  // This library record comes between the array and its only item. It must not be counted as
  // filling the slot, or the Song after it would have no place.
  b.u8(12).i32(5).str("Tapfall.Songs");
  b.u8(5).i32(4).str("Song").i32(1).str("id").u8(1).i32(5);
  b.u8(6).i32(6).str("in_place");
  b.u8(11);
  const auto songs = DataFileCodec::decodeSongList(b.v, SOURCE);
  ASSERT_TRUE(songs.has_value());
  ASSERT_EQ(songs->size(), 1u);
  EXPECT_EQ((*songs)[0].id, "in_place");
}

/* REFUSED FILES */

TEST(DataFileCodecTest, TheOtherRootTypeIsRefused) {
  // The bytes come from the codec's own encoder, so the root type is the only thing the decoder
  // can object to.
  expectRefused<SongRecords>(DataFileCodec::encodeStringList({"a", "b"}), "texts read as songs");
  expectRefused<StringList>(DataFileCodec::encodeSongList({sampleSong("a", 1)}), "songs read as texts");
}

TEST(DataFileCodecTest, EveryTruncationIsRefused) {
  const auto texts = DataFileCodec::encodeStringList({"a", "bc"});
  const auto songs = DataFileCodec::encodeSongList({sampleSong("a", 1), sampleSong("b", 2)});
  for (const auto* bytes : {&texts, &songs}) {
    // Tries each proper prefix, from no bytes at all up to one byte short of the whole file.
    for (size_t cut = 0; cut < bytes->size(); ++cut) {
      const std::span<const std::uint8_t> part(bytes->data(), cut);
      LogCapture capture;
      EXPECT_FALSE(DataFileCodec::decodeStringList(part, "cut").has_value()) << "cut at " << cut;
      EXPECT_FALSE(DataFileCodec::decodeSongList(part, "cut").has_value()) << "cut at " << cut;
      // One error from each of the two decoders, so neither stays silent nor logs twice.
      EXPECT_EQ(capture.count_level(LogLevel::ERROR), 2) << "cut at " << cut;
    }
  }
}

TEST(DataFileCodecTest, OtherTypeNamesAreRefused) {
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
  };
  // Builds a complete, empty list of texts in which only the class name varies, so a refusal comes
  // from the name.
  auto renamed = [](const std::string& name) {
    Bytes b;
    b.header();
    b.u8(4).i32(1).str(name).i32(3).str("_items").str("_size").str("_version");
    b.u8(6).u8(0).u8(0).u8(8).u8(8).u8(9).i32(2).i32(0).i32(0).u8(17).i32(2).i32(0).u8(11);
    return b.v;
  };
  std::vector<Case> cases = {
      {"list of Int32", renamed("System.Collections.Generic.List`1[[System.Int32, mscorlib]]")},
      {"a dictionary",
       renamed("System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.String, mscorlib]]")},
      {"a delegate", renamed("System.DelegateSerializationHolder")},
      {"a list of another class", dotNetSongList("System.Collections.Generic.List`1[[Evil, Other]]", "x").v},
  };
  // The list's own name is acceptable here; the foreign class appears only in the record of its
  // items.
  cases.push_back({"a class other than Song among the items",
                   dotNetSongList("System.Collections.Generic.List`1[[Song, Tapfall]]", "x", "Evil").v});
  for (const auto& c : cases) {
    expectRefused<StringList>(c.bytes, c.why);
    expectRefused<SongRecords>(c.bytes, c.why);
  }
}

TEST(DataFileCodecTest, AbsurdLengthsAreRefusedBeforeAnyAllocation) {
  struct Case {
    const char* why;
    Bytes bytes;
  };
  // Stops right after the array record, leaving each case to append items and the end record. The
  // length and _size are set separately so that they can disagree.
  auto stringList = [](std::int32_t arrayLength, std::int32_t size) {
    Bytes b;
    b.header();
    b.u8(4).i32(1).str(LIST_OF_STRING).i32(3).str("_items").str("_size").str("_version");
    b.u8(6).u8(0).u8(0).u8(8).u8(8).u8(9).i32(2).i32(size).i32(0);
    b.u8(17).i32(2).i32(arrayLength);
    return b;
  };
  std::vector<Case> cases;
  cases.push_back({"array of 2^31-1 items", stringList(0x7fffffff, 1)});
  cases.push_back({"negative array length", stringList(-1, 0)});
  {
    Bytes b = stringList(1, 1);
    // Four groups of seven one-bits and a last group of three make 31 one-bits, the largest signed
    // 32-bit length.
    b.u8(6).i32(3).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x07);  // a 2 GiB text
    cases.push_back({"text of 2^31-1 bytes", b});
  }
  {
    Bytes b = stringList(1, 1);
    // The fifth byte brings in bits above the 31st and also announces a sixth group.
    b.u8(6).i32(3).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0xff);  // a length past 31 bits
    cases.push_back({"text length past 31 bits", b});
  }
  {
    Bytes b = stringList(2, 5);  // _size larger than its array
    b.u8(6).i32(3).str("a").u8(6).i32(4).str("b").u8(11);
    cases.push_back({"size past the array", b});
  }
  {
    Bytes b = stringList(2, 2);
    // Record 14 carries a 32-bit null count, here 1000 for an array of 2.
    b.u8(14).i32(1000).u8(11);  // more nulls than slots
    cases.push_back({"run of nulls past the array", b});
  }
  {
    Bytes b;
    b.header();
    // The file ends after the count, so none of the promised member names are there.
    b.u8(4).i32(1).str(LIST_OF_STRING).i32(0x7fffffff);
    cases.push_back({"member count 2^31-1", b});
  }
  {
    // Each array fills its slots with one run of nulls: a few bytes asking for 10^5 slots each.
    Bytes b = stringList(0, 0);
    // Each pair of records takes 14 bytes, so 1400 bytes ask for ten million slots in all.
    for (int i = 0; i < 100; ++i) b.u8(17).i32(100 + i).i32(100000).u8(14).i32(100000);
    b.u8(11);
    cases.push_back({"many arrays of nulls", b});
  }
  for (const auto& c : cases) {
    expectRefused<StringList>(c.bytes.v, c.why);
  }
}

TEST(DataFileCodecTest, GarbageAndBrokenReferencesAreRefused) {
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty file", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"header only", Bytes().header().u8(11).v},
      {"dangling item",
       [] {
         Bytes b;
         b.header();
         b.u8(4).i32(1).str(LIST_OF_STRING).i32(3).str("_items").str("_size").str("_version");
         b.u8(6).u8(0).u8(0).u8(8).u8(8).u8(9).i32(2).i32(1).i32(0);
         // The one slot refers to object 77, which no record in the file defines.
         b.u8(17).i32(2).i32(1).u8(9).i32(77).u8(11);
         return b.v;
       }()},
      {"duplicate id",
       [] {
         Bytes b;
         b.header();
         b.u8(4).i32(1).str(LIST_OF_STRING).i32(3).str("_items").str("_size").str("_version");
         b.u8(6).u8(0).u8(0).u8(8).u8(8).u8(9).i32(2).i32(1).i32(0);
         // The array takes id 1, which the root list already holds.
         b.u8(17).i32(1).i32(1).u8(6).i32(3).str("a").u8(11);
         return b.v;
       }()},
  };
  for (const auto& [why, bytes] : cases) {
    expectRefused<StringList>(bytes, why);
  }
}

}  // namespace
