#include "engine/prefs/prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "prefs";
constexpr const char* MEMORY_PATH = ":memory:";
constexpr int DEFAULT_AUTOCHECKPOINT_PAGES = 1000;  ///< SQLite's own default
// Changes a session could not save are kept in "<store file><UNSAVED_INFIX><id>", one line each
// after the first, fields split by single spaces and written escaped (see escape_field).
constexpr const char* UNSAVED_INFIX = ".unsaved-";
constexpr std::string_view UNSAVED_HEADER = "prefs unsaved changes 1";
constexpr auto QUIT_RETRY_PAUSE = std::chrono::milliseconds(50);

// Stored in the kind column; the numbers are on disk, so never renumber them.
enum class Kind { INT = 0, FLOAT = 1, STRING = 2 };

// Why an open or a read failed. Damage means the file must be moved aside; anything else
// (locked, no permission, disk full) means it must be left alone.
struct Failure {
  std::string message;
  bool corrupt = false;
  bool busy = false;  ///< another connection holds the store: it may be free in a moment
};

// A key or a text as one field of a kept line: every byte outside printable ASCII, the space
// and '%' become %XX, so any bytes (a NUL, a newline) come back as they were.
std::string escape_field(std::string_view bytes) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b >= 0x7f || c == '%') {
      out += '%';
      out += HEX[b >> 4];
      out += HEX[b & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape_field(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto b = static_cast<unsigned char>(field[i]);
    if (b <= ' ' || b >= 0x7f) return std::nullopt;
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    unsigned value = 0;
    if (i + 2 >= field.size()) return std::nullopt;
    const auto [end, ec] = std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
    if (ec != std::errc() || end != field.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

template <typename Number>
std::optional<Number> parse_number(std::string_view text, int base = 10) {
  Number value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Owns one prepared statement for the length of a scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  int prepare_code() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

bool is_corruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool is_busy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Failure failure(sqlite3* db, int rc) {
  return Failure{db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), is_corruption(rc), is_busy(rc)};
}

bool exec(sqlite3* db, const char* sql, Failure& fail) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  fail = failure(db, rc);
  return false;
}

void bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column_string(sqlite3_stmt* stmt, int column) {
  // Read as a blob so text with NUL bytes in it comes back whole.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return bytes != nullptr ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

// quick_check reads every page, so damage past the header is found now rather than at a
// later save, when the game would already be running on half-read values.
bool check_integrity(sqlite3* db, Failure& fail) {
  // The first few problems are enough to tell the store is damaged and to say why.
  Statement check(db, "PRAGMA quick_check(3)");
  if (!check.ok()) {
    fail = failure(db, check.prepare_code());
    return false;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    std::string line = column_string(check.get(), 0);
    if (line != "ok") {
      std::replace(line.begin(), line.end(), '\n', ' ');
      fail = Failure{"integrity check failed: " + line, true};
      return false;
    }
  }
  if (rc != SQLITE_DONE) {
    fail = failure(db, rc);
    return false;
  }
  return true;
}

enum class Access { READ_WRITE, READ_ONLY, IMMUTABLE };

// A file name as a "file:" address, for the immutable open below.
std::string file_uri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Opens and checks the store before anything is written to it, so a damaged file is still
// whole when it is moved aside. READ_ONLY reads the store as it is (with its write-ahead log);
// IMMUTABLE is for a folder where SQLite cannot even make its shared-memory file.
sqlite3* open_db(const std::string& path, Failure& fail, Access access = Access::READ_WRITE) {
  sqlite3* db = nullptr;
  // NOFOLLOW: a link in the store's place is refused rather than written through (the caller has
  // resolved the links of the folder, which SQLite would refuse too). NOMUTEX: a connection is
  // used by one thread only (the main one; the checkpoint thread opens its own), so no call
  // needs the lock SQLite would otherwise take for each, a reading of a record's columns too.
  int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  if (access == Access::READ_WRITE) flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (access == Access::READ_ONLY) flags |= SQLITE_OPEN_READONLY;
  if (access == Access::IMMUTABLE) {
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = file_uri(path);
  }
  if (path == MEMORY_PATH) flags &= ~SQLITE_OPEN_NOFOLLOW;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    fail = failure(db, rc);
    sqlite3_close(db);
    return nullptr;
  }
  // Another copy of the game may hold the write lock for a moment.
  sqlite3_busy_timeout(db, Prefs::BUSY_TIMEOUT_MS);
  bool ready = check_integrity(db, fail);
  // SQLite quietly opens a file it may not write read-only; that must be known now, not at the
  // first save, so the session can say that progress will not be kept.
  if (ready && access == Access::READ_WRITE && sqlite3_db_readonly(db, "main") == 1) {
    fail = Failure{"the file is read-only", false};
    ready = false;
  }
  // WAL with full sync: a committed save survives a kill of the process and a power cut. Where
  // WAL is unavailable SQLite keeps its rollback journal, which is as safe, only slower.
  if (ready && access == Access::READ_WRITE)
    ready = exec(db, "PRAGMA journal_mode=WAL", fail) && exec(db, "PRAGMA synchronous=FULL", fail) &&
            exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs ("
                 "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                 fail);
  if (!ready) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// A link planted at the store's path or at one of its side files would have SQLite write
// wherever it points. Only the link goes; its target is left as it was.
void remove_planted_links(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string name = path + suffix;
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
    if (::unlink(name.c_str()) == 0)
      log_error(TAG,
                "the store file " + name + " was a link to somewhere else; removed the link and kept the store here");
    else log_error(TAG, "the store file " + name + " is a link that cannot be removed: " + std::strerror(errno));
  }
}

// The first key after all those that begin with prefix (the prefix with its last byte below 0xff
// raised by one), or nullopt when there is none: the keys that begin with prefix are those from
// prefix up to (not with) it.
std::optional<std::string> key_after_prefix(std::string_view prefix) {
  std::string end(prefix);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xff) end.pop_back();
  if (end.empty()) return std::nullopt;
  end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

// The rows whose keys begin with none of the prefixes, as ranges of the key's index, so the rows
// under them are not even visited (most of a store that holds a catalogue). Fills `bounds` with
// what to bind, in order.
std::string select_outside(const std::vector<std::string>& prefixes, std::vector<std::string>& bounds) {
  std::string sql = "SELECT key, kind, value FROM prefs";
  if (prefixes.empty()) return sql;
  std::vector<std::string> sorted = prefixes;
  std::sort(sorted.begin(), sorted.end());
  std::string clauses;
  std::optional<std::string> from = std::string();  // the start of the range not yet kept out
  for (const std::string& prefix : sorted) {
    if (!from) break;
    if (prefix < *from) continue;  // begins with a prefix before it: kept out already
    if (*from < prefix) {
      clauses += clauses.empty() ? "" : " OR ";
      clauses += "(key >= ? AND key < ?)";
      bounds.push_back(*from);
      bounds.push_back(prefix);
    }
    from = key_after_prefix(prefix);
  }
  if (from) {
    clauses += clauses.empty() ? "" : " OR ";
    clauses += "key >= ?";
    bounds.push_back(*from);
  }
  return sql + " WHERE " + (clauses.empty() ? std::string("0") : clauses);
}

// What a row's kind and value columns (at kind_column and the one after) hold, into `out` (a
// text reuses the buffer `out` holds); false for a row that cannot be understood.
using StoredValue = std::variant<int, float, std::string>;
bool read_column_value(sqlite3_stmt* row, int kind_column, StoredValue& out) {
  const int kind = sqlite3_column_int(row, kind_column);
  const int value_column = kind_column + 1;
  const int type = sqlite3_column_type(row, value_column);
  if (kind == static_cast<int>(Kind::INT) && type == SQLITE_INTEGER) {
    out = static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(row, value_column),
                                                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  } else if (kind == static_cast<int>(Kind::FLOAT) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    out = static_cast<float>(sqlite3_column_double(row, value_column));
  } else if (kind == static_cast<int>(Kind::FLOAT) && type == SQLITE_NULL) {
    // SQLite stores a NaN as NULL; NaN is what was set.
    out = std::numeric_limits<float>::quiet_NaN();
  } else if (kind == static_cast<int>(Kind::STRING) && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, value_column));
    const std::string_view text(bytes != nullptr ? bytes : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(row, value_column)));
    if (auto* held = std::get_if<std::string>(&out)) held->assign(text);
    else out = std::string(text);
  } else {
    return false;
  }
  return true;
}

// Reads every row, handing each to put(key, value), but for those whose keys begin with one of
// `kept`: those are not read at all. A row that cannot be understood (hand-edited, written by a
// newer game) is skipped with a warning rather than failing the whole store.
template <class Put>
bool load_rows(sqlite3* db, const std::vector<std::string>& kept, Put put, Failure& fail) {
  std::vector<std::string> bounds;
  Statement select(db, select_outside(kept, bounds).c_str());
  if (!select.ok()) {
    // Our own table always has these columns: one that lacks them is not a store we can use.
    fail = Failure{std::string("unexpected layout: ") + sqlite3_errmsg(db), true};
    return false;
  }
  for (std::size_t i = 0; i < bounds.size(); ++i) bind_text(select.get(), static_cast<int>(i) + 1, bounds[i]);
  const auto skip = [&kept](std::string_view key) {
    return std::any_of(kept.begin(), kept.end(), [key](const std::string& prefix) { return key.starts_with(prefix); });
  };
  int skipped = 0;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const auto* key_bytes = static_cast<const char*>(sqlite3_column_blob(row, 0));
    const std::string_view key_view(key_bytes != nullptr ? key_bytes : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    if (skip(key_view)) continue;
    StoredValue value;
    if (read_column_value(row, 1, value)) put(std::string(key_view), std::move(value));
    else ++skipped;
  }
  if (rc != SQLITE_DONE) {
    fail = failure(db, rc);
    return false;
  }
  if (skipped > 0) log_warning(TAG, "ignored " + std::to_string(skipped) + " unreadable value(s) in the store");
  return true;
}

// Renames the damaged store and its side files to "<path>.corrupt-<n>" (first free n), so the
// player's data can still be looked at and a fresh store can take the name. Returns the new
// name, or "" when the file could not be moved.
std::string move_aside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string target;
  for (int n = 1;; ++n) {
    target = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(target, ec) && !fs::exists(target + "-wal", ec)) break;
  }
  fs::rename(path, target, ec);
  if (ec) {
    log_error(TAG, "cannot move damaged store " + path + " aside: " + ec.message());
    return "";
  }
  // A write-ahead log left beside a fresh database would be replayed into it, so the side files
  // go with the damaged store; the shared-memory index is rebuilt from the log and can go.
  for (const char* side : {"-wal", "-journal"}) {
    if (fs::exists(path + side, ec)) fs::rename(path + side, target + side, ec);
  }
  fs::remove(path + "-shm", ec);
  return target;
}

