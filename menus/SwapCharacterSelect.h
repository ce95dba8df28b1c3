#pragma once
// SwapCharacterSelect: the two portraits on a song cell, the player's own character and the
// opponent, of which the player picks the one to sing with. Singing the opponent's part (the
// swap) is locked per song until the player watches a rewarded video; "tutorial" and "sunrise_drive"
// have it open from the start (Song::secondCharacterFreeIds). The cell copies isSwapCharacter into the level flow when
// it starts the song.
//
// A song without portraits of its own (a server's or an online song) shows those of the song
// whose stage its round borrows, so a recycled cell never keeps an earlier song's. A locked
// opponent shows darkened under its lock, still recognisable.
//
// The video is asked for on behalf of the song shown at that moment: the reward is credited to
// that song's id even when the recycled cell shows another song by the time it arrives, and the
// cell's own view follows only while it still shows that song. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/Song.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"

class SwapCharacterSelect : public engine::Component {
 public:
  static constexpr engine::Color LOCKED_TINT = engine::Color::rgba8(110, 110, 135);

  engine::Handle<engine::Image> char1Image, char2Image;
  engine::Handle<engine::Node> gSelect1, gSelect2, gLockChar2;
  std::shared_ptr<Song> song;
  bool isSwapCharacter = false;
  static const std::vector<std::string>& defaultUnlockSongIds();

  void Init(std::shared_ptr<Song> shown);
  void SelectChar1();
  void SelectChar2();
  void RefreshLock();
  // The reward of a video asked for song `songId`: unlocks that song's swap and, while this
  // widget still shows it, selects the opponent.
  void OnUnlockRewarded(const std::string& songId);

 private:
  bool SwapUnlocked() const;
};
