#pragma once
// What every menu screen does the same way: the scene names, the move to another scene (the
// confirm sound, the loading overlay, one second, then the switch), the full-screen advert asked
// for on the way once the player has launched the game often enough, and the analytics events.
#include <functional>
#include <string>

#include "engine/routine/routine.h"

namespace engine {
class Component;
}

inline constexpr const char* HOME_SCENE = "Home";
inline constexpr const char* MENU_MAIN_SCENE = "Main";
inline constexpr const char* MODE_SELECT_SCENE = "ModeSelect";
inline constexpr const char* LEVEL_SELECT_SCENE = "LevelSelect";
inline constexpr const char* ROUND_SCENE = "Game";

namespace menu_flow {

// How long a menu waits for a shown advert to report its end before it goes on regardless:
// an advert that fails once shown must not leave the player behind the overlay for good.
inline constexpr float AD_BACKSTOP_SECONDS = 45.0f;

// Asks the advertising manager for a full-screen advert (not a main break point) and runs `go`
// exactly once: at once when none is shown, when a shown one closes, or, failing both, after
// AD_BACKSTOP_SECONDS of real time on `owner`. Without an advertising manager `go` runs at once.
void AdThen(engine::Component& owner, std::function<void()> go);
// True once the stored launch count has reached the free launches (no adverts before that).
bool AdvertsDue();
// Loads the scene by name (logged when it is no scene); the loading overlay stays up for the
// next scene to end.
void LoadScene(const std::string& name);
// Starts the loading overlay.
void StartOverlay();
void EndOverlay();
// Plays a menu sound effect by name ("menuConfirm").
void PlaySfx(const std::string& name);

// A routine that waits `seconds` of game time and then runs `then`.
engine::Routine WaitThen(float seconds, std::function<void()> then);

}  // namespace menu_flow