// The store's path with its folder's links resolved. SQLite's no-follow open refuses a link
// anywhere in the path, and a home folder reached through a link is common; only a link in the
// store's own place is a plant, so the folder is resolved here and the file itself is not.
std::string resolve_folder(const std::string& db_path) {
  namespace fs = std::filesystem;
  const fs::path path(db_path);
  std::error_code ec;
  const fs::path folder = fs::canonical(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec);
  if (ec || !path.has_filename()) return db_path;
  return (folder / path.filename()).string();
}

}  // namespace

Prefs::~Prefs() {
  close();
  // close() waits for it whenever a store was open; a thread left joinable would end the process.
  if (release_.joinable()) release_.join();
}

void Prefs::keep_on_disk(std::string prefix) {
  if (std::find(disk_prefixes_.begin(), disk_prefixes_.end(), prefix) == disk_prefixes_.end())
    disk_prefixes_.push_back(std::move(prefix));
}

bool Prefs::on_disk(std::string_view key) const {
  for (const std::string& prefix : disk_prefixes_)
    if (key.starts_with(prefix)) return true;
  return false;
}

bool Prefs::open(const std::string& requested_path) {
  close();
  // Every value is read anew, those left in the file too.
  changed_all();
  const auto put_row = [this](std::string key, auto value) { put(std::move(key), Value(std::move(value))); };
  const bool memory = requested_path == MEMORY_PATH;
  std::string db_path = requested_path;
  Failure fail;
  if (!memory && !db_path.empty()) {
    // SQLite creates the file but not its folder; a missing folder would mean nothing is ever kept.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(db_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    db_path = resolve_folder(db_path);
    remove_planted_links(db_path);
  }
  for (int attempt = 0; attempt < 2 && !db_path.empty(); ++attempt) {
    fail = Failure{};
    db_ = open_db(db_path, fail);
    if (db_ != nullptr && load_rows(db_, disk_prefixes_, put_row, fail)) {
      path_ = db_path;
      if (!memory) {
        unsaved_path_ = db_path;
        merge_unsaved();
      }
      return true;
    }
    close_db();
    values_.clear();
    if (!fail.corrupt || memory || attempt > 0) break;
    const std::string moved = move_aside(db_path);
    if (moved.empty()) break;
    log_error(TAG, "store " + db_path + " is damaged (" + fail.message + "); moved it to " + moved +
                       " and started with default settings");
  }
  if (memory) {
    log_error(TAG, "cannot make an in-memory store: " + fail.message);
    return false;
  }
  // A store that can be read but not written (a read-only folder or file) still holds the
  // player's progress: show it rather than defaults. Plain read-only first, since it also reads
  // a write-ahead log left by a kill; immutable where SQLite cannot make its side files.
  // A store another process holds (a copy of the game stopped in the middle of a save) is not
  // lost for this session: its changes wait for the save on close, which tries the store again.
  const bool busy = fail.busy && !db_path.empty();
  struct stat st {};
  if (!fail.corrupt && ::stat(db_path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    for (const Access access : {Access::READ_ONLY, Access::IMMUTABLE}) {
      Failure read_fail;
      db_ = open_db(db_path, read_fail, access);
      if (db_ != nullptr && load_rows(db_, disk_prefixes_, put_row, read_fail)) {
        if (busy) {
          held_for_close_ = true;
          unsaved_path_ = db_path;
          log_warning(TAG, "store " + db_path + " is busy (" + fail.message +
                               "; another copy of the game may be holding it); showing the stored progress, "
                               "and this session's progress is saved when the game quits");
          return true;
        }
        read_only_ = true;
        log_warning(TAG, "store " + db_path + " cannot be written (" + fail.message +
                             "); showing the stored progress, but progress will not be saved this session");
        return true;
      }
      close_db();
      values_.clear();
    }
  }
  // Leave the file as it is (it may be locked or on a read-only disk) and let the game run.
  if (busy) {
    held_for_close_ = true;
    unsaved_path_ = db_path;
    log_error(TAG, "cannot read store \"" + db_path + "\": " + fail.message +
                       " (another copy of the game may be holding it); starting from default settings, and this "
                       "session's progress is saved when the game quits");
  } else {
    log_error(TAG, "cannot open store \"" + db_path + "\"" + (fail.message.empty() ? "" : ": " + fail.message) +
                       "; settings will not be kept this session");
  }
  Failure memory_fail;
  db_ = open_db(MEMORY_PATH, memory_fail);
  if (db_ == nullptr) {
    log_error(TAG, "cannot make an in-memory store: " + memory_fail.message);
    held_for_close_ = false;
    unsaved_path_.clear();
    return false;
  }
  return true;
}

void Prefs::close() {
  if (db_ == nullptr) return;
  // A bulk write cut short keeps none of its rows: they can be fetched again, and half of them
  // would mix with the old ones.
  abandon_bulk();
  // An orderly shutdown must not drop what the game set but did not flush yet, not even what an
  // unfinished group holds.
  group_depth_ = 0;
  if (has_pending()) save_on_close();
  if (checkpoint_.joinable()) checkpoint_.join();
  if (release_.joinable()) release_.join();
  close_db();
  path_.clear();
  unsaved_path_.clear();
  held_for_close_ = false;
  last_save_busy_ = false;
  closing_ = false;
  changed_all();
  values_.clear();
  dirty_.clear();
  raised_.clear();
  added_.clear();
  cleared_ = false;
  read_only_ = false;
  failed_saves_ = 0;
}

void Prefs::close_db() {
  finalize_reads();
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

void Prefs::finalize_reads() const {
  // A statement left on a connection keeps sqlite3_close() from closing it.
  sqlite3_finalize(point_);
  sqlite3_finalize(walk_);
  point_ = nullptr;
  walk_ = nullptr;
}

const Prefs::Value* Prefs::disk_value(std::string_view key) const {
  // Pending removal, or about to be wiped with the rest: what the file holds is on its way out.
  if (db_ == nullptr || cleared_ || dirty_.find(key) != dirty_.end()) return nullptr;
  if (point_ == nullptr && sqlite3_prepare_v3(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1,
                                              SQLITE_PREPARE_PERSISTENT, &point_, nullptr) != SQLITE_OK) {
    log_error(TAG, std::string("cannot read values kept in the store: ") + sqlite3_errmsg(db_));
    sqlite3_finalize(point_);
    point_ = nullptr;
    return nullptr;
  }
  bind_text(point_, 1, key);
  const Value* found = nullptr;
  const int rc = sqlite3_step(point_);
  // The same rows load_rows() takes, read the same way; a text reuses the buffer of the one before.
  if (rc == SQLITE_ROW && read_column_value(point_, 0, disk_value_)) found = &disk_value_;
  // A file gone bad fails every read: said once, until a read succeeds again.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE && !read_failed_)
    log_error(TAG, "cannot read " + quote_for_log(key, 64) + " from the store: " + sqlite3_errmsg(db_) +
                       "; it reads as missing (further failures are not logged)");
  read_failed_ = rc != SQLITE_ROW && rc != SQLITE_DONE;
  // Reset at once, so no read stays open on the store between frames.
  sqlite3_reset(point_);
  sqlite3_clear_bindings(point_);
  return found;
}

const Prefs::Value* Prefs::find_value(std::string_view key) const {
  const auto it = values_.find(key);
  if (it != values_.end()) return &it->second.value;
  return on_disk(key) ? disk_value(key) : nullptr;
}

int Prefs::get_int(std::string_view key, int def) const {
  const Value* value = find_value(key);
  const int* v = value != nullptr ? std::get_if<int>(value) : nullptr;
  return v != nullptr ? *v : def;
}

float Prefs::get_float(std::string_view key, float def) const {
  const Value* value = find_value(key);
  const float* v = value != nullptr ? std::get_if<float>(value) : nullptr;
  return v != nullptr ? *v : def;
}

std::string Prefs::get_string(std::string_view key, std::string_view def) const {
  const Value* value = find_value(key);
  const std::string* v = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return v != nullptr ? *v : std::string(def);
}

const std::string* Prefs::find_string(std::string_view key) const {
  const Value* value = find_value(key);
  return value != nullptr ? std::get_if<std::string>(value) : nullptr;
}

bool Prefs::read_strings_under(std::string_view prefix, std::int64_t& cursor, std::size_t max_rows,
                               const std::function<void(std::string_view, std::string_view)>& visit) const {
  // After remove_all() the file's rows are all on their way out.
  if (db_ != nullptr && !cleared_) {
    // By rowid, so a share starts where the one before stopped without a search; "+key" keeps the
    // key's index out of it (a look-up of the row for each key, in the index's order).
    if (walk_ == nullptr && sqlite3_prepare_v3(db_,
                                               "SELECT rowid, key, value FROM prefs WHERE rowid > ?1 AND kind = 2 AND "
                                               "+key >= ?2 AND (?3 IS NULL OR +key < ?3) AND typeof(value) IN "
                                               "('text', 'blob') ORDER BY rowid LIMIT ?4",
                                               -1, SQLITE_PREPARE_PERSISTENT, &walk_, nullptr) != SQLITE_OK) {
      log_error(TAG, std::string("cannot read values kept in the store: ") + sqlite3_errmsg(db_));
      sqlite3_finalize(walk_);
      walk_ = nullptr;
    }
    if (walk_ != nullptr) {
      const std::optional<std::string> end = key_after_prefix(prefix);
      const std::size_t share = std::max<std::size_t>(max_rows, 1);
      sqlite3_bind_int64(walk_, 1, cursor);
      bind_text(walk_, 2, prefix);
      if (end) bind_text(walk_, 3, *end);
      else sqlite3_bind_null(walk_, 3);
      sqlite3_bind_int64(walk_, 4,
                         static_cast<sqlite3_int64>(std::min<std::size_t>(
                             share, static_cast<std::size_t>(std::numeric_limits<sqlite3_int64>::max()))));
      std::size_t rows = 0;
      int rc = SQLITE_ROW;
      while ((rc = sqlite3_step(walk_)) == SQLITE_ROW) {
        ++rows;
        cursor = sqlite3_column_int64(walk_, 0);
        const auto* key_bytes = static_cast<const char*>(sqlite3_column_blob(walk_, 1));
        const std::string_view key(key_bytes != nullptr ? key_bytes : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(walk_, 1)));
        // What memory holds is newer (visited at the end), and a key pending removal is gone.
        if (!dirty_.empty() && dirty_.find(key) != dirty_.end()) continue;
        if (!values_.empty() && values_.find(key) != values_.end()) continue;
        const auto* text = static_cast<const char*>(sqlite3_column_blob(walk_, 2));
        visit(key,
              std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(walk_, 2))));
      }
      if (rc != SQLITE_DONE)
        log_error(TAG, "cannot read the values under " + quote_for_log(prefix, 64) +
                           " from the store: " + sqlite3_errmsg(db_) + "; the walk ends with what could be read");
      sqlite3_reset(walk_);
      sqlite3_clear_bindings(walk_);
      if (rc == SQLITE_DONE && rows == share) return false;
    }
  }
  for (const auto& [key, slot] : values_)
    if (key.starts_with(prefix))
      if (const auto* text = std::get_if<std::string>(&slot.value)) visit(key, *text);
  return true;
}

