/*
 * Checks the popup windows and their manager in the world that UiWorld sets up, with its canvas,
 * manager and scene controller. Windows come from Get, which makes one per class, and are then
 * shown, clicked, and closed by a button, the mask, the back key or HideAll. The controller's back
 * popup tells which window the back key would close, so several tests check it along with IsOpen.
 * The picture tests also wait for a web worker before they look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "audio/AudioManager2.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "engine/scene/scene_registry.h"
#include "ui/UIUtils.h"
#include "ui/UiWebClient.h"
#include "ui/popups/CommonPopupWindow.h"
#include "ui/popups/ImageMessagePopupWindow.h"
#include "ui/popups/PopupTemplates.h"
#include "ui/popups/SimpleMessagePopupWindow.h"
#include "ui/popups/YesNoPopupWindow.h"

namespace {

using ui_world::FRAME;

// The panel's height tells how far the slide is: TOP_Y while closed, 0 when fully open.
float panelY(BasePopupWindow* w) { return w->windowTransform->rect_transform()->anchored_position.y; }

class PopupWindowTest : public ui_world::UiWorld {};

TEST_F(PopupWindowTest, GetMakesOneWindowPerClassAndInitialisesItOnce) {
  int initialisers = 0;
  // Set before the first Get, because that call is the one that initialises the window; the second
  // only returns it.
  manager->SetInitializer<YesNoPopupWindow>([&initialisers](YesNoPopupWindow*) { ++initialisers; });
  YesNoPopupWindow* a = manager->Get<YesNoPopupWindow>();
  YesNoPopupWindow* b = manager->Get<YesNoPopupWindow>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(initialisers, 1);
  EXPECT_FALSE(a->node()->active_self()) << "it comes back closed";
  EXPECT_FLOAT_EQ(panelY(a), BasePopupWindow::TOP_Y);
  EXPECT_NE(manager->Get<SimpleMessagePopupWindow>(), nullptr);
  EXPECT_NE(manager->Get<CommonPopupWindow>(), nullptr);
}

TEST_F(PopupWindowTest, TheScreenStartsWithAHiddenGeneralMessageWindowThatGetHandsOut) {
  // The scene controller's start initialised the manager.
  ASSERT_TRUE(manager->IsInitialized());
  // Looked up by node name and not through Get, which would initialise the window and spoil the
  // check further down.
  engine::Node* made = manager->node()->find(COMMON_POPUP_TEMPLATE);
  ASSERT_NE(made, nullptr) << "made when the screen started, before anyone asked";
  auto* hidden = made->get_component<CommonPopupWindow>();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(made->active_self());
  EXPECT_FALSE(hidden->IsOpen());
  EXPECT_EQ(hidden->manager.get(), manager);
  EXPECT_EQ(controller->BackPopup(), nullptr) << "hiding it registered nothing";
  EXPECT_FALSE(hidden->IsInitialized()) << "initialised on the first Get, like any window";
  EXPECT_EQ(manager->Get<CommonPopupWindow>(), hidden);
  EXPECT_TRUE(hidden->IsInitialized());
  // Get must adopt the window already there. A second child would mean it had made its own copy.
  EXPECT_EQ(manager->node()->child_count(), 1u) << "no second general window";
}

TEST_F(PopupWindowTest, CreatePopupMakesAClosedWindowOfTheClassOrNothing) {
  engine::Node* parent = ui_build::Stretched(canvas, "Elsewhere");
  auto* w = BasePopupWindow::CreatePopup<YesNoPopupWindow>("YesNoPopupWindow", parent);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->node()->parent(), parent);
  EXPECT_FALSE(w->node()->active_self());
  EXPECT_EQ(w->node()->rect_transform()->size_delta.x, 0);
  EXPECT_EQ(w->node()->rect_transform()->size_delta.y, 0);

  // Two different failures: the first template exists but holds another class, the second name has
  // no template at all. The capture lets the error be checked.
  engine::LogCapture cap;
  EXPECT_EQ(BasePopupWindow::CreatePopup<YesNoPopupWindow>("SimpleMessagePopupWindow", parent), nullptr);
  EXPECT_EQ(BasePopupWindow::CreatePopup<YesNoPopupWindow>("NoSuchPopup", parent), nullptr);
  // The rejected copy is removed by the time a frame has run, so the children are counted only
  // after one.
  step();
  EXPECT_EQ(parent->child_count(), 1u) << "the copy without the class is not left behind";
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "carries no YesNoPopupWindow"));
}

TEST_F(PopupWindowTest, ShowSlidesInThenFiresTheOpenHandlersOnce) {
  auto* w = manager->Get<SimpleMessagePopupWindow>();
  int opened = 0;
  w->onOpenCb.add([&opened] { ++opened; });
  w->Show("Notice", "Hello", true);
  EXPECT_TRUE(w->IsOpen());
  EXPECT_EQ(controller->BackPopup(), w);
  // 0.25 s is in the middle of the slide: the panel is still above 0 and the handlers have not
  // fired. At 0.6 s in all both are done.
  seconds(0.25f);
  EXPECT_EQ(opened, 0);
  EXPECT_GT(panelY(w), 0.0f);
  seconds(0.35f);
  EXPECT_EQ(opened, 1);
  EXPECT_FLOAT_EQ(panelY(w), 0.0f);
  EXPECT_NEAR(w->windowBackImage->alpha(), BasePopupWindow::BACKGROUND_ALPHA, 1e-4);
  w->Hide(false);
  // A second full opening with no new handler added; the count stays at 1 because the first
  // opening emptied the list.
  w->Show("Notice", "Again", true);
  seconds(0.6f);
  EXPECT_EQ(opened, 1) << "handlers are dropped after they fire";
}

TEST_F(PopupWindowTest, AHideDuringTheSlideStopsTheOpening) {
  auto* w = manager->Get<SimpleMessagePopupWindow>();
  int opened = 0;
  w->onOpenCb.add([&opened] { ++opened; });
  w->Show("Notice", "Hello", true);
  seconds(0.2f);
  w->Hide(false);
  // 1.2 s after the Show, long past the time the slide would have ended, so a leftover step of it
  // would have fired the handler by now.
  seconds(1.0f);
  EXPECT_EQ(opened, 0) << "no open event on a closed window";
  EXPECT_FALSE(w->node()->active_self());
}

TEST_F(PopupWindowTest, AWindowWithoutAPanelOpensAtOnceAndFiresItsOpenEvent) {
  auto* w = manager->Get<SimpleMessagePopupWindow>();
  // Without a panel there is nothing to slide, so the handlers must fire inside Show itself; no
  // frame is run before the check.
  w->windowTransform.reset();
  int opened = 0;
  w->onOpenCb.add([&opened] { ++opened; });
  w->Show("Notice", "Hello", true);
  EXPECT_EQ(opened, 1);
}

TEST_F(PopupWindowTest, AWindowMadeAgainAfterItWasDestroyedIsInitialised) {
  // A handle, because the window is destroyed next and only the handle can tell that it is gone.
  engine::Handle<YesNoPopupWindow> first(manager->Get<YesNoPopupWindow>());
  engine::destroy(first->node());
  step();
  ASSERT_FALSE(first);
  auto* again = manager->Get<YesNoPopupWindow>();
  ASSERT_NE(again, nullptr);
  // With no action for "no", the click closes the window, but only if initialising the second
  // window connected the button. A record kept per class that the first one was initialised would
  // leave it dead.
  again->Show("Q", "Sure?", nullptr, nullptr, true);
  click(again->noButton.get());
  EXPECT_FALSE(again->IsOpen()) << "its buttons were wired";
}

TEST_F(PopupWindowTest, YesNoButtons) {
  auto* w = manager->Get<YesNoPopupWindow>();
  int yes = 0;
  w->Show(
      "Q", "Sure?", [&yes] { ++yes; }, nullptr, true);
  click(w->yesButton.get());
  EXPECT_EQ(yes, 1);
  EXPECT_TRUE(w->IsOpen()) << "yes leaves the closing to its action";
  // Without an action "no" closes the window. In the next show it has one, and then the closing is
  // left to that action, as with "yes".
  click(w->noButton.get());
  EXPECT_FALSE(w->IsOpen()) << "no without an action closes";
  int no = 0;
  w->Show(
      "Q", "Sure?", nullptr, [&no] { ++no; }, true);
  click(w->yesButton.get());
  click(w->noButton.get());
  EXPECT_EQ(no, 1);
  EXPECT_TRUE(w->IsOpen());
  // The mask closes this window although no action was given for it, unlike the mask of the common
  // window.
  click(w->mask.get());
  EXPECT_FALSE(w->IsOpen());
}

// Remembers the effects asked for instead of playing them.
class RecordingAudio : public AudioManager2 {
 public:
  std::vector<std::string> played;
  void PlaySFX(const std::string& name, const std::string& /*folder*/) override { played.push_back(name); }
};

