// The results panel and the revival offer, built in code on the 640 x 1138 reference canvas.
#include <string>

#include "audio/GameSounds.h"
#include "engine/audio/audio.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/GameResult.h"
#include "gameplay/NumberRunning.h"
#include "gameplay/RoundTexts.h"
#include "gameplay/TimeCountDown.h"

namespace {

const engine::Color SHADE_COLOR = engine::Color::rgba8(0, 0, 0, 170);
const engine::Color PANEL_COLOR = engine::Color::rgba8(24, 26, 48);
const engine::Color BUTTON_COLOR = engine::Color::rgba8(8, 160, 221);
const engine::Color HOME_BUTTON_COLOR = engine::Color::rgba8(90, 96, 150);
const engine::Color TEXT_COLOR = engine::Color::white();
const engine::Color SOFT_TEXT_COLOR = engine::Color::rgba8(190, 196, 230);
const engine::Color SCORE_COLOR = engine::Color::rgba8(255, 210, 80);
const engine::Color BAR_BACK_COLOR = engine::Color::rgba8(10, 12, 26);
const engine::Color BAR_COLOR = engine::Color::rgba8(110, 220, 120);

constexpr const char* STAR_PICTURE = "Pictures/results/star.png";
constexpr const char* STAR_SLOT_PICTURE = "Pictures/results/star_slot.png";
constexpr const char* STAR_GLOW_PICTURE = "Pictures/results/star_glow.png";
constexpr const char* STAR_SOUND = "Audio/starResult";  // + 1..3 + ".wav"

engine::Node* Place(engine::Node* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size) {
  engine::Node* node = parent->create_child(name);
  node->make_rect_transform().place({0.5f, 0.5f}, position, size);
  return node;
}

engine::Text* Label(engine::Node* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                    int fontSize, bool bold, engine::Color color, const std::string& text = "") {
  engine::Node* node = Place(parent, name, position, size);
  auto* label = node->add_component<engine::Text>();
  label->text = text;
  label->font_size = fontSize;
  label->bold = bold;
  label->color = color;
  label->align = engine::TextAlign::MIDDLE_CENTER;
  label->wrap = false;
  label->raycast_target = false;
  return label;
}

engine::Node* Picture(engine::Node* parent, const std::string& name, const char* path, engine::Vec2 position,
                      float size) {
  engine::Node* node = Place(parent, name, position, {size, size});
  auto* image = node->add_component<engine::Image>();
  image->sprite.path = path;
  image->raycast_target = false;
  return node;
}

// A full-screen layer that takes every tap while shown, with a centred panel; hidden at first.
engine::Node* Screen(engine::Node* parent, const std::string& name, engine::Vec2 panelSize, engine::Node** panel) {
  engine::Node* screen = parent->create_child(name);
  screen->make_rect_transform().stretch();
  screen->add_component<engine::Image>()->color = SHADE_COLOR;
  *panel = Place(screen, "Panel", {0, 0}, panelSize);
  (*panel)->add_component<engine::Image>()->color = PANEL_COLOR;
  screen->set_active(false);
  return screen;
}

engine::Button* AddButton(engine::Node* parent, const std::string& name, const std::string& label,
                          engine::Vec2 position, engine::Vec2 size, int fontSize) {
  engine::Node* node = Place(parent, name, position, size);
  node->add_component<engine::Image>()->color = BUTTON_COLOR;
  auto* button = node->add_component<engine::Button>();
  engine::Node* text = node->create_child("Label");
  text->make_rect_transform().stretch();
  auto* t = text->add_component<engine::Text>();
  t->text = label;
  t->font_size = fontSize;
  t->bold = true;
  t->color = TEXT_COLOR;
  t->align = engine::TextAlign::MIDDLE_CENTER;
  t->raycast_target = false;
  return button;
}

// Three star places in a row: a dark slot always, the star over it (hidden), and with
// `glows` a glow behind. Returns the stars; the glows go to `glowOut` when given.
void StarRow(engine::Node* panel, float y, float spacing, float size, engine::Handle<engine::Node>* stars[3],
             std::vector<engine::Handle<engine::Node>>* glowOut) {
  for (int i = 0; i < 3; ++i) {
    const engine::Vec2 at{(static_cast<float>(i) - 1.0f) * spacing, y + (i == 1 ? size * 0.15f : 0.0f)};
    const float starSize = i == 1 ? size * 1.15f : size;
    if (glowOut) {
      engine::Node* glow = Picture(panel, "Glow" + std::to_string(i + 1), STAR_GLOW_PICTURE, at, starSize * 1.7f);
      glow->set_active(false);
      glowOut->emplace_back(glow);
    }
    Picture(panel, "Slot" + std::to_string(i + 1), STAR_SLOT_PICTURE, at, starSize);
    engine::Node* star = Picture(panel, "Star" + std::to_string(i + 1), STAR_PICTURE, at, starSize);
    star->set_active(false);
    *stars[i] = engine::Handle<engine::Node>(star);
  }
}

// The star sounds play through GameSounds; a round started without the menus has none.
void EnsureStarSounds(engine::Node* holder) {
  if (GameSounds::ins) return;
  auto* source = holder->add_component<engine::AudioSource>();
  auto* sounds = holder->add_component<GameSounds>();
  sounds->audioSound = engine::Handle<engine::AudioSource>(source);
  for (int k = 1; k <= 3; ++k)
    sounds->starResult.push_back(engine::load_clip_asset(std::string(STAR_SOUND) + std::to_string(k) + ".wav"));
}

}  // namespace

