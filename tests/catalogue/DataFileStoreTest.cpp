#include "catalogue/DataFileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/GameStatic.h"
#include "core/TempPrefs.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;
using StringList = DataFileStore::StringList;
using SongRecords = DataFileStore::SongRecords;
namespace fs = std::filesystem;

namespace {

class DataFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::files();
    engine::files() = engine::Files(folder_.path(), "");
  }
  void TearDown() override { engine::files() = saved_; }

  std::string pathOf(const std::string& file) const { return folder_.path() + "/" + file; }
  void writeFile(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(pathOf(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> readFile(const std::string& file) const {
    std::ifstream in(pathOf(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Loads name as T and expects the default with exactly one logged error.
  template <class T>
  void expectRefused(const std::string& name, const std::string& why) {
    LogCapture capture;
    EXPECT_FALSE(store.load<T>(name).has_value()) << why;
    EXPECT_EQ(capture.count(LogLevel::ERROR, "cannot read " + name + ".dat"), 1) << why;
  }

  DataFileStore& store = DataFileStore::getInstance();
  TempFolder folder_;
  engine::Files saved_;
};

Song sampleSong(const std::string& id, int week) {
  Song song(id, id == "b" ? "b_file" : "", "Bài " + id, "Ca sĩ " + id, week % 2 == 0, id == "c", true, week != 2);
  song.speedMultipleEasy = 0.75f;
  song.speedMultiple = 1.125f;
  song.speedMultipleHard = -1.5f;
  song.week = week;
  song.myCharacterIcon = "Pictures/characters/player_icon.png";
  song.opCharacterIcon = "Pictures/songs/" + id + ".png";
  song.timeStart = 1.25f;
  song.timeEnd = 30.5f;
  song.costAds = week * 7 - 3;
  return song;
}

void expectSameSong(const Song& a, const Song& b) {
  EXPECT_EQ(a.songName, b.songName);
  EXPECT_EQ(a.singer, b.singer);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.fileId, b.fileId);
  EXPECT_EQ(a.speedMultipleEasy, b.speedMultipleEasy);
  EXPECT_EQ(a.speedMultiple, b.speedMultiple);
  EXPECT_EQ(a.speedMultipleHard, b.speedMultipleHard);
  EXPECT_EQ(a.hasVocal, b.hasVocal);
  EXPECT_EQ(a.week, b.week);
  EXPECT_EQ(a.myCharacterIcon, b.myCharacterIcon);
  EXPECT_EQ(a.opCharacterIcon, b.opCharacterIcon);
  EXPECT_EQ(a.unlock, b.unlock);
  EXPECT_EQ(a.IsOnline, b.IsOnline);
  EXPECT_EQ(a.hasSongData, b.hasSongData);
  EXPECT_EQ(a.timeStart, b.timeStart);
  EXPECT_EQ(a.timeEnd, b.timeEnd);
  EXPECT_EQ(a.costAds, b.costAds);
  EXPECT_EQ(a.songNameUnicode, b.songNameUnicode);
  EXPECT_EQ(a.singerUnicode, b.singerUnicode);
}

/* ROUND TRIPS */

TEST_F(DataFileStoreTest, ListsOfTextsComeBackEqual) {
  const std::vector<StringList> cases = {
      {},
      {"a", "b"},
      {"", "tiếng Việt có dấu", std::string(200, 'x'), std::string(DataFileStore::MAX_STRING_BYTES, 'y')},
      StringList(1000, "neon_tide"),
  };
  for (const auto& list : cases) {
    ASSERT_TRUE(store.save(list, "list"));
    EXPECT_EQ(store.load<StringList>("list"), list) << list.size() << " items";
  }
}

TEST_F(DataFileStoreTest, ListsOfSongsComeBackWithEveryField) {
  const SongRecords songs = {sampleSong("a", 0), sampleSong("b", 1), sampleSong("c", 2)};
  ASSERT_TRUE(store.save(songs, "list_songs_youtube"));
  const auto back = store.load<SongRecords>("list_songs_youtube");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), songs.size());
  for (size_t i = 0; i < songs.size(); ++i) expectSameSong((*back)[i], songs[i]);

  ASSERT_TRUE(store.save(SongRecords{}, "none"));
  EXPECT_EQ(store.load<SongRecords>("none")->size(), 0u);
}

TEST_F(DataFileStoreTest, AShortListReplacesALongerOneWhole) {
  ASSERT_TRUE(store.save(StringList(50, "long_entry_id"), "list"));
  ASSERT_TRUE(store.save(StringList{"a"}, "list"));
  EXPECT_EQ(store.load<StringList>("list"), StringList{"a"});
}

TEST_F(DataFileStoreTest, NoNameMeansGameData) {
  ASSERT_TRUE(store.save(StringList{"x"}));
  EXPECT_TRUE(fs::exists(pathOf("gamedata.dat")));
  EXPECT_EQ(store.load<StringList>(), StringList{"x"});
}

TEST_F(DataFileStoreTest, AMissingFileIsTheDefaultQuietlyAndStaysMissing) {
  LogCapture capture;
  EXPECT_FALSE(store.load<StringList>("never_saved").has_value());
  EXPECT_FALSE(store.load<SongRecords>("never_saved").has_value());
  EXPECT_TRUE(capture.entries().empty());
  EXPECT_FALSE(fs::exists(pathOf("never_saved.dat")));
}

/* THE RECORD LAYOUT OTHER WRITERS USE */

// Builds files byte by byte the way the .NET serialiser lays them out, independently of the
// store's own writer.
class Bytes {
 public:
  std::vector<std::uint8_t> v;
  Bytes& u8(int b) {
    v.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  Bytes& i32(std::int32_t x) {
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * k)));
    return *this;
  }
  Bytes& f32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return i32(static_cast<std::int32_t>(u));
  }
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
  Bytes& header() { return u8(0).i32(1).i32(-1).i32(1).i32(0); }
};

