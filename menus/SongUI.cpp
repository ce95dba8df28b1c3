/*
 * Fills a song row and turns its button presses into a favourite mark, a video towards the unlock
 * or a game. Filling leaves songID, song and totalNumAdsToUnlock behind, and the buttons work from
 * these. Play and the watched video both end in PlayWhenReady, which lets the hub fetch the song's
 * files and then calls StartSong. StartSong passes the choices to the level flow and loads the
 * game scene a second later. The static `starting` flag is shared by all rows and is raised only
 * in StartSong; ForgetStart clears it.
 */
#include "menus/SongUI.h"

#include "audio/AudioManager2.h"
#include "core/CustomDebug.h"
#include "core/GameAnalytics.h"
#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "gameplay/HighScore.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuTexts.h"
#include "menus/MenuToast.h"
#include "menus/SelectMode.h"
#include "menus/SwapCharacterSelect.h"
#include "services/AdsManager.h"
#include "services/SceneFlow.h"

namespace {

constexpr const char* TAG = "SongUI";

// A handle that yields no node is skipped, so a row lacking one of these parts still fills in the
// others.
void show(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.get()) n->set_active(shown);
}

}  // namespace

/* FILLING */

void SongUI::SetInfo(const std::string& index, std::shared_ptr<Song> shown, int stars, int adsRemaining, bool favourite,
                     bool unlocked, int totalAds) {
  // The parameter is moved from here, so everything below reads the member. A null record blanks
  // the texts and the id.
  song = std::move(shown);
  songID = song ? song->id : "";
  if (engine::Text* t = indexTxt.get()) t->text = index;
  if (engine::Text* t = songNameTxt.get()) t->text = song ? song->songName : "";
  if (engine::Text* t = singerTxt.get()) t->text = song ? song->singer : "";
  // Every star node is set, lit or not, because a recycled row still has the earlier song's. With
  // three nodes and stars = 2, nodes 0 and 1 are lit and node 2 is hidden.
  for (size_t k = 0; k < Stars.size(); ++k) show(Stars[k], static_cast<int>(k) < stars);
  if (TabHeader* star = favoriteStar.get()) star->setActive(favourite);
  setLockState(unlocked, adsRemaining);
  // The whole price in videos, not what is left: each watched video works out the rest anew from
  // this and the stored count.
  totalNumAdsToUnlock = totalAds;
  if (engine::Node* best = node()->find(HIGHSCORE_CHILD))
    if (HighScore* view = best->get_component<HighScore>()) view->RefreshInfo(songID);
  // Init also puts the choice back to the first character, so a swap picked for the row's earlier
  // song is not carried over.
  if (SwapCharacterSelect* swap = swapCharacterSelect.get()) swap->Init(song);
  nameButtons();
}

// Reads songID, song and the title label, so both SetInfo overloads call it last. The spoken title
// comes from the record, else from the label, else it is the bare id.
void SongUI::nameButtons() {
  // Recycled rows carry the song's id in their buttons' names, so a script can press one row's.
  if (engine::Node* n = playButton.get()) n->set_name("Play_" + songID);
  if (engine::Node* n = unlockButton.get()) n->set_name("Unlock_" + songID);
  if (TabHeader* star = favoriteStar.get()) star->node()->set_name("Favourite_" + songID);
  // And names a player's screen reader says: the song's title with what the button does.
  const std::string title = song ? song->songName : (songNameTxt ? songNameTxt->text : songID);
  // Only nodes that have a Button component get the spoken name; others are passed over.
  auto name = [](const engine::Handle<engine::Node>& node, const std::string& text) {
    if (engine::Node* n = node.get())
      if (auto* button = n->get_component<engine::Button>()) button->accessible_name = text;
  };
  name(playButton, "Play " + title);
  if (TabHeader* star = favoriteStar.get())
    if (auto* button = star->node()->get_component<engine::Button>()) button->accessible_name = "Favourite " + title;
}

