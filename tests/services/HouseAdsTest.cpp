// The house-ad panel, the backend banner and screenshot sharing.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/platform/screen_capture.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/node.h"
#include "engine/services/app_services.h"
#include "engine/services/permissions.h"
#include "engine/services/share.h"
#include "services/AdsModule.h"
#include "services/AndroidShareBridge.h"
#include "services/BannerAds.h"
#include "services/ScreenshotUtils.h"
#include "services/ShareScript.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A small picture as PNG bytes, of one colour.
std::vector<std::uint8_t> Png(int width, int height, std::uint8_t red) {
  engine::RgbaImage image;
  image.width = width;
  image.height = height;
  // Four bytes per pixel, fully opaque. Only red varies, so a test can tell from one byte which
  // picture it has.
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {red, 20, 30, 255});
  return *engine::encode_png(image);
}

// The preferences, service records and share list are reached through global functions and outlive
// a test, so they are reset both before and after each one. Tests then begin from zero counts and
// leave nothing behind for other suites in the same process.
struct DeviceServicesTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    engine::app_services().clear_records();
    engine::local_share().clear();
    // A static member, which a new fixture object does not reset by itself; without this line the
    // place reached by one test would carry into the next.
    AdsModule::localAdIndex = -1;
  }
  void TearDown() override {
    // ShareTest installs a saver that captures the fixture and a pointer to its permissions
    // member. Both must be withdrawn here, while the fixture still exists, or the global hooks
    // would dangle.
    engine::set_frame_saver(nullptr);
    engine::set_permissions(nullptr);
    engine::app_services().clear_records();
    engine::local_share().clear();
    GamePrefs().open_memory();
  }
  // Steps the nearest whole number of frames: the added 0.5 makes the truncating cast round, so
  // 0.2 s gives 12 frames even if the division yields 11.99.
  void Run(float seconds) { eng.step_frames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
  static std::string Picture(const AdsModule& m) { return m.imgAds->texture.path; }

  engine::Engine eng;
  testsupport::TempDataFolder folder{"device", "", ""};
  // Initialised from folder, so it has to stay declared after it.
  const fs::path dir = folder.data();
};

/* HOUSE-AD PANEL */

TEST_F(DeviceServicesTest, EachOpeningShowsTheNextLocalOfferItsLinkAndTheCloseButtonAfterTwoSeconds) {
  AdsModule* m = AdsModule::Build();
  eng.step_frames(1, FRAME);
  std::vector<std::string> links;
  for (int i = 0; i < 4; ++i) {
    m->show();
    links.push_back(m->url);
    // The counter moves on before the pick: the first pass uses 1, the third uses 3, which wraps
    // to 0, and the fourth uses 4, which wraps to 1.
    EXPECT_EQ(Picture(*m), m->listLocalAds[static_cast<size_t>((i + 1) % 3)].path) << "picture and link go together";
  }
  EXPECT_EQ(links[0], m->listLocalUrl[1]) << "a fresh install starts on index 1";
  EXPECT_EQ(links[1], m->listLocalUrl[2]);
  EXPECT_EQ(links[2], m->listLocalUrl[0]);
  // The stored counter is not wrapped: it holds 4 after four openings, not 1. Each list applies
  // its own length when it is read.
  EXPECT_EQ(GamePrefs().get_int(AdsModule::KEY_INDEX), 4);
  EXPECT_TRUE(m->container->active_self());
  EXPECT_FALSE(m->gButtonClose->active_self());
  // No frame ran between the four openings, so the delay is measured from here. The two runs stop
  // 0.1 s before it ends and 0.1 s after.
  Run(AdsModule::CLOSE_DELAY_SECONDS - 0.1f);
  EXPECT_FALSE(m->gButtonClose->active_self());
  Run(0.2f);
  EXPECT_TRUE(m->gButtonClose->active_self());
}

