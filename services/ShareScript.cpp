#include "services/ShareScript.h"

#include <memory>

#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "engine/services/permissions.h"
#include "services/ScreenshotUtils.h"

namespace {
constexpr const char* TAG = "ShareScript";

// The player's answer to the permission question.
constexpr int WAITING = 0;
constexpr int ALLOWED = 1;
constexpr int DENIED = 2;
}  // namespace

void ShareScript::Share() {
  if (sharing_) {
    engine::log_info(TAG, "a share is under way; this tap is ignored");
    return;
  }
  sharing_ = true;
  // The question is put here, outside the routine: the routine only waits for its answer.
  engine::Permissions& permissions = engine::permissions();
  auto answer = std::make_shared<int>(WAITING);
  if (permissions.is_granted(engine::Permission::WRITE_EXTERNAL_STORAGE)) {
    *answer = ALLOWED;
  } else {
    permissions.request(
        engine::Permission::WRITE_EXTERNAL_STORAGE, [answer] { *answer = ALLOWED; }, [answer] { *answer = DENIED; });
  }
  start_routine(ShareScreen(answer));
}

engine::Routine ShareScript::ShareScreen(std::shared_ptr<int> answer) {
  const int* given = answer.get();  // kept alive by the parameter
  if (*given == WAITING) co_await engine::wait_while([given] { return *given == WAITING; });
  if (*given == DENIED) {
    engine::log_error(TAG, DENIED_LINE);
    sharing_ = false;
    co_return;
  }
  co_await engine::wait_for(start_routine(ScreenshotUtils::CaptureAndShare(GameConstants::SHARE_TEXT())));
  sharing_ = false;
}
