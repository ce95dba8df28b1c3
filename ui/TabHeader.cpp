/*
 * Switches a tab between its two looks and gives buttons a click sound.
 */
#include "ui/TabHeader.h"

#include "audio/AudioManager2.h"
#include "audio/ButtonSound.h"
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
  // Set only once a button was found, so the listener is added a single time.
  hooked_ = true;
  // The listener holds a handle, not a bare this, because a click may come after this component is
  // gone.
  const engine::Handle<ButtonController> self(this);
  button->on_click.add([self] {
    // A button that carries a ButtonSound clicks with that one: one click, one sound.
    const ButtonController* controller = self.get();
    // Looked up at each click, so a ButtonSound added after the start also counts.
    if (!controller || controller->node()->get_component<ButtonSound>()) return;
    PlayClickSound();
  });
}
