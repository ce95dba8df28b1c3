#include "ui/TabHeader.h"

#include "audio/AudioManager2.h"
#include "core/GameConstants.h"
#include "engine/ui/button.h"

void TabHeader::setActive(bool value) {
  active = value;
  if (engine::Node* n = objActive.get()) n->set_active(value);
  if (engine::Node* n = objInActive.get()) n->set_active(!value);
  if (engine::Text* label = text.get()) label->color = value ? GameConstants::MAIN_COLOR : engine::Color::white();
}

void ButtonController::PlayClickSound() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(CLICK_SOUND, "");
}

void ButtonController::on_start() {
  if (hooked_) return;
  engine::Button* button = node()->get_component<engine::Button>();
  if (!button) return;
  hooked_ = true;
  button->on_click.add([] { PlayClickSound(); });
}
