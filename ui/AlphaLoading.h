#pragma once
// AlphaLoading: the full-screen busy overlay of every wait that is not a scene controller's
// scene change: song checks and downloads, scene changes from the menus and the round, adverts.
//
//   AlphaLoading::Instance()->StartLoading();   // before the wait
//   AlphaLoading::Instance()->EndLoading();     // when it is over (often in the next screen)
//
// Instance() makes the overlay from the template "AlphaLoadingCanvas" when there is none (or the
// last one has been destroyed) and keeps it across scene loads. StartLoading fades the dark
// background in over 0.5 s; EndLoading fades it out over 0.2 s, shows 100% and destroys the
// overlay 0.2 s later, so the next Instance() makes a fresh one; a StartLoading within those
// 0.2 s keeps the overlay for the new wait. The percent climbs by random steps each frame, shown
// or not. An overlay nobody ends finishes itself after maxTimeDestroy seconds. Fades and delays
// run in real time, so a paused game's overlay still comes and goes. While present the overlay
// swallows taps. Main thread only.
//
// A wait that can measure itself (a download) calls ShowProgress: the overlay then shows a bar
// and the measured percent instead of the climb, and with SetBackAction the back key (routed to
// the overlay before anything else) ends the wait its own way. StartLoading drops both. A
// measured wait finished short of 1 (failed or cancelled) fades out showing what arrived.
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "ui/LoadingOverlay.h"
#include "ui/ProgressBar.h"

class AlphaLoading : public LoadingOverlayOf<AlphaLoading> {
 public:
  static constexpr const char* TEMPLATE_NAME = "AlphaLoadingCanvas";
  static constexpr float FADE_IN_SECONDS = 0.5f;
  static constexpr float FADE_OUT_SECONDS = 0.2f;
  static constexpr float DESTROY_DELAY_SECONDS = 0.2f;
  static constexpr int CANVAS_SORT_ORDER = 1000;  ///< above every screen's own interface

  /* INSTANCE */
  // The overlay, made from the template when there is none or it has been destroyed. nullptr
  // only when no engine runs. Valid until its destruction is requested; read it again.
  static AlphaLoading* Instance();

  /* FIELDS (set by the template) */
  int maxTimeDestroy = 999999;       ///< seconds after which an overlay finishes by itself
  engine::Handle<engine::Image> bg;  ///< weak: the background whose opacity fades
  float elapsed = 0;                 ///< seconds since the display was last reset
  engine::Handle<ProgressBar> bar;   ///< weak: the measured progress, hidden until shown

  /* OPERATIONS */
  // Resets the display (text, timer, opacity 0 at once), then fades the background to 1.
  void StartLoading();
  // The wait is over: FinishLoading.
  void EndLoading() { FinishLoading(); }
  // Fades the background out, shows 100% (a measured wait short of its whole: the percent that
  // arrived) and destroys the overlay 0.2 s (game time) later.
  void FinishLoading();
  // Rewrites the text, restarts the timer and sets the opacity to 0 at once; a fade already
  // under way keeps running.
  void ResetDisplay();
  // Shows the bar at `fraction` (0..1) and the percent of it (at most 99 before a finish).
  void ShowProgress(float fraction);
  bool ShowsProgress() const { return measured_; }
  // What the back key does while this wait lasts (empty: the key passes on to the screen).
  void SetBackAction(std::function<void()> action) { backAction_ = std::move(action); }
  // The back key reached the overlay: runs the back action once, true when there was one.
  bool TakeBackKey();

  /* TEMPLATE */
  // Registers the template "AlphaLoadingCanvas" (Instance() does this when it is missing).
  static void RegisterTemplate();

 protected:
  void on_create() override;
  void on_start() override;
  void on_update() override;

 private:
  bool measured_ = false;       ///< ShowProgress was called since the last start
  float measuredFraction_ = 0;  ///< the last fraction ShowProgress showed
  std::function<void()> backAction_;
};
