#pragma once
// SongUI: one row of the song list, and the card of the new-song popup. A row shows the song's
// number, title, singer, stars and favourite mark, and either the play controls (difficulty
// picker, character swap, play button) or the lock controls (lock, adverts still to watch,
// unlock button). Its buttons mark the song as a favourite, watch a rewarded video towards the
// unlock, and start a free-play game of the song ("Game", behind an interstitial once the free
// launches are used up).
//
// Rows are recycled: SetInfo replaces everything a row shows. A rewarded video is asked for on
// behalf of the song the row shows at that moment; the reward is credited to that song, however
// the row has been refilled since. One start per screen: once a song is on its way to the round,
// further Play presses do nothing. Main thread only.
//
// SongDiscAvatar maps song ids to the disc pictures of the popup's card.
#include <memory>
#include <string>
#include <vector>

#include "core/Song.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/LevelController.h"
#include "ui/TabHeader.h"

class SelectMode;
class SwapCharacterSelect;

class SongUI : public engine::Component {
 public:
  static constexpr const char* HIGHSCORE_CHILD = "Highscore";

  /* FIELDS (set in the template) */
  engine::Handle<engine::Text> indexTxt, songNameTxt, singerTxt, numVoteTxt, rankText;
  std::vector<engine::Handle<engine::Node>> Stars;
  engine::Handle<TabHeader> favoriteStar;  ///< weak: the favourite button, lit while the song is a favourite
  engine::Handle<engine::Text> guildText;
  engine::Handle<engine::Node> playButton, unlockButton, iconLock, gSelectMode, tabHeader;
  engine::Handle<engine::Text> numAdsRemainText;
  engine::Handle<engine::Image> mainBackground;
  engine::Color backgroundColor[2] = {engine::Color::rgba8(150, 150, 170), engine::Color::rgba8(255, 255, 255)};
  engine::Handle<engine::Image> avatar;  ///< the popup card's disc
  engine::Handle<SelectMode> selectMode;
  engine::Handle<SwapCharacterSelect> swapCharacterSelect;

  /* STATE */
  std::string songID;
  int totalNumAdsToUnlock = 0;
  std::shared_ptr<Song> song;

  /* FILLING */
  void SetInfo(const std::string& index, std::shared_ptr<Song> shown, int stars, int adsRemaining, bool favourite,
               bool unlocked, int totalAds);
  // The same without a record: id, texts, stars, favourite mark, lock state and total of adverts;
  // the best-score view and the character swap keep what they showed, and so does the record when
  // it is this id's (a record of another song is dropped, so Play refuses rather than start it).
  void SetInfo(const std::string& index, const std::string& songName, const std::string& singer, int stars,
               const std::string& id, int adsRemaining, bool favourite, bool unlocked, int totalAds);
  void updateInfo(std::shared_ptr<Song> shown);  ///< the popup's card
  void SetVoteNumber(int votes);

  /* BUTTONS */
  void Play();
  void viewAdsToUnlock();
  void toggleLikeSong();
  // A row has no download or leaderboard of its own: a song's files are fetched when it is
  // started, and the game has no leaderboard service. Both do nothing.
  void DownloadSong() {}
  void ShowLeaderBoard() {}

  // Starts a free-play game of `song` with these choices and loads "Game" a second later on
  // `runner` (an interstitial first once adverts are due). Refused (false) while another start
  // is on its way in this screen, or without a level flow.
  static bool StartSong(const std::shared_ptr<Song>& song, DifficultMode difficulty, bool swap,
                        engine::Component& runner);
  // StartSong once the hub has made sure the song's files are there (downloading what is missing,
  // with the overlay's progress; a failure ends in a toast and no start). Without a hub, at once.
  static void PlayWhenReady(const std::shared_ptr<Song>& song, DifficultMode difficulty, bool swap,
                            engine::Component& runner);
  // Forgets a start on its way: a new screen starts with none.
  static void ForgetStart() { starting = false; }
  static bool StartOnItsWay() { return starting; }

 protected:
  void on_enable() override;

 private:
  void setLockState(bool unlocked, int adsRemaining);
  void nameButtons();
  void startSong();
  // One watched video for `rewarded` (the song the row showed when the video was asked for).
  void onRewardedAdWatched(const std::shared_ptr<Song>& rewarded, int totalAds, DifficultMode difficulty, bool swap);
  static engine::Component& Runner(engine::Component& fallback);

  static inline bool starting = false;
};

class SongDiscAvatar : public engine::Component {
 public:
  static inline engine::Handle<SongDiscAvatar> ins;
  std::vector<std::string> listId;         ///< id fragments
  std::vector<engine::Sprite> listAvatar;  ///< at least one, and as many as listId

  // The picture of the first fragment contained in songId; the first picture when none is.
  engine::Sprite getAvatar(const std::string& songId) const;

 protected:
  void on_create() override { ins = engine::Handle<SongDiscAvatar>(this); }
};
