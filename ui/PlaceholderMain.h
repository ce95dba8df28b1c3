#pragma once
// The scene "Main" until the home screen exists: the title and one button, "Play", that loads
// the round scene "Game".
inline constexpr const char* PLACEHOLDER_PLAY_BUTTON = "Game";

void RegisterPlaceholderMainScene();
