#include "catalogue/DataFileStore.h"

#include <filesystem>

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
  engine::log_error(TAG, "not saving " + fileName(name) + ": " + std::to_string(size) + " entries is over the limit of " +
                             std::to_string(MAX_ITEMS));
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
  const auto path = engine::files().data_path(file);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec)) return std::nullopt;
  // Sized before it is read, so a huge file is refused without reading it in.
  const auto size = std::filesystem::file_size(*path, ec);
  if (!ec && size > MAX_FILE_BYTES) {
    logFailure(file, "the file is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(MAX_FILE_BYTES));
    return std::nullopt;
  }
  auto bytes = engine::files().read_bytes(file);
  if (bytes && bytes->size() > MAX_FILE_BYTES) {
    logFailure(file, "the file grew past the size limit while it was read");
    return std::nullopt;
  }
  return bytes;
}
