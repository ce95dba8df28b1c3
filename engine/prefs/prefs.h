#pragma once
// Prefs: the game's key-value preferences store (int, float and string values by key).
//
// Values live in a memory cache, so a value set is read back at once; save() writes every
// pending change to a SQLite file in one transaction, and a saved value survives a crash or a
// kill of the process. Nothing is written until save() (or close, which saves what is pending).
//
// Types: each key holds one typed value. A get with another type than the key holds returns the
// default, like a get of a missing key; has() is true whatever the type. A set replaces the value
// and its type.
//
// A store that is not a readable SQLite database (garbage in its place, failed quick_check,
// unknown layout) is moved aside to "<path>.corrupt-<n>" with a logged error and a fresh store is
// used. A store that can be read but not written (a read-only data folder or file) is opened
// read-only: the stored values show, one warning says that nothing will be saved, and save()
// answers false. A store that cannot be opened at all is left untouched and the session runs on
// an in-memory store instead, with a logged error. A symbolic link planted at the store's path
// (or at its side files) is removed, never followed, and a store of our own takes its place.
//
// Another process may use the same file. Best values go through raise_int(), which compares in
// the store itself, so a higher value saved by the other process is never overwritten; other
// keys are last-writer-wins.
// Main thread only.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class Prefs {
 public:
  Prefs() = default;
  ~Prefs();  // saves what is pending, then closes
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /* OPENING */
  // Opens or creates the store at db_path (":memory:" for a store kept only in memory), after
  // saving and closing any store already open. False only when no store at all could be made.
  bool open(const std::string& db_path);
  // Same as open(":memory:"): for tests that need no file.
  bool open_memory() { return open(":memory:"); }

  /* VALUES */
  // The value stored under key, or def when the key is missing or holds another type.
  int get_int(std::string_view key, int def = 0) const;
  float get_float(std::string_view key, float def = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view def = "") const;
  // Stores the value (replacing any value and type under key); kept in memory until save().
  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);
  // Stores value under key when it beats the stored int strictly (a missing key counts as 0),
  // and saves at once unless a group is open. The stored value is read from the store, not from
  // this session's copy, and the write keeps the larger of the two even if another process saved
  // in between: a best value can only rise. True when value was taken; otherwise the key reads
  // back the stored best.
  bool raise_int(std::string_view key, int value);
  // True when key holds a value of any type.
  bool has(std::string_view key) const;
  // Forgets key (written at the next save); a missing key is no error.
  void remove(std::string_view key);
  // Forgets every key (written at the next save).
  void remove_all();

  /* SAVING */
  // Writes every pending change in one transaction. On failure nothing is written, the changes
  // stay pending for the next save, an error is logged and false is returned. In a read-only
  // store nothing is written and false is returned without a log line (said once at open).
  bool save();
  // Keys that must change together: between begin_group() and end_group() save() only defers,
  // and end_group() writes everything pending in one transaction, so a kill leaves all of the
  // group or none of it. Groups nest; the outermost end saves. end_group() answers as save().
  void begin_group();
  bool end_group();
  // begin_group() for the length of a scope; the group ends (and saves) with the scope.
  class Group {
   public:
    explicit Group(Prefs& prefs) : prefs_(prefs) { prefs_.begin_group(); }
    ~Group() { prefs_.end_group(); }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    Prefs& prefs_;
  };
  // True when the store was opened read-only: values read, nothing is saved.
  bool read_only() const { return read_only_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void close();
  void set_value(std::string_view key, Value value);
  std::optional<int> stored_int(std::string_view key) const;

  sqlite3* db_ = nullptr;  ///< owned; null until open() succeeds
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;   ///< keys set or removed since the last save
  std::set<std::string, std::less<>> raised_;  ///< dirty keys to write as a maximum (raise_int)
  bool cleared_ = false;                       ///< remove_all() since the last save
  bool read_only_ = false;                     ///< opened read-only: save() writes nothing
  int group_depth_ = 0;                        ///< open begin_group() calls
};

}  // namespace engine
