#include "engine/services/share.h"

#include "engine/log/log.h"

namespace engine {

bool LocalShare::share(std::string_view text, std::string_view image_path) {
  std::string line = "share: \"" + std::string(text) + "\"";
  if (!image_path.empty()) line += " with " + std::string(image_path);
  log_info("share", line);
  shared_.push_back({std::string(text), std::string(image_path)});
  return true;
}

namespace {
ShareService*& installed() {
  static ShareService* service = nullptr;
  return service;
}
}  // namespace

LocalShare& local_share() {
  static LocalShare stand_in;
  return stand_in;
}

ShareService& share_service() { return installed() ? *installed() : local_share(); }
void set_share_service(ShareService* service) { installed() = service; }

}  // namespace engine