GameResult* BuildGameResult(engine::Node* canvas, engine::Button** resultButton, engine::Button** homeButton) {
  engine::Node* root = canvas->create_child("GameResult");
  root->make_rect_transform().stretch();
  auto* result = root->add_component<GameResult>();
  EnsureStarSounds(root);

  /* RESULTS */
  engine::Node* panel = nullptr;
  engine::Node* screen = Screen(root, "ResultScreen", {540, 840}, &panel);
  result->resultScreen = engine::Handle<engine::Node>(screen);
  result->songNameText =
      engine::Handle<engine::Text>(Label(panel, "SongName", {0, 350}, {500, 70}, 44, true, TEXT_COLOR));
  engine::Handle<engine::Node>* stars[3] = {&result->star1, &result->star2, &result->star3};
  StarRow(panel, 200, 150, 120, stars, &result->effectStar);
  engine::Text* score = Label(panel, "Score", {0, 50}, {500, 110}, 84, true, SCORE_COLOR, "0");
  result->currentScoreText = engine::Handle<engine::Text>(score);
  auto* scoreRun = score->node()->add_component<NumberRunning>();
  scoreRun->text = engine::Handle<engine::Text>(score);
  scoreRun->isDotFormat = true;
  result->currentScoreRunning = engine::Handle<NumberRunning>(scoreRun);
  result->highScoreText =
      engine::Handle<engine::Text>(Label(panel, "HighScore", {0, -40}, {500, 50}, 32, false, TEXT_COLOR));
  result->speedText =
      engine::Handle<engine::Text>(Label(panel, "Speed", {0, -90}, {500, 44}, 28, false, SOFT_TEXT_COLOR));
  Label(panel, "RankLabel", {0, -150}, {500, 40}, 26, false, SOFT_TEXT_COLOR, "Xếp hạng");
  engine::Text* rankText =
      Label(panel, "Rank", {0, -195}, {500, 50}, 36, true, TEXT_COLOR, round_texts::TEXT_RANK_WAITING);
  auto* rankRun = rankText->node()->add_component<NumberRunning>();
  rankRun->text = engine::Handle<engine::Text>(rankText);
  rankRun->isDotFormat = true;
  result->rankTextRunning = engine::Handle<NumberRunning>(rankRun);
  engine::Button* button = AddButton(panel, "ResultButton", "Tiếp tục", {0, -285}, {360, 90}, 38);
  if (resultButton) *resultButton = button;
  // The way back to the menus after a finished song; the menu shows it when it applies.
  engine::Button* home = AddButton(panel, "HomeButton", "Về trang chủ", {0, -380}, {300, 70}, 30);
  home->node()->get_component<engine::Image>()->color = HOME_BUTTON_COLOR;
  home->node()->set_active(false);
  if (homeButton) *homeButton = home;

  /* REVIVAL OFFER */
  engine::Node* offerPanel = nullptr;
  engine::Node* offer = Screen(root, "RevivalDialog", {540, 720}, &offerPanel);
  result->revivalDialog = engine::Handle<engine::Node>(offer);
  Label(offerPanel, "Title", {0, 290}, {500, 80}, 52, true, TEXT_COLOR, "Hồi sinh?");
  engine::Handle<engine::Node>* dialogStars[3] = {&result->dialogStar1, &result->dialogStar2, &result->dialogStar3};
  StarRow(offerPanel, 170, 120, 90, dialogStars, nullptr);
  result->dialogCurrentScoreText =
      engine::Handle<engine::Text>(Label(offerPanel, "Score", {0, 60}, {500, 60}, 40, true, SCORE_COLOR));
  result->dialogHighScoreText =
      engine::Handle<engine::Text>(Label(offerPanel, "HighScore", {0, 10}, {500, 44}, 30, false, TEXT_COLOR));
  Place(offerPanel, "TimeBarBack", {0, -55}, {448, 38})->add_component<engine::Image>()->color = BAR_BACK_COLOR;
  engine::Node* bar = Place(offerPanel, "TimeBar", {0, -55}, {440, 30});
  auto* fill = bar->add_component<engine::Image>();
  fill->color = BAR_COLOR;
  fill->fill_method = engine::FillMethod::HORIZONTAL;
  fill->fill_origin = 0;
  fill->raycast_target = false;
  result->timeImage = engine::Handle<engine::Image>(fill);
  engine::Text* count = Label(offerPanel, "TimeRemain", {0, -115}, {300, 56}, 44, true, TEXT_COLOR);
  auto* countDown = count->node()->add_component<TimeCountDown>();
  countDown->text = engine::Handle<engine::Text>(count);
  result->timeRemainCountDown = engine::Handle<TimeCountDown>(countDown);
  const engine::Handle<GameResult> self(result);
  Label(offerPanel, "RevivalHint", {0, -172}, {500, 40}, 24, false, SOFT_TEXT_COLOR,
        "Xem quảng cáo để chơi lại bài này");
  AddButton(offerPanel, "RevivalButton", "Hồi sinh", {0, -255}, {360, 96}, 38)->on_click.add([self] {
    if (GameResult* g = self.get()) g->showAdsRewardToRevival();
  });
  return result;
}
