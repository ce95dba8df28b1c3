#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  const testsupport::TempFolder folder_{"prefs"};
  const std::string dir_ = folder_.path();
  const std::string path_ = dir_ + "/prefs.db";
};

// One value of each type at its awkward edges, with how it must read back through every getter.
struct ValueCase {
  std::string key;
  std::function<void(Prefs&)> set;
  std::function<void(const Prefs&)> check;
};

std::vector<ValueCase> value_cases() {
  std::vector<ValueCase> cases;
  auto add_int = [&](std::string key, int v) {
    cases.push_back({key, [=](Prefs& p) { p.set_int(key, v); },
                     [=](const Prefs& p) {
                       EXPECT_EQ(p.get_int(key, 7), v) << key;
                       EXPECT_EQ(p.get_float(key, 7.5f), 7.5f) << key << ": an int is not read as a float";
                       EXPECT_EQ(p.get_string(key, "def"), "def") << key << ": an int is not read as a string";
                     }});
  };
  auto add_float = [&](std::string key, float v) {
    cases.push_back({key, [=](Prefs& p) { p.set_float(key, v); },
                     [=](const Prefs& p) {
                       const float got = p.get_float(key, 7.5f);
                       if (std::isnan(v)) {
                         EXPECT_TRUE(std::isnan(got)) << key;
                       } else {
                         EXPECT_EQ(got, v) << key;
                       }
                       EXPECT_EQ(p.get_int(key, 7), 7) << key << ": a float is not read as an int";
                       EXPECT_EQ(p.get_string(key, "def"), "def") << key;
                     }});
  };
  auto add_string = [&](std::string key, std::string v) {
    cases.push_back({key, [=](Prefs& p) { p.set_string(key, v); },
                     [=](const Prefs& p) {
                       EXPECT_EQ(p.get_string(key, "def"), v) << key;
                       EXPECT_EQ(p.get_int(key, 7), 7) << key << ": a string is not parsed as an int";
                       EXPECT_EQ(p.get_float(key, 7.5f), 7.5f) << key;
                     }});
  };
  add_int("int_zero", 0);
  add_int("int_negative", -1);
  add_int("int_min", INT_MIN);
  add_int("int_max", INT_MAX);
  add_float("float_half", 0.5f);
  add_float("float_tiny", -1e-30f);
  add_float("float_max", std::numeric_limits<float>::max());
  add_float("float_inf", std::numeric_limits<float>::infinity());
  add_float("float_nan", std::numeric_limits<float>::quiet_NaN());
  add_string("string_empty", "");
  add_string("string_digits", "12");
  add_string("string_utf8", "Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t");
  add_string("string_nul", std::string("a\0b", 3));
  add_string("string_list", "song_1,song_2,");
  return cases;
}

TEST_F(PrefsTest, RevisionsAndChangeCountsMoveWithTheValuesTheyWatch) {
  Prefs prefs;
  ASSERT_TRUE(prefs.open(path_));
  EXPECT_EQ(prefs.revision("song_info_a"), 0u);
  const auto songs = prefs.changes_under("unlock_song_");
  prefs.set_string("song_info_a", "{}");
  const auto first = prefs.revision("song_info_a");
  EXPECT_NE(first, 0u);
  ASSERT_NE(prefs.find_string("song_info_a"), nullptr);
  EXPECT_EQ(*prefs.find_string("song_info_a"), "{}");
  prefs.set_int("other", 1);
  EXPECT_EQ(prefs.revision("song_info_a"), first) << "another key's change is not this one's";
  EXPECT_EQ(prefs.find_string("other"), nullptr) << "an int is no text";
  EXPECT_EQ(prefs.changes_under("unlock_song_"), songs);
  prefs.set_int("unlock_song_a", 1);
  const auto once = prefs.changes_under("unlock_song_");
  EXPECT_NE(once, songs);
  prefs.remove("unlock_song_a");
  EXPECT_NE(prefs.changes_under("unlock_song_"), once);
  prefs.set_string("song_info_a", "{}");  // the same text again is still a change
  EXPECT_NE(prefs.revision("song_info_a"), first);
  prefs.remove("song_info_a");
  EXPECT_EQ(prefs.revision("song_info_a"), 0u);
  // Values read anew from a store opened again, or all forgotten, are changes too.
  prefs.set_string("song_info_b", "x");
  const auto before = prefs.revision("song_info_b");
  const auto counted = prefs.changes_under("unlock_song_");
  ASSERT_TRUE(prefs.open(path_));
  EXPECT_NE(prefs.revision("song_info_b"), before);
  EXPECT_NE(prefs.changes_under("unlock_song_"), counted);
  const auto reopened = prefs.changes_under("unlock_song_");
  prefs.remove_all();
  EXPECT_NE(prefs.changes_under("unlock_song_"), reopened);
}

TEST_F(PrefsTest, MissingKeysReadAsTheGivenDefault) {
  Prefs prefs;
  ASSERT_TRUE(prefs.open_memory());
  EXPECT_EQ(prefs.get_int("nope"), 0);
  EXPECT_EQ(prefs.get_int("nope", 40), 40);
  EXPECT_EQ(prefs.get_float("nope"), 0.0f);
  EXPECT_EQ(prefs.get_float("nope", 0.8f), 0.8f);
  EXPECT_EQ(prefs.get_string("nope"), "");
  EXPECT_EQ(prefs.get_string("nope", "x"), "x");
  EXPECT_FALSE(prefs.has("nope"));
}

TEST_F(PrefsTest, ValuesReadBackAtOnceWithTheirType) {
  Prefs prefs;
  ASSERT_TRUE(prefs.open_memory());
  const auto cases = value_cases();
  for (const auto& c : cases) c.set(prefs);
  for (const auto& c : cases) {
    EXPECT_TRUE(prefs.has(c.key)) << c.key;
    c.check(prefs);
  }
}

TEST_F(PrefsTest, SavedValuesSurviveAReopen) {
  const auto cases = value_cases();
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    for (const auto& c : cases) c.set(prefs);
    ASSERT_TRUE(prefs.save());
  }
  Prefs again;
  ASSERT_TRUE(again.open(path_));
  for (const auto& c : cases) c.check(again);
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValueOnDisk) {
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    prefs.set_int("volume", 1);
    ASSERT_TRUE(prefs.save());
    prefs.set_string("volume", "loud");
    ASSERT_TRUE(prefs.save());
  }
  Prefs again;
  ASSERT_TRUE(again.open(path_));
  EXPECT_EQ(again.get_string("volume"), "loud");
  EXPECT_EQ(again.get_int("volume", -1), -1);
}

