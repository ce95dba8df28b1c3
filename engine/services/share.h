#pragma once
// ShareService: hands a message and an optional picture file to the device's share function.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ShareService {
 public:
  virtual ~ShareService() = default;
  // Shares `text` and, when `image_path` is not empty, that picture file. False when the device
  // could not start sharing.
  virtual bool share(std::string_view text, std::string_view image_path) = 0;
};

// The desktop stand-in: there is no share sheet, so the share is logged and recorded.
class LocalShare : public ShareService {
 public:
  struct Shared {
    std::string text;
    std::string image_path;
  };
  bool share(std::string_view text, std::string_view image_path) override;
  // Every share asked for, in order (tests).
  const std::vector<Shared>& shared() const { return shared_; }
  void clear() { shared_.clear(); }

 private:
  std::vector<Shared> shared_;
};

// The share service the game uses: the desktop stand-in unless the app or a test installs
// another (not owned; nullptr puts the stand-in back).
ShareService& share_service();
void set_share_service(ShareService* service);
// The stand-in itself, for reading its records.
LocalShare& local_share();

}  // namespace engine