TEST_F(PopupWindowTest, EachAnswerClicksWithTheEffectOfItsKindOnce) {
  // The audio manager is shared beyond one test. It is reset first so that the recording one takes
  // its place, and again at the end so that later tests do not find it.
  AudioManager2::ResetForTests();
  RecordingAudio* audio = nullptr;
  {
    engine::LogCapture quiet;  // no audio device
    audio = engine::create_node("Audio")->add_component<RecordingAudio>();
  }
  auto* yesNo = manager->Get<YesNoPopupWindow>();
  // Neither button closes the window when it has an action, so both can be clicked in a single
  // showing.
  yesNo->Show(
      "Q", "Sure?", [] {}, [] {}, true);
  seconds(0.5f);
  click(yesNo->yesButton.get());
  click(yesNo->noButton.get());
  auto* common = manager->Get<CommonPopupWindow>();
  common->Show(
      "Notice", "Both?", [] {}, [] {}, nullptr, [] {}, std::nullopt, std::nullopt, true, false);
  seconds(0.5f);
  click(common->okButton.get());
  click(common->cancelButton.get());
  click(common->xCloseButton.get());
  // In click order: yes and no of the first window, then ok, cancel and the cross of the second.
  // The cross counts as a cancel. A click that played its effect twice would make the list longer.
  EXPECT_EQ(audio->played,
            (std::vector<std::string>{"se_bt_ok", "se_bt_cancel", "se_bt_ok", "se_bt_cancel", "se_bt_cancel"}));
  AudioManager2::ResetForTests();
}