std::uint64_t Prefs::revision(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second.revision;
}

std::uint64_t Prefs::changes_under(std::string_view prefix) {
  for (const auto& [watched, count] : watched_)
    if (watched == prefix) return count;
  watched_.emplace_back(std::string(prefix), 1);
  return 1;
}

void Prefs::changed(std::string_view key) {
  for (auto& [prefix, count] : watched_)
    if (key.starts_with(prefix)) ++count;
}

void Prefs::changed_all() {
  for (auto& watched : watched_) ++watched.second;
}

template <class Key>
void Prefs::put_as(Key&& key, Value value) {
  changed(key);
  const auto it = values_.find(std::string_view(key));
  if (it != values_.end()) {
    it->second = Slot{std::move(value), ++revision_};
    return;
  }
  // A key handed over is moved into the table; one only looked at is copied.
  values_.emplace(std::string(std::forward<Key>(key)), Slot{std::move(value), ++revision_});
}

void Prefs::put(std::string_view key, Value value) { put_as(key, std::move(value)); }

void Prefs::put(std::string&& key, Value value) { put_as(std::move(key), std::move(value)); }

void Prefs::set_value(std::string_view key, Value value) {
  put(key, std::move(value));
  dirty_.emplace(key);
  // A plain set replaces whatever is stored, a best value or a count too.
  if (const auto it = raised_.find(key); it != raised_.end()) raised_.erase(it);
  if (const auto it = added_.find(key); it != added_.end()) added_.erase(it);
}

