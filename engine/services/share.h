#pragma once
// ShareService: hands a message and an optional picture file to the device's share function.
// AndroidBridge: the phone's share chooser, reached through Android's intents.
#include <string>
#include <string_view>
#include <utility>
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

// An Android intent as the game's share bridge fills it: an action, a MIME type and named extras.
struct AndroidIntent {
  std::string action;
  std::string type;
  std::vector<std::pair<std::string, std::string>> extras;  ///< name, value; in the order put

  void put_extra(std::string name, std::string value) { extras.emplace_back(std::move(name), std::move(value)); }
  // The value of the extra `name`, or nullptr when it was never put.
  const std::string* extra(std::string_view name) const;
};

// Android's classes as the engine's bridge reaches them: the current activity starting a chooser
// for an intent. There is no Android runtime in this build, so the stand-in below is all there is.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  // `Intent.createChooser(intent, title)`, started from the current activity.
  virtual void start_chooser(const AndroidIntent& intent, std::string_view title) = 0;
};

// The stand-in: every chooser asked for is logged and recorded.
class LocalAndroidBridge : public AndroidBridge {
 public:
  struct Started {
    AndroidIntent intent;
    std::string title;
  };
  void start_chooser(const AndroidIntent& intent, std::string_view title) override;
  const std::vector<Started>& started() const { return started_; }
  void clear() { started_.clear(); }

 private:
  std::vector<Started> started_;
};

// What `Uri.fromFile` makes of a path: "file://" and the path, each byte outside letters, digits
// and "-._~/" percent-encoded.
std::string file_uri(std::string_view path);

// The bridge the game uses: the stand-in unless a test installs another (not owned; nullptr puts
// the stand-in back), and the stand-in itself, for reading its records.
AndroidBridge& android_bridge();
void set_android_bridge(AndroidBridge* bridge);
LocalAndroidBridge& local_android_bridge();

// The share service the game uses: the desktop stand-in unless the app or a test installs
// another (not owned; nullptr puts the stand-in back).
ShareService& share_service();
void set_share_service(ShareService* service);
// The stand-in itself, for reading its records.
LocalShare& local_share();

}  // namespace engine
