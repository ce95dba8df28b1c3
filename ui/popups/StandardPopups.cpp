// The four standard popup windows' behaviour (their templates are in PopupTemplates.cpp).
#include "engine/log/log.h"
#include "ui/UIUtils.h"
#include "ui/popups/CommonPopupWindow.h"
#include "ui/popups/ImageMessagePopupWindow.h"
#include "ui/popups/SimpleMessagePopupWindow.h"
#include "ui/popups/YesNoPopupWindow.h"

namespace {

template <class W, class Fn>
void wire(const engine::Handle<engine::Button>& button, W* window, Fn fn) {
  engine::Button* b = button.get();
  if (!b) return;
  b->on_click.clear();
  engine::Handle<W> self(window);
  b->on_click.add([self, fn] {
    if (W* w = self.get()) (w->*fn)();
  });
}

void setText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void setActive(const engine::Handle<engine::Node>& node, bool active) {
  if (engine::Node* n = node.get()) n->set_active(active);
}

void setCaption(const engine::Handle<engine::Button>& button, const std::optional<std::string>& caption) {
  if (!caption) return;
  if (engine::Button* b = button.get())
    if (engine::Text* t = b->node()->get_component_in_children<engine::Text>(true)) t->text = *caption;
}

}  // namespace

/* COMMON */

void CommonPopupWindow::Initialize() {
  wire(okButton, this, &CommonPopupWindow::OnOkClicked);
  wire(cancelButton, this, &CommonPopupWindow::OnCancelClicked);
  wire(mask, this, &CommonPopupWindow::OnMaskClicked);
  wire(xCloseButton, this, &CommonPopupWindow::OnXCloseClicked);
  setActive(overlayBg, false);
  BasePopupWindow::Initialize();
}

void CommonPopupWindow::Show(const std::string& title, const std::string& body, Callback onOK, Callback onCancel,
                             Callback onMask, Callback onXClose, std::optional<std::string> okTextKey,
                             std::optional<std::string> cancelTextKey, bool pushBackKey, bool showOverlayBg) {
  setText(titleText, title);
  setText(bodyText, body);
  setActive(overlayBg, showOverlayBg);
  setActive(okButtonContainer, static_cast<bool>(onOK));
  onOkClicked_ = std::move(onOK);
  setCaption(okButton, okTextKey);
  setActive(cancelButtonContainer, static_cast<bool>(onCancel));
  onCancelClicked_ = std::move(onCancel);
  setCaption(cancelButton, cancelTextKey);
  setActive(xCloseButtonContainer, static_cast<bool>(onXClose));
  onMaskClicked_ = std::move(onMask);
  onXCloseClicked_ = std::move(onXClose);
  BasePopupWindow::Show(pushBackKey);
}

void CommonPopupWindow::OnOkClicked() {
  if (onOkClicked_) onOkClicked_();
}
void CommonPopupWindow::OnCancelClicked() {
  if (onCancelClicked_) onCancelClicked_();
}
void CommonPopupWindow::OnMaskClicked() {
  if (onMaskClicked_) onMaskClicked_();
}
void CommonPopupWindow::OnXCloseClicked() {
  if (onXCloseClicked_) onXCloseClicked_();
}

/* YES / NO */

void YesNoPopupWindow::Initialize() {
  wire(yesButton, this, &YesNoPopupWindow::OnYesClicked);
  wire(noButton, this, &YesNoPopupWindow::OnNoClicked);
  wire(mask, this, &YesNoPopupWindow::OnCloseClicked);
  wire(xCloseButton, this, &YesNoPopupWindow::OnCloseClicked);
  BasePopupWindow::Initialize();
}

void YesNoPopupWindow::Show(const std::string& _title, const std::string& _msg, std::function<void()> _yesAction,
                            std::function<void()> _noAction, bool pushBackKey) {
  setText(titleText, _title);
  setText(messageText, _msg);
  onYesClicked_ = std::move(_yesAction);
  onNoClicked_ = std::move(_noAction);
  BasePopupWindow::Show(pushBackKey);
}

void YesNoPopupWindow::OnYesClicked() {
  if (onYesClicked_) onYesClicked_();
}

void YesNoPopupWindow::OnNoClicked() {
  if (onNoClicked_) onNoClicked_();
  else Hide(false);
}

/* SIMPLE MESSAGE */

void SimpleMessagePopupWindow::Initialize() {
  engine::Handle<SimpleMessagePopupWindow> self(this);
  // OK hides first, then runs the action of the show that is on screen.
  if (engine::Button* ok = okButton.get()) {
    ok->on_click.clear();
    ok->on_click.add([self] {
      SimpleMessagePopupWindow* w = self.get();
      if (!w) return;
      std::function<void()> action = w->onOk_;
      w->OnOkClicked();
      if (action) action();
    });
  }
  wire(mask, this, &SimpleMessagePopupWindow::OnOkClicked);
  wire(xCloseButton, this, &SimpleMessagePopupWindow::OnOkClicked);
  BasePopupWindow::Initialize();
}

void SimpleMessagePopupWindow::Show(const std::string& _title, const std::string& _msg, bool pushBackKey) {
  Show(_title, _msg, nullptr, pushBackKey);
}

void SimpleMessagePopupWindow::Show(const std::string& _title, const std::string& _msg, std::function<void()> onOk,
                                    bool pushBackKey) {
  onOk_ = std::move(onOk);
  setText(titleText, _title);
  setText(messageText, _msg);
  BasePopupWindow::Show(pushBackKey);
}

/* IMAGE MESSAGE */

void ImageMessagePopupWindow::Initialize() {
  wire(okButton, this, &ImageMessagePopupWindow::OnOkClicked);
  wire(mask, this, &ImageMessagePopupWindow::OnOkClicked);
  wire(xCloseButton, this, &ImageMessagePopupWindow::OnOkClicked);
  BasePopupWindow::Initialize();
}

void ImageMessagePopupWindow::StopLoad() {
  if (load_) stop_routine(load_);
  load_ = {};
}

void ImageMessagePopupWindow::Show(const std::string& _title, const std::string& _msg, const std::string& _imageName,
                                   bool newTrg, bool pushBackKey) {
  setText(titleText, _title);
  setText(messageText, _msg);
  setActive(newIcon, newTrg);
  BasePopupWindow::Show(pushBackKey);
  // A fetch from an earlier show must not finish after this one and win.
  StopLoad();
  engine::RawImage* image = rawImage.get();
  if (!image) return;
  if (_imageName.empty() || _imageName == "0") {
    image->node()->set_active(false);
    return;
  }
  image->node()->set_active(true);
  const std::string address = _imageName;
  engine::Handle<ImageMessagePopupWindow> self(this);
  auto finished = [self] {
    if (ImageMessagePopupWindow* w = self.get()) w->load_ = {};
  };
  auto failed = [self, address] {
    engine::log_error("ImageMessagePopupWindow", "can't download imageURL: " + address);
    if (ImageMessagePopupWindow* w = self.get()) w->load_ = {};
  };
  load_ = start_routine(UIUtils::ImageLoad(rawImage, address, finished, failed, false));
}

void ImageMessagePopupWindow::OnOkClicked() {
  Hide(false);
  StopLoad();
  if (engine::RawImage* image = rawImage.get()) image->texture = engine::TextureRef{};
}