std::optional<int> Prefs::stored_int(std::string_view key) const {
  if (db_ == nullptr) return std::nullopt;
  Statement select(db_, "SELECT kind, value FROM prefs WHERE key = ?1");
  if (!select.ok()) return std::nullopt;
  bind_text(select.get(), 1, key);
  const int rc = sqlite3_step(select.get());
  if (rc == SQLITE_DONE) return 0;  // not stored: counts as 0
  if (rc != SQLITE_ROW) return std::nullopt;
  if (sqlite3_column_int(select.get(), 0) != static_cast<int>(Kind::INT) ||
      sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER)
    return 0;
  return static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(select.get(), 1),
                                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Prefs::raise_int(std::string_view key, int value) {
  int current = 0;
  if (cleared_ || dirty_.count(key) > 0) {
    // This session's pending change is newer than the store (a reset, an earlier raise).
    current = get_int(key, 0);
    if (raised_.count(key) > 0)
      if (const auto stored = stored_int(key)) current = std::max(current, *stored);
  } else if (const auto stored = stored_int(key)) {
    current = *stored;
    // Another process may have raised it since this session read it: show what is stored (a key
    // kept on disk reads it there anyway).
    if (!on_disk(key) && (has(key) || current != 0)) put(key, Value(current));
  } else {
    current = get_int(key, 0);
  }
  if (current >= value) return false;
  set_value(key, value);
  raised_.emplace(key);
  if (group_depth_ == 0) save();
  return true;
}

int Prefs::add_int(std::string_view key, int delta) {
  const auto clamp = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  const auto pending = added_.find(key);
  if (pending == added_.end() && (cleared_ || dirty_.count(key) > 0)) {
    // A set, a removal or a best value pending is newer than the store: the sum goes on top of
    // it as a plain value.
    const int value = clamp(static_cast<long long>(get_int(key, 0)) + delta);
    set_value(key, value);
    if (group_depth_ == 0) save();
    return value;
  }
  // The store may hold more than this session read at start (another copy counted too).
  int base = get_int(key, 0);
  if (pending == added_.end())
    if (const auto stored = stored_int(key)) base = *stored;
  put(key, Value(clamp(static_cast<long long>(base) + delta)));
  dirty_.emplace(key);
  added_[std::string(key)] += delta;
  if (group_depth_ == 0) save();
  return get_int(key, 0);
}

void Prefs::set_int(std::string_view key, int value) { set_value(key, value); }
void Prefs::set_float(std::string_view key, float value) { set_value(key, value); }
void Prefs::set_string(std::string_view key, std::string_view value) { set_value(key, std::string(value)); }

bool Prefs::has(std::string_view key) const { return find_value(key) != nullptr; }

void Prefs::remove(std::string_view key) {
  changed(key);
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  dirty_.emplace(key);
  if (const auto r = raised_.find(key); r != raised_.end()) raised_.erase(r);
  if (const auto a = added_.find(key); a != added_.end()) added_.erase(a);
}

void Prefs::remove_all() {
  abandon_bulk();
  changed_all();
  values_.clear();
  dirty_.clear();
  raised_.clear();
  added_.clear();
  cleared_ = true;
}

void Prefs::begin_group() { ++group_depth_; }

bool Prefs::end_group() {
  if (group_depth_ == 0) {
    log_error(TAG, "end_group() without begin_group(); saving anyway");
    return save();
  }
  if (--group_depth_ > 0) return true;
  return save();
}

bool Prefs::save() {
  if (db_ == nullptr) {
    log_error(TAG, "save() before open(): nothing was written");
    return false;
  }
  if (!cleared_ && dirty_.empty()) return true;
  if (group_depth_ > 0) return true;  // the group's end writes it all at once
  // The bulk write's transaction is open on this connection: a commit now would take half of it.
  if (bulk_db_open_) return true;
  // Nothing is written; a store held at open waits for the save on close (said at open).
  if (read_only_ || held_for_close_) return false;
  return write_pending("", nullptr);
}

bool Prefs::write_pending(const std::string& marker, bool* already) {
  Failure fail;
  // A store found busy by the save before is likely held still (a copy stopped for good): this
  // save only looks, rather than hold up the game's frame; the save on close waits in full.
  sqlite3_busy_timeout(db_, last_save_busy_ && !closing_ ? BUSY_AGAIN_MS : BUSY_TIMEOUT_MS);
  last_save_busy_ = false;
  // IMMEDIATE takes the write lock up front, so a busy store fails here and not halfway through.
  if (!exec(db_, "BEGIN IMMEDIATE", fail)) {
    last_save_busy_ = fail.busy;
    last_failure_ = fail.message;
    if (marker.empty()) report_save_failure(fail.message);
    return false;
  }
  bool ok = true;
  if (!marker.empty()) {
    // Which kept files are in the store already, in the store itself, so two copies starting at
    // once merge a file once between them.
    ok = exec(db_, "CREATE TABLE IF NOT EXISTS unsaved_merged (id TEXT PRIMARY KEY NOT NULL)", fail);
    if (ok) {
      Statement seen(db_, "SELECT 1 FROM unsaved_merged WHERE id = ?1");
      Statement note(db_, "INSERT INTO unsaved_merged (id) VALUES (?1)");
      ok = seen.ok() && note.ok();
      if (!ok) fail = failure(db_, !seen.ok() ? seen.prepare_code() : note.prepare_code());
      if (ok) {
        bind_text(seen.get(), 1, marker);
        const int rc = sqlite3_step(seen.get());
        if (rc == SQLITE_ROW) {
          sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
          *already = true;
          return true;
        }
        if (rc != SQLITE_DONE) {
          ok = false;
          fail = failure(db_, rc);
        }
      }
      if (ok) {
        bind_text(note.get(), 1, marker);
        const int rc = sqlite3_step(note.get());
        if (rc != SQLITE_DONE) {
          ok = false;
          fail = failure(db_, rc);
        }
      }
    }
  }
  if (ok) ok = !cleared_ || exec(db_, "DELETE FROM prefs", fail);
  if (ok) {
    Statement put(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    Statement drop(db_, "DELETE FROM prefs WHERE key = ?1");
    // A best value keeps the larger of ours and the stored one (SET reads the old row), so a
    // higher value another process saved since we read it is never overwritten.
    Statement raise(db_,
                    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE SET "
                    "kind = excluded.kind, value = CASE WHEN kind = excluded.kind AND typeof(value) = 'integer' "
                    "AND value > excluded.value THEN value ELSE excluded.value END");
    // A count adds what this session counted to what is stored, whatever another process did.
    Statement add(db_,
                  "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE SET "
                  "kind = excluded.kind, value = CASE WHEN kind = excluded.kind AND typeof(value) = 'integer' "
                  "THEN value + excluded.value ELSE excluded.value END");
    ok = put.ok() && drop.ok() && raise.ok() && add.ok();
    if (!ok)
      fail = failure(db_, !put.ok()     ? put.prepare_code()
                          : !drop.ok()  ? drop.prepare_code()
                          : !raise.ok() ? raise.prepare_code()
                                        : add.prepare_code());
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
      const auto it = values_.find(*key);
      const auto sum = added_.find(*key);
      if (it != values_.end() && sum != added_.end()) {
        sqlite3_stmt* stmt = add.get();
        bind_text(stmt, 1, *key);
        sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::INT));
        sqlite3_bind_int64(stmt, 3, sum->second);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
          ok = false;
          fail = failure(db_, rc);
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        continue;
      }
      const bool as_max =
          it != values_.end() && raised_.count(*key) > 0 && std::holds_alternative<int>(it->second.value);
      sqlite3_stmt* stmt = it == values_.end() ? drop.get() : as_max ? raise.get() : put.get();
      bind_text(stmt, 1, *key);
      if (it != values_.end()) {
        const Value& v = it->second.value;
        if (const int* i = std::get_if<int>(&v)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::INT));
          sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::FLOAT));
          sqlite3_bind_double(stmt, 3, *f);
        } else {
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::STRING));
          bind_text(stmt, 3, std::get<std::string>(v));
        }
      }
      const int rc = sqlite3_step(stmt);
      if (rc != SQLITE_DONE) {
        ok = false;
        fail = failure(db_, rc);
      }
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  }
  if (ok) ok = exec(db_, "COMMIT", fail);
  if (!ok) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    last_save_busy_ = fail.busy;
    last_failure_ = fail.message;
    if (marker.empty()) report_save_failure(fail.message);
    return false;
  }
  if (failed_saves_ > 0)
    log_info(TAG, "saved again after " + std::to_string(failed_saves_) + " failed save(s); nothing pending was lost");
  failed_saves_ = 0;
  // Keys kept on disk are in the file now: reads go there.
  if (!disk_prefixes_.empty())
    for (const std::string& key : dirty_)
      if (on_disk(key))
        if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  dirty_.clear();
  cleared_ = false;
  // Read back what the store kept, which may be another process's higher value.
  for (const std::string& key : raised_) {
    if (on_disk(key)) changed(key);
    else if (const auto stored = stored_int(key)) put(std::string_view(key), Value(*stored));
  }
  raised_.clear();
  for (const auto& [key, sum] : added_) {
    if (on_disk(key)) changed(key);
    else if (const auto stored = stored_int(key)) put(std::string_view(key), Value(*stored));
  }
  added_.clear();
  return true;
}

