#pragma once
// What the menu scenes' builders share (MenuScenes.cpp registers them; HomeScene.cpp,
// ModeSelectScene.cpp, SongRowTemplates.cpp and LevelSelectScene.cpp build one screen each):
// the menu palette, the label, button and panel helpers and the screen frame. Not for other code.
#include <string>

#include "audio/ButtonSound.h"
#include "characters/ColorConfig.h"
#include "core/GameStatic.h"
#include "effects/ShowAnimation.h"
#include "engine/ui/panel.h"
#include "gameplay/GameHub.h"
#include "gameplay/LevelController.h"
#include "ui/SceneControllerBase.h"
#include "ui/TabHeader.h"
#include "ui/ToastHolder.h"
#include "ui/UiBuild.h"

class SelectMode;

namespace menu_scenes {

using engine::Color;
using engine::Vec2;
using ui_build::Box;
using ui_build::CENTRE;
using ui_build::Child;
using ui_build::Label;
using ui_build::Picture;
using ui_build::Stretched;

inline const Color INK = Color::rgba8(28, 22, 44);
inline const Color SOFT = Color::rgba8(190, 196, 230);
inline const Color GOLD = Color::rgba8(255, 210, 80);
inline const Color SHADE = Color::rgba8(0, 0, 0, 170);
// The menu theme's tempo, for the title's pulse.
inline constexpr int MENU_BEAT_BPM = 100;

inline std::string Pic(const std::string& name) { return "Pictures/menus/" + name + ".png"; }

// The shared builder's label at `pos`, `size` big; the quiet texts (SOFT) also follow the theme's
// main colour, which the remote configuration may change.
inline engine::Text* Text(engine::Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                          int fontSize, Color color = Color::white(), bool bold = false,
                          engine::TextAlign align = engine::TextAlign::MIDDLE_CENTER) {
  engine::Text* label = ui_build::LabelAt(parent, name, {pos, size}, text,
                                          {.size = fontSize, .color = color, .bold = bold, .align = align});
  if (color == SOFT) label->node()->add_component<ColorConfig>();
  return label;
}

// A button with a picture face (tinted), and a label over it when `label` is not empty.
inline engine::Button* PictureButton(engine::Node* parent, const std::string& name, const std::string& picture,
                                     Vec2 pos, Vec2 size, const std::string& label = "", int fontSize = 30,
                                     Color tint = Color::white(), Color labelColor = INK) {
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
inline engine::Button* Sounding(engine::Button* button, ButtonType type) {
  button->node()->add_component<ButtonSound>(type);
  return button;
}

// A child spanning from `anchorMin` to `anchorMax` of its parent, its corners `offsetMin` and
// `offsetMax` away from them (what a panel that grows with the screen is laid out by).
inline engine::Node* Span(engine::Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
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
inline engine::Button* Named(engine::Button* button, const char* name) {
  button->accessible_name = name;
  return button;
}

// Panels come in with an entrance each time they are shown.
inline void Entrance(engine::Node* node, ShowAnimType type, float seconds) {
  auto* show = node->add_component<ShowAnimation>();
  show->showAnimType = type;
  show->timeAnim = seconds;
}

template <class T, class F>
inline void Bind(engine::Button* button, T* target, F action) {
  const engine::Handle<T> self(target);
  button->on_click.add([self, action] {
    if (T* t = self.get()) (t->*action)();
  });
}

// The screen's backdrop covers the whole window; its controls stay inside the safe area, which
// is what the returned node is.
inline engine::Node* Screen(const std::string& backdrop) {
  ui_build::Camera();
  engine::Node* canvas = ui_build::ScreenCanvas("Canvas");
  Picture(canvas->find("Backdrop"), Pic(backdrop));
  engine::Node* area = ui_build::SafeArea(canvas);
  area->add_component<SceneControllerBase>();
  return area;
}

// The screen's toasts rise above everything else on it: made last.
inline void AddToastHolder(engine::Node* canvas) { Stretched(canvas, "Toasts")->add_component<ToastHolder>(); }

// The hub (kept across loads) puts the screens on the menu side; the level flow comes with it.
inline void EnsureMenuServices() {
  if (GameStatic* hub = EnsureGameHub()) hub->currentScreen = ScreenType::MAIN_MENU_SCREEN;
  EnsureLevelController();
}

/* THE SCREENS (one file each) */

void BuildHome();
void BuildModeSelect();
void BuildLevelSelect();
// The easy, normal and hard picker with two arrows, on mode selection and on each song row.
SelectMode* BuildDifficultyPicker(engine::Node* parent, Vec2 pos, float width, int fontSize);
engine::Node* BuildSongRow(engine::Node* parent);
engine::Node* BuildNoticeRow(engine::Node* parent);

}  // namespace menu_scenes
