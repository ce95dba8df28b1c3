#pragma once
// Where a song's tracks are kept. A track named N is the file "MusicData/" + N + ".mp3": the
// downloaded copy in the data folder when there is one, else the copy shipped with the game.
#include <optional>
#include <string>
#include <string_view>

// "MusicData/" + track + ".mp3"; nullopt (logged) when the track is not a single safe file name
// (it may come from a server's song record).
std::optional<std::string> MusicFileRelPath(std::string_view track);
// Full path of the track's file: the data folder's copy when it exists, else the assets folder's
// (which may be missing too; loading it then fails). nullopt (logged) for an unsafe name.
std::optional<std::string> MusicFilePath(std::string_view track);
// True when MusicFilePath(track) picks the data folder's copy; false, unlogged, for an unsafe name.
bool MusicFileInDataFolder(std::string_view track);
