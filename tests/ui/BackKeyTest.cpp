/*
 * Presses the back key in a small UI world and checks who takes each press: an open popup first,
 * then a screen's open panel or the back-key stack, and the scene's own action last. Handlers
 * append a name to one shared log, so comparing the whole log proves both the order and that
 * nothing else ran. A press the stack takes raises a touch guard, and the next press counts only
 * after that guard has come down. The last test works on the stack alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "ui/BackClosesPanel.h"
#include "ui/popups/SimpleMessagePopupWindow.h"
#include "ui/popups/YesNoPopupWindow.h"

namespace {

using ui_world::FRAME;

class BackKeyTest : public ui_world::UiWorld {
 protected:
  // The scene's action is the last taker, so "scene" in the log means that neither a popup, a
  // panel nor the stack took the press.
  BackKeyTest() {
    controller->sceneBackAction = [this] { log.push_back("scene"); };
    stack = BackKeyManager::Instance();
  }
  // Lets the touch guard that a stack press raised lower itself.
  void afterGuard() { seconds(0.3f); }
  // The handlers capture the fixture and write here. Tests compare the full vector, so an extra or
  // doubled call fails as surely as a missing one.
  std::vector<std::string> log;
  BackKeyManager* stack = nullptr;
};

TEST_F(BackKeyTest, APressGoesToThePopupThenTheStackThenTheScene) {
  ASSERT_NE(stack, nullptr);
  // The second argument true makes the entry leave the stack when it fires. That is why the third
  // press finds the stack empty and reaches the scene.
  stack->PushBackKey([this] { log.push_back("stack"); }, true);
  auto* popup = manager->Get<SimpleMessagePopupWindow>();
  popup->Show("Notice", "", true);
  seconds(0.6f);

  pressBack();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(log.empty()) << "the popup took the press alone";
  pressBack();
  EXPECT_EQ(log, std::vector<std::string>{"stack"});
  // Without this wait the guard would swallow the third press and "scene" would not be logged.
  afterGuard();
  pressBack();
  EXPECT_EQ(log, (std::vector<std::string>{"stack", "scene"}));
}

TEST_F(BackKeyTest, ATakenPressIsHiddenFromTheScenesOtherReaders) {
  // Reads the key straight from the input on every update, as scene code may do, and so notices a
  // press that was handled but not hidden.
  struct Reader : engine::Component {
    int seen = 0;
    void on_update() override {
      if (engine::Input::current()->back_key_down()) ++seen;
    }
  };
  auto* reader = engine::create_node("Reader")->add_component<Reader>();
  auto* popup = manager->Get<SimpleMessagePopupWindow>();
  popup->Show("Notice", "", true);
  // With no scene action and an empty stack, the second press has no taker once the popup is
  // closed.
  controller->sceneBackAction = nullptr;
  pressBack();
  EXPECT_EQ(reader->seen, 0);
  pressBack();  // nothing of ours takes this one: the scene's own readers see it
  EXPECT_EQ(reader->seen, 1);
}

TEST_F(BackKeyTest, TheBackKeyClosesOnlyTheTopPopup) {
  auto* a = manager->Get<YesNoPopupWindow>();
  auto* b = manager->Get<SimpleMessagePopupWindow>();
  a->Show("A", "", nullptr, nullptr, true);
  b->Show("B", "", true);
  pressBack();
  EXPECT_FALSE(b->IsOpen());
  EXPECT_TRUE(a->IsOpen());
  pressBack();
  EXPECT_FALSE(a->IsOpen()) << "A is no longer the back popup, but it is still open over the screen";
  EXPECT_TRUE(log.empty()) << "the screen stays while a popup is open";
  pressBack();
  EXPECT_EQ(log, std::vector<std::string>{"scene"});
}

TEST_F(BackKeyTest, AScreensOwnPanelClosesBeforeTheScreenAndAPopupOverItFirst) {
  engine::Node* weeks = ui_build::Stretched(canvas, "WeekPanel");
  weeks->add_component<BackClosesPanel>();
  engine::Node* parked = ui_build::Stretched(canvas, "Parked");  // active, but out of sight
  auto* hidden = parked->add_component<BackClosesPanel>();
  // The node is active, so only this override tells the component that the panel is not open. If
  // it were ignored, "parked" would show up in the log.
  hidden->isOpen = [] { return false; };
  hidden->onBack = [this] { log.push_back("parked"); };
  manager->node()->set_as_last_sibling();  // the popups draw over the panels
  auto* popup = manager->Get<YesNoPopupWindow>();
  popup->Show("Sure?", "", nullptr, nullptr, false);
  controller->UnRegisterBackPopup();  // open, but not the back popup
  pressBack();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(weeks->active_self()) << "one press, one closing";
  pressBack();
  EXPECT_FALSE(weeks->active_self());
  EXPECT_TRUE(log.empty());
  pressBack();
  EXPECT_EQ(log, std::vector<std::string>{"scene"}) << "a panel that is not open takes no press";
}

TEST_F(BackKeyTest, StackEntriesFireTopFirstAndKeptOnesStay) {
  stack->PushBackKey([this] { log.push_back("A"); }, true);
  stack->PushBackKey([this] { log.push_back("B"); }, true);
  pressBack();
  afterGuard();
  pressBack();
  afterGuard();
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
  EXPECT_FALSE(stack->HasBackKey());

  log.clear();
  // The base entry gets id 1 although A and B were pushed before it, as the stack has emptied
  // since.
  EXPECT_EQ(stack->SetBaseBackKey([this] { log.push_back("base"); }, false), 1u);
  stack->PushBackKey([this] { log.push_back("kept"); }, false);
  // An entry pushed with false stays after firing, so three presses give "kept" three times and
  // the base entry under it is not reached.
  for (int i = 0; i < 3; ++i) {
    pressBack();
    afterGuard();
  }
  EXPECT_EQ(log, (std::vector<std::string>(3, "kept"))) << "a kept entry on top shadows the ones below";
}

TEST_F(BackKeyTest, ASecondPressWithinTheGuardTimeIsSwallowed) {
  stack->PushBackKey([this] { log.push_back("A"); }, true);
  stack->PushBackKey([this] { log.push_back("B"); }, true);
  pressBack();
  pressBack();  // 2 frames later: the guard is still up
  EXPECT_EQ(log, std::vector<std::string>{"B"}) << "neither A nor the scene's action ran";
}

TEST_F(BackKeyTest, WithAFlagOffTheStackIsSkippedAndNoGuardIsRaised) {
  stack->PushBackKey([this] { log.push_back("A"); }, true);
  // The press passes the stack by without using it up: the scene acts, and A is still there at the
  // end.
  stack->SetBackKeyEnabledByFunction(false);
  pressBack();
  EXPECT_EQ(log, std::vector<std::string>{"scene"});
  EXPECT_FALSE(TouchGuardManager::Instance()->IsGuarded());
  EXPECT_TRUE(stack->HasBackKey());
}

TEST(BackKeyStack, RemoveIfContainsKeepsTheOrderAndIdsRestartAfterAClear) {
  // No fixture prepares this test, so the services are reset by hand first; the ids checked below
  // count from 1.
  ui_world::ResetServices();
  engine::Engine engine;
  BackKeyManager* stack = BackKeyManager::Instance();
  std::vector<int> fired;
  const uint32_t a = stack->PushBackKey([&fired] { fired.push_back(1); }, true);
  const uint32_t b = stack->PushBackKey([&fired] { fired.push_back(2); }, true);
  const uint32_t c = stack->PushBackKey([&fired] { fired.push_back(3); }, true);
  // Returns 0 when the entry was removed and the id itself when it was not found, so a caller can
  // store the result back as its current id. An id of 0 stays 0.
  EXPECT_EQ(stack->RemoveIfContains(b), 0u);
  EXPECT_EQ(stack->RemoveIfContains(b), b) << "gone already: returned as it came";
  EXPECT_EQ(stack->RemoveIfContains(0), 0u);
  EXPECT_EQ(stack->RemoveIfContains(c), 0u);
  EXPECT_EQ(stack->Count(), 1u);
  stack->PopBackKey();
  // Only entry a is left for the first pop, so this one meets an empty stack and must do no harm.
  // Popping drops an entry without running it, hence the empty `fired` at the end.
  stack->PopBackKey();
  EXPECT_FALSE(stack->HasBackKey());
  EXPECT_EQ(a, 1u);
  stack->ClearBackKeyStack();
  EXPECT_EQ(stack->PushBackKey(nullptr, true), 1u);
  EXPECT_TRUE(fired.empty());
}

}  // namespace
