/*
 * Registers four popup windows as templates, each a function that builds a node tree under a given
 * parent and returns its root. makeShell() builds the frame they share, attach() puts the window
 * component on the root, and each builder then adds its own controls and stores them in the
 * component's fields. Titles and messages start empty.
 */
#include "ui/popups/PopupTemplates.h"

#include "audio/ButtonSound.h"
#include "effects/ShowAnimation.h"
#include "engine/scene/scene_registry.h"
#include "ui/UiBuild.h"
#include "ui/popups/CommonPopupWindow.h"
#include "ui/popups/ImageMessagePopupWindow.h"
#include "ui/popups/SimpleMessagePopupWindow.h"
#include "ui/popups/YesNoPopupWindow.h"

namespace {

// On the 640 wide reference layout this leaves 50 units on each side.
constexpr engine::Vec2 PANEL_SIZE{540, 460};
constexpr engine::Vec2 BUTTON_SIZE{220, 84};

// The windows' answers click with the effects of their kind: OK and Yes confirm, the others cancel.
engine::Button* Sounding(engine::Button* button, ButtonType type) {
  // Returns the button it was given, so the call can wrap a ui_build::Button() call inside an
  // assignment.
  button->node()->add_component<ButtonSound>(type);
  return button;
}

// Plain pointers into the tree that one makeShell() call built, used to wire the component while
// the template function runs.
struct Shell {
  engine::Node* root;
  engine::Node* panel;
  engine::Button* mask;
  engine::Image* backdrop;
  engine::Text* title;
  engine::Text* message;
  engine::Node* closeContainer;
  engine::Button* close;
};

Shell makeShell(engine::Node* parent, const char* name, engine::Vec2 panelSize = PANEL_SIZE) {
  Shell s{};
  s.root = ui_build::Stretched(parent, name);
  // The mask is both the backdrop that fades and the button for taps outside the panel. It is made
  // before the panel so that the panel is drawn over it.
  engine::Node* maskNode = ui_build::Stretched(s.root, "Mask");
  s.backdrop = ui_build::Fill(maskNode, engine::Color::black());
  s.backdrop->set_alpha(0);
  s.mask = maskNode->add_component<engine::Button>();
  s.mask->accessible_name = "Outside the window";
  s.panel = ui_build::Child(s.root, "Window", {0.5f, 0.5f}, {0, 0}, panelSize);
  ui_build::Fill(s.panel, ui_build::PANEL_COLOR);
  s.title = ui_build::Label(ui_build::Child(s.panel, "Title", {0.5f, 1}, {0, -50}, {panelSize.x - 100, 60}), "", 38);
  s.title->bold = true;
  // The height leaves room for the title and the buttons: in the 460 high panel the message is 220
  // high, from 150 to 370 above the bottom edge, while the title starts at 380 and buttons centred
  // at 70 end at 112.
  s.message = ui_build::Label(
      ui_build::Child(s.panel, "Message", {0.5f, 0.5f}, {0, 30}, {panelSize.x - 60, panelSize.y - 240}), "", 30);
  s.closeContainer = ui_build::Child(s.panel, "XCloseContainer", {1, 1}, {-40, -40}, {64, 64});
  s.close = Sounding(
      ui_build::Button(s.closeContainer, "XClose", "X", {0.5f, 0.5f}, {0, 0}, {64, 64}, ui_build::SECOND_BUTTON_COLOR),
      ButtonType::se_bt_cancel);
  s.close->accessible_name = "Close";
  return s;
}

// W must derive from BasePopupWindow, whose two animation fields are filled here; the fields of W
// itself are left to the caller.
template <class W>
W* attach(const Shell& s) {
  auto* w = s.root->add_component<W>();
  w->windowTransform = s.panel;
  w->windowBackImage = s.backdrop;
  return w;
}

}  // namespace

