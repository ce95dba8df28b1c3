#pragma once
// SceneLoading: the overlay of a scene change made through a scene controller: a background and
// a content panel with a percent that climbs towards 99 and shows 100 once the next screen has
// started.
//
// Instance() makes it once from the template "SceneLoadingCanvas", keeps it across scene loads
// and finishes it at once (so it starts hidden, 0.2 s later). StartLoading shows the panels at
// 0%; EndLoading shows 100% and hides the panels 0.2 s of real time later (so a paused game
// still loses its overlay). A StartLoading cancels a hide still pending from an earlier finish. A second
// SceneLoading placed in a scene is left alone and runs by itself. Main thread only.
#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "ui/LoadingOverlay.h"

class SceneLoading : public LoadingOverlayOf<SceneLoading> {
 public:
  static constexpr const char* TEMPLATE_NAME = "SceneLoadingCanvas";
  static constexpr float HIDE_DELAY_SECONDS = 0.2f;
  static constexpr int CANVAS_SORT_ORDER = 999;  ///< above the screens, below AlphaLoading

  /* INSTANCE */
  // The overlay, made (and finished) when there is none. nullptr only when no engine runs.
  static SceneLoading* Instance();

  /* FIELDS (set by the template) */
  engine::Handle<engine::Node> bg;       ///< weak: the background
  engine::Handle<engine::Node> content;  ///< weak: the content panel

  /* OPERATIONS */
  // Percent 0, text rewritten, background and content shown.
  void StartLoading();
  // The next screen has started: FinishLoading.
  void EndLoading() { FinishLoading(); }
  // Percent 100; the background and the content are hidden 0.2 s later.
  void FinishLoading();
  void ShowPanels();
  void HidePanels();

  /* TEMPLATE */
  // Registers the template "SceneLoadingCanvas" (Instance() does this when it is missing).
  static void RegisterTemplate();

 protected:
  void on_create() override;
  void on_start() override;
  void on_update() override;
};
