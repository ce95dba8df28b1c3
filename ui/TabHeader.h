#pragma once
// TabHeader: the two looks of a tab (or any two-state button): objActive shows while active,
// objInActive while not, and the label turns the theme's main colour when active, white when
// not (the colour is read at each switch, so a remote theme shows from the next one). It shows
// the state set on the scene from its first frame.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

class TabHeader : public engine::Component {
 public:
  bool active = false;
  engine::Handle<engine::Node> objActive;
  engine::Handle<engine::Node> objInActive;
  engine::Handle<engine::Text> text;  ///< may be none

  void setActive(bool value);

 protected:
  void on_start() override { setActive(active); }
};

// ButtonController: makes the button on its node play the click sound "dialogueTap" on every
// click, besides whatever else the button does. A button that also carries a ButtonSound plays
// that one's effect instead, never both.
class ButtonController : public engine::Component {
 public:
  static constexpr const char* CLICK_SOUND = "dialogueTap";
  static void PlayClickSound();

 protected:
  void on_start() override;

 private:
  bool hooked_ = false;
};