TEST_F(DeviceServicesTest, ListsOfDifferentLengthsWrapApartAndANegativeCounterStillPicksAnOffer) {
  LogCapture log;
  AdsModule* m = AdsModule::Build();
  m->listLocalUrl.pop_back();  // three pictures, two links
  GamePrefs().set_int(AdsModule::KEY_INDEX, 3);
  m->show();
  EXPECT_TRUE(log.has(LogLevel::ERROR, AdsModule::COUNT_ERROR));
  EXPECT_EQ(Picture(*m), m->listLocalAds[1].path) << "counter 4: picture 1";
  EXPECT_EQ(m->url, m->listLocalUrl[0]) << "counter 4: link 0";
  // Opening steps this to -5. In C++ -5 % 3 is -2, which cannot index a list; wrapped upwards it
  // is 1, and -5 over two links also gives 1. Merely dropping the sign would pick picture 2, so
  // the picture check tells the two apart.
  GamePrefs().set_int(AdsModule::KEY_INDEX, -6);
  m->show();  // counter -5
  EXPECT_EQ(Picture(*m), m->listLocalAds[1].path);
  EXPECT_EQ(m->url, m->listLocalUrl[1]);
}

TEST_F(DeviceServicesTest, TheDownloadButtonOpensOnlyWebLinksAndAnEmptyLinkOpensNothing) {
  AdsModule* m = AdsModule::Build();
  for (const char* link : {"https://tapfall.example/a", "", "javascript:alert(1)", "file:///etc/passwd"}) {
    m->show();
    // Set after show(), which writes its own link into url and would overwrite this one.
    m->url = link;
    m->onClickDownload();
    // The panel closes whatever the link was; only the list of opened addresses below shows which
    // ones were let through.
    EXPECT_FALSE(m->container->active_self());
  }
  EXPECT_EQ(engine::app_services().opened_urls(), std::vector<std::string>{"https://tapfall.example/a"});
}

// Name, description and link all derive from the id, so a test can tell which offer was shown. The
// picture address defaults to https, so a test about other schemes has to pass its own.
nlohmann::json Offer(int id, const std::string& imageId, const std::string& imgUrl = "https://img.example/x.png") {
  return {{"id", id},
          {"url", "https://offer.example/" + std::to_string(id)},
          {"img_url", imgUrl},
          {"image_id", imageId},
          {"name", "Offer " + std::to_string(id)},
          {"description", "about " + std::to_string(id)}};
}

TEST_F(DeviceServicesTest, StoredOffersAreDrawnFromTheWholeListEvenTheLast) {
  AdsModule* m = AdsModule::Build();
  EXPECT_FALSE(m->loadAds()) << "nothing stored";
  EXPECT_FALSE(m->loadAds(nlohmann::json::array()));
  AdsModule::cacheAds(nlohmann::json::array({Offer(1, "bad id!"), Offer(2, "bad id!")}));
  EXPECT_EQ(AdsModule::getListAdsNotClicked().size(), 2u);
  std::set<int> drawn;
  // The pick is random, so it is repeated. If both offers are equally likely, 40 draws miss one of
  // them with a chance of about 2 in 2^40, while a range that stops one short of the end would
  // never give offer 2.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(m->loadAds());
    drawn.insert(m->ads_id);
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2}));
}

TEST_F(DeviceServicesTest, ALoadedOfferShowsItsOwnPictureNameAndLink) {
  AdsModule* m = AdsModule::Build();
  eng.step_frames(1, FRAME);
  const auto png = Png(8, 8, 200);
  // Stored beforehand under the offer's image_id plus ".png", so the picture is found in the data
  // folder and the test needs no network.
  ASSERT_TRUE(engine::files().write_bytes("offer7.png", png));
  ASSERT_TRUE(m->loadAds(nlohmann::json::array({Offer(7, "offer7")})));
  Run(0.1f);
  EXPECT_TRUE(m->container->active_self());
  EXPECT_EQ(m->url, "https://offer.example/7");
  EXPECT_EQ(m->nameAds->text, "Offer 7");
  EXPECT_EQ(m->desAds->text, "about 7");
  EXPECT_TRUE(m->imgAds->texture.pixels) << "the downloaded picture, not a local offer's";
  // The counter for local offers still reads 0, so showing a loaded offer does not use up a turn
  // in their rotation.
  EXPECT_EQ(GamePrefs().get_int(AdsModule::KEY_INDEX), 0) << "no local offer was taken";
}