const char* LIST_OF_STRING =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// A List<string> of "a", "b", "a" with room for 4, the second "a" the same object as the first.
Bytes dotNetStringList() {
  Bytes b;
  b.header();
  b.u8(4).i32(1).str(LIST_OF_STRING).i32(3).str("_items").str("_size").str("_version");
  b.u8(6).u8(0).u8(0).u8(8).u8(8);
  b.u8(9).i32(2).i32(3).i32(5);
  b.u8(17).i32(2).i32(4);
  b.u8(6).i32(3).str("a");
  b.u8(6).i32(4).str("b");
  b.u8(9).i32(3);
  b.u8(10);
  b.u8(11);
  return b;
}

// A List<Song> of two records, the second written as a repeat of the first one's class.
Bytes dotNetSongList(const std::string& listName, const std::string& firstId, const std::string& className = "Song") {
  Bytes b;
  b.header();
  b.u8(12).i32(2).str("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  b.u8(4).i32(1).str(listName).i32(3).str("_items").str("_size").str("_version");
  b.u8(4).u8(0).u8(0).str("Song[]").i32(2).u8(8).u8(8);
  b.u8(9).i32(3).i32(2).i32(2);
  b.u8(7).i32(3).u8(0).i32(1).i32(4).u8(4).str("Song").i32(2);
  b.u8(9).i32(4).u8(9).i32(5).u8(13).u8(2);
  // Only some members, in another order, plus one this game does not know.
  b.u8(5).i32(4).str(className).i32(5).str("id").str("week").str("speedMultiple").str("IsOnline").str("rating");
  b.u8(1).u8(0).u8(0).u8(0).u8(0).u8(8).u8(11).u8(1).u8(6).i32(2);
  b.u8(6).i32(6).str(firstId).i32(3).f32(1.5f).u8(1).i32(0).i32(0);  // rating: a double
  b.u8(1).i32(5).i32(4);
  b.u8(10).i32(-2).f32(0.5f).u8(0).i32(0).i32(0);
  b.u8(11);
  return b;
}

TEST_F(DataFileStoreTest, ReadsTheSerialiserLayoutWithSpareRoomAndSharedStrings) {
  writeFile("list.dat", dotNetStringList().v);
  EXPECT_EQ(store.load<StringList>("list"), (StringList{"a", "b", "a"}));
}

TEST_F(DataFileStoreTest, ReadsSongRecordsByMemberName) {
  writeFile("songs.dat", dotNetSongList("System.Collections.Generic.List`1[[Song, Assembly-CSharp, Version=0.0.0.0, "
                                        "Culture=neutral, PublicKeyToken=null]]",
                                        "online_1")
                             .v);
  LogCapture capture;
  const auto songs = store.load<SongRecords>("songs");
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

TEST_F(DataFileStoreTest, ReadsSongRecordsWrittenInPlaceWithTheirLibrary) {
  Bytes b;
  b.header();
  b.u8(12).i32(2).str("Tapfall");
  b.u8(4).i32(1).str("System.Collections.Generic.List`1[[Song, Tapfall]]").i32(3).str("_items").str("_size").str("_version");
  b.u8(4).u8(0).u8(0).str("Song[]").i32(2).u8(8).u8(8);
  b.u8(9).i32(3).i32(1).i32(1);
  b.u8(7).i32(3).u8(0).i32(1).i32(1).u8(4).str("Song").i32(2);
  b.u8(12).i32(5).str("Tapfall.Songs");
  b.u8(5).i32(4).str("Song").i32(1).str("id").u8(1).i32(5);
  b.u8(6).i32(6).str("in_place");
  b.u8(11);
  writeFile("inplace.dat", b.v);
  const auto songs = store.load<SongRecords>("inplace");
  ASSERT_TRUE(songs.has_value());
  ASSERT_EQ(songs->size(), 1u);
  EXPECT_EQ((*songs)[0].id, "in_place");
}

/* REFUSED FILES */

TEST_F(DataFileStoreTest, TheOtherRootTypeIsRefused) {
  ASSERT_TRUE(store.save(StringList{"a", "b"}, "ids"));
  expectRefused<SongRecords>("ids", "texts read as songs");
  ASSERT_TRUE(store.save(SongRecords{sampleSong("a", 1)}, "songs"));
  expectRefused<StringList>("songs", "songs read as texts");
}

TEST_F(DataFileStoreTest, EveryTruncationIsRefused) {
  const auto texts = DataFileStore::encodeStringList({"a", "bc"});
  const auto songs = DataFileStore::encodeSongList({sampleSong("a", 1), sampleSong("b", 2)});
  for (const auto* bytes : {&texts, &songs}) {
    for (size_t cut = 0; cut < bytes->size(); ++cut) {
      const std::span<const std::uint8_t> part(bytes->data(), cut);
      LogCapture capture;
      EXPECT_FALSE(DataFileStore::decodeStringList(part, "cut").has_value()) << "cut at " << cut;
      EXPECT_FALSE(DataFileStore::decodeSongList(part, "cut").has_value()) << "cut at " << cut;
      EXPECT_EQ(capture.count_level(LogLevel::ERROR), 2) << "cut at " << cut;
    }
  }
  // And through a file, as a crash of some other writer would leave it.
  writeFile("cut.dat", std::vector<std::uint8_t>(songs.begin(), songs.end() - 40));
  expectRefused<SongRecords>("cut", "a truncated file");
}

TEST_F(DataFileStoreTest, OtherTypeNamesAreRefused) {
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
  };
  auto renamed = [](const std::string& name) {
    Bytes b;
    b.header();
    b.u8(4).i32(1).str(name).i32(3).str("_items").str("_size").str("_version");
    b.u8(6).u8(0).u8(0).u8(8).u8(8).u8(9).i32(2).i32(0).i32(0).u8(17).i32(2).i32(0).u8(11);
    return b.v;
  };
  std::vector<Case> cases = {
      {"list of Int32", renamed("System.Collections.Generic.List`1[[System.Int32, mscorlib]]")},
      {"a dictionary", renamed("System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.String, mscorlib]]")},
      {"a delegate", renamed("System.DelegateSerializationHolder")},
      {"a list of another class", dotNetSongList("System.Collections.Generic.List`1[[Evil, Other]]", "x").v},
  };
  cases.push_back({"a class other than Song among the items",
                   dotNetSongList("System.Collections.Generic.List`1[[Song, Tapfall]]", "x", "Evil").v});
  for (const auto& c : cases) {
    writeFile("foreign.dat", c.bytes);
    expectRefused<StringList>("foreign", c.why);
    expectRefused<SongRecords>("foreign", c.why);
  }
}

TEST_F(DataFileStoreTest, AbsurdLengthsAreRefusedBeforeAnyAllocation) {
  struct Case {
    const char* why;
    Bytes bytes;
  };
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
    b.u8(6).i32(3).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x07);  // a 2 GiB text
    cases.push_back({"text of 2^31-1 bytes", b});
  }
  {
    Bytes b = stringList(1, 1);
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
    b.u8(14).i32(1000).u8(11);  // more nulls than slots
    cases.push_back({"run of nulls past the array", b});
  }
  {
    Bytes b;
    b.header();
    b.u8(4).i32(1).str(LIST_OF_STRING).i32(0x7fffffff);
    cases.push_back({"member count 2^31-1", b});
  }
  {
    // Each array fills its slots with one run of nulls: a few bytes asking for 10^5 slots each.
    Bytes b = stringList(0, 0);
    for (int i = 0; i < 100; ++i) b.u8(17).i32(100 + i).i32(100000).u8(14).i32(100000);
    b.u8(11);
    cases.push_back({"many arrays of nulls", b});
  }
  for (const auto& c : cases) {
    writeFile("absurd.dat", c.bytes.v);
    expectRefused<StringList>("absurd", c.why);
  }

  // A file past the size limit is refused without being read.
  std::vector<std::uint8_t> huge(DataFileStore::MAX_FILE_BYTES + 1, 0);
  writeFile("absurd.dat", huge);
  expectRefused<StringList>("absurd", "file past the size limit");
}

