#pragma once
// StageArt: where our own pictures of the stage and the note field live under assets/ (drawn by
// tools/art/make_stage_art.py) and at what scale they are meant to be shown.
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace stage_art {

/* STAGE CHARACTERS */
// Our three singers: Juno (round head, microphone; the player), Vex (tall, headphones; the rival)
// and Bip (a small creature that cheers).
enum class StageCharacter { JUNO, VEX, BIP };

inline constexpr int CHARACTER_FRAME_PIXELS = 256;      ///< frames are square
inline constexpr float CHARACTER_PIXELS_PER_UNIT = 90;  ///< a frame is about 2.8 units tall
inline constexpr int IDLE_FRAMES = 3;
inline constexpr int SING_FRAMES = 2;  ///< per direction; the hold reuses the last
inline constexpr int MISS_FRAMES = 2;  ///< per direction
inline constexpr const char* DIRECTION_NAMES[4] = {"left", "down", "up", "right"};

// "juno", "vex", "bip".
const char* CharacterFolderName(StageCharacter who);
// "Pictures/characters/<name>/<anim>_<frame>.png"; anim is "idle", "sing_<dir>" or "miss_<dir>".
std::string CharacterFramePath(StageCharacter who, const std::string& anim, int frame);
// A frame as a sprite of the stage's scale, pivot at the feet (bottom centre).
engine::Sprite CharacterFrame(StageCharacter who, const std::string& anim, int frame);
// The health bar's portraits (128 x 128).
engine::Sprite CharacterIcon(StageCharacter who);
engine::Sprite CharacterIconDie(StageCharacter who);

/* STAGES */
inline constexpr int STAGE_WEEKS = 3;               ///< weeks 0..2 have their own stage
inline constexpr float STAGE_PIXELS_PER_UNIT = 50;  ///< 480 x 570 pixels: 9.6 x 11.4 units
inline constexpr float STAGE_FLOOR_Y = -2.0f;       ///< where the singers' feet stand, stage units
inline constexpr float STAGE_BACK_Y = -1.7f;        ///< feet of a character standing further back
// The stage picture of a week (weeks past the last reuse the last one).
engine::Sprite StageBackground(int week);
// The curtain that opens a round (start animation), 6 frames.
inline constexpr int CURTAIN_FRAMES = 6;
engine::Sprite CurtainFrame(int frame);

/* NOTE FIELD */
inline constexpr int LANES = 4;
inline constexpr float BOX_PIXELS_PER_UNIT = 80;  ///< a 128-pixel box is 1.6 units wide
// Short box (also the head of a long box), lane-coloured with the lane's arrow; the opponent's are paler.
engine::Sprite ShortBox(int lane, bool opponent);
// The hold line of a long box (32 x 128, meant to be stretched along y).
engine::Sprite HoldLine(int lane, bool opponent);
// The tap line's receptor of a lane (128 x 128, an outline of the lane's box).
engine::Sprite Receptor(int lane);
// The tap line itself (640 x 24).
engine::Sprite TapLine();
// A lane's guide marker (32 x 256, faint).
engine::Sprite LaneMarker();
// The lane feedback flash: 5 frames, the last one empty so a finished or stopped flash leaves nothing.
std::vector<engine::Sprite> TouchEffectFrames();

// Every picture path the game's stages and field use (tests check each one exists).
std::vector<std::string> AllPicturePaths();

}  // namespace stage_art
