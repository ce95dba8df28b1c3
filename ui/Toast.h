#pragma once
// Toast: the component of one toast view. showToast writes the message, places the panel at
// startPosition and lets it rise 50 units over 2.5 s (fast, then slowing); the panel takes the
// label's size plus 10 by 10 a moment later, once the label has been measured; a message
// wider than the screen wraps into lines inside it. At the end the view
// deactivates, goes back to its cache and runs its done action. The done action runs exactly
// once: also when the view is destroyed mid-rise (its screen unloaded) or shown again before it
// ended. Everything runs in real time, so a toast shown in a paused game still ends.
//
// Made from the template "Toast" (RegisterToastTemplate); shown by ToastManager. Main thread.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

inline constexpr const char* TOAST_TEMPLATE = "Toast";

class IToastCache {
 public:
  virtual ~IToastCache() = default;
  // Takes back a finished toast view.
  virtual void backToCache(engine::Node* toast) = 0;
};

class Toast : public engine::Component {
 public:
  static constexpr float RISE = 50.0f;
  static constexpr float RISE_SECONDS = 2.5f;
  static constexpr float PADDING = 10.0f;        ///< the panel's width and height over the label's
  static constexpr float SCREEN_MARGIN = 16.0f;  ///< kept free on either side of the screen

  /* FIELDS */
  engine::Handle<engine::Text> label;  ///< weak: the message; found at each show
  std::string infoText;                ///< the message last shown
  float startPosition = -400;          ///< anchored y where a toast starts

  // Starts this view with `message`; `onDone` (may be empty) runs when it has ended.
  void showToast(IToastCache* cache, const std::string& message, std::function<void()> onDone);
  // The end of the rise: deactivate, back to the cache, done action.
  void OnComplete();
  // The panel takes the label's size plus PADDING; a label wider than the screen allows wraps
  // into lines of that width.
  void FitToText();
  bool IsShowing() const { return static_cast<bool>(rise_); }

 protected:
  void on_destroy() override;

 private:
  void RunDone();
  // The widest a label may be on the holder's screen, in its units; 0 when it cannot be told.
  float MaxTextWidth() const;
  IToastCache* cache_ = nullptr;  ///< weak: the manager, which outlives its toasts or is gone with them
  engine::Handle<engine::Component> cacheOwner_;
  std::function<void()> onDone_;
  engine::Tween rise_;
  engine::Tween fit_;
};

// Registers the template "Toast": a dark rounded panel with a white label.
void RegisterToastTemplate();
