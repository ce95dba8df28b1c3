/*
 * Follows toasts from showToast through their rise and end to the pool, and checks that the done
 * action runs exactly once even when the holder is missing or destroyed midway. The manager puts
 * its toast views under the ToastHolder, so the tests find them by searching that node's children
 * and then step time by hand. A toast ends between 2.4 and 2.7 s after it is shown, and the waits
 * in the tests are chosen around that span.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/layout.h"
#include "ui/ToastHolder.h"

namespace {

class ToastTest : public ui_world::UiWorld {
 protected:
  ToastTest() { holder = ui_build::Stretched(canvas, "ToastHolder")->add_component<ToastHolder>(); }
  ToastHolder* holder = nullptr;
};

// Searches from the last child back, because later siblings are drawn in front, and returns null
// if there is no toast.
Toast* frontToast(engine::Node* holder) {
  // The index is unsigned, so it is tested before it is lowered: with three children the body sees
  // 2, 1, 0, and with none it is never entered.
  for (size_t i = holder->child_count(); i-- > 0;)
    if (auto* t = holder->child(i)->get_component<Toast>()) return t;
  return nullptr;
}

TEST_F(ToastTest, AManagerPlacedInAScreenBecomesTheInstanceOnlyWhenInstanceFindsIt) {
  // Its creation does not store it: the first read of Instance() looks for it and says so.
  engine::Node* placed = ui_build::Stretched(canvas, "PlacedToasts");
  auto* manager = placed->add_component<ToastManager>();
  engine::LogCapture cap;
  EXPECT_EQ(ToastManager::Instance(), manager);
  EXPECT_TRUE(cap.has(engine::LogLevel::INFO, "[Singleton] Using instance already created: PlacedToasts"));
}

TEST_F(ToastTest, AToastRisesEndsAndGoesBackToThePool) {
  int done = 0;
  ToastManager::Instance()->showToast("Unlock song success!", false, [&done] { ++done; });
  Toast* toast = frontToast(holder->node());
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->label->text, "Unlock song success!");
  engine::RectTransform* panel = toast->node()->rect_transform();
  EXPECT_FLOAT_EQ(panel->anchored_position.y, toast->startPosition);
  // A copy taken before any frame has run; the panel is fitted to its label only in a later frame,
  // so the two sizes can be compared.
  const engine::Vec2 before = panel->size_delta;
  seconds(0.2f);
  EXPECT_NE(panel->size_delta.x, before.x) << "the panel took the label's size";
  EXPECT_GT(panel->anchored_position.y, toast->startPosition);
  // This makes 2.4 s in all, just before the end; the next 0.4 s reach 2.8 s, past it.
  seconds(2.2f);
  EXPECT_EQ(done, 0);
  seconds(0.4f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(toast->node()->active_self());
  EXPECT_EQ(ToastManager::Instance()->PooledCount(), 1u);

  // Taken again, it starts from the bottom again.
  ToastManager::Instance()->showToast("again", false, nullptr);
  // The same pointer proves that the pooled view was used again, and the check below that its
  // position was reset, since the first run left it higher up.
  EXPECT_EQ(frontToast(holder->node()), toast);
  EXPECT_FLOAT_EQ(panel->anchored_position.y, toast->startPosition);
}

TEST_F(ToastTest, TwoToastsInOneFrameRiseTogetherTheNewestInFront) {
  ToastManager::Instance()->showToast("one", false, nullptr);
  ToastManager::Instance()->showToast("two", false, nullptr);
  Toast* front = frontToast(holder->node());
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->infoText, "two");
  seconds(1);
  int showing = 0;
  for (size_t i = 0; i < holder->node()->child_count(); ++i)
    if (auto* t = holder->node()->child(i)->get_component<Toast>(); t && t->IsShowing()) ++showing;
  EXPECT_EQ(showing, 2);
}

TEST_F(ToastTest, WithoutAHolderTheDoneActionStillRunsOnce) {
  engine::destroy(holder->node());
  // The destruction is carried out by the frame, so the holder is gone only after this step. The
  // fixture's holder pointer must not be used from here on.
  step();
  engine::LogCapture cap;
  int done = 0;
  ToastManager::Instance()->showToast("Network error", false, [&done] { ++done; });
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "Can not find toast holder. Please add one"));
  seconds(3);
  EXPECT_EQ(done, 1);
}

TEST_F(ToastTest, AToastDestroyedWithItsScreenRunsItsDoneActionOnceAndIsNotReused) {
  int done = 0;
  ToastManager::Instance()->showToast("leaving", false, [&done] { ++done; });
  seconds(1);
  engine::destroy(holder->node());
  step();
  EXPECT_EQ(done, 1);
  // Runs past the moment at which the toast would have ended by itself, so a second call from a
  // timer left behind would be counted.
  seconds(3);
  EXPECT_EQ(done, 1);
  auto* next = ui_build::Stretched(canvas, "NextHolder")->add_component<ToastHolder>();
  ToastManager::Instance()->showToast("fresh", false, nullptr);
  ASSERT_NE(frontToast(next->node()), nullptr) << "a new view, not the destroyed one";
}

TEST_F(ToastTest, AMessageWiderThanTheScreenWrapsInsideIt) {
  const float screen = engine::screen_rect(holder->node()).w;
  ASSERT_GT(screen, 0);
  struct Case {
    std::string message;
    bool wraps;
  };
  const Case cases[] = {{"Unlock song success!", false},
                        {"Cần mạng để chơi bài hát trong khu vực này, vui lòng bật mạng rồi thử lại sau nhé!", true}};
  for (const Case& c : cases) {
    ToastManager::Instance()->showToast(c.message, false, nullptr);
    Toast* toast = frontToast(holder->node());
    ASSERT_NE(toast, nullptr);
    // The panel needs a few frames to take the label's size before its rectangle on the screen
    // means anything.
    seconds(0.2f);
    const engine::ScreenRect panel = engine::screen_rect(toast->node());
    EXPECT_GE(panel.x, 0) << c.message;
    EXPECT_LE(panel.x + panel.w, screen) << c.message;
    EXPECT_EQ(toast->label->wrap, c.wraps) << c.message;
    const engine::TextLayout& shown =
        toast->label->layout_in(engine::screen_rect(toast->label->node()), toast->label->font_size);
    EXPECT_EQ(shown.line_count > 1, c.wraps) << c.message;
    EXPECT_LE(shown.size.y, panel.h) << "every line inside the panel: " << c.message;
    // Lets this toast end before the next message, so that frontToast cannot pick up the old one
    // and the next case has to set the wrapping anew.
    seconds(3);
  }
}

TEST_F(ToastTest, AToastEndsWhileTheGameIsPaused) {
  engine_.clock().set_time_scale(0);
  int done = 0;
  ToastManager::Instance()->showToast("paused", false, [&done] { ++done; });
  // At time scale zero only unscaled time moves on, so the toast's movement and its end must both
  // be timed by it.
  seconds(2.7f);
  EXPECT_EQ(done, 1);
}

}  // namespace