void Prefs::report_save_failure(const std::string& message) {
  if (failed_saves_++ == 0)
    log_error(TAG,
              "save failed: " + message + "; changes are kept for the next save (further failures are not logged)");
}

/* CHANGES KEPT ASIDE */

void Prefs::forget_pending() {
  dirty_.clear();
  raised_.clear();
  added_.clear();
  cleared_ = false;
  // What staging changed in the cache goes back to what the store holds.
  changed_all();
  values_.clear();
  Failure ignored;
  const auto put_row = [this](std::string key, auto value) { put(std::move(key), Value(std::move(value))); };
  if (db_ != nullptr) load_rows(db_, disk_prefixes_, put_row, ignored);
}

void Prefs::save_on_close() {
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(QUIT_RETRY_SECONDS));
  if (held_for_close_) {
    // Busy at open: the store may be free by now.
    for (;;) {
      Failure fail;
      if (sqlite3* db = open_db(unsaved_path_, fail)) {
        if (checkpoint_.joinable()) checkpoint_.join();
        close_db();
        db_ = db;
        path_ = unsaved_path_;
        held_for_close_ = false;
        break;
      }
      last_failure_ = fail.message;
      if (!fail.busy || Clock::now() >= deadline) break;
      std::this_thread::sleep_for(QUIT_RETRY_PAUSE);
    }
  }
  // Each try waits BUSY_TIMEOUT_MS for the store itself.
  closing_ = true;
  if (!held_for_close_ && !read_only_)
    while (!save() && last_save_busy_ && Clock::now() < deadline) std::this_thread::sleep_for(QUIT_RETRY_PAUSE);
  if (has_pending() && !read_only_ && !unsaved_path_.empty()) keep_unsaved();
}

