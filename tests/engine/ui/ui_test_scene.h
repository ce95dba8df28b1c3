#pragma once
// A running engine with input and the event system, a 640 x 1138 screen and helpers that build
// small user-interface scenes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace ui_test {

class UiTest : public ::testing::Test {
 protected:
  UiTest() { engine::install_ui(engine_); }

  engine::Input& input() { return *engine::Input::current(); }
  engine::EventSystem& events() { return *engine::EventSystem::current(); }

  // A root canvas with no scaler (canvas units are pixels).
  engine::Node* make_canvas(const char* name = "Canvas") {
    engine::Node* n = engine::create_node(name);
    n->add_component<engine::Canvas>();
    return n;
  }
  // A child with a point-anchored rectangle centred at `centre` (y up from the bottom-left).
  engine::Node* make_rect(engine::Node* parent, const char* name, engine::Vec2 centre, engine::Vec2 size) {
    engine::Node* n = parent->create_child(name);
    engine::RectTransform& rt = n->make_rect_transform();
    rt.anchor_min = rt.anchor_max = {0, 0};
    rt.anchored_position = centre;
    rt.size_delta = size;
    return n;
  }
  // A button with an image, and a counter of its clicks.
  engine::Button* make_button(engine::Node* parent, const char* name, engine::Vec2 centre, engine::Vec2 size,
                              int* clicks) {
    engine::Node* n = make_rect(parent, name, centre, size);
    n->add_component<engine::Image>();
    auto* b = n->add_component<engine::Button>();
    if (clicks) b->on_click.add([clicks] { ++*clicks; });
    return b;
  }
  // A point given y up (layout) as a screen pixel (y down).
  static engine::Vec2 screen_point(engine::Vec2 up) {
    return {up.x, static_cast<float>(engine::Screen::height()) - up.y};
  }
  void play(const engine::InputScript& script) { script.play(engine_); }

  engine::Engine engine_;
};

}  // namespace ui_test
