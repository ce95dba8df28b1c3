#pragma once
// BallInfo: one cell of the ball store: the ball's picture, its price in diamonds and its state
// (locked, owned, in use). The store (StoreController, beside it) makes the cells from the
// template "store/ball_cell", names each "BallSelected" + ball number and fills it with setInfo;
// a tap on a cell calls selectBall, which buys the ball when needed and makes it the ball in
// use. The diamonds, the owned balls and the ball in use are stored state (GameStatic).
// Main thread only.
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/StoreController.h"

class BallInfo : public BallCell {
 public:
  static constexpr const char* TEMPLATE_NAME = "store/ball_cell";

  /* FIELDS (set by the template) */
  engine::Handle<engine::Text> selectedText;  ///< weak: "Locked", "Selected" or nothing
  engine::Handle<engine::Text> priceText;     ///< weak: the price
  engine::Handle<engine::Image> img;          ///< weak: the ball
  engine::Handle<engine::Node> priceObj;      ///< weak: holds the price display
  /* SET BY setInfo */
  int price = 0;  ///< diamonds
  int id = 0;     ///< the ball number

  // Keeps id and price, shows the picture tinted with the store's colour of the ball and the
  // state: SELECTED "Selected"; LOCKED with a price the price and "Locked"; otherwise (owned, or
  // free) "Owned".
  void setInfo(int id, int price, const engine::Sprite& sprite, BallState state) override;
  // "Locked" / "Selected" / "Owned"; the price shows only while LOCKED (its text stays).
  void updateState(BallState state) override;
  // The cell's button. The ball in use: nothing but the click sound. A ball not owned is bought
  // when the diamonds reach its price (spending and unlocking saved together), else only
  // "Not enough diamond!" is logged; then it becomes the ball in use.
  void selectBall();

  // Registers the cell template (a 150 x 190 cell with its button bound to selectBall).
  static void RegisterTemplate();
};
