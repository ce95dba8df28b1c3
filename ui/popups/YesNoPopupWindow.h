#pragma once
// YesNoPopupWindow: a question with yes and no. Yes runs its callback and leaves the window
// open (the callback decides); no runs its callback, or hides the window when there is none;
// the mask and the cross hide.
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/popups/BasePopupWindow.h"

class YesNoPopupWindow : public BasePopupWindow {
 public:
  engine::Handle<engine::Button> yesButton, noButton, xCloseButton, mask;
  engine::Handle<engine::Text> titleText, messageText;

  void Initialize() override;
  void Show(const std::string& _title, const std::string& _msg, std::function<void()> _yesAction,
            std::function<void()> _noAction, bool pushBackKey);
  void OnYesClicked();
  void OnNoClicked();
  void OnCloseClicked() { Hide(false); }

 private:
  std::function<void()> onYesClicked_, onNoClicked_;
};
