/*
 * Builds a full-screen offer panel once, then fills and opens it by one of two paths. show() steps
 * a stored counter through the local pictures and links and opens at once. loadAds() draws a
 * random entry from JSON, sets the texts and link straight away, and leaves the opening to a
 * routine that runs once the picture file is on disk. Both paths end in OpenPanel(), which holds
 * back the close button, and both leave their link in `url` for the download button. The component
 * sits on the root node while only the child container is switched on and off, so hiding the panel
 * does not deactivate the component's own node.
 */
#include "services/AdsModule.h"

#include "core/GamePrefs.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/services/app_services.h"
#include "engine/time/random.h"
#include "remote/ImageDownloader.h"
#include "services/ServiceTexts.h"
#include "ui/BackClosesPanel.h"
#include "ui/UiBuild.h"

namespace {

constexpr const char* TAG = "AdsModule";
constexpr int SORT_ORDER = 1500;

// An index into a list of `count` entries for any counter, negative ones too.
size_t Wrap(int index, size_t count) {
  // The second modulo brings a negative remainder back into range: index -1 with 3 entries gives
  // -1, then 2, then 2. `count` must not be 0, which show() ensures by returning early on empty
  // lists.
  const int n = static_cast<int>(count);
  return static_cast<size_t>(((index % n) + n) % n);
}

// A missing key or a value of another type gives an empty string, so a malformed offer cannot make
// the JSON library throw here.
std::string Text(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

/* PANEL */

AdsModule* AdsModule::Open() {
  engine::SceneTree* tree = engine::SceneTree::current();
  if (!tree) return nullptr;
  AdsModule* module = tree->find_component<AdsModule>(true);
  if (!module) module = Build();
  // show() returns without opening when either local list is empty, so a non-null result does not
  // prove that the panel is visible.
  module->show();
  return module;
}

AdsModule* AdsModule::Build() {
  engine::Node* root = ui_build::Canvas(PANEL_NAME, nullptr, SORT_ORDER);
  root->keep_across_loads();
  engine::Node* box = ui_build::Stretched(root, "Container");
  ui_build::Fill(box, engine::Color::rgba8(0, 0, 0, 170));  // dims the screen and takes its taps
  engine::Node* panel = ui_build::Child(box, "Panel", {0.5f, 0.5f}, {0, 0}, {540, 760});
  ui_build::Fill(panel, ui_build::PANEL_COLOR);
  engine::Node* picture = ui_build::Child(panel, "Picture", {0.5f, 1}, {0, -230}, {400, 400});
  auto* image = picture->add_component<engine::RawImage>();
  image->raycast_target = false;
  engine::Node* name = ui_build::Child(panel, "Name", {0.5f, 1}, {0, -470}, {480, 60});
  engine::Text* nameText = ui_build::Label(name, service_texts::TEXT_HOUSE_AD_NAME, 40);
  nameText->bold = true;
  engine::Node* description = ui_build::Child(panel, "Description", {0.5f, 1}, {0, -535}, {480, 70});
  engine::Text* desText = ui_build::Label(description, service_texts::TEXT_HOUSE_AD_DESCRIPTION, 26);
  auto* module = root->add_component<AdsModule>();
  engine::Button* download =
      ui_build::Button(panel, "Download", service_texts::TEXT_HOUSE_AD_DOWNLOAD, {0.5f, 0}, {0, 80}, {300, 90});
  engine::Button* close = ui_build::Button(panel, "Close", service_texts::TEXT_HOUSE_AD_CLOSE, {1, 1}, {-40, -40},
                                           {64, 64}, ui_build::SECOND_BUTTON_COLOR);
  // The button callbacks hold a weak handle and look the module up on each click, so they do
  // nothing once it is gone.
  const engine::Handle<AdsModule> self(module);
  download->on_click.add([self] {
    if (AdsModule* m = self.get()) m->onClickDownload();
  });
  close->on_click.add([self] {
    if (AdsModule* m = self.get()) m->hide();
  });
  // The back key closes the offer only once its close button has come; until then it is swallowed.
  box->add_component<BackClosesPanel>()->onBack = [self] {
    AdsModule* m = self.get();
    engine::Node* closeButton = m ? m->gButtonClose.get() : nullptr;
    if (closeButton && closeButton->active_self()) m->hide();
  };
  module->container = engine::Handle<engine::Node>(box);
  module->gButtonClose = engine::Handle<engine::Node>(close->node());
  module->imgAds = engine::Handle<engine::RawImage>(image);
  module->nameAds = engine::Handle<engine::Text>(nameText);
  module->desAds = engine::Handle<engine::Text>(desText);
  // The game's own offers: its songs, each with its page.
  for (const char* song : {"neon_tide", "sunrise_drive", "paper_lanterns"}) {
    // Picture and link are pushed in the same pass, because show() pairs them by index alone.
    engine::TextureRef picture;
    picture.path = std::string("Pictures/songs/") + song + ".png";
    module->listLocalAds.push_back(picture);
    module->listLocalUrl.push_back(std::string("https://tapfall.example/songs/") + song);
  }
  box->set_active(false);
  return module;
}

void AdsModule::show() {
  if (listLocalAds.empty() || listLocalUrl.empty()) return;
  // A mismatch is only logged. Each list is wrapped by its own size, so access stays in range but
  // the pair may not match: with 3 pictures and 2 links, counter 4 takes picture 1 and link 0.
  if (listLocalAds.size() != listLocalUrl.size()) engine::log_error(TAG, COUNT_ERROR);
  // The counter is stored unwrapped and raised before use, so a fresh install starts at entry 1;
  // with three offers, entry 0 comes on the third call.
  localAdIndex = GamePrefs().get_int(KEY_INDEX, 0) + 1;
  GamePrefs().set_int(KEY_INDEX, localAdIndex);
  GamePrefs().save();
  if (engine::RawImage* image = imgAds.get()) image->texture = listLocalAds[Wrap(localAdIndex, listLocalAds.size())];
  url = listLocalUrl[Wrap(localAdIndex, listLocalUrl.size())];
  OpenPanel();
}

void AdsModule::OpenPanel() {
  if (engine::Node* box = container.get()) box->set_active(true);
  engine::Node* close = gButtonClose.get();
  // With the node inactive in the hierarchy the timed routine is not started, so the close button
  // is shown immediately rather than left hidden.
  if (!node()->active_in_hierarchy()) {
    if (close) close->set_active(true);
    return;
  }
  if (close) close->set_active(false);
  // Ends the timer of an earlier opening. Without this, reopening after 1.5 s would bring the
  // close button back 0.5 s later instead of after the full delay.
  stop_all_routines();
  start_routine(ShowCloseLater());
}

engine::Routine AdsModule::ShowCloseLater() {
  co_await engine::wait_seconds(CLOSE_DELAY_SECONDS);
  if (engine::Node* close = gButtonClose.get()) close->set_active(true);
}

void AdsModule::hide() {
  if (engine::Node* box = container.get()) box->set_active(false);
}

void AdsModule::onClickDownload() {
  hide();
  if (url.empty()) return;
  engine::app_services().open_url(url);
}

/* STORED OFFERS */

void AdsModule::cacheAds(const nlohmann::json& list) {
  GamePrefs().set_string(KEY_LIST, list.dump());
  GamePrefs().save();
}

nlohmann::json AdsModule::getListAds() {
  const std::string text = GamePrefs().get_string(KEY_LIST, "");
  if (text.empty()) return nlohmann::json::array();
  // The last argument turns exceptions off: broken text yields a discarded value, which fails the
  // array test below just as valid JSON of another type does.
  nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    engine::log_error(TAG, "the stored offers are not a JSON array; none is used");
    return nlohmann::json::array();
  }
  return list;
}

nlohmann::json AdsModule::getListAdsNotClicked() {
  nlohmann::json out = nlohmann::json::array();
  // The key is checked before it is read, since indexing a const JSON object with a missing key is
  // undefined.
  for (const nlohmann::json& entry : getListAds())
    if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer()) out.push_back(entry);
  return out;
}

