/*
 * Checks how the stored number for opponent notes turns into on or off, and that setting it is
 * committed at once.
 */
#include <gtest/gtest.h>

#include "catalogue/SettingController.h"
#include "core/GamePrefs.h"
#include "core/TempPrefs.h"

namespace {

TEST(SettingControllerTest, OpponentNotesAreOnUnlessStoredOff) {
  GamePrefs().open_memory();
  EXPECT_TRUE(SettingController::isDisplayOpNote());
  // Only numbers above zero mean on, so -1 reads as off.
  const std::vector<std::pair<int, bool>> cases = {{2, true}, {1, true}, {0, false}, {-1, false}};
  for (const auto& [stored, shown] : cases) {
    GamePrefs().set_int("isDisplayOpNote", stored);
    EXPECT_EQ(SettingController::isDisplayOpNote(), shown) << stored;
  }
}

TEST(SettingControllerTest, TheSetterIsOnDiskWhenItReturns) {
  PrefsOnDisk store;
  SettingController::setDisplayOpNote(false);
  // The fallback 9 is never written, so a missing value cannot pass for a stored 0.
  EXPECT_EQ(store.committed()->get_int("isDisplayOpNote", 9), 0);
  SettingController::setDisplayOpNote(true);
  EXPECT_EQ(store.committed()->get_int("isDisplayOpNote", 9), 1);
}

}  // namespace
