// The note-file reader: the records built from the tree and from the fast parser, and the range
// checks. How each key's value is read, on either parser, is in LevelDataKeys.h, the two readings
// of a key side by side so that they can be checked against each other; the work on the raw text
// (the short-key expansion and the object count) is in NoteText.
#include "chart/LevelData.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "chart/LevelDataKeys.h"
#include "chart/NoteText.h"
#include "core/GameConstants.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

using nlohmann::json;

/* CHART TABLES */

void ChartTable::Set(std::string_view key, ChartValue value) {
  if (ChartValue* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  Add(ChartKey(key), std::move(value));
}

const ChartValue* ChartTable::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_)
    if (k.view() == key) return &v;
  return nullptr;
}

ChartValue* ChartTable::Find(std::string_view key) {
  for (auto& [k, v] : entries_)
    if (k.view() == key) return &v;
  return nullptr;
}

int ChartTable::GetInt(std::string_view key, int def) const {
  const ChartValue* v = Find(key);
  if (!v) return def;
  if (const int* i = std::get_if<int>(v)) return *i;
  if (const float* f = std::get_if<float>(v)) {
    // Only values an int can hold convert; anything else is as good as absent.
    if (std::isfinite(*f) && std::fabs(*f) < 2147483520.0f) return static_cast<int>(*f);
  }
  return def;
}

float ChartTable::GetFloat(std::string_view key, float def) const {
  const ChartValue* v = Find(key);
  if (!v) return def;
  if (const float* f = std::get_if<float>(v)) return *f;
  if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
  return def;
}

bool ChartTable::GetBool(std::string_view key, bool def) const {
  const ChartValue* v = Find(key);
  if (const bool* b = v ? std::get_if<bool>(v) : nullptr) return *b;
  return def;
}

std::string ChartTable::GetString(std::string_view key, std::string_view def) const {
  const ChartValue* v = Find(key);
  if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return std::string(def);
}

const json* ChartTable::GetJson(std::string_view key) const {
  const ChartValue* v = Find(key);
  return v ? std::get_if<json>(v) : nullptr;
}

NoteList* ChartTable::GetNotes(std::string_view key) {
  ChartValue* v = Find(key);
  return v ? std::get_if<NoteList>(v) : nullptr;
}

const NoteList* ChartTable::GetNotes(std::string_view key) const {
  const ChartValue* v = Find(key);
  return v ? std::get_if<NoteList>(v) : nullptr;
}

namespace {

constexpr const char* TAG = "LevelData";

// Outside text goes into log lines quoted, shortened and with control bytes escaped.
std::string quoted(std::string_view text) { return engine::quote_for_log(text, 80); }

using namespace level_data_keys;

/* BUILDING */

// Shape errors name where in the file they are, e.g. "track_1"[0]."notes"[3][1]. The place is
// kept as indices and written out only when something fails: formatting it for every section
// would cost as much as reading the section.
struct Builder {
  std::string* error;
  size_t segment = 0, row = 0, section = 0;
  enum class Depth { SEGMENT, ROW, SECTION } depth = Depth::SEGMENT;

  std::string where() const {
    std::string at = "\"track_1\"[" + std::to_string(segment) + "]";
    if (depth == Depth::SEGMENT) return at;
    at += ".\"notes\"[" + std::to_string(row) + "]";
    if (depth == Depth::ROW) return at;
    return at + "[" + std::to_string(section) + "]";
  }
  bool fail(const std::string& what) {
    *error = where() + " " + what;
    return false;
  }

  // Speeds and lengths out of their ranges are brought into them as they are read, each one
  // counted for check_ranges' warning.
  int clamped = 0;
  float in_range(float value, float lo, float hi) {
    if (value >= lo && value <= hi) return value;
    ++clamped;
    return std::clamp(value, lo, hi);
  }
  float speed_in_range(float speed) { return in_range(speed, -LevelData::MAX_SPEED, LevelData::MAX_SPEED); }
  float length_in_range(float length) { return in_range(length, 0.0f, static_cast<float>(LevelData::MAX_LENGTH)); }

