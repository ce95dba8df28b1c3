#include "ui/DialogBox.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/CanvasHelper.h"
#include "ui/CanvasScaleMatchModifier.h"
#include "ui/UiBuild.h"
#include "ui/UiTexts.h"

namespace dialog_box {
namespace {

using ui_build::Box;

/* LAYOUT (reference units; the portraits and the box from the bottom centre of the screen) */
constexpr engine::Vec2 BOTTOM{0.5f, 0.0f};
constexpr Box RIVAL{{-180, 420}, {230, 230}};
constexpr Box PLAYER{{180, 420}, {230, 230}};
constexpr Box SPEECH_BOX{{0, 190}, {600, 214}};
constexpr engine::Vec2 TEXT_MARGINS{-64, -56};  ///< the typed line's rectangle inside the box
// Dimmed a little, so that the box reads over any stage.
constexpr engine::Color HIT_AREA_COLOR{0.05f, 0.03f, 0.1f, 0.35f};
const ui_build::TextStyle LINE{
    .size = 26, .color = engine::Color::rgba8(250, 236, 200), .align = engine::TextAlign::UPPER_LEFT};

}  // namespace

Dialog* Build(engine::Node* parent) {
  engine::Node* root = parent->create_child(NODE_NAME);
  root->make_rect_transform().stretch();
  auto* canvas = root->add_component<engine::Canvas>();
  canvas->sort_order = SORT_ORDER;
  root->add_component<engine::CanvasScaler>();
  // Fitted like every screen: the box keeps inside a window of any shape.
  root->add_component<CanvasScaleMatchModifier>();
  root->add_component<CanvasHelper>();

  // The whole screen is the hit area; the pictures over it let the taps through.
  engine::Node* hit = ui_build::Stretched(root, HIT_AREA_NAME);
  ui_build::Fill(hit, HIT_AREA_COLOR);
  auto* button = hit->add_component<engine::Button>();
  button->accessible_name = ui_texts::NAME_NEXT_LINE;

  engine::Node* rival = ui_build::Placed(root, "Rival", RIVAL, BOTTOM);
  ui_build::Picture(rival, RIVAL_PICTURE);
  engine::Node* player = ui_build::Placed(root, "Player", PLAYER, BOTTOM);
  ui_build::Picture(player, PLAYER_PICTURE);

  engine::Node* box = ui_build::Placed(root, "Box", SPEECH_BOX, BOTTOM);
  ui_build::Picture(box, BOX_PICTURE);
  engine::Node* textNode = ui_build::Stretched(box, TEXT_NAME);
  textNode->rect_transform()->size_delta = TEXT_MARGINS;
  engine::Text* text = ui_build::StyledLabel(textNode, "", LINE);

  auto* dialog = root->add_component<Dialog>();
  dialog->opPlayer = rival;
  dialog->myPlayer = player;
  dialog->dialogText = text;
  engine::Handle<Dialog> weak(dialog);
  button->on_click.add([weak] {
    if (Dialog* d = weak.get()) d->OnTap();
  });
  root->set_active(false);
  return dialog;
}

}  // namespace dialog_box
