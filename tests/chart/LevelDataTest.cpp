/*
 * Feeds chart text and chart files to LevelData and checks the levels, failures and log lines that
 * come back. Tests of Parse and ExpandShortKeys work on text in memory. Tests of Load first write
 * files below a temporary root, "data" for a downloaded copy and "assets/Level" for a built-in
 * one, and then watch which of the two serves. A LogCapture opened just before a call counts what
 * that call logs, so its place in a test matters. The limit tests at the end reuse the same
 * fixture with charts built by chartOf.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chart/LevelData.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "support/short_keys_reference.h"
#include "support/temp_data_folder.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Gives each test a folder tree of its own, so a chart written or moved aside by one test cannot
// be found by the next.
class LevelDataTest : public ::testing::Test {
 protected:
  // put() opens its file without creating folders, so this one must exist before a test writes a
  // built-in chart. Without it the stream would fail silently and the test would see a missing
  // chart.
  void SetUp() override { std::filesystem::create_directories(root_ + "/assets/Level"); }
  // Writes text below root_, replacing what a former call left there. Binary mode keeps the bytes
  // as given, which matters where a test compares them later. A failed open is not reported here.
  void put(const std::string& rel, const std::string& text) {
    std::ofstream(root_ + "/" + rel, std::ios::binary | std::ios::trunc) << text;
  }
  // Parses a chart that must load; the test fails with the loader's reason otherwise.
  std::shared_ptr<LevelData> parse(const std::string& text) {
    std::string error;
    auto level = LevelData::Parse(text, "song", "test chart", &error);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return void and cannot stand in a
    // function that returns a value. A failed parse therefore comes back as null, and the caller
    // needs its own ASSERT before using the level.
    EXPECT_TRUE(level) << error << "\nfor: " << text;
    return level;
  }

  // Must stay declared above root_: members are initialised in order of declaration, and root_
  // takes its value from this one.
  testsupport::TempDataFolder folder_{"level", "data", "assets"};
  const std::string root_ = folder_.root();
};

// A small chart: two segments, the first with two rows (one of two sections), extra notes.
const char* FULL_KEYS = R"({
  "songName": "Song", "singer": "Ana", "bpm": 120, "min_length": 2, "max_length": 9,
  "num_note": 4, "speed_offset": 0.5, "score_star_1": 11, "score_star_2": 22, "score_star_3": 33,
  "track_1": [
    {"start_time": 1, "end_time": 8, "speed": 1.5, "offset_time": 3, "segment_name": "opponent",
     "notes": [
       [{"num": 1, "note_id": 2, "playerSection": true, "length": 0.5, "size_y": 1.6, "start_time": 1.25,
         "notes": [{"note_id": 60, "start_time": 1.25, "vol": 0.8, "length": 0.5, "sub_size_y": 0, "offset_time": 9}],
         "extra_notes": [{"note_id": 64, "start_time": 1.5, "vol": 1, "length": 0.25, "sub_size_y": 0.5, "offset_time": 7}]}],
       [{"num": 1, "note_id": 0, "playerSection": false, "length": 0, "size_y": 1.6, "start_time": 2, "speed": 9,
         "notes": [{"note_id": 62, "start_time": 2, "vol": 1, "length": 0.1, "sub_size_y": 0}], "extra_notes": []},
        {"num": 2, "note_id": 3, "playerSection": false, "length": 1, "size_y": 3.2, "start_time": 2,
         "notes": [], "extra_notes": []}]
     ]},
    {"start_time": 8, "end_time": 12, "speed": 2, "offset_time": 0, "segment_name": {"side": "player"},
     "notes": [[{"num": 1, "note_id": 1, "playerSection": true, "length": 0.2, "size_y": 1.6, "start_time": 9,
                 "notes": [{"note_id": 65, "start_time": 9, "vol": 1, "length": 0.2, "sub_size_y": 0}], "extra_notes": []}]]}
  ]})";

// The same chart written with every short key there is.
const char* SHORT_KEYS = R"({
  "songName": "Song", "a1": "Ana", "bpm": 120, "c1": 2, "d1": 9,
  "e1": 4, "speed_offset": 0.5, "score_star_1": 11, "score_star_2": 22, "score_star_3": 33,
  "g1": [
    {"b1": 1, "end_time": 8, "speed": 1.5, "offset_time": 3, "segment_name": "opponent",
     "o1": [
       [{"p1": 1, "h1": 2, "f1": true, "n1": 0.5, "k1": 1.6, "b1": 1.25,
         "o1": [{"h1": 60, "b1": 1.25, "vol": 0.8, "n1": 0.5, "i1": 0, "offset_time": 9}],
         "l1": [{"h1": 64, "b1": 1.5, "vol": 1, "n1": 0.25, "i1": 0.5, "offset_time": 7}]}],
       [{"p1": 1, "h1": 0, "f1": false, "n1": 0, "k1": 1.6, "b1": 2, "speed": 9,
         "o1": [{"h1": 62, "b1": 2, "vol": 1, "n1": 0.1, "i1": 0}], "l1": []},
        {"p1": 2, "h1": 3, "f1": false, "n1": 1, "k1": 3.2, "b1": 2,
         "o1": [], "l1": []}]
     ]},
    {"b1": 8, "end_time": 12, "speed": 2, "offset_time": 0, "segment_name": {"side": "player"},
     "o1": [[{"p1": 1, "h1": 1, "f1": true, "n1": 0.2, "k1": 1.6, "b1": 9,
                 "o1": [{"h1": 65, "b1": 9, "vol": 1, "n1": 0.2, "i1": 0}], "l1": []}]]}
  ]})";

// Compares field by field, so a field added to LevelData has to be added here too, or a difference
// in it goes unnoticed. The floats are compared exactly, which works because both charts spell
// their numbers with the same digits.
bool same_level(const LevelData& a, const LevelData& b) {
  return a.segments == b.segments && a.maxLength == b.maxLength && a.speedOffset == b.speedOffset &&
         a.minLength == b.minLength && a.numNote == b.numNote && a.scoreStar1 == b.scoreStar1 &&
         a.scoreStar2 == b.scoreStar2 && a.scoreStar3 == b.scoreStar3 && a.starNotes1 == b.starNotes1 &&
         a.starNotes2 == b.starNotes2 && a.starNotes3 == b.starNotes3 && a.bpm == b.bpm && a.songName == b.songName &&
         a.singer == b.singer && a.songId == b.songId;
}

// A table holds the game's own key names and any other key alike: copies keep their keys when
// the original goes, a key set again is replaced in place, and equal tables compare equal.
TEST(ChartTableTest, AnyKeyIsKeptReplacedAndCopied) {
  // Joined at run time, while the lookups below use the literal "bonus_lane". They can only
  // succeed if keys are matched by their text and not by the address of a string.
  const std::string made = std::string("bonus_") + "lane";  // not one of the game's names
  auto table = std::make_unique<ChartTable>();
  table->Set("speed", 2.5f);
  table->Append(made, 7);
  // Forty characters exceed the in-place buffer of the common std::string implementations, so this
  // key's text lies on the heap, where a table that merely pointed at it would be left dangling.
  table->Append(std::string(40, 'k'), std::string("long"));
  table->Set("num", 3);
  table->Set(made, 1.75f);  // replaced, not added
  // Five calls with a key follow the plain creation of the table, but the last reuses the key in
  // made, which leaves four entries: "speed", made, the forty letters and "num".
  ASSERT_EQ(table->Size(), 4u);

  ChartTable copy = *table;
  // The copy has to be taken before this move, which may leave the source empty. Destroying the
  // source afterwards makes sure that neither table still leans on its storage when the loop reads
  // them.
  ChartTable moved = std::move(*table);
  table.reset();
  for (const ChartTable* t : {&copy, &moved}) {
    EXPECT_FLOAT_EQ(t->GetFloat("speed"), 2.5f);
    EXPECT_EQ(t->GetInt("num"), 3);
    EXPECT_FLOAT_EQ(t->GetFloat("bonus_lane"), 1.75f);
    EXPECT_EQ(t->GetString(std::string(40, 'k')), "long");
    // One letter short of a key that is held: a lookup that compared only the length of the text
    // asked for would find it. The empty key below is the extreme of the same mistake, being a
    // prefix of everything.
    EXPECT_FALSE(t->Has("bonus_lan"));
    EXPECT_FALSE(t->Has(""));
  }
  EXPECT_EQ(copy, moved);
  // Changes one value from 1.75 to 2 in the copy alone. If the two tables shared their entries,
  // they would still compare equal.
  copy.Set("bonus_lane", 2.0f);
  EXPECT_FALSE(copy == moved);
  ChartTable assigned;
  // A key the source does not have. It must be gone after the assignment, which shows that
  // assigning replaces the contents instead of merging them.
  assigned.Set("other", true);
  assigned = moved;
  EXPECT_EQ(assigned, moved);
  EXPECT_FALSE(assigned.Has("other"));
}

TEST_F(LevelDataTest, ShortAndFullKeysLoadToTheSameLevel) {
  auto full = parse(FULL_KEYS);
  auto shortened = parse(SHORT_KEYS);
  ASSERT_TRUE(full && shortened);
  // With this equality settled, the values below need checking on one of the two levels only.
  EXPECT_TRUE(same_level(*full, *shortened));

  const LevelData& l = *full;
  EXPECT_EQ(l.songName, "Song");
  EXPECT_EQ(l.singer, "Ana");
  EXPECT_EQ(l.songId, "song");
  EXPECT_EQ(l.bpm, 120);
  EXPECT_EQ(l.minLength, 2);
  EXPECT_EQ(l.maxLength, 9);
  EXPECT_FLOAT_EQ(l.speedOffset, 0.5f);
  ASSERT_EQ(l.segments.size(), 2u);
  const SegmentData& seg = l.segments[0];
  EXPECT_EQ(seg.GetInt("start_time"), 1);
  EXPECT_EQ(seg.GetInt("end_time"), 8);
  EXPECT_FLOAT_EQ(seg.GetFloat("speed"), 1.5f);
  EXPECT_EQ(seg.GetInt("offset_time"), 3);
  // GetJson gives a pointer, so it is checked before it is followed. The value under
  // "segment_name" is kept as JSON because its shape differs: a string in the first segment, an
  // object in the second.
  ASSERT_TRUE(seg.GetJson("segment_name"));
  EXPECT_EQ(*seg.GetJson("segment_name"), "opponent");
  EXPECT_EQ(*l.segments[1].GetJson("segment_name"), nlohmann::json({{"side", "player"}}));
  ASSERT_EQ(seg.notes.size(), 2u);
  ASSERT_EQ(seg.notes[1].size(), 2u);

  // Indexed by row first, then by section within the row. Row 0 holds one section and row 1 holds
  // two, so notes[1][1] further down is the one with "num" 2.
  const SectionData& first = seg.notes[0][0];
  EXPECT_EQ(first.GetInt("num"), 1);
  EXPECT_EQ(first.GetInt("note_id"), 2);
  EXPECT_TRUE(first.GetBool("playerSection"));
  EXPECT_FLOAT_EQ(first.GetFloat("length"), 0.5f);
  EXPECT_FLOAT_EQ(first.GetFloat("size_y"), 1.6f);
  EXPECT_FLOAT_EQ(first.GetFloat("start_time"), 1.25f);
  ASSERT_EQ(first.GetNotes("notes")->size(), 1u);
  // A regular note never keeps an offset; an extra note does.
  EXPECT_EQ(first.GetNotes("notes")->at(0), NoteData(60, 0.8f, 1.25f, 0.5f, 0, 0.0f));
  // Read against the chart text, the arguments are note id 64, "vol" 1, start 1.5, length 0.25,
  // offset 7 and "sub_size_y" 0.5. The regular note above was written with offset 9 and is
  // expected with 0.
  EXPECT_EQ(first.GetNotes("extra_notes")->at(0), NoteData(64, 1.0f, 1.5f, 0.25f, 7, 0.5f));
  // Every section carries its segment's speed, whatever it says itself.
  EXPECT_FLOAT_EQ(seg.notes[1][0].GetFloat("speed"), 1.5f);
  // This section names no speed at all and gets the 2 of its segment, while the one above says 9
  // and still gets 1.5.
  EXPECT_FLOAT_EQ(l.segments[1].notes[0][0].GetFloat("speed"), 2.0f);
  // Empty note arrays give empty lists, not missing ones.
  ASSERT_NE(seg.notes[1][1].GetNotes("notes"), nullptr);
  EXPECT_TRUE(seg.notes[1][1].GetNotes("notes")->empty());
  EXPECT_TRUE(seg.notes[1][1].GetNotes("extra_notes")->empty());
  // Counts sections over all segments and rows: 1 + 2 in the first segment and 1 in the second.
  EXPECT_EQ(l.SectionCount(), 4u);
}

// Expansion works on the raw text, not on parsed keys, and must give what a series of whole-text
// replacements would give. A replacement can therefore form a new short key together with the
// characters after it, and that key is replaced as well if its step is still to come.
TEST_F(LevelDataTest, ShortKeyExpansionMatchesTheReplacementsInOrder) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Two chains traced: "c11" becomes "min_length1", whose "h1" turns into "note_id", giving
  // "min_lengtnote_id". "f11" becomes "playerSection1", whose "n1" turns into "length", giving
  // "playerSectiolength".
  const Case cases[] = {
      {"a1", "singer"},
      {"b1", "start_time"},
      {"c1", "min_length"},
      {"d1", "max_length"},
      {"e1", "num_note"},
      {"f1", "playerSection"},
      {"g1", "track_1"},
      {"h1", "note_id"},
      {"i1", "sub_size_y"},
      {"k1", "size_y"},
      {"l1", "extra_notes"},
      {"n1", "length"},
      {"o1", "notes"},
      {"p1", "num"},
      {"\"Ra1n\"", "\"Rsingern\""},    // values change too
      {"A1 J1", "A1 J1"},              // capitals stay
      {"j1 m1 q1 z1", "j1 m1 q1 z1"},  // no short form
      {"a1a1", "singersinger"},
      {"b11", "start_timnum_note"},  // start_time + 1 makes "e1", which a later step replaces
      {"b111", "start_timnum_note1"},
      {"c11", "min_lengtnote_id"},
      {"f11", "playerSectiolength"},
      {"e11", "num_note1"},  // "e1" again, but no later step looks for it
      {"o11", "notes1"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelData::ExpandShortKeys(c.text), c.expected) << c.text;
    // The reference is held to the same hand-written answers, since the larger sweeps below have
    // nothing else to compare with.
    EXPECT_EQ(LevelData::ExpandShortKeys(c.text), expand_in_order(c.text)) << c.text;
  }
  // Every pair of the letters involved, followed by up to two "1"s, against the reference.
  const std::string alphabet = "abcdefghijklmnop1\" ";
  // Nineteen characters squared, times three tails, make 1083 short texts. Repeating x with a "1"
  // at the end puts a possible key right behind a possible chain: x = 'b', y = '1' and the tail
  // "1" give "b11b1".
  for (char x : alphabet)
    for (char y : alphabet)
      for (const char* tail : {"", "1", "11"}) {
        const std::string text = std::string(1, x) + y + tail + x + "1";
        // ASSERT ends the test at the first difference, as one fault in the expansion would
        // otherwise print hundreds of failures.
        ASSERT_EQ(LevelData::ExpandShortKeys(text), expand_in_order(text)) << text;
      }
  // Long texts go through in blocks: short keys, chains and lone "1"s at every place against
  // the blocks' edges, several to a block, gaps long and short, and one text long enough to
  // make the output regrow.
  const char* pieces[] = {"b11", "b111", "f11", "o11", "e11", "a1a1", "1", "11", "p1\"1\"", "x1", "g1[{h1:1}]"};
  // Eleven pieces, 17 offsets and five gaps make 935 texts of at least 400 characters.
  for (const char* piece : pieces)
    for (size_t offset = 0; offset < 17; ++offset)
      for (const std::string gap : {"", "z", "zz1", "q1h", "-----------------------------------------"}) {
        // Leading dots push the repeated piece along one byte at a time. Offsets 0 to 16 take its
        // first copy through every remainder of 16, so a key also gets split between two
        // neighbouring blocks.
        std::string text(offset, '.');
        while (text.size() < 400) text += piece + gap;
        // Ends the text on plain characters, so the last piece is followed by something other than
        // the end of the input.
        text += "...";
        ASSERT_EQ(LevelData::ExpandShortKeys(text), expand_in_order(text)) << text;
      }
  std::string dense;
  // Repeats "b111f1f1", which grows a lot: "b111" goes from 4 to 18 characters and "f1" from 2 to
  // 13. The 53,334 characters put in come out as 293,335, more than five times as many.
  for (int i = 0; i < 20000; ++i) dense += i % 3 ? "f1" : "b111";
  EXPECT_EQ(LevelData::ExpandShortKeys(dense), expand_in_order(dense));
}

// Only the presence of "score_star_1" decides between the defaults and the chart's own scores.
// Without it a "score_star_2" of 50 is ignored and 20 stands. With it, a missing "score_star_2"
// reads 0 and not the default 20.
TEST_F(LevelDataTest, StarScoresFollowTheFirstStarKeyOnly) {
  struct Case {
    const char* stars;
    int s1, s2, s3;
  };
  const Case cases[] = {
      {"", 10, 20, 1000},
      {R"("score_star_2": 50,)", 10, 20, 1000},
      {R"("score_star_1": 5, "score_star_3": 70,)", 5, 0, 70},
      {R"("score_star_1": 5, "score_star_2": 6, "score_star_3": 7,)", 5, 6, 7},
  };
  for (const Case& c : cases) {
    // Each entry in stars brings its own trailing comma, so the joined text is valid JSON for the
    // empty entry as well.
    auto l = parse(std::string("{") + c.stars + R"("track_1": []})");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->scoreStar1, c.s1) << c.stars;
    EXPECT_EQ(l->scoreStar2, c.s2) << c.stars;
    EXPECT_EQ(l->scoreStar3, c.s3) << c.stars;
  }
}

TEST_F(LevelDataTest, StarNoteThresholdsAreShareOfNumNote) {
  struct Case {
    const char* numNote;
    int n1, n2, n3;
  };
  for (const Case& c : {Case{"7", 1, 3, 7}, Case{"400", 100, 200, 400}, Case{"1", 0, 0, 1}}) {
    auto l = parse(std::string(R"({"num_note": )") + c.numNote + R"(, "track_1": []})");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->starNotes1, c.n1) << c.numNote;
    EXPECT_EQ(l->starNotes2, c.n2) << c.numNote;
    EXPECT_EQ(l->starNotes3, c.n3) << c.numNote;
  }
  // A missing count is no reason to refuse the chart: it reads 0, and so do the shares taken from
  // it.
  auto none = parse(R"({"track_1": []})");
  EXPECT_EQ(none->numNote, 0);
  EXPECT_EQ(none->starNotes1 + none->starNotes2 + none->starNotes3, 0);
}

// Puts the same JSON value under four keys of different types. The key decides how the value is
// read, and a value that does not fit gives that type's zero instead of failing the load.
TEST_F(LevelDataTest, ValuesAreCoercedByTheirKeysType) {
  struct Case {
    const char* value;
    // Fractions are cut towards zero, so -3.7 gives -3. A number beyond the int range gives 0 and
    // is not clamped: 2147483648 is one too many, while -2147483648 still fits. That one is
    // written as -2147483647 - 1 because C++ applies the minus after reading the digits, and
    // 2147483648 alone is no int.
    int asInt;           // read as a section's "num" (top-level numbers have ranges of their own)
    // Strings count as numbers only if the whole text is a plain decimal, with spaces around it
    // allowed: " 42 " gives 42, "12abc" gives 0. 1e39 lies above the largest float, about 3.4e38,
    // and gives 0 as well.
    float asFloat;       // read as a section's "size_y"
    // Only the JSON literal true gives true. The number 1 and the string "true" both read false.
    bool asBool;         // read as a section's "playerSection"
    // A string is taken as it stands, its spaces included. Null gives no text, and other values
    // give their compact JSON form, so {"a": 1} loses its space.
    const char* asText;  // read as "songName"
  };
  const Case cases[] = {
      {"120.9", 120, 120.9f, false, "120.9"},
      {"-3.7", -3, -3.7f, false, "-3.7"},
      {R"("96")", 96, 96.0f, false, "96"},
      {R"(" 42 ")", 42, 42.0f, false, " 42 "},
      {R"("1e2")", 100, 100.0f, false, "1e2"},
      {R"("12.5")", 12, 12.5f, false, "12.5"},
      {R"("abc")", 0, 0.0f, false, "abc"},
      {R"("0x10")", 0, 0.0f, false, "0x10"},
      {R"("12abc")", 0, 0.0f, false, "12abc"},
      {R"("nan")", 0, 0.0f, false, "nan"},
      {R"("inf")", 0, 0.0f, false, "inf"},
      {R"("")", 0, 0.0f, false, ""},
      {"true", 0, 0.0f, true, "true"},
      {"false", 0, 0.0f, false, "false"},
      {R"("true")", 0, 0.0f, false, "true"},
      {"1", 1, 1.0f, false, "1"},
      {"null", 0, 0.0f, false, ""},
      {"[1]", 0, 0.0f, false, "[1]"},
      {R"({"a": 1})", 0, 0.0f, false, R"({"a":1})"},
      {"1e20", 0, 1e20f, false, "1e+20"},  // past what an int holds
      {"1e39", 0, 0.0f, false, "1e+39"},   // past what a float holds
      {"-2147483648", -2147483647 - 1, -2147483648.0f, false, "-2147483648"},
      {"2147483648", 0, 2147483648.0f, false, "2147483648"},
      {"18446744073709551615", 0, 1.8446744e19f, false, "18446744073709551615"},
  };
  for (const Case& c : cases) {
    const std::string v = c.value;
    // The "notes" and "extra_notes" arrays have to be present although they are empty, because a
    // section without them makes the whole chart fail.
    auto l = parse(R"({"songName": )" + v + R"(, "track_1": [{"notes": [[{"playerSection": )" + v + R"(, "num": )" + v +
                   R"(, "size_y": )" + v + R"(, "notes": [], "extra_notes": []}]]}]})");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->segments[0].notes[0][0].GetInt("num"), c.asInt) << v;
    EXPECT_FLOAT_EQ(l->segments[0].notes[0][0].GetFloat("size_y"), c.asFloat) << v;
    EXPECT_EQ(l->segments[0].notes[0][0].GetBool("playerSection"), c.asBool) << v;
    EXPECT_EQ(l->songName, c.asText) << v;
  }
  // Absent keys read 0, false and no text.
  auto bare = parse(R"({"track_1": [{"notes": [[{"notes": [{}], "extra_notes": [{}]}]]}]})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->bpm, 0);
  EXPECT_EQ(bare->songName, "");
  EXPECT_EQ(bare->singer, "");
  const SectionData& s = bare->segments[0].notes[0][0];
  // The fallback passed here is true, yet false is expected: the loader stores a zero value for a
  // key missing from the text, so the getter finds an entry and does not use its fallback. The -5
  // below tests the same for numbers.
  EXPECT_FALSE(s.GetBool("playerSection", true));
  EXPECT_EQ(s.GetInt("note_id", -5), 0);
  EXPECT_EQ(s.GetNotes("notes")->at(0), NoteData());
  // Following the pointer directly relies on the same rule: an absent "segment_name" is stored as
  // a JSON null, not left out of the table.
  EXPECT_EQ(bare->segments[0].GetJson("segment_name")->type(), nlohmann::json::value_t::null);
}

// Loading and being playable are separate questions. Parse accepts both of the first two charts,
// and IsPlayable then refuses them with a reason that names the key concerned. Each lacks just one
// thing: the first has a count but no segments, the second a section but no count.
TEST_F(LevelDataTest, AnEmptyTrackLoadsButIsNotPlayable) {
  auto l = parse(R"({"num_note": 3, "track_1": []})");
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->segments.empty());
  std::string why;
  EXPECT_FALSE(l->IsPlayable(&why));
  EXPECT_NE(why.find("track_1"), std::string::npos);

  auto noCount = parse(R"({"track_1": [{"notes": [[{"notes": [], "extra_notes": []}]]}]})");
  ASSERT_TRUE(noCount);
  EXPECT_FALSE(noCount->IsPlayable(&why));
  EXPECT_NE(why.find("num_note"), std::string::npos);

  auto good = parse(FULL_KEYS);
  // The reason is optional, so a caller that wants only the answer can leave the pointer out.
  EXPECT_TRUE(good->IsPlayable());
}

TEST_F(LevelDataTest, BrokenFilesFailWithALoggedReason) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;  // part of the error
  };
  // A hundred nested arrays are well-formed JSON, so only the depth can be the reason here. The
  // root is an array too, and expecting "deeper" settles that the depth is what gets reported.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const Case cases[] = {
      {"unbalanced brackets", R"({"track_1": [})", "not valid JSON"},
      {"unclosed quotation", R"({"songName": "abc, "track_1": []})", "not valid JSON"},
      {"empty text", "", "not valid JSON"},
      {"root is an array", R"([{"track_1": []}])", "top level"},
      {"no track", R"({"num_note": 3})", "track_1"},
      {"track is an object", R"({"track_1": {}})", "track_1"},
      {"segment is a number", R"({"track_1": [3]})", "\"track_1\"[0] is not an object"},
      {"segment without rows", R"({"track_1": [{"speed": 1}]})", "\"track_1\"[0] has no \"notes\""},
      {"row is an object", R"({"track_1": [{"notes": [{}]}]})", "[0] is not an array"},
      {"section is a list", R"({"track_1": [{"notes": [[[]]]}]})", "is not an object"},
      {"section without notes", R"({"track_1": [{"notes": [[{"extra_notes": []}]]}]})", "has no \"notes\""},
      {"section without extra notes", R"({"track_1": [{"notes": [[{"notes": []}]]}]})", "has no \"extra_notes\""},
      {"note is a number", R"({"track_1": [{"notes": [[{"notes": [1], "extra_notes": []}]]}]})", "is not an object"},
      {"nested too deep", deep, "deeper"},
  };
  for (const Case& c : cases) {
    // Opened anew for each case, so the count below covers one Parse call. Exactly one error line
    // is expected: a failure reported at two levels of the loader would show up as 2.
    LogCapture log;
    std::string error;
    EXPECT_EQ(LevelData::Parse(c.text, "song", "broken", &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(log.count_level(LogLevel::ERROR), 1) << c.name;
  }
}

TEST_F(LevelDataTest, LoadPrefersTheDownloadedCopy) {
  put("assets/Level/abc-hard.json", R"({"songName": "built in", "track_1": []})");
  std::string error;
  // The song id and the file name are separate arguments. Here they differ, and songId must come
  // from the first, not from the name of the file that was found.
  auto builtIn = LevelData::Load("abc", "abc-hard", &error);
  ASSERT_TRUE(builtIn) << error;
  EXPECT_EQ(builtIn->songName, "built in");
  EXPECT_EQ(builtIn->songId, "abc");

  // The built-in file stays in place, so both exist now and the song's name tells which one was
  // read.
  put("data/abc-hard.json", R"({"songName": "downloaded", "track_1": []})");
  auto downloaded = LevelData::Load("abc", "abc-hard", &error);
  ASSERT_TRUE(downloaded) << error;
  EXPECT_EQ(downloaded->songName, "downloaded");
}

TEST_F(LevelDataTest, LoadFailuresAreReported) {
  struct Case {
    const char* name;
    const char* fileName;
    const char* deviceText;  // nullptr: no downloaded copy
  };
  const Case cases[] = {
      {"neither downloaded nor built in", "missing", nullptr},
      {"a name that could leave its folder", "../secret", nullptr},
      // A broken download with no built-in chart behind it.
      {"a broken download of a song not built in", "online_only", "{\"track_1\": ["},
  };
  // All cases ask for song "abc", whose built-in chart exists and would load. They must fail all
  // the same, because the fallback goes by the file name and not by the song id.
  put("assets/Level/abc.json", R"({"track_1": []})");
  for (const Case& c : cases) {
    if (c.deviceText) put(std::string("data/") + c.fileName + ".json", c.deviceText);
    LogCapture log;
    std::string error;
    EXPECT_EQ(LevelData::Load("abc", c.fileName, &error), nullptr) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A lower bound, as the test does not fix how many lines a failure takes when both the
    // download and the built-in chart let the loader down.
    EXPECT_GE(log.count_level(LogLevel::ERROR), 1) << c.name;
  }
}

TEST_F(LevelDataTest, ADownloadThatNoLongerLoadsIsMovedAsideAndTheBuiltInChartServes) {
  put("assets/Level/abc.json", R"({"songName": "built in", "track_1": []})");
  // Three ways a download can be spoilt: an empty file, a text cut off in the middle, and a web
  // page in place of the chart.
  for (const char* broken : {"", "{\"track_1\": [", "<html>portal</html>"}) {
    SCOPED_TRACE(broken);
    // Written again in each round, as the round before moved the file away. The ".broken" file of
    // that round is still there, so the comparison at the end also shows that a newer one takes
    // its place.
    put("data/abc.json", broken);
    LogCapture log;
    std::string error;
    auto level = LevelData::Load("abc", "abc", &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->songName, "built in");
    EXPECT_GE(log.count_level(LogLevel::ERROR), 1);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/data/abc.json"));
    std::ifstream aside(root_ + "/data/abc.json.broken", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function. The bytes must match exactly: a chart is set aside unchanged.
    const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, broken);
  }
}

TEST_F(LevelDataTest, EveryShippedNoteFileLoadsAndCanBePlayed) {
  // Swaps the file access over to the shipped assets. The data folder remains the temporary one,
  // so no downloaded copy can be read in place of a shipped chart.
  engine::files() = engine::Files(root_ + "/data", TAPFALL_ASSETS_DIR);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TAPFALL_ASSETS_DIR) + "/Level"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Without a lower bound, an empty or misplaced asset folder would give no names and the loop
  // below would pass without loading anything.
  ASSERT_GE(names.size(), 21u);
  for (const std::string& name : names) {
    std::string error, why;
    auto level = LevelData::Load(name, name, &error);
    ASSERT_TRUE(level) << name << ": " << error;
    EXPECT_TRUE(level->IsPlayable(&why)) << name << ": " << why;
    EXPECT_GT(level->bpm, 0) << name;
  }
  auto tutorial = LevelData::Load("tutorial", "tutorial");
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial->songName, "Tap Along");
  EXPECT_EQ(tutorial->singer, "Miss Metro");
  EXPECT_EQ(tutorial->bpm, 100);
}

}  // namespace

namespace {

// Adds nothing to the fixture. gtest takes the suite name from the class, so this gives the limit
// tests a name to be filtered by.
class LevelDataLimitsTest : public LevelDataTest {};

// A chart of n sections of one note each, in short keys, as our tools write them.
std::string chartOf(int sections, const std::string& top = "") {
  // The text in top lands directly after the count, so it has to begin with a comma. chartOf(2)
  // starts with {"e1": 2 and holds one segment with two rows of one section each, which makes
  // "num_note" agree with the sections.
  std::string text = R"({"e1": )" + std::to_string(sections) + top + R"(, "g1": [{"o1": [)";
  for (int i = 0; i < sections; ++i) {
    if (i > 0) text += ',';
    text += R"([{"p1": 1, "n1": 1, "o1": [{"h1": 60}], "l1": []}])";
  }
  return text + "]}]}";
}

TEST_F(LevelDataLimitsTest, OutOfRangeNumbersAreClampedWithOneWarning) {
  LogCapture capture;
  // Four values out of range at once: 1e30, 100000 and 99999 come down to their upper limits and
  // -5 goes up to 0. They must share one warning that names the chart.
  auto level = LevelData::Parse(chartOf(3, R"(, "speed_offset": 1e30, "bpm": 100000, "c1": -5, "d1": 99999)"), "song",
                                "wild chart");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->speedOffset, LevelData::MAX_SPEED);
  EXPECT_EQ(level->bpm, LevelData::MAX_BPM);
  EXPECT_EQ(level->minLength, 0);
  EXPECT_EQ(level->maxLength, LevelData::MAX_LENGTH);
  EXPECT_EQ(capture.count(LogLevel::WARNING, "out of range"), 1);
  EXPECT_TRUE(capture.has(LogLevel::WARNING, "wild chart"));

  // The same through both parsers: a byte-order mark sends the text to the full tree.
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(mark.empty() ? "fast path" : "tree");
    // Drops the lines of the previous parse, otherwise the count of 1 at the end of the round
    // would include them.
    capture.clear();
    auto slow = LevelData::Parse(
        mark + R"({"e1": 1, "speed_offset": -1e30, "g1": [{"speed": 1e38, "o1": [[{"n1": -4, "o1": [], "l1": []},)" +
            R"({"n1": 5000, "o1": [], "l1": []}], [{"n1": 2, "o1": [], "l1": []}]]}]})",
        "song", "wild sections");
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->speedOffset, -LevelData::MAX_SPEED);
    // The segment's speed of 1e38 is limited here and again in each section that takes it over: 1
    // + 3 speeds, plus the lengths -4 and 5000, make the six in the warning. The length 2 is in
    // range and is left alone.
    EXPECT_EQ(slow->segments[0].GetFloat("speed"), LevelData::MAX_SPEED);
    const SectionData& section = slow->segments[0].notes[0][0];
    EXPECT_EQ(section.GetFloat("speed"), LevelData::MAX_SPEED);
    EXPECT_EQ(section.GetFloat("length"), 0.0f);
    EXPECT_EQ(slow->segments[0].notes[0][1].GetFloat("length"), static_cast<float>(LevelData::MAX_LENGTH));
    EXPECT_EQ(slow->segments[0].notes[1][0].GetFloat("length"), 2.0f);
    // The segment's speed, each section's copy of it and the two lengths.
    EXPECT_EQ(capture.count(LogLevel::WARNING, "\"speed_offset\", 6 speed(s) or length(s) out of range"), 1);
  }

  // Our own charts are inside every range.
  capture.clear();
  EXPECT_TRUE(LevelData::Parse(chartOf(3, R"(, "speed_offset": 0.5, "bpm": 120)"), "song", "calm chart"));
  EXPECT_EQ(capture.count_level(LogLevel::WARNING), 0);
}

TEST_F(LevelDataLimitsTest, AChartPastTheNoteLimitIsRefusedAndSaysSo) {
  struct Case {
    const char* what;
    std::string text;
  };
  std::string many_objects = R"({"e1": 1, "g1": [{"o1": [[{"o1": [)";
  // Runs up to and including MAX_OBJECTS, which makes one object more than allowed. They all sit
  // in a single section with a "num_note" of 1, so neither of the other two limits can be the one
  // that refuses the chart.
  for (size_t i = 0; i <= LevelData::MAX_OBJECTS; ++i) many_objects += i ? ",{}" : "{}";
  many_objects += R"(], "l1": []}]]}]})";
  // The replacement in the first case counts on the layout chartOf produces: in {"e1": 1 the digit
  // of the count is at index 7. If the start of that text changes, this index has to follow.
  const Case cases[] = {
      {"a num_note near 2^31", chartOf(1).replace(7, 1, "2147483000")},
      {"more sections than the limit", chartOf(LevelData::MAX_NOTES + 1)},
      {"millions of note objects", many_objects},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture capture;
    std::string error;
    EXPECT_FALSE(LevelData::Parse(c.text, "song", "huge chart", &error));
    // The same wording is expected for all three causes, with the note limit in it even where the
    // objects were too many.
    EXPECT_NE(error.find(std::to_string(LevelData::MAX_NOTES) + " notes"), std::string::npos) << error;
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1);
  }
  // Exactly the limit still loads, so the limit itself is allowed and only one more is refused.
  EXPECT_TRUE(LevelData::Parse(chartOf(LevelData::MAX_NOTES), "song", "longest chart"));
}

TEST_F(LevelDataLimitsTest, ADownloadedChartThatIsALinkOutOfTheDataFolderIsNotReadAndTheBuiltInServes) {
  // The two charts differ in their count, 2 here and 5 behind the link, so numNote tells which of
  // them was read.
  put("assets/Level/song.json", chartOf(2));
  std::filesystem::create_directories(root_ + "/elsewhere");
  put("elsewhere/song.json", chartOf(5));
  const std::string path = root_ + "/data/song.json";
  std::filesystem::create_symlink(root_ + "/elsewhere/song.json", path);
  LogCapture capture;
  auto level = LevelData::Load("song", "song");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->numNote, 2) << "the chart the link leads to was read";
  EXPECT_TRUE(capture.has(LogLevel::ERROR, "a link leads out of the data folder"));
  // The link goes aside like any downloaded chart that cannot be read; its target stays.
  EXPECT_TRUE(std::filesystem::is_symlink(path + ".broken"));
  // Moving the link aside must act on the link itself. If the move followed it, the file it leads
  // to would be gone from its folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/elsewhere/song.json"));
}

TEST_F(LevelDataLimitsTest, ADownloadedChartThatIsAFifoOrHugeIsRefusedWithoutReadingAndTheBuiltInServes) {
  put("assets/Level/song.json", chartOf(2));
  for (const char* kind : {"fifo", "sparse", "zero"}) {
    SCOPED_TRACE(kind);
    const std::string path = root_ + "/data/song.json";
    std::filesystem::remove(path);
    // Clears what the previous round set aside, so the last check of this round cannot be met by
    // an old file.
    std::filesystem::remove(path + ".broken");
    if (std::string(kind) == "fifo") {
      // Opening a FIFO for reading normally waits until someone writes to it, so a loader that
      // simply opened the path would hang here.
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    }
    // Reading this device does not come to an end, so a loader that read until the end of the file
    // would keep filling memory.
    if (std::string(kind) == "zero") std::filesystem::create_symlink("/dev/zero", path);
    if (std::string(kind) == "sparse") {
      std::ofstream(path).close();
      // Sets a length of 3 GiB without writing that much data. The shift is done in uintmax_t
      // because 3 << 30 does not fit in a 32-bit int.
      std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
    }
    LogCapture capture;
    auto level = LevelData::Load("song", "song");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->numNote, 2);
    EXPECT_TRUE(capture.has(LogLevel::ERROR, "song.json"));
    // Moved aside unread, so the next start does not meet it again.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".broken")));
  }
}

}  // namespace