TEST_F(DataFileStoreTest, GarbageAndBrokenReferencesAreRefused) {
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty file", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"header only", Bytes().header().u8(11).v},
      {"dangling item", [] {
         Bytes b;
         b.header();
         b.u8(4).i32(1).str(LIST_OF_STRING).i32(3).str("_items").str("_size").str("_version");
         b.u8(6).u8(0).u8(0).u8(8).u8(8).u8(9).i32(2).i32(1).i32(0);
         b.u8(17).i32(2).i32(1).u8(9).i32(77).u8(11);
         return b.v;
       }()},
      {"duplicate id", [] {
         Bytes b;
         b.header();
         b.u8(4).i32(1).str(LIST_OF_STRING).i32(3).str("_items").str("_size").str("_version");
         b.u8(6).u8(0).u8(0).u8(8).u8(8).u8(9).i32(2).i32(1).i32(0);
         b.u8(17).i32(1).i32(1).u8(6).i32(3).str("a").u8(11);
         return b.v;
       }()},
  };
  for (const auto& [why, bytes] : cases) {
    writeFile("bad.dat", bytes);
    expectRefused<StringList>("bad", why);
  }
}

/* SAVES THAT ARE CUT SHORT */

TEST_F(DataFileStoreTest, AKillDuringASaveLeavesTheOldListWhole) {
  const StringList old = {"sunrise_drive", "neon_tide"};
  // Big enough that writing and flushing it takes a while.
  const StringList big(DataFileStore::MAX_ITEMS, std::string(40, 'n'));
  ASSERT_TRUE(store.save(old, "list_all_songs_from_server"));
  const std::string folder = engine::files().data_dir();

  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) DataFileStore::getInstance().save(big, "list_all_songs_from_server");
    }
    // Kill it the moment its temporary file shows up, i.e. in the middle of a save.
    bool sawTemporary = false;
    for (int wait = 0; wait < 200000 && !sawTemporary; ++wait) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().find(".tmp") != std::string::npos) sawTemporary = true;
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(sawTemporary);
    // The killed save's temporary file stays behind; clear it so the next round waits for its own.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) fs::remove(entry.path(), ec);
    }

    LogCapture capture;
    const auto loaded = store.load<StringList>("list_all_songs_from_server");
    ASSERT_TRUE(loaded.has_value()) << "round " << round;
    EXPECT_TRUE(*loaded == old || *loaded == big) << "round " << round << ": a half-written list";
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 0);
    ASSERT_TRUE(store.save(old, "list_all_songs_from_server"));
  }
}

