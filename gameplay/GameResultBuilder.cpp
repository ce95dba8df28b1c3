// The results panel and the revival offer, built in code on the 640 x 1138 reference canvas.
#include <string>

#include "audio/ButtonSound.h"
#include "audio/GameSounds.h"
#include "engine/audio/audio.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "gameplay/GameResult.h"
#include "gameplay/NumberRunning.h"
#include "gameplay/RoundTexts.h"
#include "gameplay/TimeCountDown.h"
#include "ui/UiBuild.h"

namespace {

using ui_build::Box;
using ui_build::TextStyle;

/* LAYOUT (reference units, from the panel's centre) */
const engine::Color SHADE_COLOR = engine::Color::rgba8(0, 0, 0, 170);
const engine::Color PANEL_COLOR = engine::Color::rgba8(24, 26, 48);
// Replaces the shared button colour on the way home, so that it stands apart from the main button.
const engine::Color HOME_BUTTON_COLOR = engine::Color::rgba8(90, 96, 150);
const engine::Color SOFT_TEXT_COLOR = engine::Color::rgba8(190, 196, 230);
const engine::Color SCORE_COLOR = engine::Color::rgba8(255, 210, 80);
const engine::Color BAR_BACK_COLOR = engine::Color::rgba8(10, 12, 26);
const engine::Color BAR_COLOR = engine::Color::rgba8(110, 220, 120);

// The results panel.
constexpr engine::Vec2 RESULT_PANEL_SIZE{540, 840};
// A Box holds the centre position first and the size second; y grows upwards, so this one spans
// 315 to 385 in a panel whose top edge is at 420.
constexpr Box SONG_NAME{{0, 350}, {500, 70}};
// These describe the side stars; StarRow enlarges and raises the middle one from the same numbers.
constexpr float STARS_Y = 200, STARS_SPACING = 150, STAR_SIZE = 120;
constexpr Box SCORE{{0, 50}, {500, 110}};
constexpr Box HIGH_SCORE{{0, -40}, {500, 50}};
constexpr Box SPEED{{0, -90}, {500, 44}};
constexpr Box RANK_LABEL{{0, -150}, {500, 40}};
constexpr Box RANK{{0, -195}, {500, 50}};
// The way home keeps a margin above the panel's bottom edge.
constexpr Box RESULT_BUTTON{{0, -275}, {360, 90}};
// Spans -400 to -330: 20 units above the panel's bottom edge at -420 and 10 below the result
// button, which ends at -320.
constexpr Box HOME_BUTTON{{0, -365}, {300, 70}};
// The revival offer.
constexpr engine::Vec2 OFFER_PANEL_SIZE{540, 720};
constexpr Box OFFER_TITLE{{0, 290}, {500, 80}};
// The middle star's top reaches about 235 (170 + 13.5 + 51.75), just under the title box, which
// ends at 250.
constexpr float OFFER_STARS_Y = 170, OFFER_STARS_SPACING = 120, OFFER_STAR_SIZE = 90;
constexpr Box OFFER_SCORE{{0, 60}, {500, 60}};
constexpr Box OFFER_HIGH_SCORE{{0, 10}, {500, 44}};
// Shares its centre with TIME_BAR and is 8 units larger each way, which leaves a rim of 4 units
// around the bar.
constexpr Box TIME_BAR_BACK{{0, -55}, {448, 38}};
constexpr Box TIME_BAR{{0, -55}, {440, 30}};
constexpr Box TIME_REMAIN{{0, -115}, {300, 56}};
constexpr Box REVIVAL_HINT{{0, -172}, {500, 40}};
// Spans -303 to -207, clear of the hint above it, which ends at -192.
constexpr Box REVIVAL_BUTTON{{0, -255}, {360, 96}};
// Labels stay on one line: a long song name runs past its box rather than breaking.
const TextStyle TITLE{.size = 44, .bold = true, .wrap = false};
const TextStyle BIG_SCORE{.size = 84, .color = SCORE_COLOR, .bold = true, .wrap = false};
const TextStyle LINE{.size = 32, .wrap = false};
const TextStyle SOFT_LINE{.size = 28, .color = SOFT_TEXT_COLOR, .wrap = false};
const TextStyle SOFT_SMALL{.size = 26, .color = SOFT_TEXT_COLOR, .wrap = false};
const TextStyle RANK_STYLE{.size = 36, .bold = true, .wrap = false};
const TextStyle OFFER_TITLE_STYLE{.size = 52, .bold = true, .wrap = false};
const TextStyle OFFER_SCORE_STYLE{.size = 40, .color = SCORE_COLOR, .bold = true, .wrap = false};
const TextStyle OFFER_LINE{.size = 30, .wrap = false};
const TextStyle COUNT_STYLE{.size = 44, .bold = true, .wrap = false};
const TextStyle HINT{.size = 24, .color = SOFT_TEXT_COLOR, .wrap = false};
constexpr int BIG_BUTTON_FONT = 38, SMALL_BUTTON_FONT = 30;

constexpr const char* STAR_PICTURE = "Pictures/results/star.png";
constexpr const char* STAR_SLOT_PICTURE = "Pictures/results/star_slot.png";
constexpr const char* STAR_GLOW_PICTURE = "Pictures/results/star_glow.png";
// A stem, not a full path: EnsureStarSounds adds the number and the extension, giving
// "Audio/starResult1.wav" for the first star.
constexpr const char* STAR_SOUND = "Audio/starResult";  // + 1..3 + ".wav"

// A button that clicks with the effect of its kind: going on confirms, going back cancels.
engine::Button* AddButton(engine::Node* parent, const std::string& name, const std::string& label, const Box& box,
                          int fontSize, ButtonType sound) {
  engine::Button* button =
      ui_build::Button(parent, name, label, ui_build::CENTRE, box.position, box.size, ui_build::BUTTON_COLOR, fontSize);
  // Sits on the button's own node; the click action is separate and is added by whoever owns the
  // button.
  button->node()->add_component<ButtonSound>(sound);
  return button;
}

// A full-screen layer that takes every tap while shown, with a centred panel; hidden at first.
engine::Node* Screen(engine::Node* parent, const std::string& name, engine::Vec2 panelSize, engine::Node** panel) {
  // Gives back two nodes: the layer, which is what gets shown and hidden, and through `panel` the
  // parent for the contents.
  engine::Node* screen = ui_build::Stretched(parent, name);
  ui_build::Fill(screen, SHADE_COLOR);
  *panel = ui_build::Placed(screen, "Panel", {{0, 0}, panelSize});
  ui_build::Fill(*panel, PANEL_COLOR);
  (*panel)->add_component<engine::Panel>();
  screen->set_active(false);
  return screen;
}

// Three star places in a row: a dark slot always, the star over it (hidden), and with
// `glows` a glow behind. Returns the stars; the glows go to `glowOut` when given.
void StarRow(engine::Node* panel, float y, float spacing, float size, engine::Handle<engine::Node>* stars[3],
             std::vector<engine::Handle<engine::Node>>* glowOut) {
  for (int i = 0; i < 3; ++i) {
    // For the results row (y 200, spacing 150, size 120) the places are x = -150, 0 and 150; the
    // middle one is raised by 18 to y 218 and grows to 138.
    const engine::Vec2 at{(static_cast<float>(i) - 1.0f) * spacing, y + (i == 1 ? size * 0.15f : 0.0f)};
    const float starSize = i == 1 ? size * 1.15f : size;
    // The glow is made before the slot and the star so that it lies behind them; at 1.7 times the
    // star it measures 204 at the sides and about 235 in the middle.
    if (glowOut) {
      engine::Node* glow = ui_build::PictureAt(panel, "Glow" + std::to_string(i + 1),
                                               {at, {starSize * 1.7f, starSize * 1.7f}}, STAR_GLOW_PICTURE)
                               ->node();
      glow->set_active(false);
      // Added from left to right, so index i is the glow of star i + 1, as playStarReveal expects.
      glowOut->emplace_back(glow);
    }
    // Slot and star share place and size, so a revealed star covers its slot and a missing one
    // leaves the slot in view.
    ui_build::PictureAt(panel, "Slot" + std::to_string(i + 1), {at, {starSize, starSize}}, STAR_SLOT_PICTURE);
    engine::Node* star =
        ui_build::PictureAt(panel, "Star" + std::to_string(i + 1), {at, {starSize, starSize}}, STAR_PICTURE)->node();
    star->set_active(false);
    *stars[i] = engine::Handle<engine::Node>(star);
  }
}

// The star sounds play through GameSounds; a round started without the menus has none.
void EnsureStarSounds(engine::Node* holder) {
  // An existing GameSounds is kept as it is; a second one would add another source and another set
  // of clips.
  if (GameSounds::ins) return;
  auto* source = holder->add_component<engine::AudioSource>();
  auto* sounds = holder->add_component<GameSounds>();
  // The clips are played through this source, so it is attached along with them.
  sounds->audioSound = engine::Handle<engine::AudioSource>(source);
  for (int k = 1; k <= 3; ++k)
    sounds->starResult.push_back(engine::load_clip_asset(std::string(STAR_SOUND) + std::to_string(k) + ".wav"));
}

}  // namespace