TEST_F(DeviceServicesTest, AnOffersPictureNamesNoFileOutsideAndIsFetchedOnlyFromTheWeb) {
  LogCapture log;
  AdsModule* m = AdsModule::Build();
  // The result is true although the picture is refused: it says that an offer was taken, not that
  // the panel will appear. The panel waits for a picture, as the last check shows.
  ASSERT_TRUE(m->loadAds(nlohmann::json::array({Offer(3, "../../evil")})));
  EXPECT_TRUE(log.has(LogLevel::ERROR, "../../evil"));
  // The id is acceptable this time, so the load gets as far as checking the address.
  ASSERT_TRUE(m->loadAds(nlohmann::json::array({Offer(4, "good_id", "file:///etc/passwd")})));
  EXPECT_TRUE(log.has(LogLevel::ERROR, "not http or https"));
  Run(0.2f);
  EXPECT_FALSE(m->container->active_self()) << "no picture, no panel";
}

/* BACKEND BANNER */

TEST_F(DeviceServicesTest, ABackendBannerShowsItsTextKeepsItsPictureWithoutOneAndHidesWithNoRecord) {
  engine::Node* root = engine::create_node("Banner");
  engine::Node* shown = root->create_child("Show");
  auto* banner = root->add_component<BannerAds>();
  // The test hands the records over itself through OnBannerData and SetData, so each state is
  // reached without waiting for an answer.
  banner->isLoadFromServer = false;
  banner->gShow = engine::Handle<engine::Node>(shown);
  banner->text = engine::Handle<engine::Text>(shown->add_component<engine::Text>());
  banner->image = engine::Handle<engine::RawImage>(root->create_child("Picture")->add_component<engine::RawImage>());
  // Stands for the picture the scene already gave the banner; a record without a picture must
  // leave it alone.
  banner->image->texture.path = "Pictures/menus/ad.png";
  banner->bannerId = "house_banner";
  eng.step_frames(1, FRAME);
  BannerData data;
  data.url = "https://tapfall.example/banner";
  data.text = "Play more";
  banner->OnBannerData(data);
  EXPECT_TRUE(shown->active_self());
  EXPECT_EQ(banner->text->text, "Play more");
  EXPECT_EQ(banner->image->texture.path, "Pictures/menus/ad.png") << "no picture: the scene's stays";
  banner->OnClick();
  banner->OnBannerData(std::nullopt);
  EXPECT_FALSE(shown->active_self());
  // A scheme that leads out of the web. The click on it must add nothing, so the list below still
  // holds only the link from the first click.
  data.url = "intent://evil";
  banner->SetData(data);
  banner->OnClick();
  EXPECT_EQ(engine::app_services().opened_urls(), std::vector<std::string>{"https://tapfall.example/banner"});
}

TEST_F(DeviceServicesTest, ABannerIdThatIsNoSafeFileNameFetchesNoPicture) {
  LogCapture log;
  engine::Node* root = engine::create_node("Banner");
  auto* banner = root->add_component<BannerAds>();
  banner->isLoadFromServer = false;
  banner->bannerId = "../banner";
  BannerData data;
  // An http address, so the id is what stops the fetch: "../banner" would name a file outside the
  // folder. The error is logged within SetData itself, as no frame is stepped before the check.
  data.imageUrl = "http://127.0.0.1:9/picture.png";
  banner->SetData(data);
  EXPECT_TRUE(log.has(LogLevel::ERROR, "cannot name a file"));
}

/* SHARING */

