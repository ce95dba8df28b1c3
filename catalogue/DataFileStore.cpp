#include "catalogue/DataFileStore.h"

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {

constexpr const char* TAG = "DataFileStore";

bool logFailure(std::string_view source, const std::string& why) {
  engine::log_error(TAG, "cannot read " + std::string(source) + ": " + why + "; using the default");
  return false;
}

}  // namespace

/* INSTANCE */

DataFileStore& DataFileStore::getInstance() {
  static DataFileStore store;
  return store;
}

DataFileStore::DataFileStore() { GameStatic::setIdListStore(this); }

DataFileStore::~DataFileStore() { GameStatic::setIdListStore(nullptr); }

std::string DataFileStore::fileName(std::string_view name) {
  return std::string(name.empty() ? std::string_view(DEFAULT_NAME) : name) + ".dat";
}

/* FILES */

bool DataFileStore::refuseTooLong(std::size_t size, std::string_view name) {
  engine::log_error(TAG, "not saving " + fileName(name) + ": " + std::to_string(size) +
                             " entries is over the limit of " + std::to_string(MAX_ITEMS));
  return false;
}

bool DataFileStore::saveBytes(const std::vector<std::uint8_t>& bytes, std::string_view name) {
  const std::string file = fileName(name);
  if (!engine::files().write_bytes(file, bytes)) {
    engine::log_error(TAG, "saving " + file + " failed; the old file is kept");
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> DataFileStore::loadBytes(std::string_view name) {
  const std::string file = fileName(name);
  if (!engine::files().exists(file)) return std::nullopt;
  // The cap and the file type are checked before anything is read: a huge file, a FIFO or a
  // link to a device is refused at once (the file layer logs which).
  auto bytes = engine::files().read_bytes(file, MAX_FILE_BYTES);
  if (!bytes) {
    logFailure(file, "it is not a readable file of at most " + std::to_string(MAX_FILE_BYTES) + " bytes");
    return std::nullopt;
  }
  return bytes;
}
