#include "gameplay/GameScene.h"

#include <string>
#include <vector>

#include "audio/MusicController.h"
#include "audio/MusicPlayer.h"
#include "catalogue/SongDataAsset.h"
#include "characters/StageArt.h"
#include "core/DebugList.h"
#include "core/GameStatic.h"
#include "effects/ImageAnimate.h"
#include "engine/log/log.h"
#include "engine/render/particle_burst.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "gameplay/BoxBase.h"
#include "gameplay/BoxNumText.h"
#include "gameplay/GameController.h"
#include "gameplay/GameHub.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapTemplates.h"
#include "gameplay/RoundEndMenu.h"
#include "gameplay/TestGameController.h"
#include "services/BannerArea.h"
#include "ui/AlphaLoading.h"
#include "ui/IphoneXTop.h"
#include "ui/UiBuild.h"

namespace {

constexpr const char* TAG = "GameScene";
constexpr engine::Color BACKGROUND = engine::Color::rgba8(18, 16, 34);

/* SORTING ORDERS: the stage (-100..50, MapTemplates.h) lies below the field */
constexpr int GUIDE_ORDER = 60;
constexpr int TAP_LINE_ORDER = 70;
constexpr int RECEPTOR_ORDER = 71;
constexpr int LINE_ORDER = 80;
constexpr int ICON_ORDER = 82;
constexpr int FLASH_ORDER = 90;
constexpr int PARTICLE_ORDER = 95;

constexpr float FLASH_SECONDS = 0.04f;  // per frame of the lane feedback
constexpr float GUIDE_ALPHA = 0.35f;
constexpr float GUIDE_HEIGHT = 12.0f;  // field units: from below the tap line to above the view

engine::SpriteRenderer* AddSprite(engine::Node* node, const engine::Sprite& sprite, int order) {
  auto* renderer = node->add_component<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->sorting_order = order;
  return renderer;
}

// A picture resized so that its height is one field unit (the box code scales it to its size).
engine::Sprite UnitHigh(engine::Sprite sprite, float pixelHeight) {
  sprite.pixels_per_unit = pixelHeight;
  return sprite;
}

/* TEMPLATES */

void FillBoxPictures(BoxBase* box, bool shortBox) {
  for (int lane = 0; lane < stage_art::LANES; ++lane) {
    // A short box is scaled to DEFAULT_BOX_SIZE by the box itself, so its picture is one unit wide.
    engine::Sprite mine = stage_art::ShortBox(lane, false);
    engine::Sprite theirs = stage_art::ShortBox(lane, true);
    if (shortBox) {
      mine = UnitHigh(mine, 128);
      theirs = UnitHigh(theirs, 128);
    }
    box->iconSpriteList.push_back(mine);
    box->iconSpriteListOpponent.push_back(theirs);
    if (!shortBox) {
      // Hold lines are 32 x 128 pixels, stretched along y by the box's height from its origin.
      engine::Sprite line = UnitHigh(stage_art::HoldLine(lane, false), 128);
      engine::Sprite lineOp = UnitHigh(stage_art::HoldLine(lane, true), 128);
      line.pivot = lineOp.pivot = {0.5f, 0.0f};
      box->lineSpriteList.push_back(line);
      box->lineSpriteListOpponent.push_back(lineOp);
    }
  }
}

engine::Node* BuildShortBox(engine::Node* parent) {
  engine::Node* root = engine::create_node("BoxSquare", parent);
  auto* box = root->add_component<BoxBase>();
  FillBoxPictures(box, true);
  engine::Node* icon = root->create_child("Icon");
  box->icon = engine::Handle<engine::SpriteRenderer>(AddSprite(icon, box->iconSpriteList[0], ICON_ORDER));
  return root;
}

// The hold line's picture sits on a child, widened: the box sets the line object's own scale.
engine::SpriteRenderer* BuildHoldLine(engine::Node* lineObject, const engine::Sprite& sprite) {
  engine::Node* picture = lineObject->create_child("Picture");
  picture->transform().set_local_scale({1.6f, 1, 1});
  return AddSprite(picture, sprite, LINE_ORDER);
}

engine::Node* BuildLongBox(engine::Node* parent) {
  engine::Node* root = engine::create_node("BoxSquareLong", parent);
  auto* box = root->add_component<BoxBase>();
  FillBoxPictures(box, false);
  engine::Node* line = root->create_child("Line");
  box->lineObj = engine::Handle<engine::Node>(line);
  box->line = engine::Handle<engine::SpriteRenderer>(BuildHoldLine(line, box->lineSpriteList[0]));
  engine::Node* clone = root->create_child("LineClone");
  box->cloneLineObj = engine::Handle<engine::Node>(clone);
  box->lineClone = engine::Handle<engine::SpriteRenderer>(BuildHoldLine(clone, box->lineSpriteList[0]));
  clone->set_active(false);
  engine::Node* icon = root->create_child("Icon");
  box->icon = engine::Handle<engine::SpriteRenderer>(AddSprite(icon, box->iconSpriteList[0], ICON_ORDER));
  return root;
}

engine::Node* BuildTapArea(engine::Node* parent) {
  engine::Node* root = engine::create_node("TapArea", parent);
  AddSprite(root, stage_art::TapLine(), TAP_LINE_ORDER);
  for (int lane = 0; lane < stage_art::LANES; ++lane) {
    engine::Node* receptor = root->create_child("Lane" + std::to_string(lane));
    receptor->transform().set_local_position({LaneX(lane), 0, 0});
    AddSprite(receptor, stage_art::Receptor(lane), RECEPTOR_ORDER);
    engine::Node* flash = receptor->create_child("Touch");
    AddSprite(flash, engine::Sprite{}, FLASH_ORDER);
    auto* anim = flash->add_component<ImageAnimate>();
    anim->spriteList = stage_art::TouchEffectFrames();
    anim->timeChange = FLASH_SECONDS;
    anim->isLoop = false;
    anim->autoPlay = false;
  }
  return root;
}

engine::Node* BuildTouchEffect(engine::Node* parent) {
  engine::Node* root = engine::create_node("TouchEffect", parent);
  auto* burst = root->add_component<engine::ParticleBurst>();
  burst->emit_on_enable = false;
  burst->count = 14;
  burst->lifetime = 0.4f;
  burst->speed = 3.5f;
  burst->size = 0.16f;
  burst->colour_a = engine::Color::rgba8(255, 240, 150);
  burst->colour_b = engine::Color::rgba8(255, 170, 60);
  burst->sorting_order = PARTICLE_ORDER;
  return root;
}

engine::Node* BuildScoreText(engine::Node* parent) {
  engine::Node* root = engine::create_node("BoxNumText", parent);
  engine::RectTransform& rt = root->make_rect_transform();
  rt.anchor_min = rt.anchor_max = {0, 0};
  rt.size_delta = {120, 48};
  auto* label = root->add_component<engine::Text>();
  label->font_size = 32;
  label->bold = true;
  label->align = engine::TextAlign::MIDDLE_CENTER;
  label->raycast_target = false;
  auto* floating = root->add_component<BoxNumText>();
  floating->text = engine::Handle<engine::Text>(label);
  return root;
}

/* SCENE PARTS */

// The level flow outlives rounds. Started straight into the round (no menu before it), the scene
// makes one and starts free play with the first song of the catalogue.
void EnsureLevelFlow() {
  if (LevelController::ins) return;
  if (LevelController* flow = EnsureLevelController())
    flow->StartGame(GameMode::FreePlay, flow->songData->listSong.front()->id);
}

engine::Node* BuildGameOver(engine::Node* canvas) {
  engine::Node* panel = canvas->create_child("GameOver");
  panel->make_rect_transform().stretch();
  auto* dim = panel->add_component<engine::Image>();
  dim->color = engine::Color(0, 0, 0, 0.6f);
  engine::Node* label = panel->create_child("Text");
  label->make_rect_transform().stretch();
  auto* text = label->add_component<engine::Text>();
  text->text = "Game Over";
  text->font_size = 64;
  text->bold = true;
  text->align = engine::TextAlign::MIDDLE_CENTER;
  text->raycast_target = false;
  panel->set_active(false);
  return panel;
}

void BuildGame() {
  EnsureLevelFlow();
  GameStatic* hub = EnsureGameHub();
  DebugList::Instance();  // the debug commands "kc" and "sc"; kept across loads

  engine::Node* cameraNode = engine::create_node("Main Camera");
  auto* camera = cameraNode->add_component<engine::Camera>();
  camera->orthographic_size = GAME_CAMERA_SIZE;
  camera->background = BACKGROUND;

  engine::Node* stage = engine::create_node("Stage");

  // The field: lane markers at the spawn row, the two height markers, the moving container.
  engine::Node* field = engine::create_node("Field");
  std::vector<engine::Handle<engine::Node>> lanes;
  for (int lane = 0; lane < stage_art::LANES; ++lane) {
    engine::Node* marker = field->create_child("Lane" + std::to_string(lane));
    marker->transform().set_local_position({LaneX(lane), LANE_SPAWN_Y, 0});
    lanes.emplace_back(marker);
    engine::Node* guide = field->create_child("Guide" + std::to_string(lane));
    guide->transform().set_local_position({LaneX(lane), BOTTOM_MARKER_Y, 0});
    guide->transform().set_local_scale({1, GUIDE_HEIGHT / 3.2f, 1});
    engine::Sprite sprite = stage_art::LaneMarker();
    sprite.pivot = {0.5f, 0.0f};
    AddSprite(guide, sprite, GUIDE_ORDER)->set_alpha(GUIDE_ALPHA);
  }
  engine::Node* top = field->create_child("Top");
  top->transform().set_local_position({0, TOP_MARKER_Y, 0});
  engine::Node* bottom = field->create_child("Bottom1");
  bottom->transform().set_local_position({0, BOTTOM_MARKER_Y, 0});
  engine::Node* boxes = field->create_child("Boxes");

  engine::Node* musicNode = engine::create_node("MusicController");
  auto* player = musicNode->add_component<MusicPlayer>();
  auto* music = musicNode->add_component<MusicController>();
  music->musicPlayer = engine::Handle<MusicPlayer>(player);

  // The score area covers the whole window (the boxes' scores follow the field there); the
  // round's controls stay inside the safe area.
  BuildHudBand();
  engine::Node* canvasNode = ui_build::ScreenCanvas("Canvas");
  engine::Node* scoreArea = canvasNode->find("Backdrop");
  scoreArea->set_name("ScoreArea");
  engine::Node* area = ui_build::SafeArea(canvasNode);
  HealthBar* healthBar = BuildHealthBar(area);
  GameUI* ui = BuildGameUI(area);
  engine::Node* gameOver = BuildGameOver(area);
  RoundEndMenu* roundEnd = BuildRoundEnd(area, ui);  // above the rest of the interface
  // The results and the revival offer keep above the banner shown once a round is over.
  BannerArea::Create(area, {area->find("GameResult")});
  // The top row (the information line, the pause button, the health bar) clears a notch; the
  // information line's margin also hangs the strip that covers it.
  for (engine::Node* topRow : {ui->textInfo ? ui->textInfo->node() : nullptr, ui->node()->find("PauseButton"),
                               healthBar ? healthBar->node() : nullptr}) {
    if (!topRow) continue;
    auto* notch = topRow->add_component<IphoneXTop>();
    notch->canvas = engine::Handle<engine::Node>(canvasNode);
    notch->isCreateHeader = ui->textInfo && topRow == ui->textInfo->node();
  }

  engine::Node* controllerNode = engine::create_node("GameController");
  auto* round = controllerNode->add_component<GameController>();
  round->boxesContainer = engine::Handle<engine::Node>(boxes);
  round->boxSquareTemplate = SHORT_BOX_TEMPLATE;
  round->boxSquareLongTemplate = LONG_BOX_TEMPLATE;
  round->boxNumTxtTemplate = SCORE_TEXT_TEMPLATE;
  round->touchEffectTemplate = TOUCH_EFFECT_TEMPLATE;
  round->defaultBoxPos = lanes;
  round->mainCamera = engine::Handle<engine::Camera>(camera);
  round->bottom1Transform = engine::Handle<engine::Node>(bottom);
  round->topTransform = engine::Handle<engine::Node>(top);
  round->gDefaultTapArea = TAP_AREA_TEMPLATE;
  round->background = engine::Handle<engine::Node>(stage);
  round->healthBar = engine::Handle<HealthBar>(healthBar);
  round->gGameOver = engine::Handle<engine::Node>(gameOver);
  round->gameUI = engine::Handle<GameUI>(ui);
  round->musicController = engine::Handle<MusicController>(music);
  round->boxScoreArea = engine::Handle<engine::Node>(scoreArea);
  round->roundEndMenu = engine::Handle<RoundEndMenu>(roundEnd);

  // A test driver: the console's "show-obj" pops the pause button.
  engine::Node* testNode = engine::create_node("TestGameController");
  testNode->add_component<TestGameController>()->testObj =
      engine::Handle<engine::Node>(ui->node()->find("PauseButton"));

  if (hub) {
    hub->gameController = engine::Handle<GameController>(round);
    hub->boxScoreArea = engine::Handle<engine::Node>(scoreArea);
    hub->currentScreen = ScreenType::GAME_SCREEN;
  }
}

}  // namespace

float LaneX(int lane) { return (static_cast<float>(lane) - 1.5f) * LANE_SPACING; }

/* REGISTRATION */

std::shared_ptr<SongData> BuiltInSongData() {
  static std::shared_ptr<SongData> songs;
  if (!songs) songs = SongDataAsset::load();
  return songs;
}

void RegisterGameScene() {
  engine::register_template(SHORT_BOX_TEMPLATE, BuildShortBox);
  engine::register_template(LONG_BOX_TEMPLATE, BuildLongBox);
  engine::register_template(TAP_AREA_TEMPLATE, BuildTapArea);
  engine::register_template(SCORE_TEXT_TEMPLATE, BuildScoreText);
  engine::register_template(TOUCH_EFFECT_TEMPLATE, BuildTouchEffect);
  engine::register_scene(GAME_SCENE, BuildGame);
}

void RegisterGameContent() {
  RegisterGameScene();
  RegisterMapTemplates();
  AlphaLoading::RegisterTemplate();
  RegisterResultsContent();
}
