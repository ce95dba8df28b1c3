/*
 * Builds one store cell per priced ball when the component starts, then marks the ball in use.
 * Ownership, the chosen ball and the diamond count are read from GameStatic, and the panel keeps
 * no copy of them. BuiltCount bounds both the building loop and the check of the stored choice, so
 * the two agree on which ball numbers exist. Cells are not kept in a list either: they get their
 * names while being built, and FindCell looks them up by name later.
 */
#include "services/StoreController.h"

#include <algorithm>

#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"

namespace {
constexpr const char* TAG = "StoreController";
}

// The smaller of the wanted count and the number of prices, never below zero: 7 balls with 5
// prices give 5, and a ballCount of -1 gives 0.
int StoreController::BuiltCount() const {
  return std::max(0, std::min(ballCount, static_cast<int>(ballsPrice.size())));
}

engine::Color StoreController::BallColor(int id) const {
  // In C++ the remainder of a negative number is negative, so 10 is added and the remainder taken
  // again: 13 gives 3, and -3 gives -3, then 7.
  const int index = ((id % 10) + 10) % 10;
  if (index < static_cast<int>(ballsColor.size())) return ballsColor[static_cast<size_t>(index)];
  engine::log_warning(TAG, "no colour for ball " + std::to_string(id) + " (the table has " +
                               std::to_string(ballsColor.size()) + "); drawn untinted");
  return engine::Color::white();
}

BallCell* StoreController::FindCell(int id) {
  engine::SceneTree* tree = engine::SceneTree::current();
  if (!tree) return nullptr;
  const std::string name = CELL_NAME_PREFIX + std::to_string(id);
  for (BallCell* cell : tree->find_components<BallCell>())
    if (cell->node()->name() == name) return cell;
  return nullptr;
}

// Despite being const, this writes to the store when the stored number has no cell, so the next
// call finds ball 0 and does not warn again.
int StoreController::SelectedBall() const {
  const int stored = GameStatic::getBallSelected();
  if (stored >= 0 && stored < BuiltCount()) return stored;
  // A store from another build, or an edited one: the player keeps a ball, the first one.
  engine::log_warning(TAG, "the stored ball " + std::to_string(stored) + " is not in the store (0.." +
                               std::to_string(BuiltCount() - 1) + "); using ball 0");
  GameStatic::saveBallSelected(0);
  return 0;
}

void StoreController::loadBallInfo() {
  // The count is raised to zero before the cast, as a negative one would turn into a huge size_t
  // and log a false shortage.
  if (ballsPrice.size() < static_cast<size_t>(std::max(ballCount, 0)))
    engine::log_error(TAG, "prices for " + std::to_string(ballsPrice.size()) + " balls, " + std::to_string(ballCount) +
                               " wanted: only the priced ones are built");
  engine::Node* container = ballContainer.get();
  const int count = BuiltCount();
  for (int i = 0; i < count; ++i) {
    engine::Node* cellNode = engine::instantiate(ballStoreTemplate, container);
    if (!cellNode) return;  // logged by instantiate: no cell can be built
    cellNode->set_name(CELL_NAME_PREFIX + std::to_string(i));
    // The cells find each other by their objects' names, so the cell sits on the template's root.
    BallCell* cell = cellNode->get_component<BallCell>();
    if (!cell) {
      engine::log_error(TAG, "the cell template " + ballStoreTemplate + " carries no ball cell on its root");
      // The node already hangs under the container, so it is removed before giving up. The early
      // return also skips the selection step below.
      engine::destroy(cellNode);
      return;
    }
    const size_t picture = static_cast<size_t>(i % 10);
    // A ball bought on an earlier launch shows as owned, not as one still to pay for.
    const BallState state = GameStatic::isUnlockBall(i) ? BallState::UNSELECTED : BallState::LOCKED;
    cell->setInfo(i, ballsPrice[static_cast<size_t>(i)],
                  picture < ballsSprite.size() ? ballsSprite[picture] : engine::Sprite{}, state);
  }
  // With no cells, SelectedBall would find every stored number out of range and overwrite the
  // player's choice with 0.
  if (count == 0) return;
  if (BallCell* selected = FindCell(SelectedBall())) selected->updateState(BallState::SELECTED);
}

void StoreController::updateDiamondNum(int count) {
  if (engine::Text* label = diamondText.get()) label->text = std::to_string(count);
}

void StoreController::showSelectedBallMenu() {
  node()->set_active(true);
  updateDiamondNum(GameStatic::getNumDiamond());
}

void StoreController::hideSelectedBallMenu() { node()->set_active(false); }
