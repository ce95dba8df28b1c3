#pragma once
// The song note file: one song's chart and the numbers a round needs from it.
//
// A note file is a JSON object whose keys may be written in a two-letter short form ("g1" for
// "track_1", see ExpandShortKeys). The chart is a list of segments; each segment holds rows of
// sections that fall due together; each section is one box and carries the sound notes it
// plays. Segments and sections are string-keyed tables rather than records, because the music
// controller makes up sections of the same shape for generated and bonus play, and readers look
// values up by their key names.
//
// Ownership: a LevelData owns every segment, row, section and note list in it, and nothing in it
// moves once it is built, so pointers to its note lists stay valid for as long as the LevelData
// lives (it is shared, see Load). Main thread only.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

/* SOUND NOTES */

// One sound note of a section.
class NoteData {
 public:
  NoteData() = default;
  NoteData(int noteId, float vol, float startTime, float length, int offsetTime, float subSizeY)
      : startTime(startTime), noteId(noteId), vol(vol), length(length), offsetTime(offsetTime), subSizeY(subSizeY) {}

  float startTime = 0;
  int noteId = 0;
  float vol = 0;
  float length = 0;
  int offsetTime = 0;      ///< kept for extra notes only; 0 for a section's own notes
  float subSizeY = 0;      ///< how far along its box the note lies, in box heights from its start
  bool isSpawned = false;  ///< the music controller handed out the row this note opens
  bool isPlayed = false;   ///< a box handed the note out to be sounded

  bool operator==(const NoteData&) const = default;
};

using NoteList = std::vector<NoteData>;

/* CHART TABLES */

// A value in a chart table: what the note file's keys read as.
using ChartValue = std::variant<int, float, bool, std::string, nlohmann::json, NoteList>;

// A chart table's key. The names the note file and the round use point at their one static
// copy, so that filling a table copies no text (a chart fills tens of thousands of keys); any
// other key is copied into storage the key owns.
class ChartKey {
 public:
  explicit ChartKey(std::string_view key) {
    for (const std::string_view name : NAMES)
      if (name == key) {
        data_ = name.data();
        size_ = static_cast<std::uint32_t>(name.size());
        return;
      }
    own(key);
  }
  ChartKey(const ChartKey& other) : data_(other.data_), size_(other.size_) {
    if (other.owned_) own(other.view());
  }
  ChartKey(ChartKey&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
    other.data_ = "";
    other.size_ = 0;
    other.owned_ = false;
  }
  ChartKey& operator=(ChartKey other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(owned_, other.owned_);
    return *this;
  }
  ~ChartKey() {
    if (owned_) delete[] data_;
  }

  std::string_view view() const { return {data_, size_}; }
  bool operator==(const ChartKey& other) const { return view() == other.view(); }

 private:
  static constexpr std::string_view NAMES[] = {"num",         "note_id",    "playerSection", "length",
                                               "size_y",      "start_time", "speed",         "notes",
                                               "extra_notes", "end_time",   "offset_time",   "segment_name"};
  void own(std::string_view key) {
    if (key.size() > UINT32_MAX) throw std::length_error("chart key longer than 4 GiB");
    char* copy = new char[key.size()];
    std::copy(key.begin(), key.end(), copy);
    data_ = copy;
    size_ = static_cast<std::uint32_t>(key.size());
    owned_ = true;
  }

  const char* data_;
  std::uint32_t size_;  ///< tables hold tens of thousands of keys: kept small
  bool owned_ = false;
};

// A small string-keyed table. Lookups by key; the typed getters convert between int and float
// the way the round reads them and answer the default for an absent key or another kind.
class ChartTable {
 public:
  // Adds the value, or replaces the value already under key.
  void Set(std::string_view key, ChartValue value);
  // Adds a key the table does not hold yet, without looking (a loader filling a fresh table).
  void Append(std::string_view key, ChartValue value) { Add(ChartKey(key), std::move(value)); }
  // The same with a key made once and the value built in place (the loader's way).
  template <class T>
  void Append(const ChartKey& key, T&& value) {
    Add(key, std::forward<T>(value));
  }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  // The value under key, or nullptr. Valid while the table lives and the key is not replaced.
  const ChartValue* Find(std::string_view key) const;
  ChartValue* Find(std::string_view key);

  // An int, or a float truncated toward zero.
  int GetInt(std::string_view key, int def = 0) const;
  // A float, or an int converted.
  float GetFloat(std::string_view key, float def = 0) const;
  bool GetBool(std::string_view key, bool def = false) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  // The JSON value under key, or nullptr.
  const nlohmann::json* GetJson(std::string_view key) const;
  // The note list under key ("notes", "extra_notes"), or nullptr. Valid as Find().
  NoteList* GetNotes(std::string_view key);
  const NoteList* GetNotes(std::string_view key) const;

  size_t Size() const { return entries_.size(); }
  // Room for n keys without regrowing (the loader knows how many it adds).
  void Reserve(size_t n) { entries_.reserve(n); }
  bool operator==(const ChartTable&) const = default;

