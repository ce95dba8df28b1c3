/*
 * Builds the dialogue box as a node tree under the given parent and returns its Dialog, still
 * hidden. The root carries the canvas and the Dialog component, so switching that one node on or
 * off shows or hides the hit area, portraits, box and text together. A tap goes from the
 * full-screen button to Dialog::OnTap, and Dialog::Load later shows the tree.
 */
#include "characters/DialogBox.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dialog_box {
namespace {

engine::Sprite Picture(const char* path) {
  engine::Sprite s;
  s.path = path;
  return s;
}

// A child anchored at the bottom centre of `parent`, `size` wide and high, its centre `y` up.
engine::Node* Bottom(engine::Node* parent, const char* name, engine::Vec2 size, engine::Vec2 position) {
  engine::Node* n = parent->create_child(name);
  engine::RectTransform& rt = n->make_rect_transform();
  rt.anchor_min = rt.anchor_max = {0.5f, 0.0f};
  rt.size_delta = size;
  rt.anchored_position = position;
  return n;
}

engine::Image* Picture(engine::Node* n, const char* path) {
  auto* image = n->add_component<engine::Image>();
  image->sprite = Picture(path);
  image->raycast_target = false;  // the hit area under everything takes the taps
  return image;
}

}  // namespace

Dialog* Build(engine::Node* parent) {
  engine::Node* root = parent->create_child(NODE_NAME);
  root->make_rect_transform().stretch();
  auto* canvas = root->add_component<engine::Canvas>();
  canvas->sort_order = SORT_ORDER;
  root->add_component<engine::CanvasScaler>();

  // The whole screen is the hit area, dimmed a little so that the box reads over any stage.
  engine::Node* hit = root->create_child(HIT_AREA_NAME);
  hit->make_rect_transform().stretch();
  hit->add_component<engine::Image>()->color = engine::Color(0.05f, 0.03f, 0.1f, 0.35f);
  auto* button = hit->add_component<engine::Button>();

  // The portraits span 305 to 535 above the bottom edge and the box below spans 83 to 297, which
  // leaves a gap of 8 between them.
  engine::Node* rival = Bottom(root, "Rival", {230, 230}, {-180, 420});
  Picture(rival, RIVAL_PICTURE);
  engine::Node* player = Bottom(root, "Player", {230, 230}, {180, 420});
  Picture(player, PLAYER_PICTURE);

  engine::Node* box = Bottom(root, "Box", {600, 214}, {0, 190});
  Picture(box, BOX_PICTURE);
  engine::Node* textNode = box->create_child(TEXT_NAME);
  engine::RectTransform& textRect = textNode->make_rect_transform();
  textRect.stretch();
  // Set after stretch(), as a margin against the parent: the 600 by 214 box leaves 536 by 158 for
  // the text.
  textRect.size_delta = {-64, -56};
  auto* text = textNode->add_component<engine::Text>();
  text->font_size = 26;
  text->color = engine::Color::rgba8(250, 236, 200);
  text->rich_text = true;
  text->wrap = true;
  text->align = engine::TextAlign::UPPER_LEFT;
  text->raycast_target = false;

  auto* dialog = root->add_component<Dialog>();
  dialog->opPlayer = rival;
  dialog->myPlayer = player;
  dialog->dialogText = text;
  // The button holds a weak handle, so a tap that arrives after the Dialog is gone does nothing.
  engine::Handle<Dialog> weak(dialog);
  button->on_click.add([weak] {
    if (Dialog* d = weak.get()) d->OnTap();
  });
  // Hidden last, once everything is wired; Load switches this same node on when it has a line to
  // type.
  root->set_active(false);
  return dialog;
}

}  // namespace dialog_box