// Permissions whose answer the test gives, when it likes.
class AskedPermissions : public engine::Permissions {
 public:
  bool granted = false;
  // Empty until request() has stored a pair, and calling an empty std::function throws, so a test
  // must first make the share ask. A later request replaces the pair.
  std::function<void()> allowed, denied;
  int asked = 0;
  bool is_granted(engine::Permission) const override { return granted; }
  void request(engine::Permission, std::function<void()> a, std::function<void()> d) override {
    // Neither callback is called here: the answer stays open over as many frames as the test
    // steps, as with a real permission dialog.
    ++asked;
    allowed = std::move(a);
    denied = std::move(d);
  }
};

// Adds a fake 64 x 32 screen, permissions under the test's control and a started ShareScript to
// the base fixture. The base SetUp has to run first, because it clears the stores that these tests
// then count in.
struct ShareTest : DeviceServicesTest {
  void SetUp() override {
    DeviceServicesTest::SetUp();
    engine::set_frame_saver([this](const std::string& path) {
      ++captures;
      // Red marks which capture this is: 40 for the first, 80 for the second. The value fits a
      // byte up to the sixth capture (240) and wraps after that.
      const auto png = Png(64, 32, static_cast<std::uint8_t>(captures * 40));
      // Only the file name of the requested path is used, so the picture lands in the test's data
      // folder. The result of the write is passed on, so a failed write counts as a failed
      // capture.
      return engine::files().write_bytes(fs::path(path).filename().string(), png);
    });
    engine::set_permissions(&permissions);
    sharer = engine::create_node("Share")->add_component<ShareScript>();
    eng.step_frames(1, FRAME);
  }
  fs::path Shot() const { return dir / ScreenshotUtils::FILE_NAME; }

  AskedPermissions permissions;
  ShareScript* sharer = nullptr;
  int captures = 0;
};

TEST_F(ShareTest, AGrantedShareWritesThePictureAndHandsItOverWithTheMessage) {
  permissions.granted = true;
  sharer->Share();
  sharer->Share();  // a second quick tap
  Run(0.2f);
  ASSERT_TRUE(fs::exists(Shot()));
  ASSERT_EQ(engine::local_share().shared().size(), 1u) << "two quick taps share once";
  EXPECT_EQ(engine::local_share().shared()[0].text, GameConstants::SHARE_TEXT());
  EXPECT_EQ(engine::local_share().shared()[0].image_path, dir.string() + "/" + ScreenshotUtils::FILE_NAME);
  // One capture for two taps: the second was turned away before it reached the screen, not merely
  // dropped when sharing.
  EXPECT_EQ(captures, 1);
  EXPECT_FALSE(sharer->IsSharing());
  sharer->Share();
  Run(0.2f);
  EXPECT_EQ(engine::local_share().shared().size(), 2u) << "once it is over, the next tap shares again";
}

TEST_F(ShareTest, ALateAllowStillSharesAndADenialLogsAndSharesNothing) {
  sharer->Share();
  // Three seconds without an answer neither end the share nor make it ask again; it goes on from
  // where it stood once the callback arrives.
  Run(3);
  EXPECT_EQ(permissions.asked, 1);
  EXPECT_TRUE(engine::local_share().shared().empty()) << "waiting for the player";
  permissions.allowed();
  Run(0.2f);
  EXPECT_EQ(engine::local_share().shared().size(), 1u);

  LogCapture log;
  // The first share left its picture here. With it removed, a file found at the end could only
  // come from the denied share.
  fs::remove(Shot());
  sharer->Share();
  Run(1);
  permissions.denied();
  Run(0.2f);
  EXPECT_TRUE(log.has(LogLevel::ERROR, ShareScript::DENIED_LINE));
  EXPECT_EQ(engine::local_share().shared().size(), 1u) << "nothing more shared";
  EXPECT_FALSE(fs::exists(Shot())) << "nothing captured";
}

