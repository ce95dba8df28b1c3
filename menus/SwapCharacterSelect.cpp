/*
 * Shows a song's two portraits and keeps the choice between them in isSwapCharacter. Init fills
 * the widget for a song and returns to the first character. SelectChar2 either switches over or
 * asks for a rewarded video, whose reward comes back through OnUnlockRewarded and selects the
 * opponent.
 */
#include "menus/SwapCharacterSelect.h"

#include <algorithm>

#include "core/GameAnalytics.h"
#include "core/GamePrefs.h"
#include "gameplay/LevelController.h"
#include "menus/MenuTexts.h"
#include "menus/MenuToast.h"
#include "services/AdsManager.h"
#include "services/SceneFlow.h"

const std::vector<std::string>& SwapCharacterSelect::defaultUnlockSongIds() { return Song::secondCharacterFreeIds(); }

bool SwapCharacterSelect::SwapUnlocked() const {
  // No song counts as locked, so RefreshLock shows the lock on an empty widget.
  if (!song) return false;
  const auto& open = defaultUnlockSongIds();
  return song->isSecondCharacterUnlocked() || std::find(open.begin(), open.end(), song->id) != open.end();
}

void SwapCharacterSelect::Init(std::shared_ptr<Song> shown) {
  isSwapCharacter = false;
  song = std::move(shown);
  if (song) {
    // The portraits of the stage the round borrows, for a song that has none of its own.
    std::shared_ptr<Song> lender;
    // The lender is looked up only when at least one portrait is missing.
    if (song->myCharacterIcon.empty() || song->opCharacterIcon.empty())
      if (const LevelController* flow = LevelController::ins.get()) lender = flow->StageLenderFor(*song);
    // Decided for each portrait separately: a song with only its own first icon keeps it and
    // borrows just the second.
    auto portrait = [&lender](const std::string& own, std::string Song::*field) {
      return !own.empty() || !lender ? own : (*lender).*field;
    };
    const std::string mine = portrait(song->myCharacterIcon, &Song::myCharacterIcon);
    const std::string theirs = portrait(song->opCharacterIcon, &Song::opCharacterIcon);
    // With neither an own nor a borrowed portrait, the image is left as it is.
    if (engine::Image* image = char1Image.get(); image && !mine.empty()) image->sprite.path = mine;
    if (engine::Image* image = char2Image.get(); image && !theirs.empty()) image->sprite.path = theirs;
  }
  SelectChar1();
  RefreshLock();
}

void SwapCharacterSelect::SelectChar1() {
  if (engine::Node* n = gSelect1.get()) n->set_active(true);
  if (engine::Node* n = gSelect2.get()) n->set_active(false);
  isSwapCharacter = false;
}

void SwapCharacterSelect::SelectChar2() {
  if (!song) return;
  if (SwapUnlocked()) {
    isSwapCharacter = true;
    if (engine::Node* n = gSelect1.get()) n->set_active(false);
    if (engine::Node* n = gSelect2.get()) n->set_active(true);
    return;
  }
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    ShowMenuToast(menu_texts::TOAST_NO_ADS);
    return;
  }
  // Copied now, because Init may have put another song into the member by the time the reward
  // arrives.
  const std::string songId = song->id;
  const engine::Handle<SwapCharacterSelect> self(this);
  ads->ShowRewardedAd(
      [self, songId] {
        if (SwapCharacterSelect* widget = self.get()) {
          widget->OnUnlockRewarded(songId);
        } else {
          // The cell went with its screen: the reward still belongs to the song it was asked for.
          Song credited;
          credited.id = songId;
          credited.unlockSecondCharacter();
        }
      },
      [] { ShowMenuToast(menu_texts::TOAST_NO_ADS); }, [] { ShowMenuToast(menu_texts::TOAST_SKIPPED); });
}

void SwapCharacterSelect::OnUnlockRewarded(const std::string& songId) {
  scene_flow::EndOverlay();
  // The credit goes through a temporary record carrying only the id, so it does not depend on the
  // song now shown.
  Song credited;
  credited.id = songId;
  credited.unlockSecondCharacter();
  GameAnalytics().design_event("SwapCharacter:Unlock:" + songId);
  if (!song || song->id != songId) return;  // recycled for another song meanwhile
  RefreshLock();
  // Has to follow the credit: SelectChar2 checks the lock again and would ask for another video if
  // the song still counted as locked.
  SelectChar2();
}

void SwapCharacterSelect::RefreshLock() {
  const bool open = SwapUnlocked();
  if (engine::Node* n = gLockChar2.get()) n->set_active(!open);
  if (engine::Image* image = char2Image.get()) image->color = open ? engine::Color::white() : LOCKED_TINT;
}
