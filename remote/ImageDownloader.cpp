#include "remote/ImageDownloader.h"

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {

constexpr const char* TAG = "ImageDownloader";

// The file layer takes paths relative to its folder; the game's names start with a separator.
std::string_view relative(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return path;
}

}  // namespace

bool ImageDownloader::isFileExist(std::string_view path) {
  const std::string_view rel = relative(path);
  if (rel.empty()) return false;
  return engine::files().exists(rel);
}

std::string ImageDownloader::loadText(std::string_view path) {
  const std::string_view rel = relative(path);
  if (!rel.empty()) {
    if (auto text = engine::files().read_text(rel)) return std::move(*text);
  }
  // The file layer has already logged why an existing file could not be read.
  engine::log_info(TAG, "Could not read file " + std::string(path) + " from the data folder");
  return "";
}
