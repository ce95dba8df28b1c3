#pragma once
// CommonPopupWindow: the general message window: a title, a body, up to three buttons (OK,
// cancel, a close cross) shown only when their callback is given, a tappable mask and an
// optional overlay. No button hides the window by itself: closing is the callbacks' business.
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/popups/BasePopupWindow.h"

class CommonPopupWindow : public BasePopupWindow {
 public:
  static inline const std::string NOTICE_TITLE = "Notice";
  static inline const std::string ERROR_TITLE = "Error";
  static inline const std::string OK_TEXT = "OK";
  static inline const std::string YES_TEXT = "Yes";
  static inline const std::string NO_TEXT = "No";
  using Callback = std::function<void()>;

  /* FIELDS (set by the template) */
  engine::Handle<engine::Text> titleText;  ///< may be none
  engine::Handle<engine::Text> bodyText;
  engine::Handle<engine::Node> overlayBg;  ///< may be none
  engine::Handle<engine::Node> okButtonContainer, cancelButtonContainer, xCloseButtonContainer;
  engine::Handle<engine::Button> okButton, cancelButton, mask, xCloseButton;

  const engine::Text* BodyText() const { return bodyText.get(); }

  void Initialize() override;
  // A caption key that is nullopt leaves that button's caption as it was; "" clears it.
  void Show(const std::string& title, const std::string& body, Callback onOK, Callback onCancel, Callback onMask,
            Callback onXClose, std::optional<std::string> okTextKey, std::optional<std::string> cancelTextKey,
            bool pushBackKey, bool showOverlayBg);

  void OnOkClicked();
  void OnCancelClicked();
  void OnMaskClicked();
  void OnXCloseClicked();

 private:
  Callback onOkClicked_, onCancelClicked_, onMaskClicked_, onXCloseClicked_;
};