TEST_F(PopupWindowTest, SimpleMessageOkRunsOnlyTheActionOfTheShowOnScreen) {
  auto* w = manager->Get<SimpleMessagePopupWindow>();
  std::vector<std::string> log;
  w->Show(
      "Notice", "first", [&log] { log.push_back("first ok"); }, true);
  click(w->okButton.get());
  EXPECT_FALSE(w->IsOpen());
  // This overload takes no action, and it has to drop the one from the show before, or the click
  // would log "first ok" again.
  w->Show("Notice", "second", true);
  click(w->okButton.get());
  EXPECT_EQ(log, std::vector<std::string>{"first ok"}) << "the plain show forgets the earlier action";
  w->Show(
      "Notice", "third", [&log] { log.push_back("third ok"); }, true);
  // The cross closes without running the ok action, so "third ok" must not appear in the log.
  click(w->xCloseButton.get());
  EXPECT_EQ(log.size(), 1u) << "the cross only closes";
}

TEST_F(PopupWindowTest, CommonWindowShowsOnlyTheButtonsItHasActionsFor) {
  auto* w = manager->Get<CommonPopupWindow>();
  engine::Text* okCaption = w->okButton->node()->get_component_in_children<engine::Text>(true);
  // Set before the show, so that a caption left alone can be told from one that was cleared:
  // nullopt leaves the text as it is, an empty string replaces it.
  okCaption->text = "Keep";
  int ok = 0;
  w->Show(
      "Notice", "Body", [&ok] { ++ok; }, nullptr, nullptr, nullptr, std::nullopt, "", true, false);
  EXPECT_TRUE(w->okButtonContainer->active_self());
  EXPECT_FALSE(w->cancelButtonContainer->active_self());
  EXPECT_FALSE(w->xCloseButtonContainer->active_self());
  EXPECT_EQ(okCaption->text, "Keep") << "no caption given: unchanged";
  EXPECT_EQ(w->cancelButton->node()->get_component_in_children<engine::Text>(true)->text, "") << "empty clears";
  click(w->mask.get());
  EXPECT_TRUE(w->IsOpen()) << "the mask does nothing without its action";
  click(w->okButton.get());
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(w->BodyText()->text, "Body");
}

TEST_F(PopupWindowTest, HidingFiresTheCloseHandlersOnceAndClearsOnlyItsOwnSlot) {
  auto* a = manager->Get<YesNoPopupWindow>();
  auto* b = manager->Get<SimpleMessagePopupWindow>();
  // A is shown first and B last, so B is the back popup. Hiding A may clear that slot only if A is
  // in it.
  a->Show("A", "", nullptr, nullptr, true);
  b->Show("B", "", true);
  int closed = 0;
  a->onCloseCb.add([&closed] { ++closed; });
  a->Hide(false);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(controller->BackPopup(), b) << "hiding A leaves B as the back popup";
  // A is already closed, so hiding it again must not count as another close.
  a->Hide(false);
  EXPECT_EQ(closed, 1);
}

TEST_F(PopupWindowTest, APopupOpenedFromACloseHandlerCanBeClosedWithTheBackKey) {
  auto* a = manager->Get<YesNoPopupWindow>();
  auto* b = manager->Get<SimpleMessagePopupWindow>();
  a->Show("A", "", nullptr, nullptr, true);
  // B registers itself as the back popup while A is still closing. If A cleared the slot after its
  // handlers had run, B would be lost and the second back press would do nothing.
  a->onCloseCb.add([b] { b->Show("B", "opened on close", true); });
  // Lets A finish its slide before the back key is pressed.
  seconds(0.6f);
  pressBack();
  EXPECT_FALSE(a->IsOpen());
  EXPECT_TRUE(b->IsOpen());
  EXPECT_EQ(controller->BackPopup(), b);
  pressBack();
  EXPECT_FALSE(b->IsOpen());
}

