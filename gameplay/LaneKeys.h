#pragma once
// LaneKeys: the round's four lanes as the keyboard and the autoplay see them. D F J K and
// Left Down Up Right play lanes 0 1 2 3: Bind() makes each of the eight keys a finger of the
// engine's input (Input::bind_key_touch), in that order, so each key is its own finger and two
// keys of one lane are two fingers. A key's finger lands at its lane's screen position, read
// when the key goes down or up. The round moves the lanes each frame (SetLaneX, SetLaneY); a lane
// never set sits in the middle of its quarter column, at DEFAULT_LANE_Y of the screen height.
//
// The positions are shared with the bindings, so they stay valid after this object has gone
// (the next round binds its own). Main thread only.
#include <array>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/input/input.h"

class LaneKeys {
 public:
  static constexpr int LANE_COUNT = 4;
  static constexpr float DEFAULT_LANE_Y = 0.85f;  ///< of the screen height, from the top
  // In binding order: KEYS[i] plays lane i % LANE_COUNT.
  static constexpr std::array<engine::Key, 8> KEYS = {engine::Key::D,  engine::Key::F,    engine::Key::J,
                                                      engine::Key::K,  engine::Key::LEFT, engine::Key::DOWN,
                                                      engine::Key::UP, engine::Key::RIGHT};

  LaneKeys();

  // Binds the eight keys in `input` to these lanes (again, or after another LaneKeys: these
  // lanes from now on, with the same touch ids).
  void Bind(engine::Input& input) const;

  /* LANES */
  // Lane x in screen pixels (lane 0..3; another lane is refused, logged).
  void SetLaneX(int lane, float screenX);
  // The lanes' y in screen pixels.
  void SetLaneY(float screenY);
  void Reset();
  // Lane 0..3 (clamped) in screen pixels.
  engine::Vec2 LanePosition(int lane) const;
  // Where a lane sits before the round sets it.
  static engine::Vec2 DefaultLanePosition(int lane);
  // The lane a key plays (0..3), or -1.
  static int LaneOfKey(engine::Key key);

 private:
  struct Places {
    std::array<std::optional<float>, LANE_COUNT> x{};
    std::optional<float> y;
  };
  std::shared_ptr<Places> places_;  ///< shared with the bindings made by Bind()
};
