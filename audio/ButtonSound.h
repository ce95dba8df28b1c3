#pragma once
// ButtonSound: placed on a button's scene object, it plays the effect named after its button
// type on every click, through the audio manager ("Audio/se_bt", "Audio/se_bt_ok",
// "Audio/se_bt_cancel").
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"

// The value names are the effect names.
enum class ButtonType { se_bt = 0, se_bt_ok = 1, se_bt_cancel = 2 };

class ButtonSound : public engine::Component {
 public:
  ButtonSound() = default;
  explicit ButtonSound(ButtonType type) : buttonType(type) {}

  ButtonType buttonType = ButtonType::se_bt;  ///< set in the scene
  engine::Handle<engine::Button> button;      ///< weak: the button on the same object, taken at start

  // The effect name of a button type.
  static const char* SoundName(ButtonType type);
  // The click listener: plays the effect of buttonType.
  void OnButtonClick();

 protected:
  void on_start() override;
};