TEST_F(PopupWindowTest, HideAllHidesEveryWindowAndIsHarmlessWithNone) {
  manager->HideAll();
  auto* a = manager->Get<YesNoPopupWindow>();
  auto* b = manager->Get<SimpleMessagePopupWindow>();
  a->Show("A", "", nullptr, nullptr, true);
  b->Show("B", "", true);
  // Both windows are open, though only B is the back popup, so hiding just that one would not be
  // enough.
  manager->HideAll();
  EXPECT_FALSE(a->IsOpen());
  EXPECT_FALSE(b->IsOpen());
  EXPECT_EQ(controller->BackPopup(), nullptr);
}

TEST_F(PopupWindowTest, AClassWithoutATemplateIsRefused) {
  // A class of its own for this test with no template under its name, so Get has nothing to copy
  // and logs the name.
  struct NoSuchPopup : BasePopupWindow {};
  engine::LogCapture cap;
  EXPECT_EQ(manager->Get<NoSuchPopup>(), nullptr);
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "NoSuchPopup"));
}

TEST(PicturePlacement, KeepsTheProportionsAtTheControlsWidth) {
  struct Case {
    float width;
    int w, h;
    float want;
  };
  // The height is the width times h / w: 600 x 100 / 200 is 300, and 480 x 24 / 640 is 18. A
  // picture of zero width gives 0 instead of a division by zero.
  for (Case c : {Case{600, 200, 100, 300}, Case{600, 400, 200, 300}, Case{480, 640, 24, 18}, Case{100, 0, 10, 0}})
    EXPECT_FLOAT_EQ(UIUtils::PreferredHeight(c.width, c.w, c.h), c.want) << c.w << "x" << c.h;
}

// Loads real pictures from the assets folder through file URLs, so the window's own fetch is used
// but no network is needed.
class ImageMessageTest : public ui_world::UiWorld {
 protected:
  static std::string picture(const char* name) { return std::string("file://") + TAPFALL_ASSETS_DIR + "/" + name; }
  // Runs frames until the window's fetch is over; before each frame the web worker is let finish
  // what it was given, so the answer arrives on the next frame whatever the machine's speed.
  void waitForLoad(ImageMessagePopupWindow* w) {
    // Ten frames at most, so a fetch that never ends makes the checks after it fail instead of
    // hanging the test.
    for (int i = 0; i < 10 && w->IsLoading(); ++i) {
      if (engine::WebClient* client = UiWebClient::Client()) {
        ASSERT_TRUE(client->wait_for_results(10));
      }
      step();
    }
  }
};

TEST_F(ImageMessageTest, OnlyTheLatestShowsPictureIsShownAndOkClearsIt) {
  auto* w = manager->Get<ImageMessagePopupWindow>();
  w->Show("New", "first", picture("Pictures/field/lane_marker.png"), true, true);
  // No frame runs between the two shows, so the second one overtakes the first before its answer
  // can be shown.
  w->Show("New", "second", picture("Pictures/field/tap_line.png"), false, true);
  waitForLoad(w);
  ASSERT_TRUE(w->rawImage->texture.pixels);
  // The width identifies the picture, since the texture carries no name that could be checked
  // here.
  EXPECT_EQ(w->rawImage->texture.pixels->width, 640) << "the second show's picture";
  // 480 wide: 640 x 24 keeps its proportions at 18 high.
  EXPECT_FLOAT_EQ(w->rawImage->node()->rect_transform()->size_delta.y, 18.0f);
  // Any later answer for the first show would have replaced it by now.
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(w->rawImage->texture.pixels->width, 640);
  EXPECT_FALSE(w->newIcon->active_self());
  click(w->okButton.get());
  EXPECT_FALSE(w->IsOpen());
  EXPECT_TRUE(w->rawImage->texture.empty());
}

TEST_F(ImageMessageTest, NoPictureNameHidesThePictureAndAFailedFetchIsLogged) {
  auto* w = manager->Get<ImageMessagePopupWindow>();
  // "0" stands for no picture: the image is hidden and no fetch is started.
  w->Show("New", "none", "0", false, true);
  EXPECT_FALSE(w->rawImage->node()->active_self());
  EXPECT_FALSE(w->IsLoading());
  engine::LogCapture cap;
  w->Show("New", "missing", picture("Pictures/no_such_picture.png"), false, true);
  // The image is switched on as soon as a picture is asked for, before it is known whether the
  // fetch succeeds.
  EXPECT_TRUE(w->rawImage->node()->active_self());
  waitForLoad(w);
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "can't download imageURL: "));
  // A missing picture is only logged; the message itself stays on screen.
  EXPECT_TRUE(w->IsOpen());
}

}  // namespace