TEST_F(PrefsTest, RemoveAndRemoveAllForgetKeysAlsoOnDisk) {
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    prefs.set_int("coins", 10);
    prefs.set_int("diamonds", 3);
    prefs.set_string("name", "ann");
    ASSERT_TRUE(prefs.save());

    prefs.remove("coins");
    prefs.remove("never_set");
    EXPECT_FALSE(prefs.has("coins"));
    EXPECT_EQ(prefs.get_int("coins", -1), -1);
    EXPECT_TRUE(prefs.has("diamonds"));
    ASSERT_TRUE(prefs.save());
  }
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    EXPECT_FALSE(prefs.has("coins"));
    EXPECT_EQ(prefs.get_int("diamonds"), 3);

    prefs.remove_all();
    EXPECT_FALSE(prefs.has("diamonds"));
    EXPECT_FALSE(prefs.has("name"));
    prefs.set_int("after_reset", 1);  // a key set after the wipe must survive it
    ASSERT_TRUE(prefs.save());
  }
  Prefs again;
  ASSERT_TRUE(again.open(path_));
  EXPECT_FALSE(again.has("diamonds"));
  EXPECT_FALSE(again.has("name"));
  EXPECT_EQ(again.get_int("after_reset"), 1);
}

TEST_F(PrefsTest, ASavedValueSurvivesAKillRightAfterTheSave) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No destructor, no atexit: the process dies the moment save() returns.
    Prefs prefs;
    if (!prefs.open(path_)) _exit(2);
    prefs.set_int("best_score", 98765);
    prefs.set_string("unlocked", "song_1,song_2");
    if (!prefs.save()) _exit(3);
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  Prefs prefs;
  ASSERT_TRUE(prefs.open(path_));
  EXPECT_EQ(prefs.get_int("best_score"), 98765);
  EXPECT_EQ(prefs.get_string("unlocked"), "song_1,song_2");
}

TEST_F(PrefsTest, ADamagedStoreIsMovedAsideAndAFreshOneIsUsed) {
  struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const std::vector<Damage> damages = {
      {"garbage in place of the store",
       [](const std::string& path) { write_file(path, std::string(5000, 'x') + "not a database"); }},
      {"pages overwritten after a good header",
       [](const std::string& path) {
         {
           Prefs prefs;
           ASSERT_TRUE(prefs.open(path));
           for (int i = 0; i < 400; ++i) prefs.set_string("song_" + std::to_string(i), std::string(200, 'a'));
           ASSERT_TRUE(prefs.save());
         }
         std::string bytes = read_file(path);
         ASSERT_GT(bytes.size(), 8192u);
         // Keep page 1 (header and schema) and scribble over the rest.
         for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
         write_file(path, bytes);
       }},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    damage.make(path_);
    const std::string damaged = read_file(path_);

    LogCapture capture;
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    ASSERT_EQ(capture.count_level(LogLevel::ERROR), 1);
    EXPECT_EQ(capture.entries()[0].tag, "prefs");
    EXPECT_TRUE(capture.has(LogLevel::ERROR, "damaged"));
    EXPECT_TRUE(capture.has(LogLevel::ERROR, path_ + ".corrupt-1"));

    // The player's old data is kept for a look, byte for byte.
    EXPECT_EQ(read_file(path_ + ".corrupt-1"), damaged);
    EXPECT_FALSE(prefs.has("song_1"));
    EXPECT_EQ(prefs.get_int("coins", 5), 5);

    prefs.set_int("coins", 12);
    ASSERT_TRUE(prefs.save());
    Prefs again;
    ASSERT_TRUE(again.open(path_));
    EXPECT_EQ(again.get_int("coins"), 12);
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1);
  }
}

TEST_F(PrefsTest, AStoreThatCannotBeOpenedIsLeftAloneAndTheSessionRunsInMemory) {
  // A folder where the file should be: unusable, but not ours to move.
  fs::create_directories(path_ + "/keep");
  LogCapture capture;
  Prefs prefs;
  ASSERT_TRUE(prefs.open(path_));
  EXPECT_TRUE(capture.has(LogLevel::ERROR, "cannot open store"));
  EXPECT_TRUE(fs::is_directory(path_ + "/keep"));
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));

  prefs.set_int("coins", 3);
  EXPECT_EQ(prefs.get_int("coins"), 3);
  EXPECT_TRUE(prefs.save());
}

TEST_F(PrefsTest, KeysAndValuesWithSqlInThemAreStoredVerbatim) {
  const std::vector<std::string> keys = {
      "it's", "a\"b", "x'; DROP TABLE prefs; --", "'); DELETE FROM prefs; --", "semi;colon", "", "song_1",
  };
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    for (size_t i = 0; i < keys.size(); ++i) prefs.set_string(keys[i], keys[i] + "|" + std::to_string(i));
    ASSERT_TRUE(prefs.save());
  }
  Prefs again;
  ASSERT_TRUE(again.open(path_));
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(again.get_string(keys[i]), keys[i] + "|" + std::to_string(i));
  EXPECT_FALSE(again.has("it"));
}

TEST_F(PrefsTest, SaveBeforeOpenFailsWithALoggedError) {
  LogCapture capture;
  Prefs prefs;
  prefs.set_int("coins", 1);
  EXPECT_FALSE(prefs.save());
  EXPECT_TRUE(capture.has(LogLevel::ERROR, "before open"));
}

// Keys kept on disk: under this prefix in the tests below.
constexpr const char* DISK = "rec_";

