#include "services/ShareScript.h"

#include <memory>

#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "engine/platform/permissions.h"
#include "services/ScreenshotUtils.h"

namespace {
constexpr const char* TAG = "ShareScript";

enum class Answer { WAITING, ALLOWED, DENIED };
}  // namespace

void ShareScript::Share() {
  if (sharing_) {
    engine::log_info(TAG, "a share is under way; this tap is ignored");
    return;
  }
  sharing_ = true;
  start_routine(ShareScreen());
}

engine::Routine ShareScript::ShareScreen() {
  engine::Permissions& permissions = engine::permissions();
  auto answer = std::make_shared<Answer>(Answer::WAITING);
  if (permissions.is_granted(engine::Permission::WRITE_EXTERNAL_STORAGE)) {
    *answer = Answer::ALLOWED;
  } else {
    permissions.request(
        engine::Permission::WRITE_EXTERNAL_STORAGE, [answer] { *answer = Answer::ALLOWED; },
        [answer] { *answer = Answer::DENIED; });
    co_await engine::wait_while([answer] { return *answer == Answer::WAITING; });
  }
  if (*answer == Answer::DENIED) {
    engine::log_error(TAG, DENIED_LINE);
    sharing_ = false;
    co_return;
  }
  co_await engine::wait_for(start_routine(ScreenshotUtils::CaptureAndShare(GameConstants::SHARE_TEXT())));
  sharing_ = false;
}
