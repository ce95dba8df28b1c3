#pragma once
// AppServices: what the game asks of the device it runs on: open an address in the browser,
// quit, the application id and platform name, haptic pulses.
//
// On the desktop an address is logged and only handed to xdg-open when the player asked for it
// (--open-urls); only http and https addresses are ever opened, and they go to xdg-open as one
// argument with no shell in between. Haptic pulses do nothing for a player, but every pulse and
// every address asked for is recorded so tests can check what the game requested.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticPulse { LIGHT, MEDIUM, HEAVY };

// Readable name of a pulse ("light", "medium", "heavy"), for logs and test messages.
const char* haptic_pulse_name(HapticPulse pulse);

class AppServices {
 public:
  /* SETTINGS (the app sets these at start-up) */
  // Lets open_url() start xdg-open; off by default, so tests and headless runs open nothing.
  void set_open_urls(bool open) { open_urls_ = open; }
  bool open_urls_enabled() const { return open_urls_; }
  // Makes is_mobile() answer true, so the phone's branches run on the desktop (tests).
  void set_mobile(bool mobile) { mobile_ = mobile; }

  /* DEVICE */
  // Opens an http or https address in the browser (see above). False, logged, for any other
  // address or when xdg-open could not be started; true when it was logged (and started if enabled).
  bool open_url(std::string_view url);
  // Asks the running engine to stop after the current frame; logged and ignored without one.
  void quit();
  // The app description's id (engine/core/app_description.h).
  const std::string& application_id() const;
  // The engine's name of the running platform, e.g. "Linux".
  const char* platform_name() const;
  // False on the desktop unless set_mobile() said otherwise.
  bool is_mobile() const { return mobile_; }
  bool is_editor() const { return false; }

  /* HAPTICS */
  // A short vibration; recorded, no effect on the desktop.
  void vibrate(HapticPulse pulse) { haptics_.push_back(pulse); }

  /* RECORDS (tests) */
  const std::vector<HapticPulse>& haptics() const { return haptics_; }
  // Every address open_url() accepted, in order.
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  void clear_records();

  // True for an http:// or https:// address with a host and no spaces or control characters.
  static bool is_openable_url(std::string_view url);

 private:
  bool open_urls_ = false;
  bool mobile_ = false;
  std::vector<HapticPulse> haptics_;
  std::vector<std::string> opened_urls_;
};

// The process-wide instance the game uses.
AppServices& app_services();

}  // namespace engine
