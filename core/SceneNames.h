#pragma once
// The game's scenes by name, written once: every load and every registration names a scene
// through these.
inline constexpr const char* LOADING_SCENE = "Loading";           ///< the first screen; it loads "Main"
inline constexpr const char* MAIN_SCENE = "Main";                 ///< the home screen at start-up
inline constexpr const char* HOME_SCENE = "Home";                 ///< the home screen afterwards
inline constexpr const char* MODE_SELECT_SCENE = "ModeSelect";    ///< free play or story mode
inline constexpr const char* LEVEL_SELECT_SCENE = "LevelSelect";  ///< the catalogue
inline constexpr const char* GAME_SCENE = "Game";                 ///< one round of play