void Prefs::keep_unsaved() {
  std::string text(UNSAVED_HEADER);
  text += '\n';
  std::size_t changes = 0;
  if (cleared_) {
    text += "clear\n";
    ++changes;
  }
  for (const std::string& key : dirty_) {
    ++changes;
    const std::string name = escape_field(key);
    const auto it = values_.find(key);
    if (it == values_.end()) {
      text += "remove " + name + "\n";
    } else if (const auto sum = added_.find(key); sum != added_.end()) {
      text += "add " + name + " " + std::to_string(sum->second) + "\n";
    } else if (const int* i = std::get_if<int>(&it->second.value)) {
      text += (raised_.count(key) > 0 ? "raise " : "int ") + name + " " + std::to_string(*i) + "\n";
    } else if (const float* f = std::get_if<float>(&it->second.value)) {
      // The bits, so the value comes back exactly whatever the locale (a NaN too).
      char bits[9];
      std::snprintf(bits, sizeof bits, "%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(*f)));
      text += "float " + name + " " + bits + "\n";
    } else {
      text += "string " + name + " " + escape_field(std::get<std::string>(it->second.value)) + "\n";
    }
  }
  namespace fs = std::filesystem;
  static unsigned kept_this_process = 0;
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  const fs::path store(unsaved_path_);
  const std::string name = store.filename().string() + UNSAVED_INFIX + std::to_string(now.count()) + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(++kept_this_process);
  const std::string why = last_failure_.empty() ? "the store is busy" : last_failure_;
  if (Files(store.parent_path().string(), "").write_text(name, text)) {
    log_error(TAG, "cannot save " + std::to_string(changes) + " change(s) to store " + unsaved_path_ + " (" + why +
                       "); kept them in " + (store.parent_path() / name).string() +
                       ", which the next launch merges into the store");
    forget_pending();
    return;
  }
  log_error(TAG, "cannot save " + std::to_string(changes) + " change(s) to store " + unsaved_path_ + " (" + why +
                     ") nor keep them beside it; they are lost");
}

bool Prefs::stage_unsaved(std::string_view text, int& unreadable) {
  const auto header_end = text.find('\n');
  if (header_end == std::string_view::npos || text.substr(0, header_end) != UNSAVED_HEADER) return false;
  text.remove_prefix(header_end + 1);
  while (!text.empty()) {
    const auto line_end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, line_end);
    text.remove_prefix(std::min(line_end + 1, text.size()));
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
      const auto space = line.find(' ', from);
      fields.push_back(line.substr(from, space == std::string_view::npos ? std::string_view::npos : space - from));
      if (space == std::string_view::npos) break;
      from = space + 1;
    }
    const std::string_view op = fields[0];
    const std::optional<std::string> key = fields.size() > 1 ? unescape_field(fields[1]) : std::nullopt;
    bool ok = false;
    if (op == "clear" && fields.size() == 1) {
      changed_all();
      values_.clear();
      dirty_.clear();
      raised_.clear();
      added_.clear();
      cleared_ = true;
      ok = true;
    } else if (key && op == "remove" && fields.size() == 2) {
      remove(*key);
      ok = true;
    } else if (key && fields.size() == 3) {
      if (op == "int" || op == "raise") {
        if (const auto v = parse_number<int>(fields[2])) {
          set_value(*key, *v);
          if (op == "raise") raised_.emplace(*key);
          ok = true;
        }
      } else if (op == "add") {
        if (const auto delta = parse_number<long long>(fields[2])) {
          const long long sum = static_cast<long long>(get_int(*key, 0)) + *delta;
          put(*key, Value(static_cast<int>(
                        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))));
          dirty_.emplace(*key);
          raised_.erase(*key);
          added_[*key] += *delta;
          ok = true;
        }
      } else if (op == "float") {
        if (const auto bits = parse_number<std::uint32_t>(fields[2], 16); bits && fields[2].size() == 8) {
          set_value(*key, std::bit_cast<float>(*bits));
          ok = true;
        }
      } else if (op == "string") {
        if (auto v = unescape_field(fields[2])) {
          set_value(*key, std::move(*v));
          ok = true;
        }
      }
    }
    if (!ok && !line.empty()) ++unreadable;
  }
  return true;
}

