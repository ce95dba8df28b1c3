/*
 * Fills, repaints and builds the ball store's cells, and carries out a tap on one of them. The
 * store fills a cell through setInfo, and the cell's button later leads to selectBall, which works
 * from the id and price kept there, so setInfo has to come first. A tap reads and writes the
 * stored diamonds, unlock marks and selected ball, then repaints the old and the new cell through
 * StoreController::FindCell. Labels and pictures are weak handles, checked before use, so a
 * missing one only skips its part of the display.
 */
#include "services/BallInfo.h"

#include "audio/GameSounds.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/button.h"
#include "services/ServiceTexts.h"

namespace {

constexpr const char* TAG = "BallInfo";

// Gives null when there is no GameStatic or it has no store, so callers check the result before
// using it.
StoreController* Store() {
  GameStatic* hub = GameStatic::ins.get();
  return hub ? hub->storeController.get() : nullptr;
}

// Every ball says what it is to the player: to buy, in use, or owned and ready to choose.
void ShowState(BallInfo& cell, BallState state) {
  if (engine::Text* label = cell.selectedText.get())
    label->text = state == BallState::LOCKED     ? service_texts::TEXT_LOCKED
                  : state == BallState::SELECTED ? service_texts::TEXT_SELECTED
                                                 : service_texts::TEXT_OWNED;
}

}  // namespace

void BallInfo::setInfo(int ballId, int ballPrice, const engine::Sprite& sprite, BallState state) {
  price = ballPrice;
  id = ballId;
  if (engine::Image* picture = img.get()) {
    picture->sprite = sprite;
    if (StoreController* store = Store()) picture->color = store->BallColor(id);
    else engine::log_warning(TAG, "ball " + std::to_string(id) + " has no store to take its colour from");
  }
  // A locked ball with price 0 counts as free: it falls to the last branch, reads as owned and
  // hides the price. At price 50 it shows "50" and the locked text instead.
  const bool showPrice = state == BallState::LOCKED && price != 0;
  if (state == BallState::SELECTED) {
    ShowState(*this, state);
  } else if (showPrice) {
    if (engine::Text* label = priceText.get()) label->text = std::to_string(price);
    ShowState(*this, state);
  } else {
    // Owned, or free for everyone: ready to choose.
    ShowState(*this, BallState::UNSELECTED);
  }
  if (engine::Node* shown = priceObj.get()) shown->set_active(showPrice);
}

void BallInfo::updateState(BallState state) {
  ShowState(*this, state);
  if (engine::Node* shown = priceObj.get()) shown->set_active(state == BallState::LOCKED);
}

void BallInfo::selectBall() {
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->playButtonClick();
  // Leaves before any purchase, save or repaint, so tapping the ball in use cannot spend diamonds.
  if (id == GameStatic::getBallSelected()) return;
  // The price and the final repaint come from the cell the store finds for this number; if it
  // finds none, or one that is not a BallInfo, this cell stands in.
  auto* entry = dynamic_cast<BallInfo*>(StoreController::FindCell(id));
  if (!entry) entry = this;
  if (!GameStatic::isUnlockBall(id)) {
    const int diamonds = GameStatic::getNumDiamond();
    // Having exactly the price is enough: 50 diamonds buy a ball at 50 and leave 0. A ball at
    // price 0 passes with 0 diamonds and is still marked as unlocked.
    if (diamonds < entry->price) {
      engine::log_info(TAG, "Not enough diamond!");
      return;
    }
    // One save for both: a kill in between must not take the diamonds and leave the ball locked.
    engine::Prefs& prefs = GamePrefs();
    prefs.set_int(GameStatic::KEY_NUM_DIAMOND, diamonds - entry->price);
    prefs.set_int(std::string(GameStatic::PREFIX_UNLOCK_BALL) + std::to_string(id), 1);
    prefs.save();
    if (StoreController* store = Store()) store->updateDiamondNum(GameStatic::getNumDiamond());
  }
  // Must run before saveBallSelected: until then getBallSelected still names the old ball.
  // Afterwards it would name the new one, and the old cell would keep its selected text.
  if (BallCell* previous = StoreController::FindCell(GameStatic::getBallSelected()))
    previous->updateState(BallState::UNSELECTED);
  GameStatic::saveBallSelected(id);
  entry->updateState(BallState::SELECTED);
}

/* TEMPLATE */

namespace {

// The label ignores raycasts so that a tap on the text reaches the button on the cell behind it.
engine::Text* AddLabel(engine::Node* parent, const char* name, engine::Vec2 position, engine::Vec2 size, int fontSize) {
  engine::Node* node = parent->create_child(name);
  engine::RectTransform& rt = node->make_rect_transform();
  rt.anchored_position = position;
  rt.size_delta = size;
  auto* text = node->add_component<engine::Text>();
  text->font_size = fontSize;
  text->bold = true;
  text->align = engine::TextAlign::MIDDLE_CENTER;
  text->wrap = false;
  text->raycast_target = false;
  return text;
}

engine::Node* BuildBallCell(engine::Node* parent) {
  engine::Node* root = engine::create_node("BallCell", parent);
  engine::RectTransform& rt = root->make_rect_transform();
  rt.size_delta = {150, 190};
  root->add_component<engine::Image>()->color = engine::Color::rgba8(36, 40, 72);
  auto* cell = root->add_component<BallInfo>();

  engine::Node* ball = root->create_child("Ball");
  engine::RectTransform& ballRt = ball->make_rect_transform();
  ballRt.anchored_position = {0, 25};
  ballRt.size_delta = {96, 96};
  auto* picture = ball->add_component<engine::Image>();
  picture->raycast_target = false;
  cell->img = engine::Handle<engine::Image>(picture);

  cell->selectedText = engine::Handle<engine::Text>(AddLabel(root, "State", {0, -45}, {140, 30}, 22));
  engine::Node* priceObj = root->create_child("Price");
  priceObj->make_rect_transform().anchored_position = {0, -75};
  priceObj->rect_transform()->size_delta = {140, 30};
  // The price text is a child of the price node, so switching that node off hides it without
  // clearing the text.
  cell->priceText = engine::Handle<engine::Text>(AddLabel(priceObj, "PriceText", {0, 0}, {140, 30}, 22));
  cell->priceText->color = engine::Color::rgba8(120, 220, 255);
  cell->priceObj = engine::Handle<engine::Node>(priceObj);

  // A handle of the base: the cell's field `id` hides the object's own id().
  const engine::Handle<BallCell> self(cell);
  // The weak handle makes a click do nothing once the cell is gone; the cast gets back from the
  // base handle to selectBall.
  root->add_component<engine::Button>()->on_click.add([self] {
    if (auto* c = dynamic_cast<BallInfo*>(self.get())) c->selectBall();
  });
  return root;
}

}  // namespace

void BallInfo::RegisterTemplate() { engine::register_template(TEMPLATE_NAME, BuildBallCell); }
