/*
 * Stands in for a platform's game services with one signed_in_ flag that gates the leaderboard
 * calls, and with log lines in place of real screens. The flag turns true only when the queued
 * task runs, so a score reported before then is dropped.
 */
#include "engine/services/game_services.h"

#include "engine/core/main_queue.h"
#include "engine/log/log.h"

namespace engine {

void LocalGameServices::sign_in(std::function<void(bool signed_in)> done) {
  // Delivered through the queue so callers see the same timing as a real platform's answer.
  queue_.post([this, done = std::move(done)] {
    if (!signed_in_) log_info("game-services", "local player signed in");
    signed_in_ = true;
    // Called after the flag is set, so the handler can report a score at once.
    if (done) done(true);
  });
}

void LocalGameServices::show_leaderboard() {
  if (!signed_in_) {
    log_warning("game-services", "show_leaderboard(): not signed in; call sign_in() first");
    return;
  }
  log_info("game-services", "leaderboard shown");
}

void LocalGameServices::report_score(std::string_view leaderboard_id, long long score) {
  if (!signed_in_) {
    log_warning("game-services", "report_score(): not signed in; score " + std::to_string(score) + " dropped");
    return;
  }
  log_info("game-services", "score " + std::to_string(score) + " reported to " + std::string(leaderboard_id));
}

}  // namespace engine