// Runs sql on the store's file through a connection of its own, behind the store's back.
void change_file(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every visit of a whole walk, key by key in visiting order.
std::map<std::string, std::vector<std::string>> walk(const Prefs& prefs, std::string_view prefix, std::size_t share,
                                                     int* calls = nullptr) {
  std::map<std::string, std::vector<std::string>> seen;
  std::int64_t cursor = 0;
  int n = 1;
  while (!prefs.read_strings_under(prefix, cursor, share, [&](std::string_view key, std::string_view text) {
    seen[std::string(key)].emplace_back(text);
  }))
    ++n;
  if (calls != nullptr) *calls = n;
  return seen;
}

TEST_F(PrefsTest, KeysKeptOnDiskReadBackThroughEveryGetterFromTheFile) {
  {
    Prefs prefs;
    prefs.keep_on_disk(DISK);
    ASSERT_TRUE(prefs.open(path_));
    prefs.set_string("rec_text", "set");
    prefs.set_int("rec_int", 7);
    prefs.set_float("rec_float", 0.5f);
    prefs.set_string("rec_nul", std::string("a\0b", 3));
    prefs.set_int("plain", 1);
    EXPECT_NE(prefs.revision("rec_text"), 0u) << "held in memory until saved";
    ASSERT_TRUE(prefs.save());
    // Saved: read from the file now.
    EXPECT_EQ(prefs.revision("rec_text"), 0u);
    EXPECT_EQ(prefs.get_string("rec_text"), "set");
    EXPECT_EQ(prefs.get_int("rec_int"), 7);
    EXPECT_EQ(prefs.get_float("rec_float"), 0.5f);
    EXPECT_EQ(prefs.get_string("rec_nul"), std::string("a\0b", 3));
  }
  Prefs prefs;
  prefs.keep_on_disk(DISK);
  ASSERT_TRUE(prefs.open(path_));
  // What the file holds, whoever wrote it: a key kept on disk was not read at open, a plain one was.
  change_file(path_, "UPDATE prefs SET value = 'changed' WHERE key IN ('rec_text', 'plain')");
  EXPECT_EQ(prefs.get_string("rec_text"), "changed");
  EXPECT_EQ(prefs.get_int("plain"), 1);
  EXPECT_EQ(prefs.revision("rec_text"), 0u);
  struct Read {
    const char* key;
    bool has;
    int as_int;
    float as_float;
    const char* as_string;
  };
  for (const Read& r : {Read{"rec_text", true, -1, -1.0f, "changed"}, Read{"rec_int", true, 7, -1.0f, "def"},
                        Read{"rec_float", true, -1, 0.5f, "def"}, Read{"rec_missing", false, -1, -1.0f, "def"}}) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(prefs.has(r.key), r.has);
    EXPECT_EQ(prefs.get_int(r.key, -1), r.as_int);
    EXPECT_EQ(prefs.get_float(r.key, -1.0f), r.as_float);
    EXPECT_EQ(prefs.get_string(r.key, "def"), r.as_string);
    EXPECT_EQ(prefs.find_string(r.key) != nullptr, std::string_view(r.as_string) != "def");
  }
  const std::string* text = prefs.find_string("rec_nul");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, std::string("a\0b", 3));
  // An unreadable row is no value, as at open.
  change_file(path_, "INSERT INTO prefs (key, kind, value) VALUES ('rec_odd', 9, 'x')");
  EXPECT_FALSE(prefs.has("rec_odd"));
}

TEST_F(PrefsTest, OpenLeavesInTheFileExactlyTheKeysUnderAPrefixKeptOnDisk) {
  // Prefixes that hold one another, that end in 0xff, and keys on either side of each range.
  const std::vector<std::string> prefixes = {"f", "b", "ba", "d\xff", "\xff"};
  const std::vector<std::pair<std::string, bool>> keys = {
      {"", false},         {"a", false},           {"b", true},
      {"ba", true},        {"bz", true},           {"c", false},
      {"d", false},        {"d\xfe", false},       {"d\xff", true},
      {"d\xff\xff", true}, {"e", false},           {"f", true},
      {"fz", true},        {"g", false},           {"\xfe\xff", false},
      {"\xff", true},      {"\xff\xff\xff", true}, {std::string("a\0b", 3), false},
  };
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    for (const auto& [key, kept] : keys) prefs.set_string(key, "stored");
    ASSERT_TRUE(prefs.save());
  }
  Prefs prefs;
  for (const std::string& prefix : prefixes) prefs.keep_on_disk(prefix);
  ASSERT_TRUE(prefs.open(path_));
  // Changed behind the store's back: what open() read reads as it was, what it left reads anew.
  change_file(path_, "UPDATE prefs SET value = 'changed'");
  for (const auto& [key, kept] : keys) EXPECT_EQ(prefs.get_string(key), kept ? "changed" : "stored") << key;
}

TEST_F(PrefsTest, AKeyKeptOnDiskAnswersWhatIsPendingBeforeWhatTheFileHolds) {
  struct Case {
    const char* name;
    std::function<void(Prefs&)> act;
    std::optional<std::string> reads;  // nullopt: missing
    bool counts_a_change;
  };
  const std::vector<Case> cases = {
      {"untouched", [](Prefs&) {}, "stored", false},
      {"set", [](Prefs& p) { p.set_string("rec_a", "newer"); }, "newer", true},
      {"removed", [](Prefs& p) { p.remove("rec_a"); }, std::nullopt, true},
      {"set, then removed",
       [](Prefs& p) {
         p.set_string("rec_a", "newer");
         p.remove("rec_a");
       },
       std::nullopt, true},
      {"removed, then set",
       [](Prefs& p) {
         p.remove("rec_a");
         p.set_string("rec_a", "newer");
       },
       "newer", true},
      {"all removed", [](Prefs& p) { p.remove_all(); }, std::nullopt, true},
      {"another type", [](Prefs& p) { p.set_int("rec_a", 4); }, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      Prefs prefs;
      ASSERT_TRUE(prefs.open(path_));
      prefs.set_string("rec_a", "stored");
      ASSERT_TRUE(prefs.save());
    }
    Prefs prefs;
    prefs.keep_on_disk(DISK);
    ASSERT_TRUE(prefs.open(path_));
    const auto changes = prefs.changes_under(DISK);
    c.act(prefs);
    EXPECT_EQ(prefs.changes_under(DISK) != changes, c.counts_a_change);
    const auto expect = [&](const Prefs& p, const char* when) {
      SCOPED_TRACE(when);
      const std::string* text = p.find_string("rec_a");
      EXPECT_EQ(text != nullptr ? std::optional<std::string>(*text) : std::nullopt, c.reads);
      EXPECT_EQ(p.get_string("rec_a", "def"), c.reads.value_or("def"));
      if (c.reads) {
        EXPECT_TRUE(p.has("rec_a"));
      }
      const auto seen = walk(p, DISK, 1);
      if (c.reads) {
        ASSERT_EQ(seen.count("rec_a"), 1u);
        EXPECT_EQ(seen.at("rec_a"), std::vector<std::string>{*c.reads});
      } else {
        EXPECT_EQ(seen.count("rec_a"), 0u);
      }
    };
    expect(prefs, "pending");
    ASSERT_TRUE(prefs.save());
    expect(prefs, "saved");
    EXPECT_EQ(prefs.revision("rec_a"), 0u) << "saved: in the file only";
    Prefs again;
    again.keep_on_disk(DISK);
    ASSERT_TRUE(again.open(path_));
    expect(again, "reopened");
  }
}

