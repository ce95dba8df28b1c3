/*
 * Checks the factor that scales a canvas to the screen, against a 640 x 1138 reference. A table of
 * sizes and match values runs through one test body, which reads the factor twice: from the scaler
 * directly, and from the canvas once the screen has taken that size. A separate test covers a
 * screen of no size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_test_scene.h"

namespace {

struct ScalerCase {
  const char* name;
  float width, height, match, expected;
};

class CanvasScalerMatchTest : public ui_test::UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerMatchTest, ScaleBlendsWidthAndHeightRatiosOnALogScale) {
  const ScalerCase& c = GetParam();
  engine::Node* n = make_canvas();
  auto* scaler = n->add_component<engine::CanvasScaler>();
  // Weight 0 follows the width and 1 the height. A match of 3 must act as 1: at 1280 x 1138 an
  // unclamped blend would give 2^(1-3) * 1^3 = 0.25 instead of 1.
  scaler->match = c.match;
  EXPECT_NEAR(scaler->scale_for({c.width, c.height}), c.expected, 1e-4f);
  engine::Screen::set_size(static_cast<int>(c.width), static_cast<int>(c.height));
  EXPECT_NEAR(n->get_component<engine::Canvas>()->scale_factor(), c.expected, 1e-4f);
}

// Reference 640 x 1138. Width ratio w / 640, height ratio h / 1138; match 0.5 is their geometric mean.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerMatchTest,
    ::testing::Values(ScalerCase{"reference_width", 640, 1138, 0, 1}, ScalerCase{"reference_half", 640, 1138, 0.5f, 1},
                      ScalerCase{"double_height", 1280, 2276, 1, 2}, ScalerCase{"wide_by_width", 1280, 1138, 0, 2},
                      ScalerCase{"wide_by_height", 1280, 1138, 1, 1},
                      ScalerCase{"wide_half", 1280, 1138, 0.5f, std::sqrt(2.0f)},
                      ScalerCase{"phone_by_width", 1080, 2400, 0, 1.6875f},
                      ScalerCase{"phone_by_height", 1080, 2400, 1, 2400.0f / 1138.0f},
                      ScalerCase{"phone_half", 1080, 2400, 0.5f, std::sqrt(1.6875f * 2400.0f / 1138.0f)},
                      ScalerCase{"square_half", 1000, 1000, 0.5f, std::sqrt(1000.0f / 640.0f * 1000.0f / 1138.0f)},
                      ScalerCase{"match_clamped_above_one", 1280, 1138, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScaler, ZeroSizedScreenScalesByOne) {
  engine::Engine e;
  engine::Node* n = engine::create_node("Canvas");
  auto* scaler = n->add_component<engine::CanvasScaler>();
  // Both ratios are 0 here, and 0 has no finite logarithm, so the blend cannot be used and the
  // answer is a fixed 1.
  EXPECT_EQ(scaler->scale_for({0, 0}), 1);
}

}  // namespace