void Prefs::merge_unsaved() {
  namespace fs = std::filesystem;
  const fs::path store(unsaved_path_);
  const std::string prefix = store.filename().string() + UNSAVED_INFIX;
  std::vector<fs::path> kept;
  std::error_code ec;
  for (fs::directory_iterator it(store.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.starts_with(prefix) && !name.ends_with(".broken"))
      kept.push_back(it->path());
  }
  // Oldest first (the names start with the time they were kept), so a later plain value wins.
  std::sort(kept.begin(), kept.end());
  for (const fs::path& file : kept) {
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
      log_error(TAG, "kept changes " + file.string() + " are a link to somewhere else; not read");
      continue;
    }
    const auto text = read_file_text(file.string(), DEFAULT_READ_CAP);
    if (!text) continue;  // gone meanwhile (another copy merged it), or logged
    int unreadable = 0;
    if (!stage_unsaved(*text, unreadable)) {
      forget_pending();
      const std::string aside = file.string() + ".broken";
      fs::rename(file, aside, ec);
      log_error(TAG, "kept changes " + file.string() + " are not a file of kept changes; " +
                         (ec ? "left as they are" : "moved to " + aside));
      continue;
    }
    if (unreadable > 0)
      log_warning(TAG,
                  "ignored " + std::to_string(unreadable) + " unreadable line(s) in kept changes " + file.string());
    const std::size_t changes = dirty_.size() + (cleared_ ? 1 : 0);
    bool already = false;
    if (!write_pending(file.filename().string().substr(prefix.size()), &already)) {
      forget_pending();
      log_warning(TAG, "cannot merge the kept changes " + file.string() + " into the store yet (" + last_failure_ +
                           "); they stay for a later launch");
      return;
    }
    if (already) forget_pending();
    fs::remove(file, ec);
    if (already) log_info(TAG, "kept changes " + file.string() + " were merged before; removed the file");
    else
      log_info(TAG, "merged " + std::to_string(changes) + " change(s) an earlier session could not save, from " +
                        file.string());
  }
}

/* BULK WRITES */

void Prefs::cancel_bulk(std::uint64_t write) {
  if (write == bulk_number_) abandon_bulk();
}

void Prefs::in_background(Rows garbage, bool checkpoint) {
  if (path_.empty() || path_ == MEMORY_PATH) checkpoint = false;
  // A hundred thousand rows are as many frees: not in a frame of the game's.
  if (!checkpoint) {
    if (garbage.empty()) return;
    // A thread of their own, so a checkpoint still copying an earlier write holds nothing up.
    if (release_.joinable()) release_.join();
    release_ = std::thread([rows = std::move(garbage)]() mutable { Rows().swap(rows); });
    return;
  }
  if (checkpoint_.joinable()) checkpoint_.join();
  checkpoint_ = std::thread([path = path_, rows = std::move(garbage)]() mutable {
    Rows().swap(rows);
    // A connection of its own: the main one goes on meanwhile. A passive checkpoint copies what
    // it can without waiting for anyone; a later one copies the rest.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
      // A connection that has read nothing does not know the store keeps a log, and its
      // checkpoint does nothing.
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(db);
  });
}

void Prefs::restore_after_bulk() {
  sqlite3_wal_autocheckpoint(db_, DEFAULT_AUTOCHECKPOINT_PAGES);
  Failure ignored;
  exec(db_, "PRAGMA synchronous=FULL", ignored);
}

