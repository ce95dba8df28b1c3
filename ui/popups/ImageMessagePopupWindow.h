#pragma once
// ImageMessagePopupWindow: a message with a picture fetched from an address and an optional
// "new" badge. OK, the mask and the cross hide the window and clear the picture. An empty name
// or "0" shows no picture. Only the latest show's picture is ever shown: a slower earlier fetch
// that finishes later is dropped, and closing stops a fetch under way.
#include <string>

#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popups/BasePopupWindow.h"

class ImageMessagePopupWindow : public BasePopupWindow {
 public:
  engine::Handle<engine::Button> okButton, xCloseButton, mask;
  engine::Handle<engine::RawImage> rawImage;
  engine::Handle<engine::Node> newIcon;
  engine::Handle<engine::Text> titleText, messageText;

  void Initialize() override;
  void Show(const std::string& _title, const std::string& _msg, const std::string& _imageName, bool newTrg,
            bool pushBackKey);
  void OnOkClicked();
  bool IsLoading() const { return static_cast<bool>(load_); }

 private:
  void StopLoad();
  engine::RoutineHandle load_;
};