 private:
  template <class K, class V>
  void Add(K&& key, V&& value) {
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                          std::forward_as_tuple(std::forward<V>(value)));
  }
  std::vector<std::pair<ChartKey, ChartValue>> entries_;  ///< few keys: a flat list beats a map
};

// One box: "num", "note_id", "playerSection", "length", "size_y", "start_time", "speed" and the
// note lists "notes" and "extra_notes".
class SectionData : public ChartTable {};

// Sections due at the same time, in file order.
using SectionRow = std::vector<SectionData>;

// One segment of the chart: "start_time", "end_time", "speed", "offset_time", "segment_name"
// (the file's JSON value as written) in the table; its rows, the file's "notes", in `notes`.
class SegmentData : public ChartTable {
 public:
  std::vector<SectionRow> notes;

  bool operator==(const SegmentData&) const = default;
};

/* LEVEL DATA */

class LevelData {
 public:
  /* FIELDS (read directly by the round) */
  std::vector<SegmentData> segments;                   ///< "track_1", in file order
  int maxLength = 0;                                   ///< "max_length"
  float speedOffset = 0;                               ///< "speed_offset": added to the base box speed
  int minLength = 0;                                   ///< "min_length": the length of a section whose length is 0
  int numNote = 0;                                     ///< "num_note": boxes the round spawns
  int scoreStar1 = 0, scoreStar2 = 0, scoreStar3 = 0;  ///< "score_star_1..3" or the defaults
  int starNotes1 = 0, starNotes2 = 0, starNotes3 = 0;  ///< numNote × STAR_NOTES_RATIO_1..3
  int bpm = 0;                                         ///< "bpm"
  std::string songName;                                ///< "songName"
  std::string singer;                                  ///< "singer"
  std::string songId;                                  ///< the song the file was loaded for

  /* LOADING */
  // An empty level: no segments, every number 0 (generated play fills its numbers itself).
  LevelData() = default;

  // Loads the note file `fileName` (no extension) for the song `songId`: the downloaded copy
  // "/" + fileName + ".json" in the data folder when there is one, else the game's own
  // "Level/" + fileName + ".json". nullptr on failure, with the reason logged and put in *error:
  // no such file, an unsafe name, a text too long or too deep, more notes than MAX_NOTES, a JSON
  // syntax error, or a shape error (a wrong kind where the chart needs an object or an array).
  // Scalars never fail: an absent or non-numeric value reads 0, false or "", and one out of its
  // range (see LIMITS) is clamped into it with a warning.
  static std::shared_ptr<LevelData> Load(const std::string& songId, const std::string& fileName,
                                         std::string* error = nullptr);
  // Load for a round: a downloaded copy that loads but cannot be played (IsPlayable) is moved
  // aside to fileName + ".json.broken" like one that does not load, with a logged error, and the
  // built-in chart serves. nullptr (logged, reason in *error) when no playable chart is left.
  static std::shared_ptr<LevelData> LoadPlayable(const std::string& songId, const std::string& fileName,
                                                 std::string* error = nullptr);
  // The steps of Load after the text is found; `source` names the text in error lines.
  static std::shared_ptr<LevelData> Parse(std::string_view text, const std::string& songId, std::string_view source,
                                          std::string* error = nullptr);

  /* CHECKS */
  // Sections in the whole chart.
  size_t SectionCount() const;
  // True when a round can be played from this level: a positive "num_note" and at least one
  // section. Otherwise false with the reason in *why.
  bool IsPlayable(std::string* why = nullptr) const;

  /* FILE FORM */
  // Replaces every short key by its full name, in this order, everywhere in the text (inside
  // quoted values too): a1 singer, b1 start_time, c1 min_length, d1 max_length, e1 num_note,
  // f1 playerSection, g1 track_1, h1 note_id, i1 sub_size_y, k1 size_y, l1 extra_notes,
  // n1 length, o1 notes, p1 num. Each replacement sees the result of the ones before it.
  static std::string ExpandShortKeys(std::string_view text);

  // Texts longer than this, or nested deeper, are refused before parsing.
  static constexpr size_t MAX_TEXT_BYTES = 16u << 20;
  static constexpr int MAX_DEPTH = 64;

  /* LIMITS */
  // A chart with more notes (boxes) than this, or a "num_note" above it, is refused: a hundred
  // times our longest chart, and small enough that loading stays quick and the round's score
  // cannot overflow. The error says so.
  static constexpr int MAX_NOTES = 20000;
  // Objects (segments, sections, sound notes) a text may hold; counted before parsing, so a
  // text of millions of notes is refused before it is built.
  static constexpr size_t MAX_OBJECTS = 8 * static_cast<size_t>(MAX_NOTES);
  // Numbers outside these ranges are clamped into them, with one warning per file.
  static constexpr float MAX_SPEED = 100;  ///< |"speed_offset"| and |a segment's "speed"|
  static constexpr int MAX_LENGTH = 1000;  ///< "min_length", "max_length", a section's "length"
  static constexpr int MAX_BPM = 1000;     ///< "bpm"
};