void Prefs::abandon_bulk() {
  const bool was_open = bulk_db_open_;
  if (bulk_db_open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (was_open) restore_after_bulk();
  bulk_db_open_ = false;
  // Nothing of it is stored: its rows kept on disk read what the file held before.
  in_background(std::move(bulk_), false);
  bulk_.clear();
  bulk_next_ = 0;
  if (was_open && group_depth_ == 0 && (cleared_ || !dirty_.empty())) save();
}

std::uint64_t Prefs::begin_bulk(Rows rows) {
  if (db_ == nullptr) {
    log_error(TAG, "begin_bulk() before open(): nothing was written");
    return 0;
  }
  if (bulk_db_open_) {
    log_warning(TAG, "a bulk write of " + std::to_string(bulk_.size()) +
                         " values was replaced by a newer one before it ended; none of it is stored");
    abandon_bulk();
  }
  // What the game set before the bulk write goes first, on its own, so a failure of the bulk
  // write cannot take it along.
  if (group_depth_ == 0) save();
  bulk_ = std::move(rows);
  bulk_next_ = 0;
  // Grown once here rather than rehashed in the middle of some step.
  const bool kept_in_memory = read_only_ || held_for_close_;
  std::size_t to_memory = bulk_.size();
  if (!kept_in_memory && !disk_prefixes_.empty())
    to_memory = static_cast<std::size_t>(
        std::count_if(bulk_.begin(), bulk_.end(), [this](const auto& row) { return !on_disk(row.first); }));
  values_.reserve(values_.size() + to_memory);
  if (kept_in_memory) {
    // Said once at open; the session still shows what it was given.
    for (auto& [key, text] : bulk_)
      if (dirty_.count(key) == 0) put(std::move(key), Value(std::move(text)));
    bulk_.clear();
    return 0;
  }
  // Its commit would otherwise copy the whole write into the store in the same frame. And it
  // commits without waiting for the disk: the commit is still whole whatever the moment of a
  // kill, only a power cut might take it back (the old rows are then whole), and the copy into
  // the store, on a thread of its own, makes it durable. (Set outside the transaction, where
  // SQLite takes it.)
  sqlite3_wal_autocheckpoint(db_, 0);
  Failure fail;
  exec(db_, "PRAGMA synchronous=NORMAL", fail);
  if (!exec(db_, "BEGIN IMMEDIATE", fail)) {
    restore_after_bulk();
    log_error(TAG, "cannot store " + std::to_string(bulk_.size()) + " values in one go: " + fail.message +
                       "; they are not kept for a later save");
    for (auto& [key, text] : bulk_)
      if (dirty_.count(key) == 0) put(std::move(key), Value(std::move(text)));
    bulk_.clear();
    return 0;
  }
  bulk_db_open_ = true;
  return ++bulk_number_;
}

Prefs::BulkState Prefs::step_bulk(std::uint64_t write, std::chrono::microseconds budget) {
  if (!bulk_db_open_ || write != bulk_number_ || write == 0) return BulkState::IDLE;
  Failure fail;
  bool ok = true;
  std::size_t wrote = 0;
  {
    Statement insert(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    ok = insert.ok();
    if (!ok) fail = failure(db_, insert.prepare_code());
    // Rows take what they take (their length, the disk, the machine): a step ends on the clock.
    const auto until = std::chrono::steady_clock::now() + budget;
    for (; ok && bulk_next_ < bulk_.size(); ++bulk_next_, ++wrote) {
      if (wrote > 0 && wrote % BULK_CLOCK_ROWS == 0 && std::chrono::steady_clock::now() >= until) break;
      auto& [key, text] = bulk_[bulk_next_];
      bind_text(insert.get(), 1, key);
      sqlite3_bind_int(insert.get(), 2, static_cast<int>(Kind::STRING));
      bind_text(insert.get(), 3, text);
      const int rc = sqlite3_step(insert.get());
      sqlite3_reset(insert.get());
      if (rc != SQLITE_DONE) {
        ok = false;
        fail = failure(db_, rc);
        break;
      }
      // A value the game set since is newer, and its own save writes it after this one.
      if (on_disk(key)) {
        // Read from the file from now on (SQLite shows this connection its own rows before they
        // commit); the row stays whole until then, for a write that fails reads back as set.
        changed(key);
        if (dirty_.count(key) == 0)
          if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
        continue;
      }
      // The row's own strings move into the store's memory, a share at a time.
      if (dirty_.count(key) == 0) put(std::move(key), Value(std::move(text)));
      std::string().swap(key);
      std::string().swap(text);
    }
  }
  if (ok && wrote > 0) {
    // The step's pages go to the log now, so the commit has only to sync them; and the commit
    // is a step of its own.
    const int rc = sqlite3_db_cacheflush(db_);
    if (rc == SQLITE_OK) return BulkState::RUNNING;
    ok = false;
    fail = failure(db_, rc);
  }
  if (ok) ok = exec(db_, "COMMIT", fail);
  const std::size_t count = bulk_.size();
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  restore_after_bulk();
  if (!ok) {
    // The rest still reads back as set, and so do the rows kept on disk that were written (the
    // rollback took them from the file); none of it is tried again.
    for (std::size_t i = 0; i < bulk_.size(); ++i)
      if ((i >= bulk_next_ || on_disk(bulk_[i].first)) && dirty_.count(bulk_[i].first) == 0)
        put(std::move(bulk_[i].first), Value(std::move(bulk_[i].second)));
    log_error(TAG, "cannot store " + std::to_string(count) + " values in one go: " + fail.message +
                       "; none of them is stored, and they are not kept for a later save");
  }
  // The log now holds the whole write; copying it into the store (and syncing it) is left to a
  // thread of its own rather than to the next save, and so is letting the rows go.
  in_background(std::move(bulk_), ok);
  bulk_db_open_ = false;
  bulk_.clear();
  bulk_.shrink_to_fit();
  bulk_next_ = 0;
  // What the game saved meanwhile was deferred; it goes now, whatever became of the bulk write.
  if (cleared_ || !dirty_.empty()) save();
  return ok ? BulkState::DONE : BulkState::FAILED;
}

bool Prefs::save_bulk(Rows rows) {
  const std::uint64_t write = begin_bulk(std::move(rows));
  if (write == 0) return false;
  BulkState state = BulkState::RUNNING;
  while ((state = step_bulk(write)) == BulkState::RUNNING) {
  }
  return state == BulkState::DONE;
}

}  // namespace engine
