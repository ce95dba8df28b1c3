#pragma once
// Files: the two folders the game reads and writes, and the checks that keep outside input
// (a song id from the server, a file name in a download) from naming a path of its choosing.
//
// The data folder is per user and writable: $XDG_DATA_HOME/NAME, else $HOME/.local/share/NAME
// (NAME is the app description's data_folder), or the folder given with --data-dir; it is
// created on the first write. The assets folder holds the files shipped with the game (TAPFALL_ASSETS_DIR unless set).
//
// Paths given to the functions below are relative to their folder: "/"-separated names, each a
// safe file name (so no "..", no absolute path, no backslash). Anything else is refused with a
// logged error. A missing file reads as nullopt with no log line; a read that fails is logged.
// Every read has a size cap, checked before anything is read, and takes only regular files: a
// FIFO, a device or a folder is refused at once rather than read from (or waited on).
// Writes go to a temporary file in the same folder which is flushed to disk and renamed into
// place, so a reader sees the old content or the new, never half of it.
//
// Links inside the data folder: a read follows one only while it stays inside the folder (one
// leading out is refused, logged, and reads as missing); a write, remove or rename never passes
// through a linked folder (refused, logged), and a write over a link replaces the link itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/* CAPPED READS */
// The cap of a read that names none: far above any file the game keeps.
inline constexpr std::size_t DEFAULT_READ_CAP = std::size_t{64} << 20;
// Whole regular file at a full path, of at most max_bytes. nullopt when missing (not logged),
// or (logged, naming the path) when over the cap, not a regular file, or unreadable.
std::optional<std::string> read_file_text(const std::string& path, std::size_t max_bytes);
std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::string& path, std::size_t max_bytes);
// For decoders that open the file themselves: true when path is a regular file of at most
// max_bytes; false otherwise, logged unless the file is simply missing.
bool check_regular_file(const std::string& path, std::size_t max_bytes);

/* OUTSIDE INPUT CHECKS */
// True for 1 to 128 characters of [A-Za-z0-9_-]: what an id may be before it names a file.
bool is_safe_id(std::string_view id);
// True for 1 to 255 characters of [A-Za-z0-9_.-] with "." neither first, last nor doubled.
bool is_safe_file_name(std::string_view name);
// True for "/"-separated safe file names (up to 1024 characters): stays inside its folder.
bool is_safe_relative_path(std::string_view path);
// id + suffix (e.g. ".json") as a file name; nullopt and a logged error naming the id if unsafe.
std::optional<std::string> file_name_for_id(std::string_view id, std::string_view suffix);

class Files {
 public:
  /* FOLDERS */
  // Default folders: data from the environment (see above), assets from TAPFALL_ASSETS_DIR.
  Files();
  // Explicit folders (e.g. --data-dir, a test's temporary folder); "" keeps the default one.
  Files(std::string data_dir, std::string assets_dir);
  // $XDG_DATA_HOME/NAME, else $HOME/.local/share/NAME, NAME the app description's data_folder
  // (engine/core/app_description.h); not created.
  static std::string default_data_dir();
  const std::string& data_dir() const { return data_dir_; }
  const std::string& assets_dir() const { return assets_dir_; }
  // Creates the data folder if missing; false with a logged error when it cannot be made.
  bool ensure_data_dir() const;

  /* DATA FOLDER */
  // Full path of a relative path in the data folder; nullopt (logged) when the path is unsafe.
  std::optional<std::string> data_path(std::string_view rel) const;
  // Full path of id + suffix in the data folder; nullopt and a logged error naming an unsafe id.
  std::optional<std::string> data_path_for_id(std::string_view id, std::string_view suffix) const;
  // Whole file as text or bytes; nullopt when missing (not logged), or over max_bytes, not a
  // regular file, or unreadable (logged).
  std::optional<std::string> read_text(std::string_view rel, std::size_t max_bytes = DEFAULT_READ_CAP) const;
  std::optional<std::vector<std::uint8_t>> read_bytes(std::string_view rel,
                                                      std::size_t max_bytes = DEFAULT_READ_CAP) const;
  // Replaces the file atomically, creating missing folders; false (logged) leaves the old file.
  bool write_text(std::string_view rel, std::string_view text) const;
  bool write_bytes(std::string_view rel, std::span<const std::uint8_t> bytes) const;
  // True when a file or folder is there; an unsafe path is logged and answers false.
  bool exists(std::string_view rel) const;
  // True when the file is gone afterwards (also when it was never there); false is logged.
  bool remove(std::string_view rel) const;
  // Renames a file (of any kind, unread) within the data folder, replacing `to`; false is logged.
  bool rename(std::string_view from, std::string_view to) const;

  /* LEFTOVERS OF STOPPED WRITES */
  // rel + "." + this process's id + ".download": the name under which a file being fetched waits
  // until it is checked and renamed into place. The id tells sweep_leftovers() whose it is.
  static std::string download_name(std::string_view rel);
  // Removes from the data folder what writes and downloads of stopped processes left: the hidden
  // ".NAME.tmp-PID-N" files of write_text/write_bytes and the "NAME.PID.download" files of
  // download_name() (and "NAME.download" ones, which carry no id), where no process PID runs.
  // Those of another running copy are kept; this process's own id counts as stopped, so call it
  // at start, before anything is written. Links are not followed. Returns how many went (logged).
  int sweep_leftovers() const;

  /* ASSETS FOLDER (read only) */
  // As data_path(), read_text(), read_bytes() and exists(), under the assets folder.
  std::optional<std::string> asset_path(std::string_view rel) const;
  std::optional<std::string> read_asset_text(std::string_view rel, std::size_t max_bytes = DEFAULT_READ_CAP) const;
  std::optional<std::vector<std::uint8_t>> read_asset_bytes(std::string_view rel,
                                                            std::size_t max_bytes = DEFAULT_READ_CAP) const;
  bool asset_exists(std::string_view rel) const;

  /* BOTH FOLDERS */
  // Full path of rel in the data folder when a regular file is there (a downloaded copy), else in
  // the assets folder (which may be missing too; reading it then fails). nullopt (logged) when unsafe.
  std::optional<std::string> data_or_asset_path(std::string_view rel) const;
  // True when rel is a regular file in the data folder; an unsafe path answers false, unlogged.
  bool data_has_file(std::string_view rel) const;

 private:
  std::string data_dir_;
  std::string assets_dir_;
};

// The process-wide instance the game uses; the app (with --data-dir) and tests assign to it.
Files& files();

}  // namespace engine
