#pragma once
// DataFileStore: whole objects kept in files of their own in the data folder, one per name, as
// "<name>.dat" ("gamedata.dat" for no name), in the binary object-serialisation format [MS-NRBF].
//
// Only the two root types the game stores are understood: a list of texts and a list of Song
// records. The reader accepts exactly their record shapes (a List`1 of System.String or of Song,
// its item array, strings, references and nulls), refuses any other type name, and caps the
// file size, string lengths, item counts and nesting, so a damaged or foreign file costs a logged
// error and the default, never a crash or a huge allocation. A file that is not there reads as
// the default without a log line.
//
// Saves go through a temporary file renamed into place: a crash or kill during a save leaves the
// old file whole. Main thread only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/GameStatic.h"
#include "core/Song.h"

class DataFileStore : public IdListStore {
 public:
  using StringList = std::vector<std::string>;
  using SongRecords = std::vector<Song>;

  /* INSTANCE */
  // The one store, made on first use; it then also keeps GameStatic's server id lists.
  static DataFileStore& getInstance();

  /* LIMITS */
  static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;
  static constexpr std::size_t MAX_ITEMS = 100000;         ///< entries of a list
  static constexpr std::size_t MAX_STRING_BYTES = 64u << 10;  ///< one text
  static constexpr const char* DEFAULT_NAME = "gamedata";

  /* SAVING AND LOADING (T is StringList or SongRecords) */
  // Replaces the file of name with value; false (logged) leaves the old file as it was.
  template <class T>
  bool save(const T& value, std::string_view name = {}) {
    static_assert(isStored<T>, "DataFileStore keeps only lists of texts and lists of Song");
    if (value.size() > MAX_ITEMS) return refuseTooLong(value.size(), name);
    if constexpr (std::is_same_v<T, StringList>) {
      return saveBytes(encodeStringList(value), name);
    } else {
      return saveBytes(encodeSongList(value), name);
    }
  }
  // The object saved under name when it is a T; nullopt when there is no file (no log line) or
  // it is damaged, foreign or of the other type (logged).
  template <class T>
  std::optional<T> load(std::string_view name = {}) {
    static_assert(isStored<T>, "DataFileStore keeps only lists of texts and lists of Song");
    const auto bytes = loadBytes(name);
    if (!bytes) return std::nullopt;
    if constexpr (std::is_same_v<T, StringList>) {
      return decodeStringList(*bytes, fileName(name));
    } else {
      return decodeSongList(*bytes, fileName(name));
    }
  }

  /* SERVER ID LISTS */
  std::optional<std::vector<std::string>> loadIdList(std::string_view name) override { return load<StringList>(name); }
  bool saveIdList(const std::vector<std::string>& ids, std::string_view name) override { return save(ids, name); }

  /* FORMAT */
  static std::vector<std::uint8_t> encodeStringList(const StringList& list);
  static std::vector<std::uint8_t> encodeSongList(const SongRecords& songs);
  // The list in bytes, or nullopt with a logged error naming `source`. Song records whose id or
  // file id could not safely name a file are left out, each with a logged error.
  static std::optional<StringList> decodeStringList(std::span<const std::uint8_t> bytes, std::string_view source);
  static std::optional<SongRecords> decodeSongList(std::span<const std::uint8_t> bytes, std::string_view source);
  // "<name>.dat", or "gamedata.dat" for no name.
  static std::string fileName(std::string_view name);

  DataFileStore(const DataFileStore&) = delete;
  DataFileStore& operator=(const DataFileStore&) = delete;

 private:
  template <class T>
  static constexpr bool isStored = std::is_same_v<T, StringList> || std::is_same_v<T, SongRecords>;

  DataFileStore();
  ~DataFileStore() override;

  bool saveBytes(const std::vector<std::uint8_t>& bytes, std::string_view name);
  std::optional<std::vector<std::uint8_t>> loadBytes(std::string_view name);
  bool refuseTooLong(std::size_t size, std::string_view name);
};
