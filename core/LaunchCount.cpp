#include "core/LaunchCount.h"

#include <optional>

#include "core/GamePrefs.h"

namespace {

std::optional<int> countAtStart;  ///< the stored count before this launch raised it

}  // namespace

int LaunchCount::CountThisLaunch() {
  engine::Prefs& prefs = GamePrefs();
  if (!countAtStart) {
    countAtStart = prefs.get_int(KEY, 0);
    prefs.set_int(KEY, *countAtStart + 1);
    prefs.save();
  }
  return *countAtStart + 1;
}

bool LaunchCount::IsFirstLaunch() { return CountThisLaunch() == 1; }

void LaunchCount::ForgetThisLaunch() { countAtStart.reset(); }