  bool notes(const json& sec, const char* name, bool extra, NoteList* out) {
    const json* list = child(sec, name);
    if (!list || !list->is_array()) return fail(std::string("has no \"") + name + "\" array");
    out->reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      const json& note = (*list)[i];
      if (!note.is_object()) return fail(std::string(".\"") + name + "\"[" + std::to_string(i) + "] is not an object");
      out->emplace_back(read_int(note, "note_id"), read_float(note, "vol"), read_float(note, "start_time"),
                        read_float(note, "length"), extra ? read_int(note, "offset_time") : 0,
                        read_float(note, "sub_size_y"));
    }
    return true;
  }

  bool build(const json& seg, SegmentData* out) {
    depth = Depth::SEGMENT;
    if (!seg.is_object()) return fail("is not an object");
    out->Reserve(5);
    out->Set("start_time", read_int(seg, "start_time"));
    out->Set("end_time", read_int(seg, "end_time"));
    const float speed = read_float(seg, "speed");
    out->Set("speed", speed_in_range(speed));
    out->Set("offset_time", read_int(seg, "offset_time"));
    const json* name = child(seg, "segment_name");
    out->Set("segment_name", name ? *name : json());
    const json* rows = child(seg, "notes");
    if (!rows || !rows->is_array()) return fail("has no \"notes\" array");
    out->notes.reserve(rows->size());
    for (row = 0; row < rows->size(); ++row) {
      const json& r = (*rows)[row];
      depth = Depth::ROW;
      if (!r.is_array()) return fail("is not an array of sections");
      SectionRow built;
      built.reserve(r.size());
      for (section = 0; section < r.size(); ++section) {
        const json& sec = r[section];
        depth = Depth::SECTION;
        if (!sec.is_object()) return fail("is not an object");
        NoteList own, extra;
        if (!notes(sec, "notes", false, &own)) return false;
        if (!notes(sec, "extra_notes", true, &extra)) return false;
        SectionData& s = built.emplace_back();
        s.Reserve(9);
        s.Set("num", read_int(sec, "num"));
        s.Set("note_id", read_int(sec, "note_id"));
        s.Set("playerSection", read_bool(sec, "playerSection"));
        s.Set("length", length_in_range(read_float(sec, "length")));
        s.Set("size_y", read_float(sec, "size_y"));
        s.Set("start_time", read_float(sec, "start_time"));
        // Every section moves at its segment's speed, whatever the section says.
        s.Set("speed", speed_in_range(speed));
        s.Set("notes", std::move(own));
        s.Set("extra_notes", std::move(extra));
      }
      out->notes.push_back(std::move(built));
    }
    return true;
  }
};

/* THE FAST PATH: simdjson's tree, read straight into the level data */

// The keys the fast path fills tables with, made once.
namespace table_key {
const ChartKey NUM("num"), NOTE_ID("note_id"), PLAYER_SECTION("playerSection"), LENGTH("length"), SIZE_Y("size_y"),
    START_TIME("start_time"), SPEED("speed"), NOTES("notes"), EXTRA_NOTES("extra_notes"), END_TIME("end_time"),
    OFFSET_TIME("offset_time"), SEGMENT_NAME("segment_name");
}  // namespace table_key

struct FastBuilder : Builder {
  bool notes(const element* list, const char* name, bool extra, NoteList* out) {
    if (!list || list->type() != element_type::ARRAY) return fail(std::string("has no \"") + name + "\" array");
    simdjson::dom::array items(*list);
    out->reserve(items.size());
    size_t i = 0;
    for (element note : items) {
      if (note.type() != element_type::OBJECT)
        return fail(std::string(".\"") + name + "\"[" + std::to_string(i) + "] is not an object");
      Fields f(NOTE_KEYS, simdjson::dom::object(note));
      out->emplace_back(fast_int(f.get(0)), fast_float(f.get(1)), fast_float(f.get(2)), fast_float(f.get(3)),
                        extra ? fast_int(f.get(4)) : 0, fast_float(f.get(5)));
      ++i;
    }
    return true;
  }

