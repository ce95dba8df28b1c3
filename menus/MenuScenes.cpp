#include "menus/MenuScenes.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "audio/BPMTick.h"
#include "audio/ButtonSound.h"
#include "audio/GameSounds.h"
#include "catalogue/UploadListSong.h"
#include "characters/ColorConfig.h"
#include "core/GameStatic.h"
#include "effects/ImageScaleTick.h"
#include "effects/MovingLoopUI.h"
#include "effects/RotationLoop.h"
#include "effects/ScaleInOut.h"
#include "effects/ShowAnimation.h"
#include "engine/audio/audio.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "gameplay/GameHub.h"
#include "gameplay/HighScore.h"
#include "gameplay/LevelController.h"
#include "menus/HomeController.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuTexts.h"
#include "menus/ModeSelectController.h"
#include "menus/SelectMode.h"
#include "menus/SongRowsView.h"
#include "menus/SongUI.h"
#include "menus/SwapCharacterSelect.h"
#include "menus/Tutorial.h"
#include "menus/WeekSelect.h"
#include "services/AppTrackingController.h"
#include "services/BallInfo.h"
#include "services/BannerArea.h"
#include "services/SceneFlow.h"
#include "services/StoreController.h"
#include "ui/BackClosesPanel.h"
#include "ui/GridLayout.h"
#include "ui/IphoneXTop.h"
#include "ui/SceneControllerBase.h"
#include "ui/ScreenCover.h"
#include "ui/TabHeader.h"
#include "ui/ToastHolder.h"
#include "ui/UiBuild.h"

