/*
 * Finds the button on its own object at start and, on each click, hands the effect name for the
 * current buttonType to the audio manager.
 */
#include "audio/ButtonSound.h"

#include "audio/AudioManager2.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

const char* ButtonSound::SoundName(ButtonType type) {
  switch (type) {
    case ButtonType::se_bt:
      return "se_bt";
    case ButtonType::se_bt_ok:
      return "se_bt_ok";
    case ButtonType::se_bt_cancel:
      return "se_bt_cancel";
  }
  // Reached only by a value outside the enum, which then sounds like se_bt.
  return "se_bt";
}

void ButtonSound::on_start() {
  button = node()->get_component<engine::Button>();
  if (!button) {
    engine::log_warning("ButtonSound", node()->describe() + " has no button; its click sound never plays");
    return;
  }
  // The button lives on our own object, so it never outlives this component's handle check.
  engine::Handle<ButtonSound> self(this);
  button->on_click.add([self] {
    if (self) self->OnButtonClick();
  });
}

void ButtonSound::OnButtonClick() {
  // With no audio manager the click is silent.
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(SoundName(buttonType), "");
}