  bool build(element seg, SegmentData* out) {
    depth = Depth::SEGMENT;
    if (seg.type() != element_type::OBJECT) return fail("is not an object");
    Fields f(SEGMENT_KEYS, simdjson::dom::object(seg));
    out->Reserve(5);
    out->Append(table_key::START_TIME, fast_int(f.get(0)));
    out->Append(table_key::END_TIME, fast_int(f.get(1)));
    const float speed = fast_float(f.get(2));
    out->Append(table_key::SPEED, speed_in_range(speed));
    out->Append(table_key::OFFSET_TIME, fast_int(f.get(3)));
    out->Append(table_key::SEGMENT_NAME, f.get(4) ? to_json(*f.get(4)) : json());
    const element* rows = f.get(5);
    if (!rows || rows->type() != element_type::ARRAY) return fail("has no \"notes\" array");
    simdjson::dom::array rowList(*rows);
    out->notes.reserve(rowList.size());
    row = 0;
    for (element r : rowList) {
      depth = Depth::ROW;
      if (r.type() != element_type::ARRAY) return fail("is not an array of sections");
      simdjson::dom::array sections(r);
      SectionRow built;
      built.reserve(sections.size());
      section = 0;
      for (element sec : sections) {
        depth = Depth::SECTION;
        if (sec.type() != element_type::OBJECT) return fail("is not an object");
        Fields s(SECTION_KEYS, simdjson::dom::object(sec));
        NoteList own, extraNotes;
        if (!notes(s.get(0), "notes", false, &own)) return false;
        if (!notes(s.get(1), "extra_notes", true, &extraNotes)) return false;
        SectionData& d = built.emplace_back();
        d.Reserve(9);
        d.Append(table_key::NUM, fast_int(s.get(2)));
        d.Append(table_key::NOTE_ID, fast_int(s.get(3)));
        d.Append(table_key::PLAYER_SECTION, fast_bool(s.get(4)));
        d.Append(table_key::LENGTH, length_in_range(fast_float(s.get(5))));
        d.Append(table_key::SIZE_Y, fast_float(s.get(6)));
        d.Append(table_key::START_TIME, fast_float(s.get(7)));
        d.Append(table_key::SPEED, speed_in_range(speed));
        d.Append(table_key::NOTES, std::move(own));
        d.Append(table_key::EXTRA_NOTES, std::move(extraNotes));
        ++section;
      }
      out->notes.push_back(std::move(built));
      ++row;
    }
    return true;
  }
};

int star_notes(float ratio, int numNote) {
  // Single precision on purpose: the thresholds are defined as float products.
  const float product = ratio * static_cast<float>(numNote);
  if (!std::isfinite(product)) return 0;
  return static_cast<int>(std::floor(product));
}

std::shared_ptr<LevelData> failed(std::string_view source, const std::string& what, std::string* error) {
  const std::string message = "note file " + quoted(source) + ": " + what;
  engine::log_error(TAG, message);
  if (error) *error = message;
  return nullptr;
}

