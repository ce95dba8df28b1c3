#include "core/LaunchCount.h"

#include <optional>

#include "core/GamePrefs.h"

namespace {

std::optional<int> countAtStart;  ///< the stored count before this launch raised it

}  // namespace

int LaunchCount::CountThisLaunch() {
  engine::Prefs& prefs = GamePrefs();
  if (!countAtStart) {
    // Counted in the store: a second copy on the same folder counts its own launch too.
    countAtStart = prefs.add_int(KEY, 1) - 1;
  }
  return *countAtStart + 1;
}

bool LaunchCount::IsFirstLaunch() { return CountThisLaunch() == 1; }

void LaunchCount::ForgetThisLaunch() { countAtStart.reset(); }