TEST_F(PrefsTest, AWalkVisitsEveryTextUnderItsPrefixOnceWithItsNewestValue) {
  constexpr int STORED = 25;
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    for (int i = 0; i < STORED; ++i) prefs.set_string("rec_" + std::to_string(i), "stored");
    // Beside the range of keys that begin with the prefix, and under it but not texts.
    for (const char* key : {"rec", "reb_0", "rec`", "rec`_0", "rea", "recx"}) prefs.set_string(key, "outside");
    prefs.set_int("rec_int", 1);
    prefs.set_float("rec_float", 1.0f);
    ASSERT_TRUE(prefs.save());
  }
  Prefs prefs;
  prefs.keep_on_disk(DISK);
  ASSERT_TRUE(prefs.open(path_));
  prefs.set_string("rec_1", "newer");
  prefs.set_string("rec_new", "only in memory");
  prefs.remove("rec_2");
  std::map<std::string, std::vector<std::string>> expected;
  for (int i = 0; i < STORED; ++i) expected["rec_" + std::to_string(i)] = {"stored"};
  expected["rec_1"] = {"newer"};
  expected["rec_new"] = {"only in memory"};
  expected.erase("rec_2");
  for (const std::size_t share : {std::size_t{1}, std::size_t{4}, std::size_t{25}, std::size_t{1000}}) {
    SCOPED_TRACE(share);
    int calls = 0;
    EXPECT_EQ(walk(prefs, DISK, share, &calls), expected);
    // A share of the file's texts under the prefix per call (the changed ones too), until the
    // call that finds fewer.
    EXPECT_EQ(calls, static_cast<int>(STORED / share) + 1);
  }
  ASSERT_TRUE(prefs.save());
  EXPECT_EQ(walk(prefs, DISK, 4), expected) << "the same once saved";

  // A key set and saved in the middle of a walk is visited again, the newer text last.
  std::map<std::string, std::vector<std::string>> seen;
  std::int64_t cursor = 0;
  const auto visit = [&](std::string_view key, std::string_view text) { seen[std::string(key)].emplace_back(text); };
  ASSERT_FALSE(prefs.read_strings_under(DISK, cursor, 4, visit));
  ASSERT_EQ(seen.count("rec_0"), 1u);
  prefs.set_string("rec_0", "during the walk");
  ASSERT_TRUE(prefs.save());
  while (!prefs.read_strings_under(DISK, cursor, 4, visit)) {
  }
  EXPECT_EQ(seen.at("rec_0").back(), "during the walk");

  // After remove_all() only what is set since.
  prefs.remove_all();
  prefs.set_string("rec_after", "x");
  EXPECT_EQ(walk(prefs, DISK, 4), (std::map<std::string, std::vector<std::string>>{{"rec_after", {"x"}}}));

  // A prefix that ends in 0xff bytes has no key after its range: the walk runs to the end.
  prefs.set_string(
      "\xff\xff"
      "a",
      "x");
  prefs.set_string("\xff", "y");
  ASSERT_TRUE(prefs.save());
  EXPECT_EQ(walk(prefs, "\xff\xff", 1), (std::map<std::string, std::vector<std::string>>{{"\xff\xff"
                                                                                          "a",
                                                                                          {"x"}}}));
}

TEST_F(PrefsTest, ABulkWriteOfKeysKeptOnDiskWritesThemToTheFileOnly) {
  constexpr std::chrono::microseconds NO_TIME{0};
  const std::size_t count = 2 * Prefs::BULK_CLOCK_ROWS + 10;
  Prefs::Rows rows;
  for (std::size_t i = 0; i < count; ++i) rows.emplace_back("rec_" + std::to_string(i), "{\"n\":1}");
  rows.emplace_back("list", "all");  // not kept on disk: in memory as before
  Prefs prefs;
  prefs.keep_on_disk(DISK);
  ASSERT_TRUE(prefs.open(path_));
  prefs.set_string("rec_1", "older");  // saved as the write begins
  const auto changes = prefs.changes_under(DISK);
  const std::string last = "rec_" + std::to_string(count - 1);
  const auto write = prefs.begin_bulk(rows);
  ASSERT_NE(write, 0u);
  prefs.set_string("rec_2", "set meanwhile");
  ASSERT_EQ(prefs.step_bulk(write, NO_TIME), Prefs::BulkState::RUNNING);
  // Written by the first step: reads back from the file in the open transaction.
  EXPECT_EQ(prefs.get_string("rec_0"), "{\"n\":1}");
  EXPECT_EQ(prefs.get_string("rec_1"), "{\"n\":1}") << "saved before the write: the write is newer";
  EXPECT_EQ(prefs.get_string("rec_2"), "set meanwhile") << "pending: newer than the write";
  EXPECT_EQ(prefs.revision("rec_0"), 0u);
  EXPECT_FALSE(prefs.has(last)) << "not written yet";
  EXPECT_NE(prefs.changes_under(DISK), changes);
  EXPECT_EQ(walk(prefs, DISK, 7).size(), Prefs::BULK_CLOCK_ROWS) << "the rows written so far";
  Prefs::BulkState state = Prefs::BulkState::RUNNING;
  while ((state = prefs.step_bulk(write, NO_TIME)) == Prefs::BulkState::RUNNING) {
  }
  ASSERT_EQ(state, Prefs::BulkState::DONE);
  EXPECT_EQ(prefs.get_string(last), "{\"n\":1}");
  EXPECT_EQ(prefs.get_string("list"), "all");
  EXPECT_NE(prefs.revision("list"), 0u);
  EXPECT_EQ(prefs.get_string("rec_2"), "set meanwhile");
  EXPECT_EQ(walk(prefs, DISK, 7).size(), count);
  Prefs other;
  ASSERT_TRUE(other.open(path_));
  EXPECT_EQ(other.get_string(last), "{\"n\":1}");
  EXPECT_EQ(other.get_string("rec_2"), "set meanwhile") << "saved right after the write";

  // A write that fails keeps none of it in the file, yet its rows read back as set for the
  // session, those written before the failure too.
  change_file(path_,
              "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'rec_100' BEGIN SELECT RAISE(ABORT, 'no "
              "room'); END");
  for (auto& row : rows) row.second = "{\"n\":2}";
  LogCapture capture;
  const auto failing = prefs.begin_bulk(rows);
  while ((state = prefs.step_bulk(failing, NO_TIME)) == Prefs::BulkState::RUNNING) {
  }
  ASSERT_EQ(state, Prefs::BulkState::FAILED);
  EXPECT_TRUE(capture.has(LogLevel::ERROR, "none of them is stored"));
  for (const std::string key : {"rec_0", "rec_99", "rec_100", last.c_str()}) {
    EXPECT_EQ(prefs.get_string(key), "{\"n\":2}") << key;
    EXPECT_NE(prefs.revision(key), 0u) << key << ": held in memory";
  }
  EXPECT_EQ(walk(prefs, DISK, 7).at("rec_0"), std::vector<std::string>{"{\"n\":2}"});
  ASSERT_TRUE(other.open(path_));
  EXPECT_EQ(other.get_string("rec_0"), "{\"n\":1}");

  // Abandoned: nothing of it is stored, and its rows read what the file holds.
  change_file(path_, "DROP TRIGGER refuse");
  ASSERT_TRUE(prefs.open(path_));
  for (auto& row : rows) row.second = "{\"n\":3}";
  const auto abandoned = prefs.begin_bulk(rows);
  ASSERT_EQ(prefs.step_bulk(abandoned, NO_TIME), Prefs::BulkState::RUNNING);
  EXPECT_EQ(prefs.get_string("rec_0"), "{\"n\":3}");
  prefs.cancel_bulk(abandoned);
  EXPECT_EQ(prefs.get_string("rec_0"), "{\"n\":1}");
}

}  // namespace

