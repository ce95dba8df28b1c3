#pragma once
// ImageDownloader: the game's dealings with downloaded files in the per-user data folder.
//
// Callers name files the way the downloads store them, "/" + song id + ".json": the leading "/"
// only separates the name from the folder, so "/abc.json" and "abc.json" are the same file. A
// name that could leave the data folder (".." parts, backslashes, characters outside ids) is
// refused by the file layer with a logged error and reads as missing. Every operation, pictures
// included, goes through that one rule.
//
// Downloads take http and https addresses only, each with a time limit and a size cap. A
// completion callback runs exactly once, on a later frame: true after the file was written,
// false (with a logged error) on any failure: a refused address or name, a transfer error, a
// status other than 2xx, a picture that does not decode, an unknown save type, a failed write.
// Nothing is written on failure. Everything here is static and runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/rgba_image.h"
#include "engine/render/sprite.h"

namespace engine {
class RawImage;
}

class ImageDownloader {
 public:
  using DoneCallback = std::function<void(bool)>;
  using PictureCallback = std::function<void(std::shared_ptr<const engine::RgbaImage>)>;

  /* SAVE TYPES */
  static constexpr const char* TYPE_IMAGE = "image";  ///< decoded, stored re-encoded as PNG
  static constexpr const char* TYPE_JSON = "json";    ///< the answer's bytes stored unchanged

  /* DOWNLOADS */
  // Downloads `url` into `imagePath` by `type`, replacing an existing file, then runs callback.
  // `flag` is not consulted. Returns the web request's id (0 when refused before sending).
  static std::uint64_t download(const std::string& url, const std::string& imagePath, const std::string& type,
                                DoneCallback callback, bool flag = false);
  // Downloads `url` into `imagePath` by `type` unless that file exists once the answer is in.
  static std::uint64_t download(const std::string& url, const std::string& imagePath, const std::string& type);
  // Downloads a picture and passes it decoded to `callback`, or nullptr on any failure; nothing is saved.
  static void LoadImgFromURL(const std::string& imgURL, PictureCallback callback);

  /* DEVICE FILES */
  // The picture file at `name` as a texture of its pixels; nothing (logged) when missing or
  // undecodable, nothing without a log line when empty.
  static std::optional<engine::TextureRef> loadSprite(std::string_view name);
  // Shows the picture file at `name` in `rawImage`; false (logged) when it cannot be read or decoded.
  static bool loadImage(engine::RawImage& rawImage, std::string_view name);
  // True when a file exists under the data folder at `path`; a missing or refused name is false.
  static bool isFileExist(std::string_view path);
  // The whole text of the data-folder file at `path`; "" after an information line naming the
  // file when it is missing or cannot be read.
  static std::string loadText(std::string_view path);
  // Replaces the file at `name` with `text` atomically; false (logged) leaves the old file.
  static bool writeText(std::string_view name, std::string_view text);
  // Renames the data-folder file at `name` to `name` + ".broken", replacing an earlier one; false
  // (logged) when it could not be moved. For a downloaded file that turned out unusable.
  static bool moveAside(std::string_view name);
};
