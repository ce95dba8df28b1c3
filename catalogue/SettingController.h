#pragma once
// SettingController: the player's opponent-notes setting, kept in the preferences store as
// "isDisplayOpNote" (missing means on). Main thread only.
class SettingController {
 public:
  static constexpr const char* KEY_DISPLAY_OP_NOTE = "isDisplayOpNote";

  // True when the stored value (default 1) is above 0: the opponent's notes are shown.
  static bool isDisplayOpNote();
  // Stores 1 or 0 and flushes at once, like every other setting.
  static void setDisplayOpNote(bool on);
};
