// The ball store and its cells on the game's stored state, opened on a file so that a restart
// (the store opened again, a new engine, the cells built again) reads what was saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "services/BallInfo.h"
#include "services/StoreController.h"
#include "tests/core/TempPrefs.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// The index is the ball id, so ball 3 costs 30. Seven entries are what the store expects; ball 0
// costs nothing.
const std::vector<int> PRICES = {0, 10, 20, 30, 40, 50, 60};

// One launch: an engine, the hub, the store with its cells built.
struct Launch {
  // Does the wiring a scene would normally supply. All fields are set before any frame runs,
  // because the store reads them when it starts and builds its cells. Pass a shorter list to get a
  // store with missing prices.
  explicit Launch(std::vector<int> prices = PRICES) {
    LogCapture quiet;  // the hub's start-up pass has no song list here
    BallInfo::RegisterTemplate();
    hub = engine::create_node("Hub")->add_component<GameStatic>();
    engine::Node* panel = engine::create_node("Store");
    container = panel->create_child("Balls");
    store = panel->add_component<StoreController>();
    store->ballStoreTemplate = BallInfo::TEMPLATE_NAME;
    store->ballsPrice = std::move(prices);
    // Ten distinct colours, one for each remainder of the id divided by 10, so a wrong index gives
    // a visibly different tint.
    for (int i = 0; i < 10; ++i) store->ballsColor.push_back(engine::Color(0.1f * static_cast<float>(i), 0.5f, 1.0f));
    engine::Sprite ball;
    ball.path = "Pictures/results/ball.png";
    store->ballsSprite.push_back(ball);
    store->ballContainer = engine::Handle<engine::Node>(container);
    store->diamondText = engine::Handle<engine::Text>(panel->add_component<engine::Text>());
    hub->storeController = engine::Handle<StoreController>(store);
  }
  // Builds the cells (the store's start).
  void Start() { eng.frame(1.0f / 60); }
  // Null if there is no such cell, so State() and PriceShown() test it before use.
  BallInfo* Cell(int id) const { return dynamic_cast<BallInfo*>(StoreController::FindCell(id)); }
  // Answers "?" when the cell or its label is missing, which matches none of the expected words
  // and fails the comparison without a crash.
  std::string State(int id) const {
    BallInfo* cell = Cell(id);
    return cell && cell->selectedText ? cell->selectedText->text : "?";
  }
  bool PriceShown(int id) const {
    BallInfo* cell = Cell(id);
    return cell && cell->priceObj && cell->priceObj->active_self();
  }

  // Owns the nodes that the pointers below refer to. They are good only for the life of this
  // launch.
  engine::Engine eng;
  GameStatic* hub = nullptr;
  engine::Node* container = nullptr;
  StoreController* store = nullptr;
};

// The preferences belong to the fixture and not to Launch, so they outlast an engine and a second
// launch can read what the first one stored.
struct BallStoreTest : ::testing::Test {
  PrefsOnDisk prefs;
};