TEST_F(ShareTest, AFailedCaptureSharesNoOldPicture) {
  LogCapture log;
  ASSERT_TRUE(engine::files().write_bytes(ScreenshotUtils::FILE_NAME, Png(4, 4, 9)));  // an old one
  // Fails without touching the disk, so a picture still present afterwards could only be the old
  // one.
  engine::set_frame_saver([](const std::string&) { return false; });
  permissions.granted = true;
  sharer->Share();
  Run(0.2f);
  EXPECT_TRUE(engine::local_share().shared().empty());
  EXPECT_FALSE(fs::exists(Shot())) << "the old picture is not left to pass for this one";
  EXPECT_TRUE(log.has(LogLevel::ERROR, "nothing is shared"));
}

TEST_F(ShareTest, ARegionIsClippedToTheScreen) {
  permissions.granted = true;
  // Started as a routine directly, so that a region can be given. It reaches past the left part of
  // the screen on neither side, but past the top or bottom edge and the right one, so both clipped
  // sizes differ from those asked for.
  sharer->start_routine(ScreenshotUtils::CaptureAndShare("hi", engine::PixelRegion{40, -10, 100, 30}));
  Run(0.2f);
  const auto bytes = engine::files().read_bytes(ScreenshotUtils::FILE_NAME);
  ASSERT_TRUE(bytes);
  // Decodes the file that was written, so the sizes below are those of the shared picture and not
  // just of a computed rectangle.
  const auto picture = engine::decode_rgba_image(*bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 24) << "64 wide: 40..64";
  EXPECT_EQ(picture->height, 20) << "-10..20 on a 32 high screen: 0..20";
  EXPECT_EQ(engine::local_share().shared().size(), 1u);
}

// On a phone or tablet the share goes to Android's chooser, not to the desktop's stand-in.
TEST_F(ShareTest, OnAPhoneTheCaptureIsSharedThroughAndroidsChooser) {
  // The fixture does not clear the bridge's record, so this test does so before and after itself.
  engine::local_android_bridge().clear();
  engine::app_services().set_mobile(true);
  permissions.granted = true;
  sharer->Share();
  Run(0.2f);
  // Put back before the first check: a failing ASSERT leaves the test at once, and the flag would
  // otherwise stay set for the tests that follow.
  engine::app_services().set_mobile(false);
  EXPECT_TRUE(engine::local_share().shared().empty()) << "the desktop's share function is not used";
  const auto& started = engine::local_android_bridge().started();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].intent.type, "image/png");
  // The lookup gives a pointer that may be null, so it is asserted before the next line reads
  // through it.
  ASSERT_NE(started[0].intent.extra("android.intent.extra.TEXT"), nullptr);
  EXPECT_EQ(*started[0].intent.extra("android.intent.extra.TEXT"), GameConstants::SHARE_TEXT());
  ASSERT_NE(started[0].intent.extra("android.intent.extra.STREAM"), nullptr);
  EXPECT_EQ(*started[0].intent.extra("android.intent.extra.STREAM"),
            engine::file_uri(dir.string() + "/" + ScreenshotUtils::FILE_NAME));
  engine::local_android_bridge().clear();
}

// The intent for each mix of a text and a picture path.
struct IntentCase {
  const char* name;
  const char* text;
  const char* imagePath;
  const char* type;
  std::vector<std::pair<std::string, std::string>> extras;  ///< in the order put
};

class ShareIntent : public ::testing::TestWithParam<IntentCase> {};

