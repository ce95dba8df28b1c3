// The home screen, built under "Main" and "Home".
#include <vector>

#include "audio/BPMTick.h"
#include "effects/ImageScaleTick.h"
#include "effects/MovingLoopUI.h"
#include "effects/ScaleInOut.h"
#include "engine/ui/panel.h"
#include "menus/HomeController.h"
#include "menus/MenuSceneParts.h"
#include "menus/MenuTexts.h"
#include "services/AppTrackingController.h"
#include "ui/UiBuild.h"

namespace menu_scenes {

// The home screen's layout (reference units from the safe area's centre) and colours.
namespace home {
constexpr Box BADGE{{0, 250}, {520, 220}};
constexpr Box TITLE{{0, 30}, {500, 120}};
constexpr Box SUBTITLE{{0, -60}, {500, 50}};
constexpr Box ENTER{{0, -300}, {380, 130}};
constexpr int TITLE_SIZE = 104, SUBTITLE_SIZE = 34, ENTER_SIZE = 54;
const Color BADGE_TINT = Color::rgba8(255, 255, 255, 230);
const Color ENTER_TINT = Color::rgba8(255, 200, 60);
// The title's pulse on each beat, the subtitle's drift and the Play button's breath.
constexpr Vec2 PULSE_SCALE{1.06f, 1.06f};
constexpr float PULSE_SECONDS = 0.12f;
constexpr float DRIFT_RANGE = 14, DRIFT_SPEED = 0.7f;
constexpr float BREATH_SCALE = 1.05f, BREATH_SECONDS = 0.8f, BREATH_DELAY_SECONDS = 0.6f;
}  // namespace home

void BuildHome() {
  EnsureMenuServices();
  engine::Node* canvas = Screen("home_bg");
  auto* home = canvas->add_component<HomeController>();
  // The first screen a player meets is where a platform's tracking prompt would be asked.
  canvas->add_component<AppTrackingController>()->StartTracking();
  engine::Node* badge = ui_build::Placed(canvas, "TitleBadge", home::BADGE);
  badge->add_component<engine::Panel>();
  Picture(badge, Pic("panel"), home::BADGE_TINT);
  engine::Text* title = Text(badge, "Title", home::TITLE.position, home::TITLE.size, menu_texts::TEXT_HOME_TITLE,
                             home::TITLE_SIZE, GOLD, true);
  engine::Text* subtitle = Text(badge, "Subtitle", home::SUBTITLE.position, home::SUBTITLE.size,
                                menu_texts::TEXT_HOME_SUBTITLE, home::SUBTITLE_SIZE, SOFT);
  engine::Button* enter =
      PictureButton(canvas, HomeController::ENTER_BUTTON, "button", home::ENTER.position, home::ENTER.size,
                    menu_texts::TEXT_HOME_PLAY, home::ENTER_SIZE, home::ENTER_TINT);
  Bind(enter, home, &HomeController::EnterGame);
  // The title pulses on the menu theme's beat, the subtitle drifts, the Play button breathes.
  auto* pulse = title->node()->add_component<ImageScaleTick>();
  pulse->scale = home::PULSE_SCALE;
  pulse->time = home::PULSE_SECONDS;
  canvas->add_component<BPMTick>(MENU_BEAT_BPM, std::vector<engine::Handle<engine::Node>>{title->node()});
  auto* drift = subtitle->node()->add_component<MovingLoopUI>();
  drift->range = home::DRIFT_RANGE;
  drift->speed = home::DRIFT_SPEED;
  auto* breathe = enter->node()->add_component<ScaleInOut>();
  breathe->scale = home::BREATH_SCALE;
  breathe->time = home::BREATH_SECONDS;
  breathe->delayTime = home::BREATH_DELAY_SECONDS;
  AddToastHolder(canvas);
}

}  // namespace menu_scenes
