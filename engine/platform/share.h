#pragma once
// ShareService: hands a message and an optional picture file to the device's share function.
#include <string>
#include <string_view>

namespace engine {

class ShareService {
 public:
  virtual ~ShareService() = default;
  // Shares `text` and, when `image_path` is not empty, that picture file. False when the device
  // could not start sharing.
  virtual bool share(std::string_view text, std::string_view image_path) = 0;
};

// The desktop stand-in: there is no share sheet, so the share is logged.
class LocalShare : public ShareService {
 public:
  bool share(std::string_view text, std::string_view image_path) override;
};

}  // namespace engine
