// Two scenes that open the results panel and the revival offer with sample values, so their
// layout can be looked at (tapfall --scene ResultsPreview --screenshot results.png).
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "gameplay/GameResult.h"
#include "gameplay/RoundEndMenu.h"
#include "services/BallInfo.h"
#include "ui/UiBuild.h"

namespace {

// Opens one of the panels on its first frame.
class ResultsPreview : public engine::Component {
 public:
  engine::Handle<GameResult> result;
  bool revival = false;

 protected:
  void on_start() override {
    GameResult* r = result.get();
    if (!r) return;
    if (revival) r->showRevivalDialog("Sunrise Drive", 12840, 15320, 2, 10);
    else r->showGameResult("Sunrise Drive", 15320, 15320, 3, 12);
  }
};

void BuildPreview(bool revival) {
  engine::Node* cameraNode = engine::create_node("Main Camera");
  cameraNode->add_component<engine::Camera>()->background = engine::Color::rgba8(18, 16, 34);
  engine::Node* canvas = ui_build::Canvas("Canvas");
  engine::Button* button = nullptr;
  GameResult* result = BuildGameResult(canvas, &button);
  auto* preview = result->node()->add_component<ResultsPreview>();
  preview->result = engine::Handle<GameResult>(result);
  preview->revival = revival;
}

}  // namespace

void RegisterResultsContent() {
  engine::register_scene("ResultsPreview", [] { BuildPreview(false); });
  engine::register_scene("RevivalPreview", [] { BuildPreview(true); });
  BallInfo::RegisterTemplate();
}
