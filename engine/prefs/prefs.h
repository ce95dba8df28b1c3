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
// the store itself, so a higher value saved by the other process is never overwritten; counters
// go through add_int(), which adds in the store itself; other keys are last-writer-wins.
//
// A store another process holds (a copy of the game stopped in the middle of a save) is waited
// for: each save waits up to BUSY_TIMEOUT_MS for it, and the save made on close goes on trying
// for QUIT_RETRY_SECONDS. A store still busy then loses nothing: what could not be saved is kept,
// with an error saying so, in "<path>.unsaved-<id>" beside it, which the next open merges in (a
// best as the larger, a count added, other values set), in one transaction that also records the
// file as merged, so a kill at any moment merges it once or not at all. A store already busy at
// open is shown read-only (or, when even that fails, not at all) and keeps this session's changes
// for the save on close in the same way.
// Main thread only.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
 public:
  // How long one save waits for a store another process is writing; once a save has failed so,
  // the saves after it wait only BUSY_AGAIN_MS until one succeeds, so a copy stalled for good
  // does not cost every save of the game's frames that long (the save on close waits in full).
  static constexpr int BUSY_TIMEOUT_MS = 2000;
  static constexpr int BUSY_AGAIN_MS = 50;
  // How long the save on close goes on trying a busy store before keeping the changes aside.
  static constexpr double QUIT_RETRY_SECONDS = 5;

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
  // Keys that begin with one of these prefixes are not held in memory once stored: open() leaves
  // them in the file, a bulk write writes them there only, and a read of one asks the file. For
  // many large texts read rarely (a server's catalogue records). Set before open(); kept across
  // open()s. Such a key set this session stays in memory until a save has written it (in a store
  // that cannot save, for the session).
  void keep_on_disk(std::string prefix);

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
  // Adds delta to the int stored under key (a missing key, or one of another type, counts as
  // 0) and saves at once unless a group is open. The addition is made in the store itself, so a
  // count another process raised meanwhile is added to, not overwritten: two copies of the game
  // each counting a launch count two. Answers the value after the addition (as stored, once
  // saved).
  int add_int(std::string_view key, int delta);
  // True when key holds a value of any type.
  bool has(std::string_view key) const;
  // The text stored under key, read in place (no copy): valid until the store next changes;
  // nullptr when the key is missing or holds another type. A key kept on disk and read from the
  // file comes in a buffer of the store's own, valid until the store next changes or the next
  // read of a key kept on disk, whichever comes first.
  const std::string* find_string(std::string_view key) const;
  // A number that changes whenever the value under key is set, replaced, removed or read anew
  // from a store opened since (0 while the key holds nothing): what was made from a value needs
  // making again only when its revision has moved. Never reused within a process. A key kept on
  // disk (keep_on_disk) has one only while it is held in memory, and answers 0 once it is in the
  // file only: what is made from such keys goes by changes_under() instead.
  std::uint64_t revision(std::string_view key) const;
  // How often values whose keys begin with `prefix` have changed (set, removed, read anew), counted
  // from the first call with that prefix: what was made from many such values (a state per song)
  // stays good while the count stays.
  std::uint64_t changes_under(std::string_view prefix);
  // Reads the text values stored under `prefix` a share at a time, in the file's order (no set
  // order): each call visits up to `max_rows` of the file's rows after `cursor` (0 to begin) and
  // moves the cursor on; the call that finds no more rows visits the values under prefix held in
  // memory (set, not yet saved; or all of them in a store that cannot save) and answers true. A
  // key set or saved during the walk may be visited twice; the later visit holds the newer text.
  // Values of other types are skipped. The views are valid during the visit only, and the visit
  // must not change the store. A file that cannot be read ends the walk there (logged).
  bool read_strings_under(std::string_view prefix, std::int64_t& cursor, std::size_t max_rows,
                          const std::function<void(std::string_view key, std::string_view text)>& visit) const;
  // Forgets key (written at the next save); a missing key is no error.
  void remove(std::string_view key);
  // Forgets every key (written at the next save).
  void remove_all();

  /* SAVING */
  // Writes every pending change in one transaction. On failure nothing is written, the changes
  // stay pending for the next save and false is returned; the first of failed saves in a row
  // logs an error (a full disk would otherwise log at every write), and the next save that
  // succeeds says so. In a read-only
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

  /* BULK WRITES (many texts that can be fetched again, such as a server's catalogue) */
  using Rows = std::vector<std::pair<std::string, std::string>>;
  enum class BulkState { IDLE, RUNNING, DONE, FAILED };
  // What a step may take by default, and how many rows it writes between looks at the clock
  // (so at least that many, or the rest).
  static constexpr std::chrono::microseconds BULK_STEP_BUDGET{4000};
  static constexpr std::size_t BULK_CLOCK_ROWS = 64;
  // Starts writing rows (key, text) in one transaction of their own, a step at a time, each step
  // as many rows as fit its time, so a large write costs no long frame however fast the disk or
  // the machine; a kill before the last step keeps none of them. Each row
  // reads back once its step has written it. Meanwhile save() defers, as in a group, and what it
  // would have written is saved right after the bulk write ends. A bulk write started while one
  // runs abandons the older one. Answers the write's number for the calls below, or 0 (logged)
  // when it cannot start.
  std::uint64_t begin_bulk(Rows rows);
  // Writes the next step; RUNNING until the last step has committed (DONE). On a failure (one
  // logged error for the whole write) nothing of it is stored and its rows are not kept pending:
  // they read back as set for the rest of the session and no later save tries them again, while
  // every other pending change stays pending (FAILED). IDLE when write is not the one running
  // (abandoned, or ended).
  BulkState step_bulk(std::uint64_t write, std::chrono::microseconds budget = BULK_STEP_BUDGET);
  // begin_bulk() and every step at once; true when all of it was stored.
  bool save_bulk(Rows rows);
  // Abandons write if it runs: none of it is stored; what save() deferred is saved now.
  void cancel_bulk(std::uint64_t write);
  // True while a bulk write runs.
  bool bulk_running() const { return bulk_db_open_; }

 private:
  using Value = std::variant<int, float, std::string>;
  struct Slot {
    Value value;
    std::uint64_t revision = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    // Not noexcept, so the table keeps each key's hash beside it and a look-up compares those
    // before it reads any key (a long key is a cache miss of its own).
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // Hashed: a store of a large catalogue holds a hundred thousand keys, read one by one per row.
  using Values = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

  void close();
  // The pending changes in one transaction; with `marker`, only when no earlier transaction
  // recorded it (then `already` is set and nothing is written), and recorded with them.
  bool write_pending(const std::string& marker, bool* already);
  bool has_pending() const { return cleared_ || !dirty_.empty(); }
  void forget_pending();
  void save_on_close();
  void keep_unsaved();
  void merge_unsaved();
  bool stage_unsaved(std::string_view text, int& unreadable);
  void report_save_failure(const std::string& message);
  void abandon_bulk();
  void restore_after_bulk();
  void set_value(std::string_view key, Value value);
  // Stores value under key with a new revision.
  void put(std::string_view key, Value value);
  void put(std::string&& key, Value value);
  template <class Key>
  void put_as(Key&& key, Value value);
  std::optional<int> stored_int(std::string_view key) const;
  // Keys under a keep_on_disk() prefix.
  bool on_disk(std::string_view key) const;
  // The value of a key kept on disk that is not in values_: read from the file, or null when it
  // is missing there, pending removal, or unreadable. Points into disk_value_.
  const Value* disk_value(std::string_view key) const;
  // The value under key, from memory or (kept on disk) from the file; null when missing.
  const Value* find_value(std::string_view key) const;
  // Closes db_ with the statements kept on it.
  void close_db();
  void finalize_reads() const;
  // Lets rows go (and copies a bulk write's log into the store) on a thread of its own.
  void in_background(Rows garbage, bool checkpoint);

  sqlite3* db_ = nullptr;  ///< owned; null until open() succeeds
  Values values_;
  std::uint64_t revision_ = 0;                                  ///< the last revision given out; never reset
  std::vector<std::pair<std::string, std::uint64_t>> watched_;  ///< prefixes asked of changes_under()
  void changed(std::string_view key);                           ///< counts a change of key
  void changed_all();
  std::set<std::string, std::less<>> dirty_;             ///< keys set or removed since the last save
  std::set<std::string, std::less<>> raised_;            ///< dirty keys to write as a maximum (raise_int)
  std::map<std::string, long long, std::less<>> added_;  ///< dirty keys to write as a sum (add_int)
  bool cleared_ = false;                                 ///< remove_all() since the last save
  bool read_only_ = false;                               ///< opened read-only: save() writes nothing
  int group_depth_ = 0;                                  ///< open begin_group() calls
  Rows bulk_;                                            ///< rows of the running bulk write
  std::size_t bulk_next_ = 0;                            ///< first row of bulk_ not yet written
  bool bulk_db_open_ = false;                            ///< the bulk write's transaction is open
  std::uint64_t bulk_number_ = 0;                        ///< number of the last bulk write begun
  int failed_saves_ = 0;                                 ///< saves failed in a row (only the first is logged)
  bool last_save_busy_ = false;                          ///< the last save failed on a store another process held
  bool closing_ = false;                                 ///< the save on close is under way
  bool held_for_close_ = false;                          ///< busy at open: saves wait for close
  std::string last_failure_;                             ///< why the last write failed
  std::string unsaved_path_;                ///< the store file whose unsaved changes are kept beside it ("" for none)
  std::string path_;                        ///< the open store's file ("" in memory)
  std::thread checkpoint_;                  ///< copies a bulk write's log into the store, lets written rows go
  std::thread release_;                     ///< lets the rows of a bulk write that stored nothing go
  std::vector<std::string> disk_prefixes_;  ///< keep_on_disk() prefixes
  mutable sqlite3_stmt* point_ = nullptr;   ///< reads one key of db_ (kept prepared)
  mutable sqlite3_stmt* walk_ = nullptr;    ///< read_strings_under()'s share of db_ (kept prepared)
  mutable Value disk_value_;                ///< the last value read by disk_value()
  mutable bool read_failed_ = false;        ///< the last read of the file failed (logged)
};

}  // namespace engine
