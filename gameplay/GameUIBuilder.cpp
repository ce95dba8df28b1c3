// The round scene's interface layer, built in code on the 640 x 1138 reference canvas.
#include <string>
#include <string_view>

#include "audio/ButtonSound.h"
#include "core/StringUtils.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "gameplay/GameUI.h"
#include "ui/UiBuild.h"

namespace {

const engine::Color PANEL_COLOR = engine::Color::rgba8(24, 26, 48, 235);
const engine::Color SHADE_COLOR = engine::Color::rgba8(0, 0, 0, 170);
const engine::Color BUTTON_COLOR = engine::Color::rgba8(8, 160, 221);
// The heads-up band is opaque: what falls under it is hidden. Its lower edge is a thin light line.
const engine::Color HUD_BAND_COLOR = engine::Color::rgba8(20, 18, 38);
const engine::Color HUD_EDGE_COLOR = engine::Color::rgba8(90, 96, 160);
constexpr float HUD_EDGE_HEIGHT = 4;

engine::RectTransform& placeAt(engine::Node* node, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::RectTransform& rt = node->make_rect_transform();
  rt.place(anchor, position, size);
  return rt;
}

// A full-screen layer that takes every tap while shown, hidden at first.
engine::Node* addScreen(engine::Node* parent, const std::string& name) {
  engine::Node* screen = parent->create_child(name);
  screen->make_rect_transform().stretch();
  auto* shade = screen->add_component<engine::Image>();
  shade->color = SHADE_COLOR;
  screen->set_active(false);
  return screen;
}

engine::Node* addPanel(engine::Node* screen, float height) {
  engine::Node* panel = screen->create_child("Panel");
  placeAt(panel, {0.5f, 0.5f}, {0, 0}, {520, height});
  panel->add_component<engine::Image>()->color = PANEL_COLOR;
  panel->add_component<engine::Panel>();
  return panel;
}

// A button that clicks with the effect of its kind: going on confirms, leaving cancels.
engine::Button* addButton(engine::Node* parent, const std::string& name, const std::string& label,
                          engine::Vec2 position, ButtonType sound) {
  engine::Node* node = parent->create_child(name);
  placeAt(node, {0.5f, 0.5f}, position, {360, 96});
  node->add_component<engine::Image>()->color = BUTTON_COLOR;
  auto* button = node->add_component<engine::Button>();
  node->add_component<ButtonSound>(sound);
  engine::Node* text = node->create_child("Label");
  text->make_rect_transform().stretch();
  ui_build::Label(text, label, 38, engine::TextAlign::MIDDLE_CENTER)->bold = true;
  return button;
}

}  // namespace

engine::Node* BuildHudBand() {
  engine::Node* canvas = ui_build::ScreenCanvas("HudCanvas");
  canvas->get_component<engine::Canvas>()->sort_order = HUD_CANVAS_SORT_ORDER;
  // From above the safe area (a notch shows the band, not the field) down to the band's edge.
  engine::Node* band = ui_build::SafeArea(canvas)->create_child("Band");
  engine::RectTransform& rt = band->make_rect_transform();
  rt.anchor_min = {0, 1};
  rt.anchor_max = {1, 1};
  rt.set_offset_min({0, -HUD_BAND_HEIGHT});
  rt.set_offset_max({0, HUD_BAND_HEIGHT});
  auto* face = band->add_component<engine::Image>();
  face->color = HUD_BAND_COLOR;
  face->raycast_target = false;  // taps on the band still reach the round's lanes
  band->add_component<engine::Panel>();
  engine::Node* edge = band->create_child("Edge");
  engine::RectTransform& ert = edge->make_rect_transform();
  ert.anchor_min = {0, 0};
  ert.anchor_max = {1, 0};
  ert.set_offset_min({0, 0});
  ert.set_offset_max({0, HUD_EDGE_HEIGHT});
  auto* line = edge->add_component<engine::Image>();
  line->color = HUD_EDGE_COLOR;
  line->raycast_target = false;
  return canvas;
}