bool AdsModule::loadAds(std::optional<nlohmann::json> list) {
  // A list passed in is used unfiltered, so its entries may lack an id or not be objects, hence
  // the checks below. A non-array argument falls back to the stored offers.
  const nlohmann::json offers = list && list->is_array() ? *list : getListAdsNotClicked();
  const int n = static_cast<int>(offers.size());
  engine::log_info(TAG, "List ads size " + std::to_string(n));
  if (n <= 0) return false;
  const nlohmann::json& entry = offers[static_cast<size_t>(engine::random().int_in_range(0, n - 1))];
  if (!entry.is_object()) {
    engine::log_error(TAG, "a stored offer is not a JSON object");
    return false;
  }
  const std::string link = Text(entry, "url");
  const std::string imgUrl = Text(entry, "img_url");
  const std::string imageId = Text(entry, "image_id");
  ads_id = entry.contains("id") && entry["id"].is_number_integer() ? entry["id"].get<int>() : 0;
  if (engine::Text* t = nameAds.get()) t->text = Text(entry, "name");
  if (engine::Text* t = desAds.get()) t->text = Text(entry, "description");
  url = link;
  const std::optional<std::string> fileName = engine::file_name_for_id(imageId, ".png");
  if (!fileName) return true;  // logged: the offer keeps the panel's picture
  const engine::Handle<AdsModule> self(this);
  if (ImageDownloader::isFileExist(*fileName)) {
    start_routine(ShowLoadedPicture(*fileName));
  } else if (engine::AppServices::is_openable_url(imgUrl)) {
    engine::log_info(TAG, "downLoadUrl :: " + imgUrl);
    // The callback keeps its own copy of the file name and a weak handle, as it may run after this
    // call has returned. On a failed download the panel is not opened.
    ImageDownloader::download(imgUrl, *fileName, ImageDownloader::TYPE_IMAGE, [self, name = *fileName](bool ok) {
      if (AdsModule* m = self.get(); m && ok) m->start_routine(m->ShowLoadedPicture(name));
    });
  } else {
    engine::log_error(TAG, "an offer's picture address is not http or https; it is not fetched");
  }
  // True means that an offer was taken, even if its picture is still downloading or cannot be
  // fetched.
  return true;
}

// The name is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by then.
engine::Routine AdsModule::ShowLoadedPicture(std::string fileName) {
  co_await engine::next_frame();
  std::optional<engine::TextureRef> picture = ImageDownloader::loadSprite(fileName);
  if (!picture) {
    engine::log_info(TAG, "imgSprite is null");
    co_return;
  }
  if (engine::RawImage* image = imgAds.get()) image->texture = *picture;
  // The drawn offer is shown as it was loaded: its picture, name and link together.
  OpenPanel();
}