// The component sits on the root, which stays active; showing and hiding acts on the two screens
// below it, so a closed panel does not switch off the node that runs on_update and the routines.
GameResult* BuildGameResult(engine::Node* canvas, engine::Button** resultButton, engine::Button** homeButton) {
  engine::Node* root = canvas->create_child("GameResult");
  root->make_rect_transform().stretch();
  auto* result = root->add_component<GameResult>();
  EnsureStarSounds(root);

  /* RESULTS */
  engine::Node* panel = nullptr;
  engine::Node* screen = Screen(root, "ResultScreen", RESULT_PANEL_SIZE, &panel);
  result->resultScreen = engine::Handle<engine::Node>(screen);
  result->songNameText = engine::Handle<engine::Text>(ui_build::LabelAt(panel, "SongName", SONG_NAME, "", TITLE));
  // Pointers to the fields themselves, so StarRow fills in star1 to star3 directly, from left to
  // right.
  engine::Handle<engine::Node>* stars[3] = {&result->star1, &result->star2, &result->star3};
  StarRow(panel, STARS_Y, STARS_SPACING, STAR_SIZE, stars, &result->effectStar);
  engine::Text* score = ui_build::LabelAt(panel, "Score", SCORE, "0", BIG_SCORE);
  result->currentScoreText = engine::Handle<engine::Text>(score);
  auto* scoreRun = score->node()->add_component<NumberRunning>();
  // The runner writes to the same label that currentScoreText names, so OpenResults first writes
  // the final score there and then starts the count from 0.
  scoreRun->text = engine::Handle<engine::Text>(score);
  scoreRun->isDotFormat = true;
  result->currentScoreRunning = engine::Handle<NumberRunning>(scoreRun);
  result->highScoreText = engine::Handle<engine::Text>(ui_build::LabelAt(panel, "HighScore", HIGH_SCORE, "", LINE));
  result->speedText = engine::Handle<engine::Text>(ui_build::LabelAt(panel, "Speed", SPEED, "", SOFT_LINE));
  // The label and the number show together, once a rank is known.
  engine::Node* rankLine = ui_build::Stretched(panel, "RankLine");
  // Hidden as a group: the label and the number are children of this node, so updateRankText needs
  // just one switch to show both.
  rankLine->set_active(false);
  result->rankLine = engine::Handle<engine::Node>(rankLine);
  ui_build::LabelAt(rankLine, "RankLabel", RANK_LABEL, round_texts::TEXT_RANK_LABEL, SOFT_SMALL);
  engine::Text* rankText = ui_build::LabelAt(rankLine, "Rank", RANK, round_texts::TEXT_RANK_WAITING, RANK_STYLE);
  auto* rankRun = rankText->node()->add_component<NumberRunning>();
  rankRun->text = engine::Handle<engine::Text>(rankText);
  rankRun->isDotFormat = true;
  result->rankTextRunning = engine::Handle<NumberRunning>(rankRun);
  engine::Button* button =
      AddButton(panel, "ResultButton", round_texts::TEXT_NEXT, RESULT_BUTTON, BIG_BUTTON_FONT, ButtonType::se_bt_ok);
  // No click action is bound here; without this pointer the caller would have to search for the
  // button.
  if (resultButton) *resultButton = button;
  // The way back to the menus after a finished song; the menu shows it when it applies.
  engine::Button* home =
      AddButton(panel, "HomeButton", round_texts::TEXT_HOME, HOME_BUTTON, SMALL_BUTTON_FONT, ButtonType::se_bt_cancel);
  // Relies on ui_build::Button putting an Image on the button's node; the result is used without a
  // null check.
  home->node()->get_component<engine::Image>()->color = HOME_BUTTON_COLOR;
  home->node()->set_active(false);
  if (homeButton) *homeButton = home;

  /* REVIVAL OFFER */
  engine::Node* offerPanel = nullptr;
  // Built after the results screen, under the same root, and hidden like it; hideRevivalDialog
  // runs before the results are shown, so the offer does not cover them.
  engine::Node* offer = Screen(root, "RevivalDialog", OFFER_PANEL_SIZE, &offerPanel);
  result->revivalDialog = engine::Handle<engine::Node>(offer);
  ui_build::LabelAt(offerPanel, "Title", OFFER_TITLE, round_texts::TEXT_REVIVAL_TITLE, OFFER_TITLE_STYLE);
  engine::Handle<engine::Node>* dialogStars[3] = {&result->dialogStar1, &result->dialogStar2, &result->dialogStar3};
  // The offer has no glows, so nullptr is passed and effectStar keeps just the three from the
  // results row.
  StarRow(offerPanel, OFFER_STARS_Y, OFFER_STARS_SPACING, OFFER_STAR_SIZE, dialogStars, nullptr);
  result->dialogCurrentScoreText =
      engine::Handle<engine::Text>(ui_build::LabelAt(offerPanel, "Score", OFFER_SCORE, "", OFFER_SCORE_STYLE));
  result->dialogHighScoreText =
      engine::Handle<engine::Text>(ui_build::LabelAt(offerPanel, "HighScore", OFFER_HIGH_SCORE, "", OFFER_LINE));
  // Made before the bar so that the bar is drawn on top and the dark part shows as it drains.
  ui_build::Fill(ui_build::Placed(offerPanel, "TimeBarBack", TIME_BAR_BACK), BAR_BACK_COLOR);
  engine::Node* bar = ui_build::Placed(offerPanel, "TimeBar", TIME_BAR);
  auto* fill = bar->add_component<engine::Image>();
  fill->color = BAR_COLOR;
  // The bar drains through its fill while its box keeps its size: with 5 of 20 seconds left the
  // fill is 0.25, or 110 of the 440 units.
  fill->fill_method = engine::FillMethod::HORIZONTAL;
  fill->fill_origin = 0;
  // The bar is for display and takes no taps.
  fill->raycast_target = false;
  result->timeImage = engine::Handle<engine::Image>(fill);
  engine::Text* count = ui_build::LabelAt(offerPanel, "TimeRemain", TIME_REMAIN, "", COUNT_STYLE);
  auto* countDown = count->node()->add_component<TimeCountDown>();
  countDown->text = engine::Handle<engine::Text>(count);
  // Once this is set, the countdown's end closes the offer; on_update does so itself just when
  // there is no countdown.
  result->timeRemainCountDown = engine::Handle<TimeCountDown>(countDown);
  // The click action holds a handle rather than the raw pointer, so a tap after the component is
  // gone does nothing.
  const engine::Handle<GameResult> self(result);
  ui_build::LabelAt(offerPanel, "RevivalHint", REVIVAL_HINT, round_texts::TEXT_REVIVAL_HINT, HINT);
  AddButton(offerPanel, "RevivalButton", round_texts::TEXT_REVIVAL_BUTTON, REVIVAL_BUTTON, BIG_BUTTON_FONT,
            ButtonType::se_bt_ok)
      ->on_click.add([self] {
        if (GameResult* g = self.get()) g->showAdsRewardToRevival();
      });
  // Both screens are still hidden here, and onRevivalClosed is left for the host to set.
  return result;
}
