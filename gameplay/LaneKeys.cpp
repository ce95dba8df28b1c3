/*
 * Turns lane numbers into screen points. The setters write one shared record, which the key
 * callbacks and LanePosition read later; a coordinate not set there falls back to a share of the
 * current screen size.
 */
#include "gameplay/LaneKeys.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/render/screen.h"

namespace {

engine::Vec2 PositionIn(const std::optional<float>& x, const std::optional<float>& y, int lane) {
  // x and y fall back separately, so a lane with only x set keeps the default height.
  const engine::Vec2 fallback = LaneKeys::DefaultLanePosition(lane);
  return {x ? *x : fallback.x, y ? *y : fallback.y};
}

}  // namespace

LaneKeys::LaneKeys() : places_(std::make_shared<Places>()) {}

void LaneKeys::Bind(engine::Input& input) const {
  for (size_t i = 0; i < KEYS.size(); ++i) {
    const int lane = static_cast<int>(i) % LANE_COUNT;
    std::shared_ptr<const Places> places = places_;
    input.bind_key_touch(KEYS[i],
                         [places, lane] { return PositionIn(places->x[static_cast<size_t>(lane)], places->y, lane); });
  }
}

void LaneKeys::SetLaneX(int lane, float screenX) {
  if (lane < 0 || lane >= LANE_COUNT) {
    engine::log_error("lanes", "SetLaneX: lane " + std::to_string(lane) + " is not 0..3");
    return;
  }
  places_->x[static_cast<size_t>(lane)] = screenX;
}

void LaneKeys::SetLaneY(float screenY) { places_->y = screenY; }

// Clears the record in place: a newly allocated one would leave existing key callbacks reading the
// old positions.
void LaneKeys::Reset() { *places_ = Places{}; }

engine::Vec2 LaneKeys::LanePosition(int lane) const {
  lane = std::clamp(lane, 0, LANE_COUNT - 1);
  return PositionIn(places_->x[static_cast<size_t>(lane)], places_->y, lane);
}

engine::Vec2 LaneKeys::DefaultLanePosition(int lane) {
  lane = std::clamp(lane, 0, LANE_COUNT - 1);
  const engine::Vec2 screen = engine::Screen::size();
  // On a screen 640 wide, lane 1 gives 640 * 1.5 / 4 = 240.
  return {screen.x * (static_cast<float>(lane) + 0.5f) / LANE_COUNT, screen.y * DEFAULT_LANE_Y};
}

int LaneKeys::LaneOfKey(engine::Key key) {
  const auto it = std::find(KEYS.begin(), KEYS.end(), key);
  // DOWN is at index 5, so 5 % 4 gives lane 1.
  return it == KEYS.end() ? -1 : static_cast<int>(it - KEYS.begin()) % LANE_COUNT;
}
