/*
 * Reads and writes one on/off setting straight through the preferences store, keeping no copy
 * here.
 */
#include "catalogue/SettingController.h"

#include "core/GamePrefs.h"

bool SettingController::isDisplayOpNote() { return GamePrefs().get_int(KEY_DISPLAY_OP_NOTE, 1) > 0; }

void SettingController::setDisplayOpNote(bool on) {
  GamePrefs().set_int(KEY_DISPLAY_OP_NOTE, on ? 1 : 0);
  GamePrefs().save();
}
