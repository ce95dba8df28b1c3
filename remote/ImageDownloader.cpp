#include "remote/ImageDownloader.h"

#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "engine/ui/image.h"
#include "remote/RemoteSettings.h"

namespace {

constexpr const char* TAG = "ImageDownloader";

// The file layer takes paths relative to its folder; the game's names start with a separator.
std::string_view relative(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return path;
}

bool web_address(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Runs `fn` on a later frame, as every answer arrives, so callers see one order whatever failed.
void later(std::function<void()> fn) {
  if (engine::Engine* engine = engine::Engine::current()) engine->main_queue().post(std::move(fn));
  else fn();
}

// Saves a successful answer by type; false (logged) when nothing could be written.
bool save(const engine::WebResponse& response, std::string_view rel, const std::string& type) {
  if (type == ImageDownloader::TYPE_IMAGE) {
    if (!response.picture) {
      engine::log_error(TAG, "the download for " + std::string(rel) + " is not a picture; nothing is written");
      return false;
    }
    std::string why;
    const auto png = engine::encode_png(*response.picture, &why);
    if (!png) {
      engine::log_error(TAG, "the picture for " + std::string(rel) + " could not be encoded: " + why);
      return false;
    }
    return engine::files().write_bytes(rel, *png);
  }
  return engine::files().write_bytes(rel, response.bytes());
}

struct Prepared {
  std::string rel;
  engine::WebRequest request;
};

// The checks every download makes before anything is sent; nullopt (logged) when refused.
std::optional<Prepared> prepare(const std::string& url, const std::string& imagePath, const std::string& type) {
  if (type != ImageDownloader::TYPE_IMAGE && type != ImageDownloader::TYPE_JSON) {
    engine::log_error(TAG, "unknown save type " + engine::quote_for_log(type) + "; nothing is downloaded");
    return std::nullopt;
  }
  if (!web_address(url)) {
    engine::log_error(TAG, "only http and https addresses are downloaded, not " + engine::quote_for_log(url, 40));
    return std::nullopt;
  }
  const std::string rel(relative(imagePath));
  if (rel.empty() || !engine::files().data_path(rel)) {
    if (rel.empty()) engine::log_error(TAG, "a download needs a file name");
    return std::nullopt;  // the file layer logged the refused name
  }
  if (!engine::Engine::current()) {
    engine::log_error(TAG, "downloads need a running engine");
    return std::nullopt;
  }
  const bool image = type == ImageDownloader::TYPE_IMAGE;
  return Prepared{rel,
                  {.url = url,
                   .timeout_seconds = RemoteSettings::DOWNLOAD_TIMEOUT_SECONDS,
                   .max_body_bytes = image ? RemoteSettings::PICTURE_MAX_BYTES : RemoteSettings::BACKEND_MAX_BYTES,
                   .decode_picture = image,
                   .log_name = "download of " + rel}};
}

// The saved file as the log names it: the data folder, "/" and the name as the caller gave it
// (a song's "/id.json" shows its doubled separator, which names the same file).
std::string logged_path(const std::string& imagePath) { return engine::files().data_dir() + "/" + imagePath; }

// A failure the web client did not log itself (it logs transport errors and undecodable pictures).
void log_status_failure(const engine::WebResponse& response, const std::string& rel) {
  if (response.error == engine::WebError::NONE && !response.ok())
    engine::log_error(TAG, "the download for " + rel + " answered with status " + std::to_string(response.status));
}

}  // namespace

/* DOWNLOADS */

std::uint64_t ImageDownloader::download(const std::string& url, const std::string& imagePath, const std::string& type,
                                        DoneCallback callback, bool /*flag*/) {
  engine::log_info(TAG, "Downloading...");
  auto prepared = prepare(url, imagePath, type);
  if (!prepared) {
    later([callback = std::move(callback)] {
      if (callback) callback(false);
    });
    return 0;
  }
  engine::log_info(TAG, "URL :: " + engine::loggable_address(url));
  const std::string rel = prepared->rel;
  const std::string path = logged_path(imagePath);
  return engine::Engine::current()->web().get(
      prepared->request, [rel, path, type, callback = std::move(callback)](const engine::WebResponse& response) {
        bool written = false;
        if (response.ok()) {
          engine::log_info(TAG, "Download 100%, save image to disc ...");
          written = save(response, rel, type);
          if (written) engine::log_info(TAG, "Downloaded finish" + path);
        } else {
          log_status_failure(response, rel);
        }
        if (callback) callback(written);
      });
}

std::uint64_t ImageDownloader::download(const std::string& url, const std::string& imagePath, const std::string& type) {
  engine::log_info(TAG, "Downloading...");
  auto prepared = prepare(url, imagePath, type);
  if (!prepared) return 0;
  const std::string rel = prepared->rel;
  const std::string path = logged_path(imagePath);
  return engine::Engine::current()->web().get(prepared->request,
                                              [rel, path, type](const engine::WebResponse& response) {
                                                if (!response.ok()) return log_status_failure(response, rel);
                                                if (engine::files().exists(rel)) {
                                                  engine::log_info(TAG, "File exists :: " + path);
                                                  return;
                                                }
                                                if (save(response, rel, type))
                                                  engine::log_info(TAG, "Downloaded finish" + path);
                                              });
}

void ImageDownloader::LoadImgFromURL(const std::string& imgURL, PictureCallback callback) {
  engine::Engine* engine = engine::Engine::current();
  if (!web_address(imgURL) || !engine) {
    engine::log_error(TAG, "only http and https pictures are loaded, not " + engine::quote_for_log(imgURL, 40));
    later([callback = std::move(callback)] {
      if (callback) callback(nullptr);
    });
    return;
  }
  engine::WebRequest request{.url = imgURL,
                             .timeout_seconds = RemoteSettings::DOWNLOAD_TIMEOUT_SECONDS,
                             .max_body_bytes = RemoteSettings::PICTURE_MAX_BYTES,
                             .decode_picture = true,
                             .log_name = "picture download"};
  engine->web().get(request, [callback = std::move(callback)](const engine::WebResponse& response) {
    std::shared_ptr<const engine::RgbaImage> picture;
    if (response.ok() && response.picture) picture = std::make_shared<const engine::RgbaImage>(*response.picture);
    else log_status_failure(response, "a picture");
    if (callback) callback(picture);
  });
}

/* DEVICE FILES */

namespace {

// The decoded picture at `name`; nullptr when missing, empty (`empty` set) or undecodable.
std::shared_ptr<const engine::RgbaImage> read_picture(std::string_view name, bool* empty) {
  const std::string_view rel = relative(name);
  const auto bytes = rel.empty() ? std::nullopt : engine::files().read_bytes(rel);
  if (!bytes) {
    engine::log_info(TAG, "Could not read picture " + engine::quote_for_log(name) + " from the data folder");
    return nullptr;
  }
  if (bytes->empty()) {
    *empty = true;
    return nullptr;
  }
  std::string why;
  auto picture = engine::decode_rgba_image(*bytes, &why);
  if (!picture) {
    engine::log_error(TAG, "the file " + engine::quote_for_log(name) + " is not a picture: " + why);
    return nullptr;
  }
  return std::make_shared<const engine::RgbaImage>(std::move(*picture));
}

}  // namespace

std::optional<engine::TextureRef> ImageDownloader::loadSprite(std::string_view name) {
  bool empty = false;
  auto picture = read_picture(name, &empty);
  if (!picture) return std::nullopt;
  engine::TextureRef texture;
  texture.pixels = std::move(picture);
  return texture;
}

bool ImageDownloader::loadImage(engine::RawImage& rawImage, std::string_view name) {
  bool empty = false;
  auto picture = read_picture(name, &empty);
  if (!picture) return false;
  rawImage.texture = engine::TextureRef{};
  rawImage.texture.pixels = std::move(picture);
  return true;
}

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

bool ImageDownloader::writeText(std::string_view name, std::string_view text) {
  const std::string_view rel = relative(name);
  if (rel.empty()) {
    engine::log_error(TAG, "a file to write needs a name");
    return false;
  }
  return engine::files().write_text(rel, text);
}

bool ImageDownloader::moveAside(std::string_view name) {
  const std::string rel(relative(name));
  if (rel.empty()) return false;
  const auto bytes = engine::files().read_bytes(rel);
  if (!bytes) return false;
  const std::string aside = rel + ".broken";
  if (!engine::files().write_bytes(aside, *bytes)) return false;
  return engine::files().remove(rel);
}
