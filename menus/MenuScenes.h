#pragma once
// The menu scenes, built in code on the 640 x 1137.78 reference layout:
//   "Main" and "Home"  the home screen (one builder under both names)
//   "ModeSelect"       mode selection, the difficulty picker and the story week panel
//   "LevelSelect"      the catalogue: tabs, search, the song list, the new-song popup, the
//                      sound and music toggles, the tutorial
// and the templates of the song list's rows ("menus/song_row", "menus/notice_row").
// The first menu scene makes the hub and the level flow, which are kept across loads.

// Registers the scenes and templates above (again is harmless).
void RegisterMenuContent();

inline constexpr const char* SONG_ROW_TEMPLATE = "menus/song_row";
inline constexpr const char* NOTICE_ROW_TEMPLATE = "menus/notice_row";
