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

// Searches in the order put, so with duplicate names the first one wins. The result points into
// `extras`, and a later put_extra() may invalidate it.
const std::string* AndroidIntent::extra(std::string_view name) const {
  for (const auto& [key, value] : extras)
    if (key == name) return &value;
  return nullptr;
}

void LocalAndroidBridge::start_chooser(const AndroidIntent& intent, std::string_view title) {
  std::string line = "android chooser \"" + std::string(title) + "\": " + intent.action + " " + intent.type;
  for (const auto& [key, value] : intent.extras) line += " " + key + "=\"" + value + "\"";
  log_info("share", line);
  started_.push_back({intent, std::string(title)});
}

std::string file_uri(std::string_view path) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    // Unsigned, because a negative char would make b >> 4 a negative index into HEX.
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '.' || b == '_' || b == '~' || b == '/';
    if (plain) {
      uri += c;
    } else {
      // The high four bits come first: a space is 0x20, so the digits are HEX[2] and HEX[0],
      // giving "%20".
      uri += '%';
      uri += HEX[b >> 4];
      uri += HEX[b & 15];
    }
  }
  return uri;
}

namespace {
AndroidBridge*& installed_bridge() {
  static AndroidBridge* bridge = nullptr;
  return bridge;
}
}  // namespace

LocalAndroidBridge& local_android_bridge() {
  static LocalAndroidBridge stand_in;
  return stand_in;
}
AndroidBridge& android_bridge() { return installed_bridge() ? *installed_bridge() : local_android_bridge(); }
void set_android_bridge(AndroidBridge* bridge) { installed_bridge() = bridge; }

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