std::shared_ptr<LevelData> parse_tree(const std::string& expanded, const std::string& songId, std::string_view source,
                                      int* clamped, std::string* error) {
  json root;
  try {
    root = json::parse(expanded);
  } catch (const json::exception& e) {
    return failed(source, std::string("not valid JSON: ") + e.what(), error);
  }
  if (!root.is_object()) return failed(source, "the top level is not an object", error);

  auto level = std::make_shared<LevelData>();
  level->minLength = read_int(root, "min_length");
  level->maxLength = read_int(root, "max_length");
  level->songId = songId;
  level->songName = read_text(root, "songName");
  level->singer = read_text(root, "singer");
  level->numNote = read_int(root, "num_note");
  level->bpm = read_int(root, "bpm");
  level->speedOffset = read_float(root, "speed_offset");

  // Only the first star score decides whether the file gives its own scores, for all three.
  if (!child(root, "score_star_1")) {
    level->scoreStar1 = GameConstants::DEFAULT_SCORE_STAR_1;
    level->scoreStar2 = GameConstants::DEFAULT_SCORE_STAR_2;
    level->scoreStar3 = GameConstants::DEFAULT_SCORE_STAR_3;
  } else {
    level->scoreStar1 = read_int(root, "score_star_1");
    level->scoreStar2 = read_int(root, "score_star_2");
    level->scoreStar3 = read_int(root, "score_star_3");
  }
  level->starNotes1 = star_notes(GameConstants::STAR_NOTES_RATIO_1, level->numNote);
  level->starNotes2 = star_notes(GameConstants::STAR_NOTES_RATIO_2, level->numNote);
  level->starNotes3 = star_notes(GameConstants::STAR_NOTES_RATIO_3, level->numNote);

  const json* track = child(root, "track_1");
  if (!track || !track->is_array()) return failed(source, "there is no \"track_1\" array", error);
  std::string what;
  Builder builder{&what};
  level->segments.reserve(track->size());
  for (builder.segment = 0; builder.segment < track->size(); ++builder.segment) {
    SegmentData& segment = level->segments.emplace_back();
    if (!builder.build((*track)[builder.segment], &segment)) return failed(source, what, error);
  }
  *clamped = builder.clamped;
  return level;
}

static_assert(note_text::ExpandedText::PADDING >= simdjson::SIMDJSON_PADDING);

std::shared_ptr<LevelData> parse_fast(std::string_view text, const std::string& songId, int* clamped) {
  // One parser and one expansion buffer per thread keep their memory between loads; either one
  // grown by a very large file is let go.
  thread_local simdjson::dom::parser parser;
  thread_local const bool ready = parser.allocate(1u << 16, LevelData::MAX_DEPTH) == simdjson::SUCCESS;
  thread_local note_text::ExpandedText expanded;
  if (!ready) return nullptr;
  note_text::expand(text, &expanded);
  element root;
  const bool bad = parser.parse(expanded.data(), expanded.size(), false).get(root) != simdjson::SUCCESS;
  struct Shrink {
    simdjson::dom::parser& p;
    note_text::ExpandedText& text;
    ~Shrink() {
      if (p.capacity() > (8u << 20)) {
        p = simdjson::dom::parser();
        if (p.allocate(1u << 16, LevelData::MAX_DEPTH) != simdjson::SUCCESS) p = simdjson::dom::parser();
      }
      if (text.capacity() > (8u << 20)) text = note_text::ExpandedText();
    }
  } shrink{parser, expanded};
  if (bad || root.type() != element_type::OBJECT) return nullptr;
  Fields f(ROOT_KEYS, simdjson::dom::object(root));
  auto level = std::make_shared<LevelData>();
  level->minLength = fast_int(f.get(0));
  level->maxLength = fast_int(f.get(1));
  level->songId = songId;
  level->songName = fast_text(f.get(2));
  level->singer = fast_text(f.get(3));
  level->numNote = fast_int(f.get(4));
  level->bpm = fast_int(f.get(5));
  level->speedOffset = fast_float(f.get(6));
  if (!f.has[7]) {
    level->scoreStar1 = GameConstants::DEFAULT_SCORE_STAR_1;
    level->scoreStar2 = GameConstants::DEFAULT_SCORE_STAR_2;
    level->scoreStar3 = GameConstants::DEFAULT_SCORE_STAR_3;
  } else {
    level->scoreStar1 = fast_int(f.get(7));
    level->scoreStar2 = fast_int(f.get(8));
    level->scoreStar3 = fast_int(f.get(9));
  }
  level->starNotes1 = star_notes(GameConstants::STAR_NOTES_RATIO_1, level->numNote);
  level->starNotes2 = star_notes(GameConstants::STAR_NOTES_RATIO_2, level->numNote);
  level->starNotes3 = star_notes(GameConstants::STAR_NOTES_RATIO_3, level->numNote);
  const element* track = f.get(10);
  if (!track || track->type() != element_type::ARRAY) return nullptr;
  std::string what;
  FastBuilder builder{{&what}};
  simdjson::dom::array segments(*track);
  level->segments.reserve(segments.size());
  builder.segment = 0;
  for (element seg : segments) {
    SegmentData& segment = level->segments.emplace_back();
    if (!builder.build(seg, &segment)) return nullptr;
    ++builder.segment;
  }
  *clamped = builder.clamped;
  return level;
}