TEST_F(DataFileStoreTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  ASSERT_TRUE(store.save(StringList{"a"}, "list"));
  LogCapture capture;
  EXPECT_FALSE(store.save(StringList{"b"}, "../outside"));
  EXPECT_FALSE(store.save(StringList(DataFileStore::MAX_ITEMS + 1, "x"), "list"));
  EXPECT_GE(capture.count_level(LogLevel::ERROR), 2);
  EXPECT_EQ(store.load<StringList>("list"), StringList{"a"});
}

/* THE SERVER LISTS OF THE STORED STATE */

TEST_F(DataFileStoreTest, KeepsTheServerListsOfTheStoredState) {
  ASSERT_TRUE(GameStatic::SetListAllSongsFromServer({"a", "b"}));
  ASSERT_TRUE(GameStatic::SetListNewSongsFromServer({"c"}));
  EXPECT_TRUE(fs::exists(pathOf("list_all_songs_from_server.dat")));
  EXPECT_TRUE(fs::exists(pathOf("list_new_songs_from_server.dat")));
  EXPECT_EQ(GameStatic::GetListAllSongsFromServer(), (StringList{"a", "b"}));
  EXPECT_EQ(GameStatic::GetListNewSongsFromServer(), StringList{"c"});
}

}  // namespace