namespace {

class PrefsSharedTest : public PrefsTest {};

TEST_F(PrefsSharedTest, ABestValueNeverFallsBelowWhatAnotherProcessSaved) {
  // Both copies read the store at start, before either has a best.
  Prefs first;
  Prefs second;
  ASSERT_TRUE(first.open(path_));
  ASSERT_TRUE(second.open(path_));

  EXPECT_TRUE(first.raise_int("high_score_song_1", 158));
  // The second copy's own snapshot still says 0; the store says 158.
  EXPECT_FALSE(second.raise_int("high_score_song_1", 24));
  EXPECT_EQ(second.get_int("high_score_song_1"), 158);
  EXPECT_FALSE(second.raise_int("high_score_song_1", 158));
  EXPECT_TRUE(second.raise_int("high_score_song_1", 200));

  // A raise pending in a group when the other copy saves higher keeps the higher one.
  first.begin_group();
  EXPECT_TRUE(first.raise_int("high_score_song_1", 250));
  EXPECT_TRUE(second.raise_int("high_score_song_1", 300));
  EXPECT_TRUE(first.end_group());
  EXPECT_EQ(first.get_int("high_score_song_1"), 300);

  Prefs next_launch;
  ASSERT_TRUE(next_launch.open(path_));
  EXPECT_EQ(next_launch.get_int("high_score_song_1"), 300);
  // A first best of 0 (or less) is no best at all.
  EXPECT_FALSE(next_launch.raise_int("high_score_song_2", 0));
  EXPECT_FALSE(next_launch.has("high_score_song_2"));
}

TEST_F(PrefsSharedTest, AGroupIsSavedWholeOrNotAtAllWhateverTheMomentOfAKill) {
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    prefs.begin_group();
    prefs.set_int("score", 1);
    EXPECT_TRUE(prefs.save());  // deferred to the group's end
    Prefs other;
    ASSERT_TRUE(other.open(path_));
    EXPECT_FALSE(other.has("score"));
    prefs.set_int("stars", 1);
    EXPECT_TRUE(prefs.end_group());
    ASSERT_TRUE(other.open(path_));
    EXPECT_EQ(other.get_int("score"), 1);
    EXPECT_EQ(other.get_int("stars"), 1);
  }
  std::srand(7);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Prefs prefs;
      if (!prefs.open(path_)) _exit(2);
      for (int i = prefs.get_int("score") + 1;; ++i) {
        Prefs::Group group(prefs);
        prefs.set_int("score", i);
        prefs.save();  // as the game's stored-state calls do after each write
        prefs.set_int("stars", i);
        prefs.save();
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + std::rand() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    ASSERT_EQ(prefs.get_int("score"), prefs.get_int("stars")) << "after kill " << round;
  }
}

TEST_F(PrefsSharedTest, APlantedLinkIsReplacedByAStoreOfOurOwn) {
  const std::string target = dir_ + "/elsewhere";
  write_file(target, "precious");
  fs::create_symlink(target, path_);
  fs::create_symlink(target, path_ + "-wal");
  LogCapture capture;
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    EXPECT_FALSE(prefs.read_only());
    prefs.set_int("coins", 5);
    ASSERT_TRUE(prefs.save());
  }
  EXPECT_EQ(read_file(target), "precious");
  EXPECT_FALSE(fs::is_symlink(path_));
  EXPECT_FALSE(fs::is_symlink(path_ + "-wal"));
  EXPECT_EQ(capture.count(LogLevel::ERROR, "was a link"), 2);
  Prefs again;
  ASSERT_TRUE(again.open(path_));
  EXPECT_EQ(again.get_int("coins"), 5);
}

TEST_F(PrefsSharedTest, AStoreReachedThroughALinkedFolderKeepsItsValuesAcrossLaunches) {
  // A home folder that is a link (to another disk, say), and a data folder inside it.
  fs::create_directories(dir_ + "/real/share/tapfall");
  fs::create_directory_symlink(dir_ + "/real", dir_ + "/home");
  const std::string linked = dir_ + "/home/share/tapfall/prefs.db";
  LogCapture capture;
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(linked));
    EXPECT_FALSE(prefs.read_only());
    EXPECT_TRUE(prefs.raise_int("high_score_tutorial", 1200));
  }
  Prefs next_launch;
  ASSERT_TRUE(next_launch.open(linked));
  EXPECT_EQ(next_launch.get_int("high_score_tutorial"), 1200);
  EXPECT_TRUE(fs::is_regular_file(dir_ + "/real/share/tapfall/prefs.db"));
  EXPECT_EQ(capture.count_level(LogLevel::ERROR), 0);
}

