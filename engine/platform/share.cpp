/*
 * Turns a share into one log line without opening the picture file.
 */
#include "engine/platform/share.h"

#include "engine/log/log.h"

namespace engine {

bool LocalShare::share(std::string_view text, std::string_view image_path) {
  std::string line = "share: \"" + std::string(text) + "\"";
  if (!image_path.empty()) line += " with " + std::string(image_path);
  log_info("share", line);
  // True even when no such picture exists.
  return true;
}

}  // namespace engine
