#pragma once
// The round scene "Game", built in code, and the templates it uses.
//
//   "Main Camera"     orthographic camera (half-height 5 before the round fits it to the screen)
//   "Stage"           the background: the song's map copy goes under it; slides sideways
//   "Field"           the lane markers "Lane0".."Lane3" (defaultBoxPos, at the spawn row), the
//                     height markers "Top" and "Bottom1", and the box container "Boxes"
//   "GameController"  the round controller; the tap line copy goes under it
//   "MusicController" the music controller and its music player
//   "GameStatic"      the main scene hub (only when none exists yet), pointing at the round
//   "Canvas"          the health bar and the in-round interface
// When no level flow exists (the game was started straight into the round) the scene makes
// one with the built-in catalogue and a free-play start of its first song.
//
// Templates: "boxes/short" and "boxes/long" (box objects), "taparea/default" (the tap line with
// one receptor and one lane-feedback animation per lane), "boxes/score_text" (a floating points
// text) and "effects/touch" (the particle of a perfect hit). Main thread only.
#include <memory>
#include <string>

#include "core/SceneNames.h"
#include "core/Song.h"
#include "core/SongData.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

inline constexpr const char* SHORT_BOX_TEMPLATE = "boxes/short";
inline constexpr const char* LONG_BOX_TEMPLATE = "boxes/long";
inline constexpr const char* TAP_AREA_TEMPLATE = "taparea/default";
inline constexpr const char* SCORE_TEXT_TEMPLATE = "boxes/score_text";
inline constexpr const char* TOUCH_EFFECT_TEMPLATE = "effects/touch";

/* FIELD GEOMETRY (before the round fits the stage to the camera) */
inline constexpr float GAME_CAMERA_SIZE = 5.0f;  ///< the scene's camera half-height
inline constexpr float LANE_SPACING = 1.6f;      ///< between lane centres: four boxes side by side
inline constexpr float LANE_SPAWN_Y = 6.0f;      ///< the spawn row, above the top of the view
inline constexpr float TOP_MARKER_Y = 5.0f;      ///< the top of the view
// Below the view: a long box may still be hit late with its origin 4 units under the tap line.
inline constexpr float BOTTOM_MARKER_Y = -7.2f;

// The x of a lane's centre (lanes 0..3, left to right).
float LaneX(int lane);

// Registers the scene "Game" and its templates (again is harmless).
void RegisterGameScene();
// Registers every scene and template a round needs: "Game", its templates, the song maps, the
// loading overlay. The app calls it once at start-up; again is harmless.
void RegisterGameContent();

// The built-in catalogue (assets/catalogue/song_data.json), loaded once and shared; null with a
// logged error when it cannot be read.
std::shared_ptr<SongData> BuiltInSongData();