TEST_F(PrefsSharedTest, ABulkWriteIsStoredWholeAndSavesMadeMeanwhileFollowIt) {
  // A step given no time writes the rows it writes between looks at the clock, so the steps
  // are the same on every machine.
  constexpr std::chrono::microseconds NO_TIME{0};
  Prefs::Rows rows;
  const std::size_t count = 2 * Prefs::BULK_CLOCK_ROWS + 10;
  for (std::size_t i = 0; i < count; ++i) rows.emplace_back("song_info_s" + std::to_string(i), "{\"n\":1}");
  Prefs prefs;
  ASSERT_TRUE(prefs.open(path_));
  prefs.set_string("song_info_s0", "kept");  // set before the bulk write: it is older
  const auto write = prefs.begin_bulk(rows);
  ASSERT_NE(write, 0u);
  EXPECT_EQ(prefs.step_bulk(write, NO_TIME), Prefs::BulkState::RUNNING);
  // A score saved while the bulk write runs waits for it, and is kept whatever becomes of it.
  EXPECT_TRUE(prefs.raise_int("high_score_song_1", 90));
  prefs.set_string("song_info_s1", "newer");  // set after the bulk write began: it wins
  EXPECT_TRUE(prefs.save());
  Prefs other;
  ASSERT_TRUE(other.open(path_));
  EXPECT_FALSE(other.has("song_info_s5"));
  EXPECT_FALSE(other.has("high_score_song_1"));
  EXPECT_EQ(other.get_string("song_info_s0"), "kept");
  Prefs::BulkState state = Prefs::BulkState::RUNNING;
  int steps = 1;
  while ((state = prefs.step_bulk(write, NO_TIME)) == Prefs::BulkState::RUNNING) ++steps;
  EXPECT_EQ(state, Prefs::BulkState::DONE);
  EXPECT_GE(steps, 3);
  EXPECT_EQ(prefs.step_bulk(write, NO_TIME), Prefs::BulkState::IDLE);
  EXPECT_EQ(prefs.get_string("song_info_s1"), "newer");
  ASSERT_TRUE(other.open(path_));
  EXPECT_EQ(other.get_string("song_info_s0"), "{\"n\":1}");
  EXPECT_EQ(other.get_string("song_info_s1"), "newer");
  EXPECT_EQ(other.get_string("song_info_s" + std::to_string(count - 1)), "{\"n\":1}");
  EXPECT_EQ(other.get_int("high_score_song_1"), 90);

  // Cancelled (the game quits) or replaced by a newer one: nothing of it is stored, and what
  // was saved meanwhile is.
  for (auto& row : rows) row.second = "{\"n\":2}";
  const auto cancelled = prefs.begin_bulk(rows);
  EXPECT_EQ(prefs.step_bulk(cancelled, NO_TIME), Prefs::BulkState::RUNNING);
  EXPECT_TRUE(prefs.raise_int("high_score_song_1", 95));
  prefs.cancel_bulk(cancelled);
  EXPECT_FALSE(prefs.bulk_running());
  const auto older = prefs.begin_bulk(rows);
  EXPECT_EQ(prefs.step_bulk(older, NO_TIME), Prefs::BulkState::RUNNING);
  {
    LogCapture capture;
    const auto newer = prefs.begin_bulk({{"song_info_s0", "{\"n\":3}"}});
    EXPECT_EQ(prefs.step_bulk(older, NO_TIME), Prefs::BulkState::IDLE);
    EXPECT_EQ(capture.count(LogLevel::WARNING, "replaced by a newer one"), 1);
    prefs.cancel_bulk(older);  // no longer running: changes nothing
    while (prefs.step_bulk(newer, NO_TIME) == Prefs::BulkState::RUNNING) {
    }
  }
  ASSERT_TRUE(other.open(path_));
  EXPECT_EQ(other.get_string("song_info_s0"), "{\"n\":3}");
  EXPECT_EQ(other.get_string("song_info_s5"), "{\"n\":1}");
  EXPECT_EQ(other.get_int("high_score_song_1"), 95);
}

// Runs body in a child process without the right to write to files it does not own (root ignores
// permissions, so a root test drops to "nobody"), and answers its exit code.
int run_unprivileged(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status);
}

TEST_F(PrefsSharedTest, AReadOnlyStoreShowsWhatIsStoredAndSaysOnceThatNothingIsSaved) {
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;
  };
  for (const Case& c :
       {Case{"read-only folder", 0555, 0644}, Case{"read-only file", 0777, 0444}, Case{"both read-only", 0555, 0444}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      Prefs prefs;
      ASSERT_TRUE(prefs.open(path_));
      prefs.set_int("high_score_song_1", 500);
      ASSERT_TRUE(prefs.save());
    }
    ASSERT_EQ(::chmod(path_.c_str(), c.file_mode), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), c.folder_mode), 0);
    const int code = run_unprivileged([this] {
      LogCapture capture;
      Prefs prefs;
      if (!prefs.open(path_)) return 1;
      if (!prefs.read_only()) return 2;
      if (prefs.get_int("high_score_song_1") != 500) return 3;
      if (capture.count(LogLevel::WARNING, "progress will not be saved") != 1) return 4;
      if (capture.count_level(LogLevel::ERROR) != 0) return 5;
      if (prefs.raise_int("high_score_song_1", 158)) return 6;
      if (!prefs.raise_int("high_score_song_1", 600)) return 7;
      if (prefs.save()) return 8;
      if (capture.entries().size() != 1) return 9;
      return 0;
    });
    ::chmod(dir_.c_str(), 0777);
    EXPECT_EQ(code, 0);
    Prefs after;
    ASSERT_TRUE(after.open(path_));
    EXPECT_EQ(after.get_int("high_score_song_1"), 500);
  }
}

