// The mode-selection screen ("ModeSelect"): the two modes, the difficulty picker, the story
// week panel and the ball store.
#include <algorithm>
#include <iterator>

#include "core/GameStatic.h"
#include "engine/ui/panel.h"
#include "gameplay/HighScore.h"
#include "menus/MenuSceneParts.h"
#include "menus/MenuTexts.h"
#include "menus/ModeSelectController.h"
#include "menus/SelectMode.h"
#include "menus/WeekSelect.h"
#include "services/BallInfo.h"
#include "services/BannerArea.h"
#include "services/StoreController.h"
#include "ui/BackClosesPanel.h"
#include "ui/GridLayout.h"
#include "ui/SceneControllerBase.h"
#include "ui/ScreenCover.h"
#include "ui/UiBuild.h"

namespace menu_scenes {

// The difficulty picker's sizes (its width is the caller's) and its names' colours, easiest first.
namespace difficulty {
constexpr float HEIGHT = 80, NAME_HEIGHT = 70;
// Each arrow is this share of the width, but no bigger than the largest.
constexpr float ARROW_SHARE = 0.22f, LARGEST_ARROW = 70.0f;
const Color COLOURS[] = {Color::rgba8(120, 230, 120), Color::rgba8(90, 200, 255), Color::rgba8(255, 92, 120)};
}  // namespace difficulty

SelectMode* BuildDifficultyPicker(engine::Node* parent, Vec2 pos, float width, int fontSize) {
  using namespace difficulty;
  engine::Node* root = Child(parent, "Difficulty", CENTRE, pos, {width, HEIGHT});
  auto* picker = root->add_component<SelectMode>();
  const char* names[] = {"Easy", "Normal", "Hard"};
  const char* texts[] = {menu_texts::TEXT_EASY, menu_texts::TEXT_NORMAL, menu_texts::TEXT_HARD};
  const float arrow = std::min(LARGEST_ARROW, width * ARROW_SHARE);
  for (int i = 0; i < 3; ++i) {
    engine::Text* label =
        Text(root, names[i], {0, 0}, {width - 2 * arrow, NAME_HEIGHT}, texts[i], fontSize, COLOURS[i], true);
    picker->listDifficultMode.emplace_back(label->node());
  }
  Bind(Named(PictureButton(root, "PrevDifficulty", "arrow_left", {-width / 2 + arrow / 2, 0}, {arrow, arrow}),
             menu_texts::NAME_EASIER),
       picker, &SelectMode::PreviousMode);
  Bind(Named(PictureButton(root, "NextDifficulty", "arrow_right", {width / 2 - arrow / 2, 0}, {arrow, arrow}),
             menu_texts::NAME_HARDER),
       picker, &SelectMode::NextMode);
  return picker;
}

// Mode selection's layout (reference units from the safe area's centre) and colours; the week
// panel's boxes are from the panel's centre.
namespace mode_select {
constexpr Box TITLE{{0, 440}, {600, 90}};
constexpr Box FREE_PLAY{{-150, 150}, {250, 250}};
constexpr Box FREE_PLAY_LABEL{{-150, -10}, {280, 56}};
constexpr Box STORY{{150, 150}, {250, 250}};
constexpr Box STORY_LABEL{{150, -10}, {280, 56}};
constexpr Box DIFFICULTY_LABEL{{0, -160}, {400, 50}};
constexpr Vec2 DIFFICULTY_AT{0, -240};
constexpr float DIFFICULTY_WIDTH = 460;
constexpr int TITLE_SIZE = 58, MODE_LABEL_SIZE = 38, DIFFICULTY_LABEL_SIZE = 32, DIFFICULTY_SIZE = 46;
constexpr Box OPEN_STORE{{0, -380}, {300, 90}};
constexpr int OPEN_STORE_SIZE = 36;
const Color OPEN_STORE_TINT = Color::rgba8(90, 200, 255);

// The panel holds what it shows from top to bottom with no gap: heading, title, the track list on
// its light band, the best score, then Start (or the lock) and Close.
constexpr Box WEEK_PANEL{{0, -10}, {560, 600}};
constexpr Box WEEK_HEADING{{0, 262}, {500, 40}};
constexpr Box WEEK_TITLE{{0, 218}, {400, 52}};
constexpr Box TRACK_BAND{{0, 94}, {500, 200}};
constexpr float TRACK_TOP_Y = 166, TRACK_STEP_Y = 48;
constexpr Vec2 TRACK_SIZE{480, 44};
constexpr Box WEEK_BEST{{0, -36}, {440, 50}};
constexpr Box WEEK_LOCKED{{0, -118}, {360, 90}};
constexpr Box LOCK_ICON{{-110, 0}, {80, 80}};
constexpr Box LOCK_TEXT{{50, 0}, {240, 80}};
constexpr Box WEEK_START{{0, -118}, {300, 100}};
constexpr Box PREV_WEEK{{-230, 218}, {64, 64}};
constexpr Box NEXT_WEEK{{230, 218}, {64, 64}};
constexpr Box CLOSE_WEEKS{{0, -224}, {220, 70}};
// The light band behind rows (the week's tracks, the store's balls).
const Color BAND = Color::rgba8(72, 74, 104);
constexpr int HEADING_SIZE = 30, WEEK_TITLE_SIZE = 42, TRACK_SIZE_PT = 30, LOCK_SIZE = 38, START_SIZE = 44;
constexpr int CLOSE_SIZE = 30;
constexpr float ENTRANCE_SECONDS = 0.35f;
const Color START_TINT = Color::rgba8(120, 230, 120);
const Color CLOSE_TINT = Color::rgba8(150, 156, 200);
}  // namespace mode_select

engine::Node* BuildWeekPanel(engine::Node* canvas, ModeSelectController* controller) {
  using namespace mode_select;
  engine::Node* screen = Stretched(canvas, "WeekPanel");
  ui_build::Fill(screen, SHADE);
  engine::Node* panel = ui_build::Placed(screen, "Panel", WEEK_PANEL);
  panel->add_component<engine::Panel>();
  Picture(panel, Pic("panel_plain"));
  ui_build::Fill(ui_build::Placed(panel, "TrackBand", TRACK_BAND), BAND)->raycast_target = false;
  Entrance(panel, ShowAnimType::ZOOM_OUT, ENTRANCE_SECONDS);
  auto* weeks = panel->add_component<WeekSelect>();
  Text(panel, "Heading", WEEK_HEADING.position, WEEK_HEADING.size, menu_texts::TEXT_STORY_MODE, HEADING_SIZE, SOFT);
  weeks->currentWeek = engine::Handle<engine::Text>(
      Text(panel, "WeekTitle", WEEK_TITLE.position, WEEK_TITLE.size, "", WEEK_TITLE_SIZE, GOLD, true));
  for (int i = 0; i < 4; ++i)
    weeks->listTracks.emplace_back(Text(panel, "Track" + std::to_string(i + 1), {0, TRACK_TOP_Y - TRACK_STEP_Y * i},
                                        TRACK_SIZE, "", TRACK_SIZE_PT));
  engine::Text* best = Text(panel, "Best", WEEK_BEST.position, WEEK_BEST.size, "", TRACK_SIZE_PT, SOFT);
  best->node()->add_component<HighScore>();
  weeks->highScore = engine::Handle<engine::Node>(best->node());
  engine::Node* lock = ui_build::Placed(panel, "Locked", WEEK_LOCKED);
  Picture(ui_build::Placed(lock, "Lock", LOCK_ICON), Pic("lock"));
  Text(lock, "Text", LOCK_TEXT.position, LOCK_TEXT.size, menu_texts::TEXT_LOCKED, LOCK_SIZE, SOFT, true);
  weeks->gLockWeek = engine::Handle<engine::Node>(lock);
  engine::Button* start =
      Sounding(PictureButton(panel, ModeSelectController::START_BUTTON, "button", WEEK_START.position, WEEK_START.size,
                             menu_texts::TEXT_START, START_SIZE, START_TINT),
               ButtonType::se_bt_ok);
  Bind(start, controller, &ModeSelectController::OnClickStartStoryMode);
  weeks->gStartGame = engine::Handle<engine::Node>(start->node());
  engine::Button* prev = Named(PictureButton(panel, "PrevWeek", "arrow_left", PREV_WEEK.position, PREV_WEEK.size),
                               menu_texts::NAME_PREVIOUS_WEEK);
  engine::Button* next = Named(PictureButton(panel, "NextWeek", "arrow_right", NEXT_WEEK.position, NEXT_WEEK.size),
                               menu_texts::NAME_NEXT_WEEK);
  Bind(prev, weeks, &WeekSelect::PrevWeek);
  Bind(next, weeks, &WeekSelect::NextWeek);
  weeks->gPrevWeek = engine::Handle<engine::Node>(prev->node());
  weeks->gNextWeek = engine::Handle<engine::Node>(next->node());
  engine::Button* close = Sounding(PictureButton(panel, "CloseWeeks", "button", CLOSE_WEEKS.position, CLOSE_WEEKS.size,
                                                 menu_texts::TEXT_CLOSE, CLOSE_SIZE, CLOSE_TINT),
                                   ButtonType::se_bt_cancel);
  const engine::Handle<engine::Node> shown(screen);
  close->on_click.add([shown] {
    if (engine::Node* n = shown.get()) n->set_active(false);
  });
  screen->add_component<BackClosesPanel>();  // the back key closes it as Close does
  screen->set_active(false);
  return screen;
}

// The ball store's layout (reference units from the panel's centre; the balls' grid from the
// panel's top edge) and colours.
namespace ball_store {
constexpr Box PANEL{{0, -20}, {560, 820}};
constexpr Box HEADING{{0, 365}, {500, 56}};
constexpr Box DIAMOND_LABEL{{-60, 313}, {220, 44}};
constexpr Box DIAMONDS{{122, 313}, {120, 44}};
constexpr Box BALLS{{0, -125}, {480, 600}};
constexpr Vec2 BALL_CELL{150, 190};
constexpr int BALL_COLUMNS = 3;
// One band behind every row of balls (three rows of cells and their spacing from the grid's top).
constexpr Box BALL_BAND{{0, -12}, {500, 614}};
constexpr Box CLOSE{{0, -365}, {220, 70}};
constexpr int HEADING_SIZE = 42, DIAMOND_LABEL_SIZE = 30, DIAMONDS_SIZE = 32, CLOSE_SIZE = 30;
constexpr float ENTRANCE_SECONDS = 0.35f;
const Color CLOSE_TINT = Color::rgba8(150, 156, 200);
// The balls' tints, by ball (the cells read entry i mod 10).
const Color BALL_TINTS[] = {Color::rgba8(255, 255, 255), Color::rgba8(255, 120, 120), Color::rgba8(120, 230, 120),
                            Color::rgba8(90, 200, 255),  Color::rgba8(255, 210, 80),  Color::rgba8(200, 120, 255),
                            Color::rgba8(255, 160, 60),  Color::rgba8(80, 230, 210),  Color::rgba8(255, 120, 200),
                            Color::rgba8(170, 170, 190)};
}  // namespace ball_store

// The ball store: the balls the player can buy with diamonds and choose for play.
StoreController* BuildBallStore(engine::Node* canvas) {
  using namespace ball_store;
  engine::Node* screen = Stretched(canvas, "BallStore");
  ui_build::Fill(screen, SHADE);
  engine::Node* panel = ui_build::Placed(screen, "Panel", PANEL);
  panel->add_component<engine::Panel>();
  Picture(panel, Pic("panel_plain"));
  ui_build::Fill(ui_build::Placed(panel, "BallBand", BALL_BAND), mode_select::BAND)->raycast_target = false;
  Entrance(panel, ShowAnimType::ZOOM_OUT, ENTRANCE_SECONDS);
  Text(panel, "Heading", HEADING.position, HEADING.size, menu_texts::TEXT_BALL_STORE, HEADING_SIZE, GOLD, true);
  Text(panel, "DiamondLabel", DIAMOND_LABEL.position, DIAMOND_LABEL.size, menu_texts::TEXT_DIAMONDS, DIAMOND_LABEL_SIZE,
       SOFT, false, engine::TextAlign::MIDDLE_RIGHT);
  engine::Text* diamonds = Text(panel, "Diamonds", DIAMONDS.position, DIAMONDS.size, "0", DIAMONDS_SIZE, Color::white(),
                                true, engine::TextAlign::MIDDLE_LEFT);
  engine::Node* balls = ui_build::Placed(panel, "Balls", BALLS, {0.5f, 1.0f});
  balls->rect_transform()->pivot = {0.5f, 1.0f};  // hangs from its top edge
  auto* grid = balls->add_component<GridLayout>();
  grid->cellSize = BALL_CELL;
  grid->columns = BALL_COLUMNS;
  // The panel's own object is the store's: opening it builds the cells the first time.
  auto* store = screen->add_component<StoreController>();
  store->ballStoreTemplate = BallInfo::TEMPLATE_NAME;
  store->ballsPrice = {0, 20, 40, 60, 80, 100, 150};
  store->ballsColor.assign(std::begin(BALL_TINTS), std::end(BALL_TINTS));
  engine::Sprite ball;
  ball.path = "Pictures/results/ball.png";
  store->ballsSprite.assign(10, ball);
  store->ballContainer = engine::Handle<engine::Node>(balls);
  store->diamondText = engine::Handle<engine::Text>(diamonds);
  store->gridLayout = engine::Handle<engine::Node>(balls);
  engine::Button* close = Sounding(PictureButton(panel, "CloseStore", "button", CLOSE.position, CLOSE.size,
                                                 menu_texts::TEXT_CLOSE, CLOSE_SIZE, CLOSE_TINT),
                                   ButtonType::se_bt_cancel);
  Bind(close, store, &StoreController::hideSelectedBallMenu);
  const engine::Handle<StoreController> self(store);
  screen->add_component<BackClosesPanel>()->onBack = [self] {
    if (StoreController* s = self.get()) s->hideSelectedBallMenu();
  };
  if (GameStatic* hub = GameStatic::ins.get()) hub->storeController = engine::Handle<StoreController>(store);
  screen->set_active(false);
  return store;
}

void BuildModeSelect() {
  using namespace mode_select;
  EnsureMenuServices();
  engine::Node* canvas = Screen("menu_bg");
  auto* controller = canvas->add_component<ModeSelectController>();
  // Everything but the week panel: the banner area keeps it centred above a banner.
  engine::Node* content = Stretched(canvas, "Content");
  Text(content, "Title", TITLE.position, TITLE.size, menu_texts::TEXT_CHOOSE_MODE, TITLE_SIZE, Color::white(), true);
  Bind(Named(PictureButton(content, ModeSelectController::FREE_PLAY_BUTTON, "mode_free", FREE_PLAY.position,
                           FREE_PLAY.size),
             menu_texts::TEXT_FREE_PLAY),
       controller, &ModeSelectController::OnClickFreePlay);
  Text(content, "FreePlayLabel", FREE_PLAY_LABEL.position, FREE_PLAY_LABEL.size, menu_texts::TEXT_FREE_PLAY,
       MODE_LABEL_SIZE, Color::white(), true);
  Bind(Named(PictureButton(content, ModeSelectController::STORY_BUTTON, "mode_story", STORY.position, STORY.size),
             menu_texts::TEXT_STORY_MODE),
       controller, &ModeSelectController::OnClickStoryMode);
  Text(content, "StoryLabel", STORY_LABEL.position, STORY_LABEL.size, menu_texts::TEXT_STORY_MODE, MODE_LABEL_SIZE,
       Color::white(), true);
  Text(content, "DifficultyLabel", DIFFICULTY_LABEL.position, DIFFICULTY_LABEL.size, menu_texts::TEXT_DIFFICULTY,
       DIFFICULTY_LABEL_SIZE, SOFT);
  controller->selectMode =
      engine::Handle<SelectMode>(BuildDifficultyPicker(content, DIFFICULTY_AT, DIFFICULTY_WIDTH, DIFFICULTY_SIZE));
  // Made before the panels, so that they cover it when open.
  engine::Button* openStore = PictureButton(content, "OpenBallStore", "button", OPEN_STORE.position, OPEN_STORE.size,
                                            menu_texts::TEXT_BALL_STORE, OPEN_STORE_SIZE, OPEN_STORE_TINT);
  engine::Node* weekPanel = BuildWeekPanel(canvas, controller);
  controller->weekSelect = engine::Handle<engine::Node>(weekPanel);
  StoreController* store = BuildBallStore(canvas);
  // Each panel hides the screen behind it while it is open.
  for (engine::Node* panel : {weekPanel, store->node()})
    panel->add_component<ScreenCover>()->covered = {engine::Handle<engine::Node>(content)};
  Bind(openStore, store, &StoreController::showSelectedBallMenu);
  BannerArea::Create(canvas, {content, weekPanel, store->node()});
  // The back key leaves mode selection for the home screen.
  const engine::Handle<ModeSelectController> self(controller);
  canvas->get_component<SceneControllerBase>()->sceneBackAction = [self] {
    if (ModeSelectController* c = self.get()) c->OnBack();
  };
  AddToastHolder(canvas);
}

}  // namespace menu_scenes