void RegisterPopupTemplates() {
  // The common template stands for the whole set: it is registered first, so a repeated call stops
  // here and registers nothing twice.
  if (engine::has_template(COMMON_POPUP_TEMPLATE)) return;

  engine::register_template(COMMON_POPUP_TEMPLATE, [](engine::Node* parent) {
    Shell s = makeShell(parent, COMMON_POPUP_TEMPLATE);
    // Made after the shell's parts and before the OK and cancel containers, so it tints the title,
    // message and cross but not those two buttons. It is no raycast target, so the cross under it
    // can still be tapped.
    engine::Node* overlay = ui_build::Stretched(s.panel, "Overlay");
    ui_build::Fill(overlay, engine::Color::rgba8(0, 0, 0, 90))->raycast_target = false;
    // Centres at -125 and 125 with a width of 220 put the buttons at -235 to -15 and 15 to 235, a
    // gap of 30 between them.
    engine::Node* ok = ui_build::Child(s.panel, "OkContainer", {0.5f, 0}, {-125, 70}, BUTTON_SIZE);
    engine::Node* cancel = ui_build::Child(s.panel, "CancelContainer", {0.5f, 0}, {125, 70}, BUTTON_SIZE);
    auto* w = attach<CommonPopupWindow>(s);
    w->titleText = s.title;
    w->bodyText = s.message;
    w->overlayBg = overlay;
    w->okButtonContainer = ok;
    w->cancelButtonContainer = cancel;
    w->xCloseButtonContainer = s.closeContainer;
    w->okButton = Sounding(ui_build::Button(ok, "OK", CommonPopupWindow::OK_TEXT, {0.5f, 0.5f}, {0, 0}, BUTTON_SIZE),
                           ButtonType::se_bt_ok);
    w->cancelButton = Sounding(
        ui_build::Button(cancel, "Cancel", "Cancel", {0.5f, 0.5f}, {0, 0}, BUTTON_SIZE, ui_build::SECOND_BUTTON_COLOR),
        ButtonType::se_bt_cancel);
    w->mask = s.mask;
    w->xCloseButton = s.close;
    return s.root;
  });

  engine::register_template("YesNoPopupWindow", [](engine::Node* parent) {
    Shell s = makeShell(parent, "YesNoPopupWindow");
    auto* w = attach<YesNoPopupWindow>(s);
    w->titleText = s.title;
    w->messageText = s.message;
    // Yes and No sit directly on the panel, without containers, at the places OK and cancel have
    // in the common window.
    w->yesButton =
        Sounding(ui_build::Button(s.panel, "Yes", CommonPopupWindow::YES_TEXT, {0.5f, 0}, {-125, 70}, BUTTON_SIZE),
                 ButtonType::se_bt_ok);
    w->noButton = Sounding(ui_build::Button(s.panel, "No", CommonPopupWindow::NO_TEXT, {0.5f, 0}, {125, 70},
                                            BUTTON_SIZE, ui_build::SECOND_BUTTON_COLOR),
                           ButtonType::se_bt_cancel);
    w->mask = s.mask;
    w->xCloseButton = s.close;
    return s.root;
  });

  engine::register_template("SimpleMessagePopupWindow", [](engine::Node* parent) {
    Shell s = makeShell(parent, "SimpleMessagePopupWindow");
    auto* w = attach<SimpleMessagePopupWindow>(s);
    w->titleText = s.title;
    w->messageText = s.message;
    w->okButton = Sounding(ui_build::Button(s.panel, "OK", CommonPopupWindow::OK_TEXT, {0.5f, 0}, {0, 70}, BUTTON_SIZE),
                           ButtonType::se_bt_ok);
    w->mask = s.mask;
    w->xCloseButton = s.close;
    return s.root;
  });

  engine::register_template("ImageMessagePopupWindow", [](engine::Node* parent) {
    Shell s = makeShell(parent, "ImageMessagePopupWindow", {560, 720});
    auto* w = attach<ImageMessagePopupWindow>(s);
    w->titleText = s.title;
    w->messageText = s.message;
    // Replaces the shell's central placement to make room for the picture. Measured from the
    // bottom of the 720 high panel, the button ends at 112, the message covers 130 to 250 and the
    // picture covers 315 to 585.
    s.message->node()->rect_transform()->place({0.5f, 0}, {0, 190}, {500, 120});
    engine::Node* picture = ui_build::Child(s.panel, "Picture", {0.5f, 0.5f}, {0, 90}, {480, 270});
    auto* raw = picture->add_component<engine::RawImage>();
    // The picture takes no taps of its own.
    raw->raycast_target = false;
    w->rawImage = raw;
    // The picture grows in as the window opens; the "NEW" badge gives a shake.
    picture->add_component<ShowAnimation>()->timeAnim = 0.4f;
    // Pinned to the panel's top left corner, opposite the cross: 25 to 115 units in from the left
    // and 18 to 62 down.
    engine::Node* badge = ui_build::Child(s.panel, "NewIcon", {0, 1}, {70, -40}, {90, 44});
    badge->add_component<ShowAnimation>()->showAnimType = ShowAnimType::SHAKE;
    ui_build::Fill(badge, engine::Color::rgba8(230, 60, 90));
    ui_build::Label(ui_build::Stretched(badge, "Label"), "NEW", 24)->bold = true;
    w->newIcon = badge;
    w->okButton = Sounding(ui_build::Button(s.panel, "OK", CommonPopupWindow::OK_TEXT, {0.5f, 0}, {0, 70}, BUTTON_SIZE),
                           ButtonType::se_bt_ok);
    w->mask = s.mask;
    w->xCloseButton = s.close;
    return s.root;
  });
}
