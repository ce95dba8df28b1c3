#pragma once
// GameServices: the platform's game services: signing the local player in, and the leaderboard
// screen. Results arrive on the main thread on a later frame, never inside the call.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class MainQueue;

class GameServices {
 public:
  virtual ~GameServices() = default;

  /* SIGN-IN */
  // Starts signing the local player in; `done` gets true on success, false on failure. A call
  // while already signed in reports true again without a new sign-in.
  virtual void sign_in(std::function<void(bool signed_in)> done) = 0;
  virtual bool is_signed_in() const = 0;

  /* LEADERBOARD */
  // Shows the platform's leaderboard screen; ignored (logged) while signed out.
  virtual void show_leaderboard() = 0;
  // Posts a score to a leaderboard; ignored (logged) while signed out.
  virtual void report_score(std::string_view leaderboard_id, long long score) = 0;
};

// The desktop stand-in: sign-in always succeeds (a frame later); the leaderboard is a log line.
class LocalGameServices : public GameServices {
 public:
  // Results go through `queue` (not owned; must outlive this object).
  explicit LocalGameServices(MainQueue& queue) : queue_(queue) {}

  void sign_in(std::function<void(bool signed_in)> done) override;
  bool is_signed_in() const override { return signed_in_; }
  void show_leaderboard() override;
  void report_score(std::string_view leaderboard_id, long long score) override;

 private:
  MainQueue& queue_;
  bool signed_in_ = false;
};

}  // namespace engine
