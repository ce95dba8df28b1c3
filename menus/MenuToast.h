#pragma once
// The menus' one way to show a toast: through the toast manager, on the screen's toast holder.
// The texts shown are also kept, newest last, so a test or the console can tell what the player
// was told.
#include <string>
#include <vector>

void ShowMenuToast(const std::string& text);
// Every toast text shown since the last ClearMenuToasts, oldest first.
const std::vector<std::string>& MenuToasts();
void ClearMenuToasts();
