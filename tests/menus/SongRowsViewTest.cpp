// The catalogue screen's list on a long generated catalogue: at every scroll position, the rows in
// view and the cells that show them are what a plain walk over every row finds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameStatic.h"
#include "core/SongData.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "gameplay/GameHub.h"
#include "gameplay/GameScene.h"
#include "menus/HomeController.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuScenes.h"
#include "menus/MenuWorld.h"
#include "menus/SongRowsView.h"
#include "menus/SongUI.h"
#include "services/SceneFlow.h"
#include "tests/support/generated_catalogue.h"

using menutest::MenuWorld;

namespace {

struct SongRowsViewTest : ::testing::Test {
  void SetUp() override {
    RegisterGameContent();
    RegisterMenuContent();
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
    GameStatic* hub = EnsureGameHub();
    auto data = std::make_shared<SongData>();
    data->listSong = catalogue_gen::Make(1500);
    hub->songData = data;
    // The first 700 are played: the notice row sits in the middle of the list.
    for (int i = 0; i < 700; ++i) GameStatic::setSongStatus(data->listSong[static_cast<size_t>(i)]->id, 1);
    world.engine.tree().load_scene_now(LEVEL_SELECT_SCENE);
    world.frames(3);
    rows = world.engine.tree().find_component<SongRowsView>();
    list = MainUI::ins->listSongController.get();
  }
  void TearDown() override {
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
  }

  // Puts the content's top `y` canvas units above the view's top, as a drag would, and lets the
  // list lay itself out.
  void scrollTo(float y) {
    list->scrollRect->content->rect_transform()->anchored_position.y = y;
    world.frames(1);
  }

  MenuWorld world;
  SongRowsView* rows = nullptr;
  ListSongController* list = nullptr;
};

TEST_F(SongRowsViewTest, AtEveryScrollPositionTheRowsInViewAndTheirCellsAreAPlainScans) {
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(list, nullptr);
  list->loadListSong(ListSongController::ALL_SONGS, false);
  world.frames(1);
  ASSERT_EQ(list->noticeIndex, 700) << "the played songs, then the notice before the first unplayed";
  const int count = list->RowCount();
  // The plain walk: every row's top from the heights above it.
  std::vector<float> tops{0};
  for (int i = 0; i < count; ++i) tops.push_back(tops.back() + list->RowHeight(i) * rows->unit);
  // The view's height in canvas units, as laid out (the list grows with the screen).
  const auto port = engine::ui_placement(list->scrollRect->node());
  ASSERT_TRUE(port && port->parent_scale.y > 0);
  const float view = port->rect.h / port->parent_scale.y;
  const float range = tops.back() - view;
  std::vector<float> positions;
  for (float y = 0; y < range; y += 37) positions.push_back(y);
  // Around the notice row (60 high among rows of 200) and the very end, unit by unit.
  for (float y = tops[700] - view - 5; y < tops[702] + 5; y += 1) positions.push_back(y);
  for (float y = range - 3; y <= range; y += 1) positions.push_back(y);
  for (float y : positions) {
    scrollTo(y);
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i)
      if (tops[i + 1] > y && tops[i] < y + view) {
        if (first < 0) first = i;
        last = i;
      }
    ASSERT_EQ(rows->FirstVisibleIndex(), first) << "at " << y;
    ASSERT_EQ(rows->LastVisibleIndex(), last) << "at " << y;
    for (int i = first; i <= last; ++i) {
      engine::Node* cell = rows->CellOf(i);
      ASSERT_NE(cell, nullptr) << "row " << i << " at " << y;
      ASSERT_FLOAT_EQ(cell->rect_transform()->anchored_position.y, -tops[i]) << "row " << i;
      SongUI* ui = cell->get_component<SongUI>();
      if (i == list->noticeIndex) {
        ASSERT_EQ(ui, nullptr) << "the notice row has a notice cell";
        continue;
      }
      ASSERT_NE(ui, nullptr) << "row " << i;
      ASSERT_EQ(ui->songID, list->listSongs[static_cast<size_t>(i)]->id) << "row " << i << " at " << y;
      ASSERT_EQ(ui->indexTxt->text, list->CellAt(i).label) << "row " << i;
    }
  }
  EXPECT_LE(rows->CellsMade(), 12u) << "a screenful of cells for the whole walk";
}

}  // namespace
