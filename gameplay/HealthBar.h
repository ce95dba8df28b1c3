#pragma once
// HealthBar: the tug of war between the player and the opponent during a round. The player's
// health is a whole number from 0 to MAX_HEALTH; hits raise it, misses lower it, and whenever a
// decrease leaves it at 0 the bar raises onDie (before its visuals change), on which the round
// starts the end of a lost round. The fill shows the opponent's share, the slider the player's
// (0.5 s tweens); the two portraits switch between the characters' normal and defeated faces.
//
// MAX_HEALTH, HEALTH_INCREASE and HEALTH_DECREASE are read from GameConstants at each use, so a
// remote value takes effect at once. A MAX_HEALTH of 0 or below would leave no scale (and
// divide by zero): the built-in default is used instead, with a warning. Main thread only.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/listeners.h"
#include "engine/ui/slider.h"

class MapData;

class HealthBar : public engine::Component {
 public:
  static constexpr int DEFAULT_MAX_HEALTH = 30;
  static constexpr float TWEEN_SECONDS = 0.5f;

  /* FIELDS (the images and the slider are set in the scene) */
  int health = 30;                            ///< the player's health; Reset sets the start value
  engine::Handle<engine::Image> fillImage;    ///< weak: fill amount = the opponent's share
  engine::Handle<engine::Slider> iconSlider;  ///< weak: value = the player's share
  engine::Handle<engine::Image> myIcon;       ///< weak: the player's portrait
  engine::Handle<engine::Image> opIcon;       ///< weak: the opponent's portrait
  engine::Handle<MapData> mapData;            ///< weak: the round's map, given by Reset
  engine::Listeners<> onDie;                  ///< raised by every decrease that leaves 0

  /* OPERATIONS */
  // Keeps the map (none is allowed: the portraits then stay as they are), sets health to half
  // the maximum and updates the bar.
  void Reset(MapData* map);
  // health + amount * HEALTH_INCREASE, held in 0 .. maximum; then the bar.
  void Increase(int amount);
  // health - amount * HEALTH_DECREASE, held in 0 .. maximum; onDie when it is then 0; then the bar.
  void Decrease(int amount);
  // Tweens the fill and the slider to the current shares and sets the portraits at once.
  void UpdateBar();

  /* SCALE */
  // GameConstants::MAX_HEALTH, or DEFAULT_MAX_HEALTH with a warning when that is 0 or below.
  static int MaxHealth();
  // The opponent's share of the bar for the current health: (max - health) / max.
  float OpponentShare() const;
};

// Builds the bar under `canvas` (a node under a root canvas) at the top of the 640 x 1138
// reference screen: the track, the opponent's fill, the slider with the two portraits riding on
// its handle. Returns the HealthBar, whose fields are set (mapData comes with Reset).
HealthBar* BuildHealthBar(engine::Node* canvas);
