#pragma once
// What the files of the round controller share (GameController.cpp: set-up, count-in and pause;
// GameControllerField.cpp: the per-frame field and spawning; GameControllerTouches.cpp: touches,
// judging and feedback; GameControllerEndings.cpp: the endings). Not for other code.
#include <string>

class AudioManager2;
class LevelController;

namespace round_parts {

inline constexpr const char* TAG = "GameController";
inline constexpr const char* TUTORIAL_ID = "tutorial";

// The shortest text that reads back as the same float ("9.6", not "9.600000").
std::string FloatText(float value);
// DEFAULT_BOX_SPEED when it is a positive number, else the built-in 8 (warned once): the remote
// table may hold anything, and the field divides by it.
float DefaultBoxSpeed();
// DEFAULT_BOX_SIZE when it is a positive number, else the built-in 1.6.
float BoxSize();
LevelController* Flow();  ///< the level flow, or nullptr
AudioManager2* Sounds();  ///< the audio manager, or nullptr

}  // namespace round_parts
