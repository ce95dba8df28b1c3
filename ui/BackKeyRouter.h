#pragma once
// The one handler of the back key (Escape, and the phone's back button). A press goes, in order,
// to the loading overlay's back action (a download's cancel), then to the open back popup of the
// screen's scene controller, then to the front-most other open popup window or marked panel
// (BackClosesPanel.h), then to the back-key stack (BackKeyManager), then to the scene
// controller's own back action; the first that takes it ends
// the press, which is then marked handled so no other reader of the key acts on it. A press none
// of them takes is left to the scene's other readers (the round's hub). The back key never quits
// by itself; closing the window does.
namespace engine {
class Engine;
}

// Runs RouteBackKey() in every frame of `engine`, after input and before any component update.
// Call once per engine (the app does; tests that press the back key do).
void InstallBackKeyRouter(engine::Engine& engine);
// Routes this frame's back press; true when something took it.
bool RouteBackKey();
