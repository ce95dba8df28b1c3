#pragma once
// LoadingPercent: the busy percent the loading overlays show. It does not measure anything: it
// climbs by random steps so the player sees movement, stays at or below 99 until the wait is
// over, and shows 100 once it is.
#include <array>
#include <functional>
#include <string>

class LoadingPercent {
 public:
  // The increments drawn each frame: no movement on 13 frames in 18, else +1 to +5.
  static constexpr std::array<int, 18> STEPS{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
  static constexpr int CLIMB_LIMIT = 99;  ///< the highest percent shown before a finish
  static constexpr int DONE = 100;

  int percent = 0;
  std::string percentSuffix = "%";

  // One frame's climb: at 98 or below adds a random step, capped at 99; nothing from 99 up.
  void Advance();
  // The shown text: "57%".
  std::string Text() const { return std::to_string(percent) + percentSuffix; }

  // Replaces the draw of a step index in [0, 17] (tests); empty restores the random one.
  void SetPickForTests(std::function<int()> pick) { pick_ = std::move(pick); }

 private:
  std::function<int()> pick_;
};