// What both parsers built, held to the chart's limits: too many notes is refused (false, the
// reason in *why); numbers out of their ranges would drive the field's speed, a hold's points or
// the beat past all reason, so each is brought into its range and the file named once. The
// segments' and sections' speeds and lengths were brought in as they were read (`clamped` of
// them), so that the sections are not walked again.
bool check_ranges(LevelData& level, std::string_view source, int clamped, std::string* why) {
  if (level.numNote > LevelData::MAX_NOTES) {
    *why = "\"num_note\" " + std::to_string(level.numNote) + " is over the limit of " +
           std::to_string(LevelData::MAX_NOTES) + " notes";
    return false;
  }
  if (const size_t sections = level.SectionCount(); sections > static_cast<size_t>(LevelData::MAX_NOTES)) {
    *why = "its " + std::to_string(sections) + " sections are over the limit of " +
           std::to_string(LevelData::MAX_NOTES) + " notes";
    return false;
  }
  std::string outOfRange;
  auto clampInto = [&outOfRange](auto& value, auto lo, auto hi, const char* name) {
    if (value >= lo && value <= hi) return;
    outOfRange += std::string(outOfRange.empty() ? "" : ", ") + "\"" + name + "\"";
    value = std::clamp(value, lo, hi);
  };
  clampInto(level.speedOffset, -LevelData::MAX_SPEED, LevelData::MAX_SPEED, "speed_offset");
  clampInto(level.minLength, 0, LevelData::MAX_LENGTH, "min_length");
  clampInto(level.maxLength, 0, LevelData::MAX_LENGTH, "max_length");
  clampInto(level.bpm, 0, LevelData::MAX_BPM, "bpm");
  if (clamped > 0)
    outOfRange += std::string(outOfRange.empty() ? "" : ", ") + std::to_string(clamped) + " speed(s) or length(s)";
  if (!outOfRange.empty())
    engine::log_warning(TAG, "note file " + quoted(source) + ": " + outOfRange + " out of range; clamped into it");
  return true;
}

}  // namespace

std::string LevelData::ExpandShortKeys(std::string_view text) {
  note_text::ExpandedText expanded;
  note_text::expand(text, &expanded);
  return std::string(expanded.data(), expanded.size());
}

