#pragma once
// Popup: shows and hides a panel by moving the panel's own layout rectangle between two marker
// rectangles placed on the screen: a shown position and a hidden position. There is no
// animation; the panel jumps. Hidden only means moved away: the panel's object stays active.
// The rating prompt (RatePopup, services/) derives from it. Main thread only.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class Popup : public engine::Component {
 public:
  static constexpr float RESHOW_SECONDS = 0.2f;  ///< hidden this long by ReShow

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Node> hidePos;  ///< weak: a rectangle whose anchored position is the hidden place
  engine::Handle<engine::Node> showPos;  ///< weak: the same for the shown place
  engine::Handle<engine::Node> popup;    ///< weak: what showing activates; none: this object (set at start)
  /* STATE */
  engine::Handle<engine::Node> ownRect;  ///< weak: the object whose rectangle moves (this object, from init)
  bool shown = false;

  /* OPERATIONS */
  // Takes this object's rectangle as the one that moves and counts the panel as hidden.
  void init();
  // Activates `popup` when it is not active itself, moves the panel to the shown place.
  void showPopup();
  // Moves the panel to the hidden place; its object stays active.
  void hidePopup();
  bool isShow() const { return shown; }
  // Hides the panel, then shows it again 0.2 s (game time) later.
  void ReShow();
  // Puts the panel's anchored position at (x, y).
  void MoveGuiElement(engine::Vec2 position);

 protected:
  void on_start() override;

 private:
  void moveToShowPos();
  engine::RectTransform* OwnRect();
  engine::Routine reShowRoutine();
};
