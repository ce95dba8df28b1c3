/*
 * Ties scene and row-template names to the functions that build them, with the home builder under
 * two names; the ball store's cell template is left to BallInfo, which registers it under its own
 * name.
 */
#include "menus/MenuScenes.h"

#include "engine/scene/scene_registry.h"
#include "menus/MenuSceneParts.h"
#include "services/BallInfo.h"
#include "services/SceneFlow.h"

void RegisterMenuContent() {
  engine::register_scene(MAIN_SCENE, menu_scenes::BuildHome);
  engine::register_scene(HOME_SCENE, menu_scenes::BuildHome);
  engine::register_scene(MODE_SELECT_SCENE, menu_scenes::BuildModeSelect);
  engine::register_scene(LEVEL_SELECT_SCENE, menu_scenes::BuildLevelSelect);
  engine::register_template(SONG_ROW_TEMPLATE, menu_scenes::BuildSongRow);
  engine::register_template(NOTICE_ROW_TEMPLATE, menu_scenes::BuildNoticeRow);
  BallInfo::RegisterTemplate();
}