GameUI* BuildGameUI(engine::Node* canvas) {
  engine::Node* root = canvas->create_child("GameUI");
  root->make_rect_transform().stretch();
  auto* ui = root->add_component<GameUI>();

  // The information line: singer and song, then score, misses and accuracy.
  engine::Node* info = root->create_child("TextInfo");
  placeAt(info, {0.5f, 1.0f}, {-30, -62}, {540, 96});
  // Sized for a long line (" Score:1,234,567 | Misses:130 | Accuracy:98.25%") to stay clear of the pause button.
  engine::Text* infoText = ui_build::Label(info, "", 22, engine::TextAlign::MIDDLE_CENTER);
  infoText->wrap = false;
  ui->textInfo = engine::Handle<engine::Text>(infoText);

  // The count-in: the element at position counter - 1 shows, so the list runs from the last step
  // to the first: "Bắt đầu!", "1", "2", "3".
  engine::Node* countDown = root->create_child("CountDown");
  countDown->make_rect_transform().stretch();
  const char* steps[] = {"Bắt đầu!", "1", "2", "3"};
  for (const char* step : steps) {
    engine::Node* node = countDown->create_child(std::string("Count ") + step);
    placeAt(node, {0.5f, 0.5f}, {0, 80}, {600, 220});
    // The digits fill the box; the word takes a size that keeps it inside the box's width.
    const int size = std::string_view(step).size() > 1 ? 100 : 140;
    engine::Text* text = ui_build::Label(node, step, size, engine::TextAlign::MIDDLE_CENTER);
    text->bold = true;
    text->wrap = false;
    node->set_active(false);
    ui->listCountDown.emplace_back(node);
  }
  countDown->set_active(false);
  ui->gStartGameCountDown = engine::Handle<engine::Node>(countDown);

  // Pause screen, opened by the pause button in the top right corner.
  engine::Node* pauseScreen = addScreen(root, "PauseScreen");
  engine::Node* pausePanel = addPanel(pauseScreen, 420);
  // The title is a static label: its wording is its object's name, which StringUtils writes
  // into it when the screen first shows.
  engine::Node* pauseTitle = pausePanel->create_child("Tạm dừng");
  placeAt(pauseTitle, {0.5f, 0.5f}, {0, 140}, {480, 80});
  engine::Text* pauseTitleText = ui_build::Label(pauseTitle, "", 52, engine::TextAlign::MIDDLE_CENTER);
  pauseTitleText->bold = true;
  pauseScreen->add_component<StringUtils>()->translateText.emplace_back(pauseTitleText);
  const engine::Handle<GameUI> self(ui);
  const engine::Handle<engine::Node> pauseHandle(pauseScreen);
  addButton(pausePanel, "ResumeButton", "Tiếp tục", {0, 10}, ButtonType::se_bt_ok)->on_click.add([self, pauseHandle] {
    if (GameUI* g = self.get()) g->OnPauseScreenPlayButtonClick(pauseHandle.get());
  });
  addButton(pausePanel, "ExitButton", "Thoát", {0, -120}, ButtonType::se_bt_cancel)->on_click.add([self] {
    if (GameUI* g = self.get()) g->OnPauseScreenExitButtonClick();
  });
  ui->gPauseScreen = pauseHandle;

  engine::Node* pauseButton = root->create_child("PauseButton");
  placeAt(pauseButton, {1.0f, 1.0f}, {-52, -56}, {76, 76});
  pauseButton->add_component<engine::Image>()->color = BUTTON_COLOR;
  pauseButton->add_component<ButtonSound>(ButtonType::se_bt);
  pauseButton->add_component<engine::Button>()->on_click.add([self, pauseHandle] {
    if (GameUI* g = self.get()) g->OnPauseButtonClick(pauseHandle.get());
  });
  engine::Node* pauseIcon = pauseButton->create_child("Label");
  pauseIcon->make_rect_transform().stretch();
  ui_build::Label(pauseIcon, "II", 40, engine::TextAlign::MIDDLE_CENTER)->bold = true;

  // Replay screen after a lost round: a revival by rewarded advert, or home.
  engine::Node* replayScreen = addScreen(root, "ReplayScreen");
  engine::Node* replayPanel = addPanel(replayScreen, 520);
  engine::Node* replayTitle = replayPanel->create_child("Title");
  placeAt(replayTitle, {0.5f, 0.5f}, {0, 190}, {480, 80});
  ui_build::Label(replayTitle, "Thua rồi!", 56, engine::TextAlign::MIDDLE_CENTER)->bold = true;
  engine::Node* replayText = replayPanel->create_child("Message");
  placeAt(replayText, {0.5f, 0.5f}, {0, 90}, {460, 110});
  ui_build::Label(replayText, "Xem quảng cáo để hồi sinh và chơi lại bài này?", 30, engine::TextAlign::MIDDLE_CENTER);
  addButton(replayPanel, "RevivalButton", "Hồi sinh", {0, -40}, ButtonType::se_bt_ok)->on_click.add([self] {
    if (GameUI* g = self.get()) g->ShowAdsRewardToRevival();
  });
  addButton(replayPanel, "HomeButton", "Về trang chủ", {0, -170}, ButtonType::se_bt_cancel)->on_click.add([self] {
    if (GameUI* g = self.get()) g->OnPauseScreenExitButtonClick();
  });
  ui->gReplayScreen = engine::Handle<engine::Node>(replayScreen);
  return ui;
}
