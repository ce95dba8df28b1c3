#include "core/MusicFiles.h"

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {
// The name the refusal is logged under: the audio layer's, where the check used to live.
constexpr const char* TAG = "audio";

bool IsSafeTrackName(std::string_view track) { return engine::is_safe_file_name(std::string(track) + ".mp3"); }

std::string RelPathOf(std::string_view track) { return "MusicData/" + std::string(track) + ".mp3"; }
}  // namespace

std::optional<std::string> MusicFileRelPath(std::string_view track) {
  if (!IsSafeTrackName(track)) {
    engine::log_error(TAG, "refused music file name " + engine::quote_for_log(track) +
                               ": use letters, digits, '_', '-' and inner '.' only");
    return std::nullopt;
  }
  return RelPathOf(track);
}

std::optional<std::string> MusicFilePath(std::string_view track) {
  const std::optional<std::string> rel = MusicFileRelPath(track);
  if (!rel) return std::nullopt;
  return engine::files().data_or_asset_path(*rel);
}

bool MusicFileInDataFolder(std::string_view track) {
  return IsSafeTrackName(track) && engine::files().data_has_file(RelPathOf(track));
}
