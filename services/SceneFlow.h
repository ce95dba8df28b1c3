#pragma once
// How a screen leaves for another, the same way on the menus and at the round's end: the loading
// overlay, a wait, the full-screen advert asked for on the way (with a backstop, so that an
// advert that never reports its end cannot keep the player behind the overlay), the scene load,
// the confirm sound. The scene names are in core/SceneNames.h.
#include <functional>
#include <string>

#include "core/SceneNames.h"
#include "engine/routine/routine.h"

namespace engine {
class Component;
}

namespace scene_flow {

// How long a screen waits for a shown advert to report its end before it goes on regardless:
// an advert that fails once shown must not leave the player behind the overlay for good.
inline constexpr float AD_BACKSTOP_SECONDS = 45.0f;

// Asks the advertising manager for a full-screen advert (at a main break point, the round's end,
// or not, a menu) and runs `go` exactly once: at once when none is shown, when a shown one closes,
// or, failing both, after AD_BACKSTOP_SECONDS of real time on `owner`. Without an advertising
// manager `go` runs at once.
void AdThen(engine::Component& owner, std::function<void()> go, bool isMainPoint = false);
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

}  // namespace scene_flow
