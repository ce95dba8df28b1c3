#pragma once
// SimpleMessagePopupWindow: a message with OK. OK, the mask and the cross hide the window; after
// a show with an OK action, OK then also runs that action. A show without one forgets any
// action an earlier show left.
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/popups/BasePopupWindow.h"

class SimpleMessagePopupWindow : public BasePopupWindow {
 public:
  engine::Handle<engine::Button> okButton, xCloseButton, mask;
  engine::Handle<engine::Text> titleText, messageText;

  void Initialize() override;
  void Show(const std::string& _title, const std::string& _msg, bool pushBackKey);
  void Show(const std::string& _title, const std::string& _msg, std::function<void()> onOk, bool pushBackKey);
  void OnOkClicked() { Hide(false); }

 private:
  std::function<void()> onOk_;
};
