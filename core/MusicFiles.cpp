/*
 * Builds a track's path under MusicData/ and judges whether a downloaded copy is fit to play.
 * Names are checked before a path made from them is used, so a refused name gets no file lookup.
 * SetAsideUnplayableTracks probes each downloaded track alone, then compares the lengths of those
 * that passed, and renames failures so that later lookups miss them.
 */
#include "core/MusicFiles.h"

#include <cmath>

#include "engine/audio/audio.h"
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
  // A refused name simply gives false here, without the error that MusicFileRelPath logs.
  return IsSafeTrackName(track) && engine::files().data_has_file(RelPathOf(track));
}

TrackCheck CheckTrackFile(const std::string& fullPath, float timeStart, float timeEnd) {
  TrackCheck check;
  std::string why = "no such file";
  const std::optional<double> seconds = engine::probe_mp3_seconds(fullPath, &why);
  if (!seconds) {
    check.fault = TrackFault::NOT_AUDIO;
    check.why = "it is not MP3 audio: " + why;
    return check;
  }
  check.seconds = *seconds;
  const bool window = timeEnd > timeStart;
  // Without a window the track only has to outlast timeStart: with timeStart 5 and timeEnd 0, a 5
  // s track fails and a 6 s one passes.
  const float needed = window ? timeEnd - TRACK_SLACK_SECONDS : timeStart;
  // needed drops below zero when a window ends sooner than the slack; the second test still
  // rejects an empty track then.
  if (*seconds <= needed || *seconds <= 0) {
    check.fault = TrackFault::CUT_SHORT;
    check.why = "it lasts " + std::to_string(*seconds) + " s, the song needs " +
                std::to_string(window ? timeEnd : timeStart) + " s";
  }
  return check;
}

std::string TrackLengthsDisagree(const std::vector<double>& seconds) {
  // Only a pair can disagree; any other count gives the empty string, which means no fault.
  if (seconds.size() != 2 || std::fabs(seconds[0] - seconds[1]) <= TRACKS_AGREE_SECONDS) return "";
  return "the two tracks last " + std::to_string(seconds[0]) + " s and " + std::to_string(seconds[1]) + " s";
}

bool SetAsideUnplayableTracks(const std::vector<std::string>& tracks, float timeStart, float timeEnd) {
  std::vector<std::string> held;  // the tracks the data folder has
  std::vector<double> lengths;
  bool moved = false;
  auto setAside = [&moved](const std::string& rel, const std::string& why) {
    const std::string aside = rel + ".broken";
    // When the rename fails, the file stays where it was and does not count as moved.
    if (engine::files().rename(rel, aside)) {
      engine::log_error(TAG,
                        "the data folder's " + rel + " cannot be played (" + why + "); it is moved aside to " + aside);
      moved = true;
    }
  };
  for (const std::string& track : tracks) {
    if (!MusicFileInDataFolder(track)) continue;
    const std::string rel = RelPathOf(track);
    const std::optional<std::string> path = engine::files().data_path(rel);
    if (!path) continue;
    const TrackCheck check = CheckTrackFile(*path, timeStart, timeEnd);
    if (check.fault != TrackFault::NONE) {
      setAside(rel, check.why);
      continue;
    }
    // Only tracks that passed are kept for the comparison, so one bad track does not condemn its
    // partner.
    held.push_back(rel);
    lengths.push_back(check.seconds);
  }
  // Two downloaded tracks of different lengths cannot both be right: neither is kept.
  if (const std::string why = TrackLengthsDisagree(lengths); !why.empty())
    for (const std::string& rel : held) setAside(rel, why);
  return moved;
}
