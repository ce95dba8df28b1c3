#pragma once
// DataFileStore: whole objects kept in files of their own in the data folder, one per name, as
// "<name>.dat" ("gamedata.dat" for no name), in the binary object-serialisation format [MS-NRBF].
//
// Only the two root types the game stores are understood: a list of texts and a list of Song
// records; their bytes are DataFileCodec's. The store caps the file size, so a damaged, foreign or
// huge file costs a logged error and the default, never a crash or a huge allocation. A file
// that is not there reads as the default without a log line.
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

#include "catalogue/DataFileCodec.h"
#include "core/GameStatic.h"
#include "core/Song.h"

class DataFileStore : public IdListStore {
 public:
  using StringList = DataFileCodec::StringList;
  using SongRecords = DataFileCodec::SongRecords;

  /* INSTANCE */
  // The one store, made on first use; it then also keeps GameStatic's server id lists.
  static DataFileStore& getInstance();

  /* LIMITS */
  static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;
  static constexpr std::size_t MAX_ITEMS = DataFileCodec::MAX_ITEMS;  ///< a longer list is not saved
  static constexpr const char* DEFAULT_NAME = "gamedata";

  /* SAVING AND LOADING (T is StringList or SongRecords) */
  // Replaces the file of name with value; false (logged) leaves the old file as it was.
  template <class T>
  bool save(const T& value, std::string_view name = {}) {
    static_assert(isStored<T>, "DataFileStore keeps only lists of texts and lists of Song");
    if (value.size() > MAX_ITEMS) return refuseTooLong(value.size(), name);
    if constexpr (std::is_same_v<T, StringList>) {
      return saveBytes(DataFileCodec::encodeStringList(value), name);
    } else {
      return saveBytes(DataFileCodec::encodeSongList(value), name);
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
      return DataFileCodec::decodeStringList(*bytes, fileName(name));
    } else {
      return DataFileCodec::decodeSongList(*bytes, fileName(name));
    }
  }

  /* SERVER ID LISTS */
  std::optional<std::vector<std::string>> loadIdList(std::string_view name) override { return load<StringList>(name); }
  bool saveIdList(const std::vector<std::string>& ids, std::string_view name) override { return save(ids, name); }

  /* FILE NAMES */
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
