#pragma once
// Debug console commands that put the framework's views up on the current screen, so a script
// can look at them (and take screenshots) without a screen that shows them yet:
//   toast TEXT                     a toast on the screen's toast holder
//   popup yesno|message TEXT       the yes/no window or the simple message window with TEXT
// The popups come from the screen's PopupWindowManager. A screen without a toast holder or a
// popup manager (and scene controller) gets them on its canvas first, so any screen can be used.
namespace engine {
class Console;
}

void RegisterUiDebugCommands(engine::Console& console);