// Nothing is stored yet, so ball 0 is in use by default. Its cell hides the price, while the other
// priced cells show theirs.
TEST_F(BallStoreTest, OnAFirstStartEveryCellIsBuiltLockedAndBallZeroIsSelected) {
  Launch game;
  game.Start();
  ASSERT_EQ(game.container->child_count(), PRICES.size());
  for (int i = 0; i < 7; ++i) {
    ASSERT_NE(game.Cell(i), nullptr) << "BallSelected" << i;
    EXPECT_EQ(game.Cell(i)->price, PRICES[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(game.State(0), "Selected");
  EXPECT_FALSE(game.PriceShown(0));
  EXPECT_EQ(game.State(3), "Locked");
  EXPECT_TRUE(game.PriceShown(3));
  EXPECT_EQ(game.Cell(3)->priceText->text, "30");
  EXPECT_EQ(game.Cell(3)->img->color, game.store->ballsColor[3]) << "tinted with entry id mod 10";
}

TEST_F(BallStoreTest, BuyingWithEnoughDiamondsSpendsThemUnlocksAndSelectsAndSurvivesARestart) {
  {
    // Lives in its own block, so that its engine and cells are gone before the second launch is
    // built.
    Launch game;
    game.Start();
    GameStatic::addDiamond(25);
    // Ball 2 costs 20: of the 25 diamonds 5 remain. One call pays, stores the unlock and the
    // selection, and updates both cells and the diamond label.
    game.Cell(2)->selectBall();
    EXPECT_EQ(GameStatic::getNumDiamond(), 5);
    EXPECT_TRUE(GameStatic::isUnlockBall(2));
    EXPECT_EQ(GameStatic::getBallSelected(), 2);
    EXPECT_EQ(game.State(2), "Selected");
    EXPECT_FALSE(game.PriceShown(2));
    EXPECT_EQ(game.State(0), "Owned") << "the ball in use before";
    EXPECT_EQ(game.store->diamondText->text, "5");
  }
  // What the next launch reads from the file.
  auto committed = prefs.committed();
  EXPECT_EQ(committed->get_int(GameStatic::KEY_NUM_DIAMOND), 5);
  EXPECT_EQ(committed->get_int("unlock_ball_2"), 1);
  EXPECT_EQ(committed->get_int(GameStatic::KEY_BALL_ID), 2);
  // Opens the file again, so the second launch works from what was saved and not from values still
  // in memory.
  ASSERT_TRUE(openGamePrefs(prefs.path()));
  Launch again;
  again.Start();
  EXPECT_EQ(again.State(2), "Selected");
  EXPECT_EQ(again.State(0), "Owned");
  EXPECT_EQ(GameStatic::getNumDiamond(), 5);
  // Owned: selecting it again later costs nothing.
  again.Cell(0)->selectBall();
  again.Cell(2)->selectBall();
  // Still 5 after two selections: the price is charged only while a ball is locked.
  EXPECT_EQ(GameStatic::getNumDiamond(), 5);
  EXPECT_EQ(GameStatic::getBallSelected(), 2);
}

// The edge case of the price check: 40 diamonds for a price of 40 is enough and leaves 0.
TEST_F(BallStoreTest, ADiamondCountEqualToThePriceIsEnoughAndLeavesNone) {
  Launch game;
  game.Start();
  GameStatic::addDiamond(40);
  game.Cell(4)->selectBall();
  EXPECT_EQ(GameStatic::getNumDiamond(), 0);
  EXPECT_EQ(GameStatic::getBallSelected(), 4);
}

TEST_F(BallStoreTest, WithTooFewDiamondsNothingChanges) {
  Launch game;
  game.Start();
  // One short of ball 3's price of 30. A refused purchase must leave memory, the cells and the
  // saved file alike untouched.
  GameStatic::addDiamond(29);
  LogCapture log;
  game.Cell(3)->selectBall();
  EXPECT_TRUE(log.has(LogLevel::INFO, "Not enough diamond!"));
  EXPECT_EQ(GameStatic::getNumDiamond(), 29);
  EXPECT_FALSE(GameStatic::isUnlockBall(3));
  EXPECT_EQ(GameStatic::getBallSelected(), 0);
  EXPECT_EQ(game.State(3), "Locked");
  EXPECT_TRUE(game.PriceShown(3));
  EXPECT_EQ(game.State(0), "Selected");
  EXPECT_FALSE(prefs.committed()->has("unlock_ball_3"));
}

// Nothing is spent, and no unlock flag is written for ball 0 either, so being in use is not the
// same as being stored as unlocked.
TEST_F(BallStoreTest, TappingTheBallInUseChangesNothing) {
  Launch game;
  game.Start();
  GameStatic::addDiamond(100);
  game.Cell(0)->selectBall();
  EXPECT_EQ(GameStatic::getNumDiamond(), 100);
  EXPECT_FALSE(GameStatic::isUnlockBall(0));
  EXPECT_EQ(game.State(0), "Selected");
}

TEST_F(BallStoreTest, AnOwnedBallIsSelectedWithoutCharge) {
  // Stored before the launch exists, so the cell has to find the unlock by itself when it is
  // built.
  GameStatic::unLockBall(5);
  GameStatic::addDiamond(10);
  Launch game;
  game.Start();
  EXPECT_EQ(game.State(5), "Owned") << "bought on an earlier launch";
  EXPECT_FALSE(game.PriceShown(5));
  game.Cell(5)->selectBall();
  EXPECT_EQ(GameStatic::getNumDiamond(), 10);
  EXPECT_EQ(game.State(5), "Selected");
  EXPECT_EQ(game.State(0), "Owned");
}

TEST_F(BallStoreTest, ABallPricedZeroShowsNoPriceAndIsUnlockedForNothing) {
  // Here ball 1 is the free one, and ball 0 has a price but is still the default selection. The
  // free ball reads as owned before any flag is stored; selecting it then writes the flag.
  Launch game({5, 0, 20});
  game.Start();
  EXPECT_EQ(game.State(1), "Owned") << "free for everyone";
  EXPECT_FALSE(game.PriceShown(1));
  game.Cell(1)->selectBall();
  EXPECT_TRUE(GameStatic::isUnlockBall(1));
  EXPECT_EQ(GameStatic::getBallSelected(), 1);
  EXPECT_EQ(GameStatic::getNumDiamond(), 0);
}

TEST_F(BallStoreTest, AStoredBallOutsideTheStoreFallsBackToTheFirstWithAWarning) {
  // Valid ids are 0 to 6, so 7 is the first one past the end, 9 lies further out and -3 lies below
  // the range.
  for (int stored : {9, 7, -3}) {
    GameStatic::saveBallSelected(stored);
    LogCapture log;
    Launch game;
    game.Start();
    EXPECT_EQ(log.count(LogLevel::WARNING, "is not in the store"), 1) << stored;
    EXPECT_EQ(game.State(0), "Selected") << stored;
    EXPECT_EQ(GameStatic::getBallSelected(), 0) << "stored again, so the cells agree with it";
    // Buying another ball afterwards moves the selection as usual.
    GameStatic::addDiamond(10);
    // Ball 1 costs 10, exactly what was just added. Ball 0 turning to "Owned" shows that the
    // fallback was really stored: the cells look up the former ball by its saved id.
    game.Cell(1)->selectBall();
    EXPECT_EQ(game.State(0), "Owned");
    EXPECT_EQ(game.State(1), "Selected");
    // Puts the diamonds back to 0 and locks ball 1 again, so the next stored value goes through a
    // real purchase too.
    GameStatic::addDiamond(-GameStatic::getNumDiamond());
    GamePrefs().remove("unlock_ball_1");
  }
}

TEST_F(BallStoreTest, MissingPricesBuildOnlyThePricedBallsWithALoggedError) {
  LogCapture log;
  // Three prices where seven are wanted: the store builds balls 0 to 2 and logs the shortfall
  // instead of reading past the end of the list.
  Launch game({0, 10, 20});
  game.Start();
  EXPECT_TRUE(log.has(LogLevel::ERROR, "prices for 3 balls, 7 wanted"));
  EXPECT_EQ(game.container->child_count(), 3u);
  EXPECT_EQ(game.State(0), "Selected");
}

TEST_F(BallStoreTest, ShowingThePanelRefreshesTheDiamondCount) {
  Launch game;
  game.Start();
  game.store->hideSelectedBallMenu();
  EXPECT_FALSE(game.store->node()->active_self());
  // Added while the panel is hidden, so the label can show 12 only if opening the panel reads the
  // count again.
  GameStatic::addDiamond(12);
  game.store->showSelectedBallMenu();
  EXPECT_TRUE(game.store->node()->active_self());
  EXPECT_EQ(game.store->diamondText->text, "12");
}

}  // namespace
