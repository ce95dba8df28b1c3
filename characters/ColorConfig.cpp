/*
 * Paints the parts found on one node with a theme colour read from GameConstants at the moment of
 * the call.
 */
#include "characters/ColorConfig.h"

#include "core/GameConstants.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Every kind of coloured part the object carries.
void Everything(engine::Node* n, engine::Color c) {
  // Parts are looked up independently, so a node may carry several of them or none.
  if (auto* image = n->get_component<engine::Image>()) image->color = c;
  if (auto* text = n->get_component<engine::Text>()) text->color = c;
  if (auto* sprite = n->get_component<engine::SpriteRenderer>()) sprite->color = c;
  if (auto* particles = n->get_component<engine::ParticleBurst>()) {
    particles->colour_a = c;
    particles->colour_b = engine::Color::white();
  }
}

}  // namespace

void ColorConfig::Apply() {
  engine::Node* n = node();
  // isMain is true by default and is tested first, so another flag takes effect only once isMain
  // is cleared. With no flag set, the colours stay as they were authored.
  if (isMain) {
    Everything(n, GameConstants::MAIN_COLOR);
  } else if (isButton) {
    if (auto* sprite = n->get_component<engine::SpriteRenderer>()) sprite->color = GameConstants::BUTTON_COLOR;
  } else if (isButtonUI) {
    if (auto* image = n->get_component<engine::Image>()) image->color = GameConstants::BUTTON_UI_COLOR;
  } else if (isBrighter) {
    Everything(n, GameConstants::BRIGHT_COLOR);
  } else if (isDarker) {
    Everything(n, GameConstants::DARK_COLOR);
  }
}