void SongUI::SetInfo(const std::string& index, const std::string& songName, const std::string& singer, int stars,
                     const std::string& id, int adsRemaining, bool favourite, bool unlocked, int totalAds) {
  songID = id;
  // A record of another song would be the one Play starts, under this song's name.
  if (song && song->id != id) song = nullptr;
  if (engine::Text* t = indexTxt.get()) t->text = index;
  if (engine::Text* t = songNameTxt.get()) t->text = songName;
  if (engine::Text* t = singerTxt.get()) t->text = singer;
  for (size_t k = 0; k < Stars.size(); ++k) show(Stars[k], static_cast<int>(k) < stars);
  if (TabHeader* star = favoriteStar.get()) star->setActive(favourite);
  setLockState(unlocked, adsRemaining);
  totalNumAdsToUnlock = totalAds;
  // Without a record the spoken title is taken from songNameTxt, which therefore has to be filled
  // by now.
  nameButtons();
}

// Changes only the record, the id, the two texts and the disc; stars, lock state and button names
// stay as they were. The disc is looked up by songID, so the id is set first.
void SongUI::updateInfo(std::shared_ptr<Song> shown) {
  song = std::move(shown);
  songID = song ? song->id : "";
  if (engine::Text* t = songNameTxt.get()) t->text = song ? song->songName : "";
  if (engine::Text* t = singerTxt.get()) t->text = song ? song->singer : "";
  if (engine::Image* disc = avatar.get())
    if (const SongDiscAvatar* discs = SongDiscAvatar::ins.get()) disc->sprite = discs->getAvatar(songID);
}

// The vote count and the rank exclude each other: showing the one hides the other.
void SongUI::SetVoteNumber(int votes) {
  if (engine::Text* t = numVoteTxt.get()) {
    t->node()->set_active(true);
    t->text = std::to_string(votes) + " Yêu cầu";
  }
  if (engine::Text* t = rankText.get()) t->node()->set_active(false);
}

// Reads the stored stars again whenever the row is enabled, so a better result since the last
// filling shows without another SetInfo.
void SongUI::on_enable() {
  const int stars = GameStatic::getHighScoreStar(songID);
  for (size_t k = 0; k < Stars.size(); ++k) show(Stars[k], static_cast<int>(k) < stars);
}

// The one place that switches between play and lock controls, so the two sets are never shown
// together. adsRemaining is read only for a locked row; callers that unlock may pass zero or a
// negative rest.
void SongUI::setLockState(bool unlocked, int adsRemaining) {
  // Built by append: GCC 12's release build warns falsely (-Wrestrict) on a literal + a temporary string.
  if (!unlocked)
    if (engine::Text* t = numAdsRemainText.get()) t->text = std::string("x").append(std::to_string(adsRemaining));
  show(playButton, unlocked);
  show(unlockButton, !unlocked);
  show(iconLock, !unlocked);
  // Index 0 is the locked colour, index 1 the unlocked one.
  if (engine::Image* bg = mainBackground.get()) bg->color = backgroundColor[unlocked ? 1 : 0];
  show(tabHeader, unlocked);
  if (engine::Text* t = guildText.get())
    t->text = unlocked ? menu_texts::TEXT_UNLOCKED_HINT : menu_texts::TEXT_LOCKED_HINT;
  show(gSelectMode, unlocked);
}

/* BUTTONS */

void SongUI::Play() { startSong(); }

void SongUI::toggleLikeSong() {
  // Read before the write below, since the star, the stored value and the toast all depend on the
  // earlier state.
  const bool was = GameStatic::isFavoriteSong(songID);
  if (TabHeader* star = favoriteStar.get()) star->setActive(!was);
  GameStatic::setFavoriteSong(songID, was ? 0 : 1);
  ShowMenuToast(was ? menu_texts::TOAST_FAVOURITE_REMOVED : menu_texts::TOAST_FAVOURITE_ADDED);
}

