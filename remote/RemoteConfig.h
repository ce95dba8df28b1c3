#pragma once
// RemoteConfig: replaces the GameConstants entries that have a remote key with the values the
// remote-configuration service delivers, and keeps each delivered text in the stored settings
// under the key's own name so that the next start uses it before (or without) the service.
//
// The first RemoteConfig created stays (across scene loads); a later one destroys its own object.
// Creation applies the stored values; the first frame in which the service is ready applies the
// delivered ones, once. Numbers are read in the C form whatever the locale, the whole text
// consumed. A number outside the range its entry gives (GameConstants::remoteEntries(): the
// values a round can be played with), an infinity, a NaN, one too large for its type or a float
// too small to be held exactly is refused with a warning naming the key, and the entry keeps its
// current value. Text that is no number at all is dropped silently. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/services/remote_config.h"

class RemoteConfig : public engine::Component {
 public:
  /* STATE */
  bool isRemoteLoaded = false;                          ///< the load after the service became ready is done
  static inline engine::Handle<RemoteConfig> instance;  ///< weak: the first live RemoteConfig

  /* EDITOR ANSWERS (used only when runsInEditor is set; the desktop game never is) */
  static inline bool runsInEditor = false;
  static inline const std::vector<std::string> editorKeys{"OBOXT"};
  static inline const std::vector<std::string> editorValues{"2.5"};

  /* SERVICE */
  // The service asked; not owned beyond the shared pointer. nullptr restores the local stand-in
  // (never ready).
  static void SetService(std::shared_ptr<engine::RemoteConfigService> service);
  static engine::RemoteConfigService& Service();

  /* LOADING */
  // Applies every remote key of GameConstants::remoteEntries(), in order, each with the entry's
  // current value as its default; a number outside the entry's range is refused (logged).
  static void LoadNewConfig();
  // The text of one key: the delivered one when the service is ready (also stored, replacing the
  // stored text, even when empty), else the stored one; never absent, possibly empty.
  static std::string GetRemoteString(const std::string& key);
  // The key's text as a whole number (white space around it and a sign allowed), else defaultValue.
  static int GetRemoteInt(const std::string& key, int defaultValue);
  // The key's text as a finite decimal number in the C form (logged as key = value), else defaultValue.
  static float GetRemoteFloat(const std::string& key, float defaultValue);
  // The key's text as "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name, else defaultValue.
  static engine::Color GetRemoteColor(const std::string& key, engine::Color defaultValue);

  /* PARSING (locale-free; nullopt when the whole text is not one) */
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<engine::Color> ParseColor(std::string_view text);

  /* TESTS */
  // Forgets the kept instance, so a test starts as the program does.
  static void ResetForTests() { instance.reset(); }

 protected:
  void on_create() override;
  void on_update() override;
};