namespace {

using engine::Color;
using engine::Vec2;
using ui_build::Box;
using ui_build::CENTRE;
using ui_build::Child;
using ui_build::Label;
using ui_build::Picture;
using ui_build::Stretched;

const Color INK = Color::rgba8(28, 22, 44);
const Color SOFT = Color::rgba8(190, 196, 230);
const Color GOLD = Color::rgba8(255, 210, 80);
const Color SHADE = Color::rgba8(0, 0, 0, 170);
// The menu theme's tempo, for the title's pulse.
constexpr int MENU_BEAT_BPM = 100;

std::string Pic(const std::string& name) { return "Pictures/menus/" + name + ".png"; }

// The shared builder's label at `pos`, `size` big; the quiet texts (SOFT) also follow the theme's
// main colour, which the remote configuration may change.
engine::Text* Text(engine::Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                   int fontSize, Color color = Color::white(), bool bold = false,
                   engine::TextAlign align = engine::TextAlign::MIDDLE_CENTER) {
  engine::Text* label = ui_build::LabelAt(parent, name, {pos, size}, text,
                                          {.size = fontSize, .color = color, .bold = bold, .align = align});
  if (color == SOFT) label->node()->add_component<ColorConfig>();
  return label;
}

// A button with a picture face (tinted), and a label over it when `label` is not empty.
engine::Button* PictureButton(engine::Node* parent, const std::string& name, const std::string& picture, Vec2 pos,
                              Vec2 size, const std::string& label = "", int fontSize = 30, Color tint = Color::white(),
                              Color labelColor = INK) {
  engine::Node* node = Child(parent, name, CENTRE, pos, size);
  auto* face = node->add_component<engine::Image>();
  face->sprite.path = Pic(picture);
  face->color = tint;
  // A plain button face takes the theme's button colour; a tinted one keeps the tint it means.
  if (picture == "button" && tint == Color::white()) {
    auto* theme = node->add_component<ColorConfig>();
    theme->isMain = false;
    theme->isButtonUI = true;
  }
  auto* button = node->add_component<engine::Button>();
  node->add_component<ButtonController>();  // every menu button clicks
  if (!label.empty()) {
    engine::Text* text = Label(Stretched(node, "Label"), label, fontSize);
    text->bold = true;
    text->color = labelColor;
  }
  return button;
}

// A popup's answer clicks with the effect of its kind (a confirmation, a way out) instead of the
// menu's common click: one sound per click.
engine::Button* Sounding(engine::Button* button, ButtonType type) {
  button->node()->add_component<ButtonSound>(type);
  return button;
}

// A child spanning from `anchorMin` to `anchorMax` of its parent, its corners `offsetMin` and
// `offsetMax` away from them (what a panel that grows with the screen is laid out by).
engine::Node* Span(engine::Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                   Vec2 offsetMax) {
  engine::Node* node = engine::create_node(name, parent);
  engine::RectTransform& rt = node->make_rect_transform();
  rt.anchor_min = anchorMin;
  rt.anchor_max = anchorMax;
  rt.set_offset_min(offsetMin);
  rt.set_offset_max(offsetMax);
  return node;
}

// A control that shows no words of its own gets a name a script (and a screen reader) can use.
engine::Button* Named(engine::Button* button, const char* name) {
  button->accessible_name = name;
  return button;
}

// Panels come in with an entrance each time they are shown.
void Entrance(engine::Node* node, ShowAnimType type, float seconds) {
  auto* show = node->add_component<ShowAnimation>();
  show->showAnimType = type;
  show->timeAnim = seconds;
}

template <class T, class F>
void Bind(engine::Button* button, T* target, F action) {
  const engine::Handle<T> self(target);
  button->on_click.add([self, action] {
    if (T* t = self.get()) (t->*action)();
  });
}

// The screen's backdrop covers the whole window; its controls stay inside the safe area, which
// is what the returned node is.
engine::Node* Screen(const std::string& backdrop) {
  ui_build::Camera();
  engine::Node* canvas = ui_build::ScreenCanvas("Canvas");
  Picture(canvas->find("Backdrop"), Pic(backdrop));
  engine::Node* area = ui_build::SafeArea(canvas);
  area->add_component<SceneControllerBase>();
  return area;
}

// The screen's toasts rise above everything else on it: made last.
void AddToastHolder(engine::Node* canvas) { Stretched(canvas, "Toasts")->add_component<ToastHolder>(); }

// The hub (kept across loads) puts the screens on the menu side; the level flow comes with it.
void EnsureMenuServices() {
  if (GameStatic* hub = EnsureGameHub()) hub->currentScreen = ScreenType::MAIN_MENU_SCREEN;
  EnsureLevelController();
}

/* HOME */

// The home screen's layout (reference units from the safe area's centre) and colours.
namespace home {
constexpr Box BADGE{{0, 250}, {520, 220}};
constexpr Box TITLE{{0, 30}, {500, 120}};
constexpr Box SUBTITLE{{0, -60}, {500, 50}};
constexpr Box ENTER{{0, -300}, {380, 130}};
constexpr int TITLE_SIZE = 104, SUBTITLE_SIZE = 34, ENTER_SIZE = 54;
const Color BADGE_TINT = Color::rgba8(255, 255, 255, 230);
const Color ENTER_TINT = Color::rgba8(255, 200, 60);
// The title's pulse on each beat, the subtitle's drift and the Play button's breath.
constexpr Vec2 PULSE_SCALE{1.06f, 1.06f};
constexpr float PULSE_SECONDS = 0.12f;
constexpr float DRIFT_RANGE = 14, DRIFT_SPEED = 0.7f;
constexpr float BREATH_SCALE = 1.05f, BREATH_SECONDS = 0.8f, BREATH_DELAY_SECONDS = 0.6f;
}  // namespace home

void BuildHome() {
  EnsureMenuServices();
  engine::Node* canvas = Screen("home_bg");
  auto* home = canvas->add_component<HomeController>();
  // The first screen a player meets is where a platform's tracking prompt would be asked.
  canvas->add_component<AppTrackingController>()->StartTracking();
  engine::Node* badge = ui_build::Placed(canvas, "TitleBadge", home::BADGE);
  badge->add_component<engine::Panel>();
  Picture(badge, Pic("panel"), home::BADGE_TINT);
  engine::Text* title = Text(badge, "Title", home::TITLE.position, home::TITLE.size, menu_texts::TEXT_HOME_TITLE,
                             home::TITLE_SIZE, GOLD, true);
  engine::Text* subtitle = Text(badge, "Subtitle", home::SUBTITLE.position, home::SUBTITLE.size,
                                menu_texts::TEXT_HOME_SUBTITLE, home::SUBTITLE_SIZE, SOFT);
  engine::Button* enter =
      PictureButton(canvas, HomeController::ENTER_BUTTON, "button", home::ENTER.position, home::ENTER.size,
                    menu_texts::TEXT_HOME_PLAY, home::ENTER_SIZE, home::ENTER_TINT);
  Bind(enter, home, &HomeController::EnterGame);
  // The title pulses on the menu theme's beat, the subtitle drifts, the Play button breathes.
  auto* pulse = title->node()->add_component<ImageScaleTick>();
  pulse->scale = home::PULSE_SCALE;
  pulse->time = home::PULSE_SECONDS;
  canvas->add_component<BPMTick>(MENU_BEAT_BPM, std::vector<engine::Handle<engine::Node>>{title->node()});
  auto* drift = subtitle->node()->add_component<MovingLoopUI>();
  drift->range = home::DRIFT_RANGE;
  drift->speed = home::DRIFT_SPEED;
  auto* breathe = enter->node()->add_component<ScaleInOut>();
  breathe->scale = home::BREATH_SCALE;
  breathe->time = home::BREATH_SECONDS;
  breathe->delayTime = home::BREATH_DELAY_SECONDS;
  AddToastHolder(canvas);
}

/* MODE SELECTION */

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

/* CATALOGUE ROWS */

// A song row's layout (reference units from the row's face centre; the swap's portraits from the
// swap's centre) and colours.
namespace song_row {
constexpr Vec2 ROW_SIZE{600, 190};
constexpr Box FACE{{0, 0}, {590, 180}};
constexpr Box INDEX{{-255, 50}, {60, 50}};
constexpr Box NAME{{-40, 55}, {360, 50}};
constexpr Box SINGER{{-40, 15}, {360, 40}};
constexpr Vec2 FIRST_STAR{-250, -5};
constexpr float STAR_STEP_X = 34;
constexpr Vec2 STAR_SIZE{32, 32};
constexpr Box BEST{{-200, -45}, {180, 30}};
constexpr Box FAVOURITE{{250, 50}, {64, 64}};
constexpr Box HINT{{20, -64}, {240, 22}};
// The difficulty picker sits right of the stars, and the swap's second portrait left of Play.
constexpr Box SELECT{{20, -25}, {320, 70}};
constexpr Vec2 DIFFICULTY_AT{-62, 0};
constexpr float DIFFICULTY_WIDTH = 220;
constexpr Box SWAP{{112, 0}, {110, 60}};
constexpr float FIRST_PORTRAIT_X = -27, PORTRAIT_STEP_X = 54;
constexpr Vec2 PORTRAIT_RING{52, 52}, PORTRAIT{44, 44}, PORTRAIT_MARK{54, 54};
constexpr Box PORTRAIT_LOCK{{12, -12}, {26, 26}};
constexpr Box PLAY{{235, -30}, {84, 84}};
constexpr Box LOCK{{60, -25}, {64, 64}};
// The unlock button takes in the advert picture and the count beside it (from the button's centre).
constexpr Box UNLOCK{{216, -25}, {136, 84}};
constexpr Box ADVERT{{-26, 0}, {84, 84}};
constexpr Box REMAINING{{46, 4}, {56, 36}};
constexpr int INDEX_SIZE = 34, NAME_SIZE = 34, SINGER_SIZE = 26, BEST_SIZE = 20, HINT_SIZE = 18, DIFFICULTY_SIZE = 24,
              REMAINING_SIZE = 28;
const Color LOCKED_FACE = Color::rgba8(150, 150, 175);
const Color OPEN_FACE = Color::rgba8(255, 244, 214);
const Color QUIET_INK = Color::rgba8(90, 80, 120);
const Color CLEAR_FACE = Color::rgba8(255, 255, 255, 0);

// The notice row's, from its face's centre.
constexpr Vec2 NOTICE_SIZE{600, 60};
constexpr Box NOTICE_FACE{{0, 0}, {580, 54}};
constexpr Box NOTICE_TEXT{{0, 0}, {560, 50}};
constexpr int NOTICE_TEXT_SIZE = 20;
const Color NOTICE_FILL = Color::rgba8(255, 255, 255, 30);
}  // namespace song_row

engine::Node* BuildSongRow(engine::Node* parent) {
  using namespace song_row;
  engine::Node* row = engine::create_node("SongRow", parent);
  row->make_rect_transform().place({0.5f, 1.0f}, {0, 0}, ROW_SIZE);
  row->rect_transform()->pivot = {0.5f, 1.0f};
  auto* cell = row->add_component<SongUI>();
  engine::Node* face = ui_build::Placed(row, "Face", FACE);
  face->add_component<engine::Panel>();
  cell->mainBackground = engine::Handle<engine::Image>(Picture(face, Pic("row")));
  cell->backgroundColor[0] = LOCKED_FACE;
  cell->backgroundColor[1] = OPEN_FACE;
  cell->indexTxt =
      engine::Handle<engine::Text>(Text(face, "Index", INDEX.position, INDEX.size, "", INDEX_SIZE, INK, true));
  cell->songNameTxt = engine::Handle<engine::Text>(
      Text(face, "Name", NAME.position, NAME.size, "", NAME_SIZE, INK, true, engine::TextAlign::MIDDLE_LEFT));
  cell->songNameTxt->node()->rect_transform()->anchored_position.x = NAME.position.x;
  cell->singerTxt = engine::Handle<engine::Text>(Text(face, "Singer", SINGER.position, SINGER.size, "", SINGER_SIZE,
                                                      QUIET_INK, false, engine::TextAlign::MIDDLE_LEFT));
  for (int k = 0; k < 3; ++k) {
    engine::Node* star =
        Child(face, "Star" + std::to_string(k + 1), CENTRE, {FIRST_STAR.x + STAR_STEP_X * k, FIRST_STAR.y}, STAR_SIZE);
    Picture(star, "Pictures/results/star.png");
    cell->Stars.emplace_back(star);
  }
  engine::Node* best = ui_build::Placed(face, SongUI::HIGHSCORE_CHILD, BEST);
  Label(best, "", BEST_SIZE)->color = QUIET_INK;
  best->add_component<HighScore>();
  // The favourite button: an empty star, with the gold one over it while the song is a favourite.
  engine::Button* fav = PictureButton(face, "Favourite", "fav_off", FAVOURITE.position, FAVOURITE.size);
  engine::Node* on = Child(fav->node(), "On", CENTRE, {0, 0}, FAVOURITE.size);
  Picture(on, Pic("fav_on"));
  auto* star = fav->node()->add_component<TabHeader>();
  star->objActive = engine::Handle<engine::Node>(on);
  cell->favoriteStar = engine::Handle<TabHeader>(star);
  Bind(fav, cell, &SongUI::toggleLikeSong);
  cell->guildText =
      engine::Handle<engine::Text>(Text(face, "Hint", HINT.position, HINT.size, "", HINT_SIZE, QUIET_INK));
  // Play side: the difficulty picker, the character swap and the play button.
  engine::Node* select = ui_build::Placed(face, "SelectMode", SELECT);
  cell->gSelectMode = engine::Handle<engine::Node>(select);
  cell->selectMode =
      engine::Handle<SelectMode>(BuildDifficultyPicker(select, DIFFICULTY_AT, DIFFICULTY_WIDTH, DIFFICULTY_SIZE));
  engine::Node* swapNode = ui_build::Placed(select, "Swap", SWAP);
  auto* swap = swapNode->add_component<SwapCharacterSelect>();
  cell->swapCharacterSelect = engine::Handle<SwapCharacterSelect>(swap);
  for (int k = 0; k < 2; ++k) {
    engine::Button* portrait = Named(PictureButton(swapNode, k == 0 ? "Char1" : "Char2", "select_ring",
                                                   {FIRST_PORTRAIT_X + PORTRAIT_STEP_X * k, 0}, PORTRAIT_RING),
                                     k == 0 ? menu_texts::NAME_SING_OWN_PART : menu_texts::NAME_SING_RIVAL_PART);
    portrait->node()->get_component<engine::Image>()->color = CLEAR_FACE;
    engine::Image* face2 = Picture(Child(portrait->node(), "Portrait", CENTRE, {0, 0}, PORTRAIT), "");
    engine::Node* mark = Child(portrait->node(), "Selected", CENTRE, {0, 0}, PORTRAIT_MARK);
    Picture(mark, Pic("select_ring"));
    if (k == 0) {
      swap->char1Image = engine::Handle<engine::Image>(face2);
      swap->gSelect1 = engine::Handle<engine::Node>(mark);
      Bind(portrait, swap, &SwapCharacterSelect::SelectChar1);
    } else {
      swap->char2Image = engine::Handle<engine::Image>(face2);
      swap->gSelect2 = engine::Handle<engine::Node>(mark);
      engine::Node* lock = ui_build::Placed(portrait->node(), "Lock", PORTRAIT_LOCK);
      Picture(lock, Pic("lock"));
      swap->gLockChar2 = engine::Handle<engine::Node>(lock);
      Bind(portrait, swap, &SwapCharacterSelect::SelectChar2);
    }
  }
  engine::Button* play = PictureButton(face, "Play", "play", PLAY.position, PLAY.size);
  Bind(play, cell, &SongUI::Play);
  cell->playButton = engine::Handle<engine::Node>(play->node());
  // Lock side: the padlock, the adverts still to watch and the unlock button.
  engine::Node* lock = ui_build::Placed(face, "Lock", LOCK);
  Picture(lock, Pic("lock"));
  cell->iconLock = engine::Handle<engine::Node>(lock);
  engine::Button* unlock = PictureButton(face, "Unlock", "ad", UNLOCK.position, UNLOCK.size);
  unlock->node()->get_component<engine::Image>()->color = CLEAR_FACE;
  Picture(ui_build::Placed(unlock->node(), "Advert", ADVERT), Pic("ad"));
  Bind(unlock, cell, &SongUI::viewAdsToUnlock);
  cell->unlockButton = engine::Handle<engine::Node>(unlock->node());
  // The count stands beside the screen of the advert picture, clear of its stand.
  cell->numAdsRemainText =
      engine::Handle<engine::Text>(Text(unlock->node(), "Remaining", REMAINING.position, REMAINING.size, "",
                                        REMAINING_SIZE, INK, true, engine::TextAlign::MIDDLE_LEFT));
  return row;
}

engine::Node* BuildNoticeRow(engine::Node* parent) {
  using namespace song_row;
  engine::Node* row = engine::create_node("NoticeRow", parent);
  row->make_rect_transform().place({0.5f, 1.0f}, {0, 0}, NOTICE_SIZE);
  row->rect_transform()->pivot = {0.5f, 1.0f};
  engine::Node* face = ui_build::Placed(row, "Face", NOTICE_FACE);
  face->add_component<engine::Panel>();
  ui_build::Fill(face, NOTICE_FILL);
  engine::Text* text =
      Text(face, "Text", NOTICE_TEXT.position, NOTICE_TEXT.size, menu_texts::NOTICE_ROW_TEXT, NOTICE_TEXT_SIZE, GOLD);
  text->wrap = true;
  return row;
}

/* CATALOGUE */

// The new-song popup's layout (reference units from the panel's centre) and colours.
namespace new_song {
constexpr Box PANEL{{0, 40}, {540, 640}};
constexpr Box RAYS{{0, 110}, {560, 560}};
constexpr Box FACE{{0, -30}, {520, 560}};
constexpr Box HEADING{{0, 215}, {520, 60}};
constexpr Box DISC{{0, 50}, {200, 200}};
constexpr Box NAME{{0, -90}, {480, 60}};
constexpr Box SINGER{{0, -140}, {480, 44}};
constexpr Box PLAY{{-120, -240}, {220, 90}};
constexpr Box LATER{{120, -240}, {220, 90}};
constexpr int HEADING_SIZE = 38, NAME_SIZE = 42, SINGER_SIZE = 30, PLAY_SIZE = 40, LATER_SIZE = 36;
constexpr float ENTRANCE_SECONDS = 0.45f, RAYS_SECONDS_PER_TURN = 12;
const Color PLAY_TINT = Color::rgba8(120, 230, 120);
const Color LATER_TINT = Color::rgba8(150, 156, 200);
}  // namespace new_song

engine::Node* BuildNewSongPopup(engine::Node* canvas, MainUI* menu) {
  using namespace new_song;
  engine::Node* screen = Stretched(canvas, "NewSongPopup");
  ui_build::Fill(screen, SHADE);
  engine::Node* panel = ui_build::Placed(screen, "Panel", PANEL);
  panel->add_component<engine::Panel>();  // drawn by its face and rays
  Entrance(panel, ShowAnimType::MOVE_FROM_BOTTOM, ENTRANCE_SECONDS);
  engine::Node* rays = ui_build::Placed(panel, "Rays", RAYS);
  Picture(rays, Pic("rays"));
  rays->add_component<RotationLoop>()->timePerLoop = RAYS_SECONDS_PER_TURN;
  Picture(ui_build::Placed(panel, "Face", FACE), Pic("panel"));
  Text(panel, "Heading", HEADING.position, HEADING.size, menu_texts::TEXT_NEW_SONG_HEADING, HEADING_SIZE, GOLD, true);
  auto* card = panel->add_component<SongUI>();
  card->avatar = engine::Handle<engine::Image>(Picture(ui_build::Placed(panel, "Disc", DISC), Pic("disc_0")));
  card->songNameTxt =
      engine::Handle<engine::Text>(Text(panel, "Name", NAME.position, NAME.size, "", NAME_SIZE, Color::white(), true));
  card->singerTxt =
      engine::Handle<engine::Text>(Text(panel, "Singer", SINGER.position, SINGER.size, "", SINGER_SIZE, SOFT));
  Bind(Sounding(PictureButton(panel, "PlayNewSong", "button", PLAY.position, PLAY.size, menu_texts::TEXT_NEW_SONG_PLAY,
                              PLAY_SIZE, PLAY_TINT),
                ButtonType::se_bt_ok),
       menu, &MainUI::playUnlockSong);
  Bind(Sounding(PictureButton(panel, "CloseNewSong", "button", LATER.position, LATER.size,
                              menu_texts::TEXT_NEW_SONG_LATER, LATER_SIZE, LATER_TINT),
                ButtonType::se_bt_cancel),
       menu, &MainUI::hideUnlockSongScreen);
  menu->unlockSongUI = engine::Handle<SongUI>(card);
  // The back key answers "Later", which brings the next song waiting to be announced.
  const engine::Handle<MainUI> owner(menu);
  screen->add_component<BackClosesPanel>()->onBack = [owner] {
    if (MainUI* m = owner.get()) m->hideUnlockSongScreen();
  };
  screen->set_active(false);
  return screen;
}

// The tutorial's layout (reference units from the panel's centre) and colours.
namespace tutorial {
constexpr Box PANEL{{0, 20}, {560, 640}};
constexpr Box HEADING{{0, 250}, {500, 60}};
constexpr Box PICTURE{{0, 50}, {480, 360}};
constexpr Box DESCRIPTION{{0, -180}, {500, 90}};
constexpr Box NEXT{{0, -270}, {240, 80}};
constexpr int HEADING_SIZE = 42, DESCRIPTION_SIZE = 30, NEXT_SIZE = 36;
const Color NEXT_TINT = Color::rgba8(255, 200, 60);
}  // namespace tutorial

Tutorial* BuildTutorialPanel(engine::Node* canvas) {
  using namespace tutorial;
  engine::Node* screen = Stretched(canvas, "TutorialPanel");
  ui_build::Fill(screen, SHADE);
  auto* help = screen->add_component<Tutorial>();
  engine::Node* panel = ui_build::Placed(screen, "Panel", PANEL);
  panel->add_component<engine::Panel>();
  Picture(panel, Pic("panel"));
  Text(panel, "Heading", HEADING.position, HEADING.size, menu_texts::TEXT_TUTORIAL_HEADING, HEADING_SIZE, GOLD, true);
  help->currentImage = engine::Handle<engine::Image>(Picture(ui_build::Placed(panel, "Picture", PICTURE), ""));
  engine::Text* line = Text(panel, "Description", DESCRIPTION.position, DESCRIPTION.size, "", DESCRIPTION_SIZE);
  line->wrap = true;
  help->currentDescription = engine::Handle<engine::Text>(line);
  for (std::size_t step = 0; step < std::size(menu_texts::TEXT_TUTORIAL_STEPS); ++step) {
    engine::Sprite picture;
    picture.path = Pic("tutorial_" + std::to_string(step));
    help->sprites.push_back(picture);
  }
  help->descriptions.assign(std::begin(menu_texts::TEXT_TUTORIAL_STEPS), std::end(menu_texts::TEXT_TUTORIAL_STEPS));
  Bind(PictureButton(panel, "NextStep", "button", NEXT.position, NEXT.size, menu_texts::TEXT_TUTORIAL_NEXT, NEXT_SIZE,
                     NEXT_TINT),
       help, &Tutorial::nextStep);
  screen->add_component<BackClosesPanel>();
  screen->set_active(false);
  return help;
}

// The catalogue's layout (reference units from the safe area's centre; a tab's from the tab row's
// centre; the bottom panel's parts as offsets from its edges) and colours.
namespace catalogue {
// The header's row.
constexpr Box BACK{{-270, 510}, {76, 76}};
constexpr Box TITLE{{-118, 510}, {200, 70}};
constexpr Box HELP{{42, 510}, {80, 70}};
constexpr Box SOUND{{128, 518}, {60, 60}};
constexpr Box MUSIC{{200, 518}, {60, 60}};
constexpr Box RIVAL{{272, 518}, {60, 60}};
// Each switch's state sits under it, within its width: the name on one line, the state below.
constexpr float SWITCH_TEXT_Y = 469;
constexpr Vec2 SWITCH_TEXT_SIZE{60, 34};
constexpr int TITLE_SIZE = 50, HELP_SIZE = 40, RIVAL_SIZE = 24, SWITCH_TEXT_SIZE_PT = 13;
const Color HELP_TINT = Color::rgba8(255, 200, 60);
const Color RIVAL_TINT = Color::rgba8(255, 92, 120);
// The tabs, and the links under the list, share one column pitch.
constexpr Box TABS{{0, 410}, {620, 70}};
constexpr float FIRST_COLUMN_X = -232.5f, COLUMN_STEP_X = 155;
constexpr Vec2 TAB_SIZE{146, 64};
constexpr Vec2 UNDERLINE_AT{0, 9}, UNDERLINE_SIZE{96, 5};
constexpr int TAB_SIZE_PT = 23;
const Color TAB_TINT = Color::rgba8(70, 76, 130);
const Color TAB_ON_TINT = Color::rgba8(12, 14, 30);
// The search row.
constexpr Box SEARCH_FIELD{{-70, 335}, {440, 60}};
constexpr Box SEARCH{{230, 335}, {140, 60}};
constexpr int TYPED_SIZE = 28, PLACEHOLDER_SIZE = 24, SEARCH_SIZE = 26;
constexpr float SEARCH_PADDING = 14;  // the typed text and the placeholder keep off the field's edges
const Color SEARCH_FILL = Color::rgba8(255, 255, 255, 235);
const Color PLACEHOLDER_INK = Color::rgba8(130, 130, 150);
const Color SEARCH_TINT = Color::rgba8(90, 200, 255);
// The bottom panel reaches up to this far above the screen's middle.
constexpr float BOTTOM_PANEL_TOP = 290;
constexpr Vec2 LINKS_MIN{-310, 4}, LINKS_MAX{310, 54};
constexpr Vec2 LINK_SIZE{146, 46};
constexpr int LINK_SIZE_PT = 20;
const Color LINK_TINT = Color::rgba8(150, 156, 200);
constexpr Vec2 LIST_MIN{-310, 60}, LIST_MAX{310, -10};
constexpr float LIST_CONTENT_WIDTH = 620;
constexpr Vec2 BAR_MIN{306, 80}, BAR_MAX{318, -10};
constexpr Vec2 KNOB_SIZE{12, 80};
const Color BAR_FILL = Color::rgba8(255, 255, 255, 40);
const Color KNOB_FILL = Color::rgba8(255, 200, 60, 200);
constexpr Box INFORM{{0, 200}, {560, 60}};
constexpr int INFORM_SIZE = 28;
}  // namespace catalogue

// A list tab: a quiet face with a white label, and, while selected, a dark face with the label
// and an underline in the theme's main colour (which the remote configuration may change).
engine::Button* Tab(engine::Node* parent, const std::string& name, const std::string& label, float x,
                    engine::Handle<TabHeader>* header) {
  using namespace catalogue;
  engine::Button* tab = PictureButton(parent, name, "button", {x, 0}, TAB_SIZE, "", TAB_SIZE_PT, TAB_TINT);
  engine::Node* on = Child(tab->node(), "On", CENTRE, {0, 0}, TAB_SIZE);
  Picture(on, Pic("button"), TAB_ON_TINT);
  engine::Node* underline = Child(on, "Underline", {0.5f, 0}, UNDERLINE_AT, UNDERLINE_SIZE);
  ui_build::Fill(underline, Color::white())->raycast_target = false;
  underline->add_component<ColorConfig>();
  engine::Text* text = Label(Stretched(tab->node(), "Label"), label, TAB_SIZE_PT);
  text->bold = true;
  auto* look = tab->node()->add_component<TabHeader>();
  look->objActive = engine::Handle<engine::Node>(on);
  look->text = engine::Handle<engine::Text>(text);
  *header = engine::Handle<TabHeader>(look);
  return tab;
}

void BuildLevelSelect() {
  using namespace catalogue;
  EnsureMenuServices();
  engine::Node* canvas = Screen("menu_bg");
  // Sounds of the screen: the new-song chime and the two switchable sources.
  auto* sourceSound = canvas->add_component<engine::AudioSource>();
  auto* sourceMusic = canvas->add_component<engine::AudioSource>();
  auto* sounds = canvas->add_component<GameSounds>();
  sounds->audioSound = engine::Handle<engine::AudioSource>(sourceSound);
  sounds->audioMusic = engine::Handle<engine::AudioSource>(sourceMusic);
  sounds->newSong = engine::load_clip_asset("Audio/starResult3.wav");
  if (GameStatic* hub = GameStatic::ins.get()) canvas->add_component<UploadListSong>()->allSong = hub->songData;
  auto* discs = canvas->add_component<SongDiscAvatar>();
  discs->listId = {"sunrise", "lantern", "neon", "harbor", "clockwork", "midnight"};
  for (int k : {3, 0, 1, 1, 2, 0}) {  // the first is also the disc of a song no fragment names
    engine::Sprite disc;
    disc.path = Pic("disc_" + std::to_string(k));
    discs->listAvatar.push_back(disc);
  }

  engine::Node* menuNode = Stretched(canvas, "MainMenu");
  auto* menu = canvas->add_component<MainUI>();
  menu->mainMenu = engine::Handle<engine::Node>(menuNode);

  // Header: back, title, help and the three switches (sound, music, the opponent's notes).
  Bind(Named(PictureButton(menuNode, "Back", "arrow_left", BACK.position, BACK.size), menu_texts::NAME_BACK), menu,
       &MainUI::OnBackButtonClick);
  Text(menuNode, "Title", TITLE.position, TITLE.size, menu_texts::TEXT_SONGS_TITLE, TITLE_SIZE, Color::white(), true);
  Bind(PictureButton(menuNode, "Help", "button", HELP.position, HELP.size, menu_texts::TEXT_HELP, HELP_SIZE, HELP_TINT),
       menu, &MainUI::showTutorial);
  engine::Button* sound =
      Named(PictureButton(menuNode, "SoundToggle", "sound_on", SOUND.position, SOUND.size), menu_texts::NAME_SOUND);
  engine::Button* music =
      Named(PictureButton(menuNode, "MusicToggle", "music_on", MUSIC.position, MUSIC.size), menu_texts::NAME_MUSIC);
  engine::Button* rival = PictureButton(menuNode, "OpponentNotesToggle", "button", RIVAL.position, RIVAL.size,
                                        menu_texts::TEXT_OPPONENT_NOTES, RIVAL_SIZE, RIVAL_TINT);
  Bind(sound, menu, &MainUI::toggleSoundSetting);
  Bind(music, menu, &MainUI::toggleMusicSetting);
  Bind(rival, menu, &MainUI::toggleOpponentNotesSetting);
  auto caption = [menuNode](const char* name, const Box& under) {
    engine::Text* text =
        Text(menuNode, name, {under.position.x, SWITCH_TEXT_Y}, SWITCH_TEXT_SIZE, "", SWITCH_TEXT_SIZE_PT, SOFT);
    text->wrap = true;  // "Sound: On" breaks after the colon
    return engine::Handle<engine::Text>(text);
  };
  menu->soundSettingText = caption("SoundText", SOUND);
  menu->musicSettingText = caption("MusicText", MUSIC);
  menu->opponentNotesSettingText = caption("OpponentNotesText", RIVAL);

  // Tabs.
  engine::Node* tabs = ui_build::Placed(menuNode, "Tabs", TABS);
  struct TabDef {
    const char* name;
    const char* label;
    int kind;
    engine::Handle<TabHeader>* header;
  };
  const TabDef defs[] = {
      {"TabAll", menu_texts::TEXT_TAB_ALL, ListSongController::ALL_SONGS, &menu->tabAllSongs},
      {"TabFavourite", menu_texts::TEXT_TAB_FAVOURITE, ListSongController::FAVOURITE_SONGS, &menu->tabFavoriteSongs},
      {"TabOnline", menu_texts::TEXT_TAB_ONLINE, ListSongController::YOUTUBE_SONGS, &menu->tabYoutubeSongs},
      {"TabNew", menu_texts::TEXT_TAB_NEW, ListSongController::NEWS_SONGS, &menu->tabNewsSongs}};
  for (int i = 0; i < 4; ++i) {
    engine::Button* tab = Tab(tabs, defs[i].name, defs[i].label, FIRST_COLUMN_X + COLUMN_STEP_X * i, defs[i].header);
    const engine::Handle<MainUI> self(menu);
    const int kind = defs[i].kind;
    tab->on_click.add([self, kind] {
      if (MainUI* m = self.get()) m->selectListSong(kind);
    });
  }

  // Search.
  engine::Node* searchBox = ui_build::Placed(menuNode, "SearchField", SEARCH_FIELD);
  ui_build::Fill(searchBox, SEARCH_FILL);
  auto* input = searchBox->add_component<engine::TextInput>();
  input->accessible_name = menu_texts::NAME_SEARCH_FIELD;
  auto inset = [searchBox](const char* name) {
    return Span(searchBox, name, {0, 0}, {1, 1}, {SEARCH_PADDING, 0}, {-SEARCH_PADDING, 0});
  };
  engine::Text* typed = Label(inset("Text"), "", TYPED_SIZE, engine::TextAlign::MIDDLE_LEFT);
  typed->color = INK;
  input->text_component = engine::Handle<engine::Text>(typed);
  engine::Text* hint = Label(inset("Placeholder"), menu_texts::TEXT_SEARCH_PLACEHOLDER, PLACEHOLDER_SIZE,
                             engine::TextAlign::MIDDLE_LEFT);
  hint->color = PLACEHOLDER_INK;
  input->placeholder = engine::Handle<engine::Node>(hint->node());

  // The bottom panel, from under the search row down to the screen's bottom edge: the list and,
  // under it, the links. The banner area lifts its lower edge above a banner.
  engine::Node* bottomPanel = Span(menuNode, "BottomPanel", {0, 0}, {1, 0.5f}, {0, 0}, {0, BOTTOM_PANEL_TOP});
  engine::Node* links = Span(bottomPanel, "Links", {0.5f, 0}, {0.5f, 0}, LINKS_MIN, LINKS_MAX);
  links->add_component<IphoneXBottom>();  // clear of a notched phone's home bar
  auto link = [links](const char* name, const char* label, int i) {
    return PictureButton(links, name, "button", {FIRST_COLUMN_X + COLUMN_STEP_X * i, 0}, LINK_SIZE, label, LINK_SIZE_PT,
                         LINK_TINT);
  };
  link("StorePage", menu_texts::TEXT_LINK_STORE, 0)->on_click.add([] { MainUI::openStore(); });
  Bind(link("Support", menu_texts::TEXT_LINK_SUPPORT, 1), menu, &MainUI::contactSupport);
  Bind(link("DeveloperPage", menu_texts::TEXT_LINK_OUR_GAMES, 2), menu, &MainUI::OpenDevSite);
  Bind(link("Leaderboard", menu_texts::TEXT_LINK_RANKS, 3), menu, &MainUI::showLeaderBoard);

  // The list.
  engine::Node* listNode = Span(bottomPanel, "SongList", {0.5f, 0}, {0.5f, 1}, LIST_MIN, LIST_MAX);
  listNode->add_component<engine::RectMask>();
  auto* scroll = listNode->add_component<engine::ScrollView>();
  engine::Node* content = listNode->create_child("Content");
  content->make_rect_transform().place({0.5f, 1.0f}, {0, 0}, {LIST_CONTENT_WIDTH, 0});
  content->rect_transform()->pivot = {0.5f, 1.0f};
  scroll->content = engine::Handle<engine::Node>(content);
  auto* list = listNode->add_component<ListSongController>();
  auto* rows = listNode->add_component<SongRowsView>();
  rows->list = engine::Handle<ListSongController>(list);
  rows->scroll = engine::Handle<engine::ScrollView>(scroll);
  rows->songTemplate = SONG_ROW_TEMPLATE;
  rows->noticeTemplate = NOTICE_ROW_TEMPLATE;
  rows->unit = 0.5f;  // rows of 200, the notice 60
  list->scroller = engine::Handle<SongListView>(rows);
  list->scrollRect = engine::Handle<engine::ScrollView>(scroll);
  // A thin scroll bar beside the list, top at the list's top.
  engine::Node* bar = Span(bottomPanel, "ScrollBar", {0.5f, 0}, {0.5f, 1}, BAR_MIN, BAR_MAX);
  ui_build::Fill(bar, BAR_FILL);
  auto* slider = bar->add_component<engine::Slider>();
  slider->direction = engine::SliderDirection::BOTTOM_TO_TOP;
  engine::Node* knob = Child(bar, "Knob", CENTRE, {0, 0}, KNOB_SIZE);
  ui_build::Fill(knob, KNOB_FILL)->raycast_target = false;
  slider->handle = engine::Handle<engine::Node>(knob);
  slider->set_value_without_notify(1);
  list->verticalSlider = engine::Handle<engine::Slider>(slider);
  list->searchInputField = engine::Handle<engine::TextInput>(input);
  engine::Text* inform =
      Text(menuNode, "Inform", INFORM.position, INFORM.size, menu_texts::SEARCH_EMPTY_TEXT, INFORM_SIZE, SOFT);
  inform->node()->set_active(false);
  list->informText = engine::Handle<engine::Node>(inform->node());
  menu->listSongController = engine::Handle<ListSongController>(list);
  Bind(PictureButton(menuNode, "Search", "button", SEARCH.position, SEARCH.size, menu_texts::TEXT_SEARCH, SEARCH_SIZE,
                     SEARCH_TINT),
       list, &ListSongController::searchSong);
  const engine::Handle<ListSongController> listHandle(list);
  input->on_value_changed.add([listHandle](const std::string&) {
    if (ListSongController* l = listHandle.get()) l->searchSongValueChange();
  });
  input->on_submit.add([listHandle](const std::string&) {
    if (ListSongController* l = listHandle.get()) l->searchSong();
  });

  BannerArea::Create(canvas, {bottomPanel});
  menu->unlockSongScreen = engine::Handle<engine::Node>(BuildNewSongPopup(canvas, menu));
  Tutorial* help = BuildTutorialPanel(canvas);
  if (GameStatic* hub = GameStatic::ins.get()) hub->tutorial = engine::Handle<Tutorial>(help);
  AddToastHolder(canvas);
}

}  // namespace

void RegisterMenuContent() {
  engine::register_scene(MAIN_SCENE, BuildHome);
  engine::register_scene(HOME_SCENE, BuildHome);
  engine::register_scene(MODE_SELECT_SCENE, BuildModeSelect);
  engine::register_scene(LEVEL_SELECT_SCENE, BuildLevelSelect);
  engine::register_template(SONG_ROW_TEMPLATE, BuildSongRow);
  engine::register_template(NOTICE_ROW_TEMPLATE, BuildNoticeRow);
  BallInfo::RegisterTemplate();
}