TEST_F(PrefsSharedTest, AReadOnlyStoreReadsKeysKeptOnDiskInItsFileAndHoldsABulkWriteInMemory) {
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    prefs.set_string("rec_a", "stored");
    ASSERT_TRUE(prefs.save());
  }
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  const int code = run_unprivileged([this] {
    Prefs prefs;
    prefs.keep_on_disk(DISK);
    if (!prefs.open(path_) || !prefs.read_only()) return 1;
    if (prefs.get_string("rec_a") != "stored") return 2;
    if (prefs.begin_bulk({{"rec_a", "bulk"}, {"rec_b", "bulk"}}) != 0) return 3;
    if (prefs.get_string("rec_a") != "bulk" || prefs.get_string("rec_b") != "bulk") return 4;
    // Held in memory: the walk's last call visits them, and the file's older row not at all.
    const auto seen = walk(prefs, DISK, 1);
    if (seen != std::map<std::string, std::vector<std::string>>{{"rec_a", {"bulk"}}, {"rec_b", {"bulk"}}}) return 5;
    return 0;
  });
  ::chmod(dir_.c_str(), 0777);
  EXPECT_EQ(code, 0);
}

}  // namespace

namespace {

// A copy of the game stopped (SIGSTOP) in the middle of a write: a child process that opens the
// store, starts a write and stops itself with the store's write lock held, until end() kills it
// (which, like any kill, keeps nothing of its write).
class StalledCopy {
 public:
  // fresh: the child makes the store itself and stops before it has written its first page, so
  // no other connection can even read it; otherwise it stops inside a write to an existing store.
  StalledCopy(const std::string& path, bool fresh) {
    pid_ = fork();
    if (pid_ == 0) {
      if (fresh) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
        if (sqlite3_exec(db,
                         "BEGIN EXCLUSIVE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                         "NOT NULL, value)",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
          _exit(3);
      } else {
        static Prefs prefs;  // never closed: the write stays open
        if (!prefs.open(path)) _exit(2);
        const auto write = prefs.begin_bulk({{"song_info_x", "{}"}});
        if (write == 0 || prefs.step_bulk(write) != Prefs::BulkState::RUNNING) _exit(3);
      }
      ::raise(SIGSTOP);
      ::pause();
      _exit(0);
    }
    int status = 0;
    stopped_ = pid_ > 0 && waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  ~StalledCopy() { end(); }
  StalledCopy(const StalledCopy&) = delete;
  StalledCopy& operator=(const StalledCopy&) = delete;
  bool stopped() const { return stopped_; }
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool stopped_ = false;
};

class PrefsStalledCopyTest : public PrefsTest {
 protected:
  // The kept-changes files beside the store.
  std::vector<std::string> kept_files() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().starts_with("prefs.db.unsaved-")) found.push_back(entry.path().string());
    return found;
  }
  void store_progress() {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    prefs.set_int("high_score_song_1", 200);
    prefs.set_int("number_time_play_game", 3);
    prefs.set_string("music", "on");
    prefs.set_int("old_key", 1);
    ASSERT_TRUE(prefs.save());
  }
  // What a round changes, in one group as the game's end of round does.
  static void play(Prefs& game) {
    Prefs::Group group(game);
    EXPECT_TRUE(game.raise_int("high_score_song_1", 250));
    EXPECT_TRUE(game.raise_int("high_score_song_2", 158));
    game.add_int("number_time_play_game", 1);
    game.set_string("music", std::string("off\0 %\n", 7));
    game.set_float("volume", 0.25f);
    game.remove("old_key");
  }
};

TEST_F(PrefsStalledCopyTest, ARoundPlayedBesideAStalledCopyIsKeptAsideAndMergedAtTheNextLaunch) {
  store_progress();
  StalledCopy stalled(path_, false);
  ASSERT_TRUE(stalled.stopped());
  LogCapture capture;
  {
    Prefs game;
    ASSERT_TRUE(game.open(path_));
    play(game);
    EXPECT_FALSE(game.save());
    EXPECT_EQ(game.get_int("high_score_song_2"), 158);  // still shown
  }                                                     // quits: the save on close still finds the store busy
  EXPECT_EQ(capture.count(LogLevel::ERROR, "kept them in"), 1);
  stalled.end();
  const auto kept = kept_files();
  ASSERT_EQ(kept.size(), 1u);

  // Meanwhile the other copy, free again, set a higher best and counted two launches of its own.
  const std::string away = dir_ + "/away";
  fs::rename(kept[0], away);
  {
    Prefs other;
    ASSERT_TRUE(other.open(path_));
    EXPECT_TRUE(other.raise_int("high_score_song_1", 300));
    other.add_int("number_time_play_game", 2);
  }
  fs::rename(away, kept[0]);

  capture.clear();
  Prefs next_launch;
  ASSERT_TRUE(next_launch.open(path_));
  EXPECT_TRUE(capture.has(LogLevel::INFO, "merged 6 change(s)"));
  EXPECT_EQ(next_launch.get_int("high_score_song_1"), 300);  // the larger best
  EXPECT_EQ(next_launch.get_int("high_score_song_2"), 158);
  EXPECT_EQ(next_launch.get_int("number_time_play_game"), 6);  // 3 + 2 + 1
  EXPECT_EQ(next_launch.get_string("music"), std::string("off\0 %\n", 7));
  EXPECT_EQ(next_launch.get_float("volume"), 0.25f);
  EXPECT_FALSE(next_launch.has("old_key"));
  EXPECT_TRUE(kept_files().empty());
  EXPECT_EQ(capture.count_level(LogLevel::ERROR), 0);
}

TEST_F(PrefsStalledCopyTest, TheSaveOnCloseGoesOnTryingAStoreFreedAfterOneTry) {
  store_progress();
  auto stalled = std::make_unique<StalledCopy>(path_, false);
  ASSERT_TRUE(stalled->stopped());
  LogCapture capture;
  {
    std::optional<Prefs> game(std::in_place);
    ASSERT_TRUE(game->open(path_));
    play(*game);
    // The stalled copy goes on (or is ended) a while after the game began to quit: longer than
    // one save waits for a busy store, well within the time the quit goes on trying.
    std::thread resume([&stalled] {
      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      stalled->end();
    });
    game.reset();  // quits
    resume.join();
  }
  EXPECT_FALSE(capture.has(LogLevel::ERROR, "kept them in"));
  EXPECT_TRUE(kept_files().empty());
  Prefs next_launch;
  ASSERT_TRUE(next_launch.open(path_));
  EXPECT_EQ(next_launch.get_int("high_score_song_2"), 158);
  EXPECT_EQ(next_launch.get_int("number_time_play_game"), 4);
}

