#pragma once
// StoreController: the ball store panel. The player picks the ball used in play and buys balls
// with diamonds. It builds one cell per ball from its cell template, marks the ball in use and
// shows the diamond count; the cells themselves (BallInfo, beside it) handle the taps: buying,
// selecting and their own looks. GameStatic::ins->storeController is how the cells reach it.
//
// A cell is built LOCKED, or UNSELECTED ("Owned") for a ball bought before, and the cell of the
// ball in use then turns SELECTED; tapping an owned ball selects it without charge. The cells
// are named "BallSelected" + ball number and find each other by these names. Main thread only.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

// The state a cell shows: not owned, owned but not in use, in use.
enum class BallState { LOCKED = 0, UNSELECTED = 1, SELECTED = 2 };

// What the store asks of a cell of its template. The game's cell is BallInfo.
class BallCell : public engine::Component {
 public:
  // Fills the cell: its ball number, price in diamonds, picture and first state.
  virtual void setInfo(int id, int price, const engine::Sprite& sprite, BallState state) = 0;
  // Changes the state the cell shows.
  virtual void updateState(BallState state) = 0;
};

class StoreController : public engine::Component {
 public:
  static constexpr const char* CELL_NAME_PREFIX = "BallSelected";  ///< + ball number

  /* FIELDS (set by the scene) */
  std::vector<engine::Sprite> ballsSprite;     ///< ball pictures; ball i uses entry i mod 10
  std::vector<engine::Color> ballsColor;       ///< ball tints; the cells read entry i mod 10
  std::vector<int> ballsPrice;                 ///< price in diamonds of ball i
  engine::Handle<engine::Node> ballContainer;  ///< weak: parent of the cells
  std::string ballStoreTemplate;               ///< template name of one cell (carries a BallCell)
  engine::Handle<engine::Text> diamondText;    ///< weak: the diamond count
  engine::Handle<engine::Node> gridLayout;     ///< weak: lays the cells out; not touched here
  int ballCount = 7;                           ///< number of cells built

  /* OPERATIONS */
  // Builds the cells (runs when the component starts) and marks the ball in use SELECTED. A
  // stored ball number with no cell falls back to ball 0 (stored again, with a logged warning);
  // balls without a price are not built (logged).
  void loadBallInfo();
  // Shows `count` in the diamond label.
  void updateDiamondNum(int count);
  // Opens the panel (its own object) and refreshes the diamond count.
  void showSelectedBallMenu();
  // Closes the panel.
  void hideSelectedBallMenu();

  // The tint of ball `id` (entry id mod 10); white, with a logged warning, when the table has none.
  engine::Color BallColor(int id) const;
  // The cell named "BallSelected" + id anywhere in the scene, or nullptr.
  static BallCell* FindCell(int id);
  // The ball in use as stored, or 0 (stored, with a logged warning) when no cell of this store
  // has that number.
  int SelectedBall() const;
  // The number of cells built (ballCount, fewer when prices are missing).
  int BuiltCount() const;

 protected:
  void on_start() override { loadBallInfo(); }
};