std::shared_ptr<LevelData> LevelData::Parse(std::string_view text, const std::string& songId, std::string_view source,
                                            std::string* error) {
  if (text.size() > MAX_TEXT_BYTES)
    return failed(
        source,
        "text of " + std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(MAX_TEXT_BYTES),
        error);
  // Counted before either parser builds anything: a text of millions of notes fits in the text
  // limit, and would take hundreds of megabytes and seconds to build before the count is known.
  // Only a text with too many braces has its strings walked for the true count.
  if (note_text::count_braces(text) > MAX_OBJECTS)
    if (const size_t objects = note_text::count_objects(text); objects > MAX_OBJECTS)
      return failed(source,
                    "holds " + std::to_string(objects) + " objects, more than a chart within the limit of " +
                        std::to_string(MAX_NOTES) + " notes can (" + std::to_string(MAX_OBJECTS) + ")",
                    error);
  int clamped = 0;
  std::shared_ptr<LevelData> level = parse_fast(text, songId, &clamped);
  if (!level) {
    // Anything the fast path does not take (a syntax error, a shape error, a number simdjson
    // does not hold, a byte-order mark, nesting past the limit) goes through the full tree, which
    // gives today's errors and readings exactly.
    int depth = 0;
    const std::string expanded = note_text::expand_measuring_depth(text, &depth);
    if (depth > MAX_DEPTH) return failed(source, "nested deeper than " + std::to_string(MAX_DEPTH) + " levels", error);
    level = parse_tree(expanded, songId, source, &clamped, error);
    if (!level) return nullptr;
  }
  std::string what;
  if (!check_ranges(*level, source, clamped, &what)) return failed(source, what, error);
  return level;
}

std::shared_ptr<LevelData> LevelData::Load(const std::string& songId, const std::string& fileName, std::string* error) {
  engine::log_info(TAG, "Load file name " + fileName);
  // The name comes from the song record, which the server may have sent: it must stay a name.
  if (!engine::is_safe_id(fileName)) return failed(fileName, "not a safe note file name", error);

  const std::string downloaded = fileName + ".json";
  if (engine::files().exists(downloaded)) {
    // A downloaded copy wins while it loads. One that does not (cut short, or broken on the disk
    // since it was checked) is moved aside, so it is not tried again at every start, and the
    // built-in chart serves, where there is one. The read is capped and takes regular files
    // only, so a huge file, a FIFO or a device in the chart's place is refused at once.
    const std::string text = engine::files().read_text(downloaded, MAX_TEXT_BYTES).value_or("");
    auto level = Parse(text, songId, fileName + ".json in the data folder", error);
    if (level) return level;
    engine::log_error(TAG, "the downloaded note file " + fileName + ".json does not load; it is moved aside to " +
                               fileName + ".json.broken");
    // Renamed, not copied: a file too large to read, or a FIFO, goes aside as well.
    engine::files().rename(downloaded, downloaded + ".broken");
  }
  const std::string builtIn = "Level/" + fileName + ".json";
  const auto text = engine::files().read_asset_text(builtIn, MAX_TEXT_BYTES);
  if (!text) return failed(fileName, "neither downloaded nor built in (looked for " + builtIn + ")", error);
  return Parse(*text, songId, builtIn, error);
}

std::shared_ptr<LevelData> LevelData::LoadPlayable(const std::string& songId, const std::string& fileName,
                                                   std::string* error) {
  auto level = Load(songId, fileName, error);
  if (!level) return nullptr;
  std::string why;
  if (level->IsPlayable(&why)) return level;
  // Load keeps a downloaded copy that loads; this one does, so it is what was read. Left in
  // place it would block the song at every start, so it goes aside like a broken one.
  const std::string downloaded = fileName + ".json";
  if (engine::is_safe_id(fileName) && engine::files().exists(downloaded)) {
    engine::log_error(TAG, "the downloaded note file " + downloaded + " cannot be played (" + why +
                               "); it is moved aside to " + downloaded + ".broken");
    engine::files().rename(downloaded, downloaded + ".broken");
    level = Load(songId, fileName, error);
    if (!level) return nullptr;
    if (level->IsPlayable(&why)) return level;
  }
  return failed(fileName, "song " + songId + " cannot be played from it: " + why, error);
}

/* CHECKS */

size_t LevelData::SectionCount() const {
  size_t count = 0;
  for (const SegmentData& segment : segments)
    for (const SectionRow& row : segment.notes) count += row.size();
  return count;
}

bool LevelData::IsPlayable(std::string* why) const {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (numNote <= 0) return no("it gives no positive \"num_note\", so the round would never reach its last box");
  if (SectionCount() == 0) return no("its \"track_1\" holds no section to play");
  return true;
}
