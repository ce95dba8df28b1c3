#pragma once
// The menus' one way to show a toast: through the toast manager, on the screen's toast holder.
// The texts shown are also kept, newest last, so a test or the console can tell what the player
// was told.
#include <functional>
#include <string>
#include <vector>

// Shows `text`; `onDone` (may be empty) runs once when the toast has ended, or at once when
// there is no toast manager.
void ShowMenuToast(const std::string& text, std::function<void()> onDone = nullptr);
// Every toast text shown since the last ClearMenuToasts, oldest first.
const std::vector<std::string>& MenuToasts();
void ClearMenuToasts();
