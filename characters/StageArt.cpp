/*
 * Builds sprite descriptions for the stage, the singers and the note field: each function composes
 * a path, picks a scale and hands both to one helper that fills in the sprite. Lanes, weeks and
 * curtain frames are clamped before they enter a path, while character animation names and frames
 * are used as given. The full path list is made by calling these same functions, so it follows a
 * changed path by itself.
 */
#include "characters/StageArt.h"

#include <algorithm>

namespace stage_art {

namespace {

// Only fills in the fields; no file is opened here. The pivot is a fraction of the picture, its
// centre unless the caller says otherwise.
engine::Sprite Picture(std::string path, float pixelsPerUnit, engine::Vec2 pivot = {0.5f, 0.5f}) {
  engine::Sprite s;
  s.path = std::move(path);
  s.pixels_per_unit = pixelsPerUnit;
  s.pivot = pivot;
  return s;
}

// Clamps and does not wrap: lane 5 becomes 3, not 1, and -1 becomes 0.
int ClampLane(int lane) { return std::clamp(lane, 0, LANES - 1); }

}  // namespace

/* STAGE CHARACTERS */

const char* CharacterFolderName(StageCharacter who) {
  switch (who) {
    case StageCharacter::JUNO:
      return "juno";
    case StageCharacter::VEX:
      return "vex";
    case StageCharacter::BIP:
      return "bip";
  }
  // Reached only by a value outside the enumerators; it gets Juno's folder, so the result is never
  // null.
  return "juno";
}

// VEX, "sing_up" and 1 give Pictures/characters/vex/sing_up_1.png. The frame is not clamped, so
// callers keep it below the animation's frame count.
std::string CharacterFramePath(StageCharacter who, const std::string& anim, int frame) {
  return std::string("Pictures/characters/") + CharacterFolderName(who) + "/" + anim + "_" + std::to_string(frame) +
         ".png";
}

engine::Sprite CharacterFrame(StageCharacter who, const std::string& anim, int frame) {
  // The feet touch the bottom edge of every frame, so the pivot there makes the object's
  // position the foot point, and mirroring keeps the feet in place.
  return Picture(CharacterFramePath(who, anim, frame), CHARACTER_PIXELS_PER_UNIT, {0.5f, 0.0f});
}

engine::Sprite CharacterIcon(StageCharacter who) {
  // At 100 pixels per unit the 128-pixel portrait is 1.28 units wide.
  return Picture(std::string("Pictures/characters/") + CharacterFolderName(who) + "/icon.png", 100);
}

engine::Sprite CharacterIconDie(StageCharacter who) {
  return Picture(std::string("Pictures/characters/") + CharacterFolderName(who) + "/iconDie.png", 100);
}

/* STAGES */

engine::Sprite StageBackground(int week) {
  // Week 5 gets the picture of week 2, and a negative week that of week 0.
  const int w = std::clamp(week, 0, STAGE_WEEKS - 1);
  return Picture("Pictures/stage/week" + std::to_string(w) + ".png", STAGE_PIXELS_PER_UNIT);
}

engine::Sprite CurtainFrame(int frame) {
  // A frame number past the end stays on the last curtain picture.
  return Picture("Pictures/stage/curtain_" + std::to_string(std::clamp(frame, 0, CURTAIN_FRAMES - 1)) + ".png",
                 STAGE_PIXELS_PER_UNIT);
}

/* NOTE FIELD */

engine::Sprite ShortBox(int lane, bool opponent) {
  // The opponent's box in lane 2 is Pictures/field/short_op_2.png.
  return Picture(
      std::string("Pictures/field/") + (opponent ? "short_op_" : "short_") + std::to_string(ClampLane(lane)) + ".png",
      BOX_PIXELS_PER_UNIT);
}

engine::Sprite HoldLine(int lane, bool opponent) {
  // Before any stretching the line is 32 / 80 = 0.4 units wide and 128 / 80 = 1.6 units long, the
  // length of one box.
  return Picture(
      std::string("Pictures/field/") + (opponent ? "hold_op_" : "hold_") + std::to_string(ClampLane(lane)) + ".png",
      BOX_PIXELS_PER_UNIT);
}

engine::Sprite Receptor(int lane) {
  return Picture("Pictures/field/receptor_" + std::to_string(ClampLane(lane)) + ".png", BOX_PIXELS_PER_UNIT);
}

// 640 pixels at 100 per unit make 6.4 units, the width of four boxes of 1.6.
engine::Sprite TapLine() { return Picture("Pictures/field/tap_line.png", 100); }

engine::Sprite LaneMarker() { return Picture("Pictures/field/lane_marker.png", BOX_PIXELS_PER_UNIT); }

std::vector<engine::Sprite> TouchEffectFrames() {
  std::vector<engine::Sprite> frames;
  // The count must match the files touch_0 to touch_4; the path list below follows it, since it
  // calls this function.
  for (int i = 0; i < 5; ++i)
    frames.push_back(Picture("Pictures/field/touch_" + std::to_string(i) + ".png", BOX_PIXELS_PER_UNIT));
  return frames;
}

// With the present constants this gives 21 paths for each character (3 idle, 16 sing and miss, 2
// icons), so 63, then 3 stages, 6 curtain frames, 20 lane pictures, 2 lines and 5 flashes: 99 in
// all.
std::vector<std::string> AllPicturePaths() {
  std::vector<std::string> out;
  // Written out by hand: a new StageCharacter has to be added here as well, or its pictures are
  // left out of the list.
  for (StageCharacter who : {StageCharacter::JUNO, StageCharacter::VEX, StageCharacter::BIP}) {
    for (int f = 0; f < IDLE_FRAMES; ++f) out.push_back(CharacterFramePath(who, "idle", f));
    for (const char* dir : DIRECTION_NAMES) {
      for (int f = 0; f < SING_FRAMES; ++f) out.push_back(CharacterFramePath(who, std::string("sing_") + dir, f));
      for (int f = 0; f < MISS_FRAMES; ++f) out.push_back(CharacterFramePath(who, std::string("miss_") + dir, f));
    }
    out.push_back(CharacterIcon(who).path);
    out.push_back(CharacterIconDie(who).path);
  }
  for (int w = 0; w < STAGE_WEEKS; ++w) out.push_back(StageBackground(w).path);
  for (int f = 0; f < CURTAIN_FRAMES; ++f) out.push_back(CurtainFrame(f).path);
  for (int lane = 0; lane < LANES; ++lane) {
    out.push_back(ShortBox(lane, false).path);
    out.push_back(ShortBox(lane, true).path);
    out.push_back(HoldLine(lane, false).path);
    out.push_back(HoldLine(lane, true).path);
    out.push_back(Receptor(lane).path);
  }
  out.push_back(TapLine().path);
  out.push_back(LaneMarker().path);
  for (const engine::Sprite& s : TouchEffectFrames()) out.push_back(s.path);
  return out;
}

}  // namespace stage_art