// Needs the full record and not just the id, because a watched video also starts the song.
void SongUI::viewAdsToUnlock() {
  if (!song) {
    engine::log_error(TAG, "Song :: " + songID + " undefined!!!");
    return;
  }
  // What the reward will be for, fixed now: the row may show another song when it arrives.
  const std::shared_ptr<Song> asked = song;
  const int totalAds = totalNumAdsToUnlock;
  // The row's own picker decides first, then the level flow's current difficulty, then normal.
  const DifficultMode difficulty = selectMode             ? selectMode->currentDifficultMode
                                   : LevelController::ins ? LevelController::ins->gameDifficultMode
                                                          : DifficultMode::normal;
  const bool swap = swapCharacterSelect && swapCharacterSelect->isSwapCharacter;
  // Test mode counts a video at once without showing one, then updates the row as a reward would.
  if (GameConstants::IS_TEST_MODE) {
    // With a total of 3, a returned count of 1 leaves 2 and the row stays locked; a returned 3
    // leaves 0 and unlocks it.
    const int left = totalNumAdsToUnlock - GameStatic::addNumberAdsOfSong(songID);
    if (left > 0) {
      setLockState(false, left);
      startSong();
      return;
    }
    GameStatic::setSongStatus(songID, 1);
    GameStatic::setLastSongsUnlock(songID);
    GameStatic::countTotalNumberSongUnlock();
    setLockState(true, left);
    if (MainUI* menu = MainUI::ins.get()) {
      menu->unlockSongID = songID;
      menu->checkAndShowUnlockSong();
      if (ListSongController* list = menu->listSongController.get()) list->loadListSong(list->currentTab, true);
    }
    return;
  }
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    ShowMenuToast(menu_texts::TOAST_NO_ADS);
    return;
  }
  // A handle instead of `this`, because the row may be destroyed while the video plays.
  const engine::Handle<SongUI> self(this);
  ads->ShowRewardedAd(
      [self, asked, totalAds, difficulty, swap] {
        if (SongUI* cell = self.get()) {
          cell->onRewardedAdWatched(asked, totalAds, difficulty, swap);
          return;
        }
        // The row went with its screen; the video still counts for the song it was asked for.
        if (totalAds - GameStatic::addNumberAdsOfSong(asked->id) <= 0) {
          // The same bookkeeping as in onRewardedAdWatched, without the row's view, the toast or a
          // start. A change to one belongs in the other too.
          GameStatic::setSongStatus(asked->id, 1);
          GameStatic::setLastSongsUnlock(asked->id);
          GameStatic::countTotalNumberSongUnlock();
        }
      },
      [] {
        CustomDebug::Log("No ads avaiable now");
        ShowMenuToast(menu_texts::TOAST_NO_ADS);
      },
      nullptr);
}

// Works from the values captured with the request; the members may describe another song by now.
void SongUI::onRewardedAdWatched(const std::shared_ptr<Song>& rewarded, int totalAds, DifficultMode difficulty,
                                 bool swap) {
  const std::string& id = rewarded->id;
  // This call also advances the stored count, so it must run exactly once per watched video.
  const int left = totalAds - GameStatic::addNumberAdsOfSong(id);
  // The row's own view follows only while it still shows the rewarded song.
  const bool stillShown = songID == id;
  if (left > 0) {
    if (stillShown) setLockState(false, left);
  } else {
    GameStatic::setSongStatus(id, 1);
    GameStatic::setLastSongsUnlock(id);
    GameStatic::countTotalNumberSongUnlock();
    if (stillShown) setLockState(true, left);
    ShowMenuToast(menu_texts::TOAST_UNLOCKED);
  }
  // Every watched video lets the player play the song once.
  PlayWhenReady(rewarded, difficulty, swap, Runner(*this));
  GameAnalytics().design_event("FreePlay:WatchAds:" + id);
}

/* STARTING A GAME */

engine::Component& SongUI::Runner(engine::Component& fallback) {
  // The screen's menu outlives any one row; a row may be recycled or hidden within the second.
  if (MainUI* menu = MainUI::ins.get())
    if (menu->node()->active_in_hierarchy()) return *menu;
  // Reached when there is no menu or it is inactive in the hierarchy.
  return fallback;
}

