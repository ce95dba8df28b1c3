#pragma once
// LoadingScreen: the first screen of the game. It loads "Main" in the background and shows the
// load's progress as the width of a bar and as a percent; once more than five seconds have
// passed while the load is past half-way, the text asks the player to switch the network on and
// counts down the network wait. The engine replaces this scene with "Main" when the load is done.
//
// The scene "Loading" (RegisterLoadingScene) carries one. Main thread only.
#include <string>

#include "core/SceneNames.h"
#include "engine/core/async_op.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class LoadingScreen : public engine::Component {
 public:
  static constexpr float NOTICE_AFTER_SECONDS = 5.0f;
  static constexpr float NOTICE_PAST_PROGRESS = 0.5f;
  static constexpr const char* NETWORK_NOTICE = "Bật mạng để tải bài hát mới...";

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Image> fill;        ///< weak: the bar whose width shows the progress
  engine::Handle<engine::Text> percentText;  ///< weak, may be none: percent or network notice
  float minFillWidth = 76.86f;               ///< bar width at progress 0
  float maxFillWidth = 634.32f;              ///< bar width at progress 1
  float elapsed = 0;                         ///< seconds since the screen started
  std::string sceneToLoad = MAIN_SCENE;
  engine::AsyncOpPtr loadOperation;  ///< the load of sceneToLoad; none before start

  // The text shown for a progress after `seconds` on the screen (percent or network notice).
  static std::string TextFor(float progress, float seconds);

 protected:
  void on_start() override;
  void on_update() override;
};

// Registers the scene "Loading": the game's title, the bar and the percent text.
void RegisterLoadingScene();
