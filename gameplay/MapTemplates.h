#pragma once
// MapTemplates: the stage of every catalogue song, registered as the engine template
// "maps/" + song id. Each copy is a node "Map_<id>" holding the stage picture, the opponent
// (left), the player's singer (right), on some stages a cheering character behind them, the
// judgement text effect on its own canvas, and a MapData filled with all of it. No map carries
// its own tap line or box templates, so the round's defaults are used; the map of "tutorial"
// opens with a curtain (an animator-driven start animation).
#include <string>
#include <string_view>

inline constexpr const char* MAP_TEMPLATE_PREFIX = "maps/";
inline constexpr float MAP_OPPONENT_X = -1.5f;  ///< stage units
inline constexpr float MAP_PLAYER_X = 1.5f;
inline constexpr int MAP_BACKGROUND_ORDER = -100;  ///< sorting orders on the stage
inline constexpr int MAP_CHEER_ORDER = -10;
inline constexpr int MAP_OPPONENT_ORDER = -6;
inline constexpr int MAP_PLAYER_ORDER = -5;
inline constexpr int MAP_CURTAIN_ORDER = 50;

// Registers "maps/" + id for every song of the built-in catalogue (again is harmless).
void RegisterMapTemplates();
// "maps/" + songId.
std::string MapTemplateName(std::string_view songId);