// Takes the difficulty and the swap at the moment of the press and passes them by value, so later
// changes to the row do not affect this start.
void SongUI::startSong() {
  if (!song) {
    engine::log_error(TAG, "Song :: " + songID + " undefined!!!");
    return;
  }
  const DifficultMode difficulty = selectMode             ? selectMode->currentDifficultMode
                                   : LevelController::ins ? LevelController::ins->gameDifficultMode
                                                          : DifficultMode::normal;
  const bool swap = swapCharacterSelect && swapCharacterSelect->isSwapCharacter;
  PlayWhenReady(song, difficulty, swap, Runner(*this));
}

void SongUI::PlayWhenReady(const std::shared_ptr<Song>& song, DifficultMode difficulty, bool swap,
                           engine::Component& runner) {
  // `starting` is only tested here, not raised. Two presses during a download can both get
  // through; StartSong tests it again and lets just the first one start.
  if (!song || starting) return;
  GameStatic* hub = GameStatic::ins.get();
  if (!hub) {
    StartSong(song, difficulty, swap, runner);
    return;
  }
  // A download may outlast the row and even the screen; the start then runs on the hub.
  const engine::Handle<engine::Component> keeper(&runner);
  const engine::Handle<GameStatic> hubHandle(hub);
  // The callback owns a share of the record, so the song stays alive through the download even if
  // the row drops it.
  hub->PlaySong(song, [song, difficulty, swap, keeper, hubHandle] {
    engine::Component* on = keeper.get();
    // A hidden component is replaced as well as a destroyed one; Runner below still prefers an
    // active menu to the hub.
    if (!on || !on->node()->active_in_hierarchy()) on = hubHandle.get();
    if (on) StartSong(song, difficulty, swap, Runner(*on));
  });
}

bool SongUI::StartSong(const std::shared_ptr<Song>& song, DifficultMode difficulty, bool swap,
                       engine::Component& runner) {
  if (!song) return false;
  LevelController* flow = LevelController::ins.get();
  if (!flow) {
    engine::log_error(TAG, "no level flow to start " + song->id + " in");
    return false;
  }
  // Repeated presses within the second before the round loads would load it again each time.
  if (starting) return false;
  // Raised only after all refusals, so a failed attempt does not block the next press.
  starting = true;
  // Both choices are written before StartGame, so the flow already holds them when the round is
  // set up.
  flow->gameDifficultMode = difficulty;
  flow->isSwapCharacter = swap;
  flow->StartGame(GameMode::FreePlay, song->id, song);
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
  scene_flow::PlaySfx("menuConfirm");
  scene_flow::StartOverlay();
  const engine::Handle<engine::Component> keeper(&runner);
  // The wait runs as a routine on `runner`, so this function returns long before the scene loads.
  // Whether adverts are due is asked after the wait, not at the press.
  runner.start_routine(scene_flow::WaitThen(1.0f, [keeper] {
    if (!scene_flow::AdvertsDue()) {
      scene_flow::LoadScene(GAME_SCENE);
      return;
    }
    if (engine::Component* c = keeper.get()) scene_flow::AdThen(*c, [] { scene_flow::LoadScene(GAME_SCENE); });
  }));
  GameAnalytics().design_event("FreePlay:PlaySong:" + song->id);
  // True means the start is under way, not that the scene has loaded.
  return true;
}

/* DISCS */

engine::Sprite SongDiscAvatar::getAvatar(const std::string& songId) const {
  // List order decides: with fragments "ab" and "abc", the id "xabc" gets the picture of "ab", so
  // longer fragments belong first. An empty fragment would match every id. The loop ends with the
  // shorter list, so unequal lengths are not read past their end.
  for (size_t k = 0; k < listId.size() && k < listAvatar.size(); ++k)
    if (songId.find(listId[k]) != std::string::npos) return listAvatar[k];
  return listAvatar.empty() ? engine::Sprite{} : listAvatar.front();
}