TEST_F(PrefsStalledCopyTest, AStoreBusyAtOpenKeepsTheSessionsProgressForItsClose) {
  for (const bool freed_in_time : {true, false}) {
    SCOPED_TRACE(freed_in_time ? "freed while quitting" : "still busy at the quit");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The first copy stopped while making the store of a fresh data folder.
    auto stalled = std::make_unique<StalledCopy>(path_, true);
    ASSERT_TRUE(stalled->stopped());
    LogCapture capture;
    {
      std::optional<Prefs> game(std::in_place);
      ASSERT_TRUE(game->open(path_));
      EXPECT_TRUE(capture.has(LogLevel::ERROR, "saved when the game quits"));
      EXPECT_TRUE(game->raise_int("high_score_song_1", 158));
      game->add_int("number_time_play_game", 1);
      EXPECT_FALSE(game->save());
      std::thread resume([&stalled, freed_in_time] {
        if (!freed_in_time) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        stalled->end();
      });
      game.reset();  // quits
      resume.join();
    }
    EXPECT_EQ(capture.count(LogLevel::ERROR, "kept them in"), freed_in_time ? 0 : 1);
    stalled->end();
    Prefs next_launch;
    ASSERT_TRUE(next_launch.open(path_));
    EXPECT_EQ(next_launch.get_int("high_score_song_1"), 158);
    EXPECT_EQ(next_launch.get_int("number_time_play_game"), 1);
    EXPECT_TRUE(kept_files().empty());
  }
}

TEST_F(PrefsStalledCopyTest, KeptChangesAreMergedOnceWhateverTheMomentOfAKill) {
  const std::string kept = path_ + ".unsaved-1700000000000-1-1";
  const std::string text =
      "prefs unsaved changes 1\n"
      "add number_time_play_game 1\n"
      "raise high_score_song_1 500\n"
      "string song%20name a%00b\n"
      "float volume 3e800000\n"
      "what is this\n"
      "int\n";
  {
    LogCapture capture;
    store_progress();
    write_file(kept, text);
    Prefs first;
    ASSERT_TRUE(first.open(path_));
    EXPECT_EQ(first.get_int("number_time_play_game"), 4);
    EXPECT_EQ(first.get_int("high_score_song_1"), 500);
    EXPECT_EQ(first.get_string("song name"), std::string("a\0b", 3));
    EXPECT_EQ(first.get_float("volume"), 0.25f);
    EXPECT_EQ(capture.count(LogLevel::WARNING, "ignored 2 unreadable line(s)"), 1);
    EXPECT_FALSE(fs::exists(kept));
    // Killed after the merge and before the file went: the next open sees it was merged.
    write_file(kept, text);
    Prefs again;
    ASSERT_TRUE(again.open(path_));
    EXPECT_EQ(again.get_int("number_time_play_game"), 4);
    EXPECT_TRUE(capture.has(LogLevel::INFO, "were merged before"));
    EXPECT_FALSE(fs::exists(kept));
    // Not a file of ours: moved aside, the store untouched.
    write_file(kept, "number_time_play_game=99\n");
    ASSERT_TRUE(again.open(path_));
    EXPECT_EQ(again.get_int("number_time_play_game"), 4);
    EXPECT_TRUE(fs::exists(kept + ".broken"));
    EXPECT_EQ(capture.count(LogLevel::ERROR, "not a file of kept changes"), 1);
    fs::remove(kept + ".broken");
  }
  std::srand(11);
  for (int round = 0; round < 30; ++round) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    store_progress();
    write_file(kept, text);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        Prefs prefs;
        prefs.open(path_);
      }
    }
    ::usleep(static_cast<useconds_t>(std::rand() % 8000));
    ::kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    ASSERT_EQ(prefs.get_int("number_time_play_game"), 4) << "after kill " << round;
    ASSERT_FALSE(fs::exists(kept)) << "after kill " << round;
  }
}

TEST_F(PrefsStalledCopyTest, KeysKeptOnDiskThatCannotBeSavedAreKeptAsideAndMerged) {
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.open(path_));
    prefs.set_string("rec_old", "stored");
    prefs.set_string("rec_kept", "stored");
    ASSERT_TRUE(prefs.save());
  }
  const std::string text("a\0 %\n", 5);
  {
    StalledCopy stalled(path_, false);
    ASSERT_TRUE(stalled.stopped());
    LogCapture capture;
    {
      Prefs game;
      game.keep_on_disk(DISK);
      ASSERT_TRUE(game.open(path_));
      game.set_string("rec_new", text);
      game.remove("rec_old");
      EXPECT_FALSE(game.save());
      EXPECT_EQ(game.get_string("rec_new"), text);
      EXPECT_FALSE(game.has("rec_old"));
      EXPECT_EQ(game.get_string("rec_kept"), "stored");
    }
    EXPECT_EQ(capture.count(LogLevel::ERROR, "kept them in"), 1);
  }
  ASSERT_EQ(kept_files().size(), 1u);
  Prefs next_launch;
  next_launch.keep_on_disk(DISK);
  ASSERT_TRUE(next_launch.open(path_));
  EXPECT_TRUE(kept_files().empty());
  EXPECT_EQ(next_launch.get_string("rec_new"), text);
  EXPECT_EQ(next_launch.revision("rec_new"), 0u) << "merged into the file, not held";
  EXPECT_FALSE(next_launch.has("rec_old"));
  EXPECT_EQ(next_launch.get_string("rec_kept"), "stored");

  // A store busy at open runs on one in memory until the save on close takes the file back:
  // the reads kept prepared on the first must not keep it from closing.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  auto fresh = std::make_unique<StalledCopy>(path_, true);
  ASSERT_TRUE(fresh->stopped());
  {
    std::optional<Prefs> game(std::in_place);
    game->keep_on_disk(DISK);
    ASSERT_TRUE(game->open(path_));
    EXPECT_FALSE(game->has("rec_x"));
    game->set_string("rec_x", "x");
    std::thread resume([&fresh] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      fresh->end();
    });
    game.reset();  // quits
    resume.join();
  }
  Prefs after;
  after.keep_on_disk(DISK);
  ASSERT_TRUE(after.open(path_));
  EXPECT_EQ(after.get_string("rec_x"), "x");
}

}  // namespace
