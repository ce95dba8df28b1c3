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
// used. A store that merely cannot be opened (locked, no permission) is left untouched and the
// session runs on an in-memory store instead, with a logged error.
// Main thread only.
#include <map>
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
  // True when key holds a value of any type.
  bool has(std::string_view key) const;
  // Forgets key (written at the next save); a missing key is no error.
  void remove(std::string_view key);
  // Forgets every key (written at the next save).
  void remove_all();

  /* SAVING */
  // Writes every pending change in one transaction. On failure nothing is written, the changes
  // stay pending for the next save, an error is logged and false is returned.
  bool save();

 private:
  using Value = std::variant<int, float, std::string>;

  void close();
  void set_value(std::string_view key, Value value);

  sqlite3* db_ = nullptr;  ///< owned; null until open() succeeds
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  ///< keys set or removed since the last save
  bool cleared_ = false;                     ///< remove_all() since the last save
};

}  // namespace engine
