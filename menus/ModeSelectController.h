#pragma once
// ModeSelectController: the mode-selection screen ("ModeSelect"). Free play goes on to the
// catalogue ("LevelSelect"); story mode opens the week panel, whose start button starts the
// week shown and loads the round. Both starts copy the picker's difficulty into the level flow,
// happen once (the scene is about to be replaced), and ask for a full-screen advert on the way
// once the free launches are used up. A locked week, or a week the level flow refuses to start,
// loads nothing. Main thread only.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class SelectMode;

class ModeSelectController : public engine::Component {
 public:
  static constexpr const char* FREE_PLAY_BUTTON = "FreePlay";
  static constexpr const char* STORY_BUTTON = "StoryMode";
  static constexpr const char* START_BUTTON = "StartWeek";

  engine::Handle<SelectMode> selectMode;    ///< weak: the difficulty picker
  engine::Handle<engine::Node> weekSelect;  ///< weak: the week panel, hidden until story mode is chosen
  bool isLoading = false;                   ///< a start has begun; set once, the scene is left

  void OnClickFreePlay();
  void OnClickStoryMode();
  void OnClickStartStoryMode();
  // The back key: home, once, unless a start is already on its way.
  void OnBack();
  void loadLevelSelect();
  void loadGameScene();

 protected:
  void on_start() override;

 private:
  engine::Routine freePlayRoutine();
  engine::Routine storyModeRoutine();
  void CopyDifficulty();
};
