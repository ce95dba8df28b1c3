#pragma once
// Where a song's tracks are kept. A track named N is the file "MusicData/" + N + ".mp3": the
// downloaded copy in the data folder when there is one, else the copy shipped with the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "MusicData/" + track + ".mp3"; nullopt (logged) when the track is not a single safe file name
// (it may come from a server's song record).
std::optional<std::string> MusicFileRelPath(std::string_view track);
// Full path of the track's file: the data folder's copy when it exists, else the assets folder's
// (which may be missing too; loading it then fails). nullopt (logged) for an unsafe name.
std::optional<std::string> MusicFilePath(std::string_view track);
// True when MusicFilePath(track) picks the data folder's copy; false, unlogged, for an unsafe name.
bool MusicFileInDataFolder(std::string_view track);

/* CHECKING A TRACK FILE (what a download must pass before it is put in place) */
inline constexpr float TRACK_SLACK_SECONDS = 2.0f;   ///< a track may end this much before the excerpt's end
inline constexpr float TRACKS_AGREE_SECONDS = 1.0f;  ///< two tracks of one song may differ by this

enum class TrackFault { NONE, NOT_AUDIO, CUT_SHORT };
struct TrackCheck {
  TrackFault fault = TrackFault::NONE;
  double seconds = 0;  ///< the scanned length, when it is audio
  std::string why;     ///< for the log, when it is not usable
};
// Whether the MP3 file at full_path can serve a song whose excerpt runs from timeStart to
// timeEnd (timeEnd <= timeStart: the whole file from timeStart): audio that lasts past the
// excerpt's end less TRACK_SLACK_SECONDS. Scans frame headers only; no device is needed.
TrackCheck CheckTrackFile(const std::string& fullPath, float timeStart, float timeEnd);
// The two tracks of one song play together: "" when their lengths agree, else why not.
std::string TrackLengthsDisagree(const std::vector<double>& seconds);

// Makes sure the data folder's copies of a song's tracks (those it has) can serve the song; a
// copy that cannot is moved aside to its name + ".broken" with a logged error, so the shipped
// copy plays, or the track counts as missing and is fetched again. True when one was moved.
bool SetAsideUnplayableTracks(const std::vector<std::string>& tracks, float timeStart, float timeEnd);