TEST_P(ShareIntent, TheTypeAndExtrasFollowWhatIsGivenAndAChooserWithNoTitleStartsIt) {
  const IntentCase& c = GetParam();
  engine::local_android_bridge().clear();
  AndroidShareBridge::ShareTextAndImage(c.text, c.imagePath);
  const auto& started = engine::local_android_bridge().started();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].title, "");
  EXPECT_EQ(started[0].intent.action, "android.intent.action.SEND");
  // A picture decides the type: with both a text and a picture it is image/png, with neither it is
  // text/plain.
  EXPECT_EQ(started[0].intent.type, c.type);
  // Compares whole lists, so an extra too many or one put in another order fails as well.
  EXPECT_EQ(started[0].intent.extras, c.extras);
  engine::local_android_bridge().clear();
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores. The case with both values also has a space in its
// path, which must become %20 in the URI.
INSTANTIATE_TEST_SUITE_P(
    AndroidShareBridge, ShareIntent,
    ::testing::Values(
        IntentCase{"TextOnly", "Come play", "", "text/plain", {{"android.intent.extra.TEXT", "Come play"}}},
        IntentCase{"PathOnly",
                   "",
                   "/data/Tapfall.png",
                   "image/png",
                   {{"android.intent.extra.STREAM", "file:///data/Tapfall.png"}}},
        IntentCase{"Both",
                   "Come play",
                   "/data/my shots/Tapfall.png",
                   "image/png",
                   {{"android.intent.extra.TEXT", "Come play"},
                    {"android.intent.extra.STREAM", "file:///data/my%20shots/Tapfall.png"}}},
        IntentCase{"Neither", "", "", "text/plain", {}}),
    [](const ::testing::TestParamInfo<IntentCase>& info) { return std::string(info.param.name); });

TEST_F(ShareTest, ARegionsPixelsAreTakenInMemoryAndWrittenAsAPictureOfTheirOwn) {
  // The region spans 60..70 by 30..38; the screen ends at 64 and 32, which leaves 4 by 2 pixels.
  const auto cut = ScreenshotUtils::CaptureRegion(engine::PixelRegion{60, 30, 10, 8});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width, 4) << "clipped to the 64 x 32 screen";
  EXPECT_EQ(cut->height, 2);
  EXPECT_EQ(cut->rgba[0], 40) << "the pixels of this capture";
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("capture"), std::string::npos) << "no scratch file left";
  ASSERT_TRUE(ScreenshotUtils::SaveTextureAsPng(*cut, ""));
  const auto bytes = engine::files().read_bytes("image");
  ASSERT_TRUE(bytes);
  const auto back = engine::decode_rgba_image(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 4);
  // PNG loses nothing, so the bytes read back can be compared exactly.
  EXPECT_EQ(back->rgba, cut->rgba);

  LogCapture log;
  // Starts at x 100 on a screen 64 wide, so nothing is left after clipping and no picture comes
  // back.
  EXPECT_FALSE(ScreenshotUtils::CaptureRegion(engine::PixelRegion{100, 0, 10, 10}));
  EXPECT_TRUE(log.has(LogLevel::ERROR, "no pixel on the screen"));
  engine::set_frame_saver([](const std::string&) { return false; });
  EXPECT_FALSE(ScreenshotUtils::CaptureRegion(std::nullopt));
  EXPECT_TRUE(log.has(LogLevel::ERROR, "the screen could not be captured"));
}

TEST(ScreenCapture, RegionsAreClippedAndOneOffScreenHasNoPixels) {
  // Across, -5..15 becomes 0..15, so the width drops to 15 along with the moved edge; down,
  // 10..510 stops at 200 and leaves 190.
  auto c = engine::clip_to_screen({-5, 10, 20, 500}, 100, 200);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 0);
  EXPECT_EQ(c->y, 10);
  EXPECT_EQ(c->width, 15);
  EXPECT_EQ(c->height, 190);
  EXPECT_FALSE(engine::clip_to_screen({200, 0, 10, 10}, 100, 200));
  // A negative size is refused, not turned round into the region on its other side.
  EXPECT_FALSE(engine::clip_to_screen({0, 0, -10, 10}, 100, 200));
  // An infinite width is refused too, although its overlap with the screen would be finite.
  EXPECT_FALSE(engine::clip_to_screen({0, 0, std::numeric_limits<float>::infinity(), 10}, 100, 200));
}

}  // namespace
