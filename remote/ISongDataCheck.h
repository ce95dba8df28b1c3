#pragma once
// ISongDataCheck: whether a text is a song's note file that a round can be played from. The note
// file's model lives above this folder; the program installs its check into GSHelper, so a
// downloaded chart is judged by the same code that will load it.
#include <string>
#include <string_view>

class ISongDataCheck {
 public:
  virtual ~ISongDataCheck() = default;
  // True when `text` parses as the note file of `songId` and is playable; otherwise false with
  // the reason in *why.
  virtual bool IsPlayableSongData(std::string_view text, const std::string& songId, std::string* why) const = 0;
};
