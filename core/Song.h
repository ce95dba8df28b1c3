#pragma once
// Song: the catalogue record of one playable song, shared by reference (SongList holds
// shared_ptrs) between the catalogue asset and every list built from it, so a refresh of a
// record is seen everywhere. The built-in catalogue that holds them is SongData (core/SongData.h).
//
// It lives in the core because the stored-state rules walk the catalogue; the catalogue library
// adds what it does with records (the JSON factories, the asset loader, the data files).
//
// Texts that a source leaves out are "" (there is no separate "none"). Picture references are
// asset paths such as "Pictures/songs/<id>.png". Main thread only.
#include <memory>
#include <string>
#include <vector>

class Song {
 public:
  /* FIELDS (in their serialised order) */
  std::string songName;  ///< title shown to the player; may hold Vietnamese letters
  std::string singer;    ///< singer shown to the player
  std::string id;        ///< the song's key, also the suffix of its stored settings
  std::string fileId;    ///< base name of its files; "" means id
  float speedMultipleEasy = 1.0f;
  float speedMultiple = 1.0f;
  float speedMultipleHard = 1.0f;
  bool hasVocal = true;         ///< the audio is an instrumental track plus a vocal track
  int week = 1;                 ///< story week the song belongs to
  std::string myCharacterIcon;  ///< picture of the player's character for this song
  std::string opCharacterIcon;  ///< picture of the opponent for this song
  bool unlock = false;          ///< needs no adverts; whether it can be played is the stored state's say
  bool IsOnline = false;        ///< the audio is not a local file
  bool hasSongData = false;     ///< a note chart exists; without one the song plays a generated level
  float timeStart = 0.0f;       ///< start of the played excerpt, seconds into the audio
  float timeEnd = 0.0f;         ///< end of the excerpt; not above timeStart means to the end
  int costAds = 0;              ///< online songs: rewarded adverts before it unlocks; 0 is free
  std::string songNameUnicode;  ///< songName without accents: the title's search key
  std::string singerUnicode;    ///< singer without accents: the singer's search key

  /* MAKING */
  // Every field at its default (week 1, speeds 1.0, hasVocal true).
  Song() = default;
  // The defaults, then these eight values, then both search keys.
  Song(std::string id, std::string fileId, std::string songName, std::string singer, bool unlock, bool isOnline,
       bool hasSongData, bool hasVocal);

  /* FILE NAMES */
  // fileId when set, else id: the base name of the chart and the audio files.
  std::string getFileName() const;
  // The base name + "_Vocals" when hasVocal, else the base name alone.
  std::string getVocalFileName() const;
  // The base name + "_Backing" when hasVocal, else the base name alone.
  std::string getInstrumentalFileName() const;
  // The same three under the names the round and the audio code use.
  std::string GetFileKey() const { return getFileName(); }
  std::string GetVocalAudioName() const { return getVocalFileName(); }
  std::string GetInstrumentalAudioName() const { return getInstrumentalFileName(); }

  /* TUNING */
  // speedMultipleEasy for 0, speedMultipleHard for 2, speedMultiple for 1 and any other value.
  float getSpeedMultiple(int difficulty) const;
  float GetSpeedMultiple(int difficulty) const { return getSpeedMultiple(difficulty); }

  /* SECOND CHARACTER */
  // True when the stored "IsUnlockChar2" + id is above 0 or id is free from the start.
  bool isSecondCharacterUnlocked() const;
  bool IsSwapCharacterUnlocked() const { return isSecondCharacterUnlocked(); }
  // Stores 1 under "IsUnlockChar2" + id and flushes the store.
  void unlockSecondCharacter() const;
  // Songs whose second character is free from the start, in order.
  static const std::vector<std::string>& secondCharacterFreeIds();
  static constexpr const char* KEY_SECOND_CHARACTER = "IsUnlockChar2";

  /* SEARCH KEYS AND LOG */
  // Recomputes songNameUnicode and singerUnicode from songName and singer.
  void refreshSearchNames();
  // Logs the record's id, file id, names and flags on one information line.
  void logInfo() const;
  void LogSongInfo() const { logInfo(); }
};

using SongList = std::vector<std::shared_ptr<Song>>;
