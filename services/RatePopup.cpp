/*
 * Runs the rating prompt as a chain of two-button questions on one reused panel. SetScreen swaps
 * the question text, the button labels and their actions, and each action either moves to another
 * question or closes the prompt through RemindLater or RateNow. RandomShow is the occasional entry
 * point and respects the stored rated mark, which RateNow sets. BuildRatePopup lays out the panel
 * and wires the handles that these methods use.
 */
#include "services/RatePopup.h"

#include <string>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/transform.h"
#include "engine/services/app_services.h"
#include "engine/time/random.h"
#include "engine/ui/image.h"
#include "ui/BackClosesPanel.h"

namespace {

constexpr const char* TAG = "RatePopup";

void SetButton(engine::Button* button, const char* label, std::function<void()> action) {
  if (!button) return;
  if (engine::Text* text = button->node()->get_component_in_children<engine::Text>(true)) text->text = label;
  // The same two buttons serve each question, so the previous action is removed first; otherwise
  // one tap would run the actions of earlier questions too.
  button->on_click.clear();
  button->on_click.add(std::move(action));
}

}  // namespace

void RatePopup::on_start() {
  init();
  // Without a popup node set from outside, the component's own node is the one used.
  if (!popup) popup = engine::Handle<engine::Node>(node());
  ShowLikeQuestion();
}

int RatePopup::Draw() {
  // A draw function, when set, replaces the random number, which lets a caller fix the outcome.
  if (draw) return draw();
  return engine::random().int_in_range(0, 2);
}

void RatePopup::RandomShow() {
  const bool rated = GamePrefs().get_int(KEY_RATED, 0) == 1;
  engine::log_info(TAG, std::string(" Is rate ") + (rated ? "True" : "False"));
  // Once rated, no number is drawn at all. Otherwise only a draw of 0 opens the prompt; a 1, for
  // example, leaves it closed.
  if (rated || Draw() != 0) return;
  // Goes back to the first question, because an earlier showing may have ended on a later one.
  ShowLikeQuestion();
  showPopup();
}

// Takes the actions as member pointers and wraps each with a weak handle, so a tap after the
// prompt is destroyed calls nothing.
void RatePopup::SetScreen(const char* question, const char* yesLabel, void (RatePopup::*yes)(), const char* noLabel,
                          void (RatePopup::*no)()) {
  if (engine::Text* text = status.get()) text->text = question;
  const engine::Handle<RatePopup> self(this);
  SetButton(btnYes.get(), yesLabel, [self, yes] {
    if (RatePopup* p = self.get()) (p->*yes)();
  });
  SetButton(btnNo.get(), noLabel, [self, no] {
    if (RatePopup* p = self.get()) (p->*no)();
  });
}

void RatePopup::ShowLikeQuestion() {
  SetScreen(enjoy, service_texts::RATE_ENJOY_YES, &RatePopup::ShowLike, service_texts::RATE_ENJOY_NO,
            &RatePopup::NotRate);
}

void RatePopup::ShowLike() {
  SetScreen(like, service_texts::RATE_LIKE_YES, &RatePopup::RateNow, service_texts::RATE_LIKE_NO,
            &RatePopup::RemindLater);
  ReShow();
}

// Leads to the same two endings as ShowLike; only the question and the button labels differ.
void RatePopup::showUnlike() {
  SetScreen(dont_like, service_texts::RATE_DONT_LIKE_YES, &RatePopup::RateNow, service_texts::RATE_DONT_LIKE_NO,
            &RatePopup::RemindLater);
  ReShow();
}

// Stores nothing, so a later RandomShow may ask again. In the scene "main" on Android it also
// quits the app; elsewhere it only closes the prompt.
void RatePopup::RemindLater() {
  hidePopup();
  const engine::SceneTree* tree = engine::SceneTree::current();
  if (tree && tree->scene_name() == "main" && std::string(engine::app_services().platform_name()) == "Android")
    engine::app_services().quit();
}

void RatePopup::RateNow() {
  hidePopup();
  GameStatic::openStore();
  // Marked as rated once the store has been opened, whether or not the player leaves a rating
  // there. Saving at once keeps the mark if the app is closed while the store is in front.
  GamePrefs().set_int(KEY_RATED, 1);
  GamePrefs().save();
}

/* LAYOUT */

namespace {

// Anchored to the parent's centre, so positions are offsets from the middle: {0, 80} lies 80 units
// above it.
engine::Node* Place(engine::Node* parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
  engine::Node* node = parent->create_child(name);
  node->make_rect_transform().place({0.5f, 0.5f}, position, size);
  return node;
}

engine::Text* AddText(engine::Node* node, int fontSize) {
  auto* text = node->add_component<engine::Text>();
  text->font_size = fontSize;
  text->bold = true;
  text->align = engine::TextAlign::MIDDLE_CENTER;
  text->color = engine::Color::white();
  text->raycast_target = false;
  return text;
}

// The label is a child of the button because SetButton looks for the text among the button's
// children. It starts empty and gets its words from SetScreen.
engine::Button* AddButton(engine::Node* panel, const char* name, engine::Vec2 position, engine::Color color) {
  engine::Node* node = Place(panel, name, position, {220, 90});
  node->add_component<engine::Image>()->color = color;
  auto* button = node->add_component<engine::Button>();
  engine::Node* label = node->create_child("Label");
  label->make_rect_transform().stretch();
  AddText(label, 30)->wrap = false;
  return button;
}

}  // namespace

// Creates two small marker nodes, one for the parked and one for the shown position, and starts
// the panel at the parked one. Everything is placed under the given canvas.
RatePopup* BuildRatePopup(engine::Node* canvas) {
  constexpr float PARKED_Y = -2000;  // far below any screen
  engine::Node* hidden = Place(canvas, "RatePopupHidden", {0, PARKED_Y}, {10, 10});
  engine::Node* shownAt = Place(canvas, "RatePopupShown", {0, 0}, {10, 10});
  engine::Node* panel = Place(canvas, "RatePopup", {0, PARKED_Y}, {540, 420});
  panel->add_component<engine::Image>()->color = engine::Color::rgba8(36, 40, 72);
  auto* prompt = panel->add_component<RatePopup>();
  prompt->hidePos = engine::Handle<engine::Node>(hidden);
  prompt->showPos = engine::Handle<engine::Node>(shownAt);
  engine::Text* status = AddText(Place(panel, "Status", {0, 80}, {480, 200}), 32);
  prompt->status = engine::Handle<engine::Text>(status);
  // At 220 wide and centred on -125 and 125, the buttons span -235 to -15 and 15 to 235, which
  // leaves a gap of 30 and fits the 540-wide panel.
  prompt->btnYes =
      engine::Handle<engine::Button>(AddButton(panel, "Yes", {-125, -120}, engine::Color::rgba8(8, 160, 221)));
  prompt->btnNo =
      engine::Handle<engine::Button>(AddButton(panel, "No", {125, -120}, engine::Color::rgba8(90, 94, 130)));
  // Parked out of sight it stays active: it is open only while shown. Back dismisses it.
  auto* back = panel->add_component<BackClosesPanel>();
  const engine::Handle<RatePopup> self(prompt);
  // The panel's active state cannot tell whether it is open, so isShow answers instead; a prompt
  // already destroyed counts as closed.
  back->isOpen = [self] {
    RatePopup* p = self.get();
    return p && p->isShow();
  };
  // Back runs NotRate whichever question is up, not the action the "No" button has at that moment.
  back->onBack = [self] {
    if (RatePopup* p = self.get()) p->NotRate();
  };
  return prompt;
}
