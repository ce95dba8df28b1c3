#pragma once
// Analytics: the game's usage events (design, progression and ad events).
//
// The desktop stand-in appends each event as one JSON object per line to "analytics.jsonl" in
// the data folder, so a run's events can be read back. Sending never fails the caller: a write
// error is logged once and later events are dropped. Main thread only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/fs/append_file.h"

namespace engine {

class Files;

enum class ProgressionKind { START, COMPLETE, FAIL };
enum class AdAction { SHOW, FAILED_SHOW };
enum class AdType { INTERSTITIAL, REWARDED_VIDEO };

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Starts the client; events sent before are still recorded.
  virtual void initialize() = 0;
  // A named event such as "FreePlay:PlaySong:abc", with an optional value.
  virtual void design_event(std::string_view name, std::optional<double> value = std::nullopt) = 0;
  // A level's start, completion or failure, with an optional score.
  virtual void progression_event(ProgressionKind kind, std::string_view progression,
                                 std::optional<long long> score = std::nullopt) = 0;
  virtual void ad_event(AdAction action, AdType type, std::string_view network, std::string_view placement) = 0;
};

// Appends events to "analytics.jsonl" in the data folder of `files` (not owned; must outlive this).
// Past max_bytes the file is rotated to "analytics.jsonl.1", so it never grows for ever.
class JsonLinesAnalytics : public Analytics {
 public:
  static constexpr std::size_t DEFAULT_MAX_BYTES = std::size_t{4} << 20;
  explicit JsonLinesAnalytics(const Files& files, std::size_t max_bytes = DEFAULT_MAX_BYTES)
      : files_(files), max_bytes_(max_bytes) {}

  void initialize() override;
  void design_event(std::string_view name, std::optional<double> value = std::nullopt) override;
  void progression_event(ProgressionKind kind, std::string_view progression,
                         std::optional<long long> score = std::nullopt) override;
  void ad_event(AdAction action, AdType type, std::string_view network, std::string_view placement) override;

  // The file events go to (tests read it).
  static constexpr const char* FILE_NAME = "analytics.jsonl";

 private:
  void append(const std::string& json_line);

  const Files& files_;
  std::size_t max_bytes_;
  AppendFile file_;  ///< opened at the first event
  bool write_failed_ = false;
};

}  // namespace engine
