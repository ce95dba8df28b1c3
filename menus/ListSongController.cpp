#include "menus/ListSongController.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "catalogue/DataFileStore.h"
#include "catalogue/SongFactory.h"
#include "core/BuiltInSongs.h"
#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/SafeJson.h"
#include "core/StringUtils.h"
#include "engine/core/memory.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "menus/MenuTexts.h"
#include "menus/SongSearch.h"

namespace {

constexpr const char* TAG = "ListSongController";

const SongList& emptySongs() {
  static const SongList none;
  return none;
}

int readRecentAddFlag() { return GamePrefs().get_int(GameStatic::KEY_RECENT_ADD_NEW_SONGS, 0); }

void setShown(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.get()) n->set_active(shown);
}

// The ids of a list of songs, for IdPlaces.
auto IdsOf(const SongList& songs) {
  return [&songs](uint32_t place) { return std::string_view(songs[place]->id); };
}

std::shared_ptr<Song> findIn(const SongList& songs, const std::string& id) {
  for (const auto& song : songs)
    if (song && song->id == id) return song;
  return nullptr;
}

// The stored state of each song of a list (unlocked, favourite, watched adverts, best stars), by
// its place in the list, so a press walks arrays instead of asking the store song by song. A
// state is read from the store where it is first wanted, and read again only once the list or
// any song's stored state has changed since.
class SongStates {
 public:
  void Use(const SongList& list) {
    engine::Prefs& prefs = GamePrefs();
    const std::uint64_t changes =
        prefs.changes_under(GameStatic::PREFIX_UNLOCK_SONG) + prefs.changes_under(GameStatic::PREFIX_FAVORITE_SONG) +
        prefs.changes_under(GameStatic::PREFIX_ADS_SONG) + prefs.changes_under(GameStatic::PREFIX_HIGH_SCORE_STAR);
    bool same = changes == changes_ && songs_.size() == list.size();
    for (size_t k = 0; same && k < list.size(); ++k) same = songs_[k] == list[k].get();
    if (same) return;
    changes_ = changes;
    songs_.resize(list.size());
    for (size_t k = 0; k < list.size(); ++k) songs_[k] = list[k].get();
    unlocked_.assign(list.size(), UNREAD_FLAG);
    favourite_.assign(list.size(), UNREAD_FLAG);
    ads_.assign(list.size(), UNREAD);
    stars_.assign(list.size(), UNREAD);
    warmed_ = 0;
  }
  bool unlocked(size_t i) {
    return read(unlocked_, i, [](const std::string& id) { return GameStatic::isSongUnlock(id); }) > 0;
  }
  bool favourite(size_t i) {
    return read(favourite_, i, [](const std::string& id) { return GameStatic::isFavoriteSong(id); }) > 0;
  }
  int ads(size_t i) {
    return read(ads_, i, [](const std::string& id) { return GameStatic::getNumberAdsOfSong(id); });
  }
  int stars(size_t i) {
    return read(stars_, i, [](const std::string& id) { return GameStatic::getHighScoreStar(id); });
  }
  // Reads ahead the unlock and favourite states not read yet, for at most `budget`.
  void Warm(std::chrono::microseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    for (size_t walked = 0; warmed_ < songs_.size(); ++warmed_, ++walked) {
      if (walked % 256 == 255 && std::chrono::steady_clock::now() >= until) return;
      unlocked(warmed_);
      favourite(warmed_);
    }
  }

 private:
  static constexpr int UNREAD = INT32_MIN;
  static constexpr int8_t UNREAD_FLAG = -1;
  template <class State, class Ask>
  int read(std::vector<State>& states, size_t i, Ask ask) {
    constexpr State unread = sizeof(State) == 1 ? State(UNREAD_FLAG) : State(UNREAD);
    if (states[i] == unread) states[i] = static_cast<State>(ask(songs_[i] ? songs_[i]->id : std::string()));
    return states[i];
  }

  std::vector<const Song*> songs_;
  std::uint64_t changes_ = 0;
  std::vector<int8_t> unlocked_, favourite_;  ///< 0 or 1, a byte a song: a hundred thousand are walked
  std::vector<int> ads_, stars_;
  size_t warmed_ = 0;
};

SongStates& catalogueStates() {
  static SongStates states;
  return states;
}
SongStates& allSongsStates() {
  static SongStates states;
  return states;
}

}  // namespace

/* CLASS-LEVEL LISTS */

const std::vector<std::string>& ListSongController::listSongIds() { return BuiltInSongs::ids(); }

const std::vector<std::string>& ListSongController::listSongIdsDefaultUnlock() {
  return BuiltInSongs::defaultUnlockIds();
}

const std::vector<std::string>& ListSongController::listNewsSongIds() {
  // Named by id: the catalogue is short, and a position past its end would name no song.
  static const std::vector<std::string> ids{"sunrise_drive",   "tutorial",        "paper_lanterns",
                                            "clockwork_heart", "midnight_market", "neon_tide"};
  return ids;
}

/* CATALOGUE */

const SongList& ListSongController::listSongsFromData() {
  const GameStatic* hub = GameStatic::ins.get();
  if (!hub || !hub->songData) return emptySongs();
  return hub->songData->listSong;
}

int ListSongController::GetSongIndex(const std::string& id) {
  const SongList& songs = listSongsFromData();
  for (size_t i = 0; i < songs.size(); ++i)
    if (songs[i] && songs[i]->id == id) return static_cast<int>(i);
  return -1;
}

// The songs of one catalogue read made from stored records, side by side in one allocation: the
// lists hand out pointers into it that all share its one count, so copying a list of a hundred
// thousand rows touches one counter rather than a hundred thousand scattered ones. It is never
// grown past what was reserved, so the songs never move.
struct ListSongController::SongBlock {
  std::vector<Song> songs;
};

// One reading of the stored server catalogue: the ids it walks, how far it has come, and the
// songs made so far. It is swapped in whole when the walk ends; until then the catalogue read
// before it (or none) stays in use. The stored records are walked first, in the store's order,
// each made into its song where the list names it; then the list is walked in its order.
struct ListSongController::CatalogueRead {
  std::uint64_t revision = 0;                     ///< of the stored list of all songs, when the read began
  std::uint64_t flagRevision = 0;                 ///< of the new-songs flag, when the read began
  bool flagged = false;                           ///< the flag was raised when the read began
  std::vector<std::string> storedIds;             ///< as stored
  const std::vector<std::string>* ids = nullptr;  ///< what is walked: storedIds, else the built-in ids
  std::int64_t cursor = 0;                        ///< where the walk over the stored records is
  bool recordsRead = false;                       ///< the stored records have all been walked
  size_t next = 0;                                ///< the list's next id, once they have
  std::vector<std::string_view> wanted;           ///< the ids to read a record for, once each
  IdPlaces wantedPlaces;                          ///< where each is in wanted
  std::vector<uint32_t> made;                     ///< per wanted id: its song in block, NONE or LONG_WAY
  std::shared_ptr<SongBlock> block = std::make_shared<SongBlock>();
  std::shared_ptr<SongList> songs = std::make_shared<SongList>();
  IdPlaces index;
  std::unordered_map<std::string_view, std::shared_ptr<Song>> builtIn;
  std::vector<bool> handedOut;  ///< per wanted id: its song is in the list already
  static constexpr uint32_t NONE = UINT32_MAX;
};

std::unique_ptr<ListSongController::CatalogueRead> ListSongController::reading_;

bool ListSongController::HasServerCatalogue() {
  const std::uint64_t revision = GamePrefs().revision(GameStatic::FILE_ALL_SONGS_FROM_SERVER);
  // A list an older game kept in its data file is read each time: the store holds none yet.
  if (revision != 0 && revision == hasServerRevision_) return hasServer_;
  const auto ids = GameStatic::GetListAllSongsFromServer();
  hasServer_ = ids && !ids->empty();
  hasServerRevision_ = revision;
  return hasServer_;
}

const SongList& ListSongController::catalogueSongs() {
  if (listSongsFromServer && !listSongsFromServer->empty()) return *listSongsFromServer;
  return listSongsFromData();
}

bool ListSongController::CatalogueCurrent() {
  if (!listSongsFromServer || listSongsFromServer->empty() || readRecentAddFlag() == 1) return false;
  const std::uint64_t revision = GamePrefs().revision(GameStatic::FILE_ALL_SONGS_FROM_SERVER);
  if (revision != 0) return revision == builtFromRevision_;
  // A newer answer stored since the last build is seen even when nobody raised the flag.
  return builtFromRevision_ == 0 &&
         GameStatic::GetListAllSongsFromServer().value_or(std::vector<std::string>{}) == builtFromIds_;
}

namespace {

constexpr uint32_t LONG_WAY = UINT32_MAX - 1;  ///< a wanted id whose record is not plain

// The song of a stored server record that is not plain, read the long way, which tells what is
// wrong with it; null (logged) when there is none to list.
std::shared_ptr<Song> songFromRecordTheLongWay(const std::string& id) {
  const auto record = GameStatic::getSongInfo(id);  // an unsafe id is refused there (logged)
  if (!record) {
    engine::log_warning(TAG, "the server names song " + engine::quote_for_log(id, 64) +
                                 " but no record of it is stored; it is skipped");
    return nullptr;
  }
  return SongFactory::fromServerRecord(id, *record);
}

}  // namespace

void ListSongController::TakeRecord(CatalogueRead& read, std::string_view key, std::string_view text) {
  const int at = read.wantedPlaces.Find([&read](uint32_t place) { return read.wanted[place]; },
                                        key.substr(std::string_view(GameStatic::PREFIX_SONG_INFO).size()));
  if (at < 0) return;
  uint32_t& made = read.made[static_cast<size_t>(at)];
  SongFactory::ServerFields fields;
  if (text.empty() || !SongFactory::readFlatServerRecord(text, fields)) {
    made = LONG_WAY;
    return;
  }
  const std::string id(read.wanted[static_cast<size_t>(at)]);
  const bool unlocked = GameStatic::isSongUnlock(id);
  // A record saved again while the walk went on is met twice: the later one is the newer.
  std::vector<Song>& songs = read.block->songs;
  if (made < songs.size()) {
    songs[made] = Song(id, id, std::move(fields.songName), std::move(fields.singer), unlocked, fields.isOnline,
                       fields.hasSongData, true);
  } else if (songs.size() < songs.capacity()) {
    made = static_cast<uint32_t>(songs.size());
    songs.emplace_back(id, id, std::move(fields.songName), std::move(fields.singer), unlocked, fields.isOnline,
                       fields.hasSongData, true);
  } else {
    made = LONG_WAY;  // never grown: the songs handed out would move
  }
}

std::shared_ptr<Song> ListSongController::SongOfRecord(CatalogueRead& read, const std::string& id) {
  const int at = read.wantedPlaces.Find([&read](uint32_t place) { return read.wanted[place]; }, id);
  if (at < 0) return songFromRecordTheLongWay(id);
  const uint32_t made = read.made[static_cast<size_t>(at)];
  if (made == CatalogueRead::NONE) {
    engine::log_warning(TAG, "the server names song " + engine::quote_for_log(id, 64) +
                                 " but no record of it is stored; it is skipped");
    return nullptr;
  }
  if (made == LONG_WAY) return songFromRecordTheLongWay(id);
  Song& song = read.block->songs[made];
  // An id the list names twice gets a record of its own the second time, as when each was read.
  if (read.handedOut[static_cast<size_t>(at)]) return std::make_shared<Song>(song);
  read.handedOut[static_cast<size_t>(at)] = true;
  return std::shared_ptr<Song>(read.block, &song);
}

bool ListSongController::ReadCatalogueShare(std::chrono::microseconds budget) {
  const std::uint64_t revision = GamePrefs().revision(GameStatic::FILE_ALL_SONGS_FROM_SERVER);
  // A read begun on a list that has changed since is of no use.
  if (reading_ && reading_->revision != revision) reading_.reset();
  if (!reading_) {
    reading_ = std::make_unique<CatalogueRead>();
    CatalogueRead& read = *reading_;
    read.revision = revision;
    read.flagRevision = GamePrefs().revision(GameStatic::KEY_RECENT_ADD_NEW_SONGS);
    read.flagged = readRecentAddFlag() == 1;
    read.storedIds = GameStatic::GetListAllSongsFromServer().value_or(std::vector<std::string>{});
    read.ids = read.storedIds.empty() ? &listSongIds() : &read.storedIds;
    read.songs->reserve(read.ids->size());
    read.index.Reserve(read.ids->size());
    for (const auto& song : listSongsFromData())
      if (song) read.builtIn.emplace(song->id, song);  // the first record of an id
    read.wanted.reserve(read.ids->size());
    read.wantedPlaces.Reserve(read.ids->size());
    const auto wantedAt = [&read](uint32_t place) { return read.wanted[place]; };
    for (const std::string& id : *read.ids) {
      if (read.builtIn.contains(id) || id == NOTICE_ID || !engine::is_safe_id(id)) continue;
      read.wanted.push_back(id);
      if (read.wantedPlaces.Add(wantedAt, static_cast<uint32_t>(read.wanted.size() - 1)))
        read.made.push_back(CatalogueRead::NONE);
      else read.wanted.pop_back();  // named before
    }
    read.handedOut.assign(read.made.size(), false);
    read.block->songs.reserve(read.made.size());
  }
  CatalogueRead& read = *reading_;
  const bool timed = budget != std::chrono::microseconds::max();
  const auto until = timed ? std::chrono::steady_clock::now() + budget : std::chrono::steady_clock::time_point::max();
  const auto take = [&read](std::string_view key, std::string_view text) { TakeRecord(read, key, text); };
  // At least one share a call, however small the budget: a read must get somewhere.
  for (bool first = true; !read.recordsRead; first = false) {
    if (timed && !first && std::chrono::steady_clock::now() >= until) return false;
    read.recordsRead = read.wanted.empty() || GamePrefs().read_strings_under(GameStatic::PREFIX_SONG_INFO, read.cursor,
                                                                             timed ? RECORDS_PER_LOOK : SIZE_MAX, take);
  }
  for (size_t walked = 0; read.next < read.ids->size(); ++read.next, ++walked) {
    if (timed && walked % 256 == 255 && std::chrono::steady_clock::now() >= until) return false;
    const std::string& id = (*read.ids)[read.next];
    std::shared_ptr<Song> song;
    if (const auto builtIn = read.builtIn.find(id); builtIn != read.builtIn.end()) {
      song = builtIn->second;
      song->refreshSearchNames();
    } else if (id == NOTICE_ID) {
      engine::log_error(TAG, "the server names a song \"" + id + "\", which is the notice row's; it is skipped");
    } else {
      song = SongOfRecord(read, id);
    }
    if (song && song->songName.empty()) {
      engine::log_error(TAG, "the server's record of song " + id + " has no \"song_name\"; it is skipped");
      song.reset();
    }
    if (!song) continue;
    read.songs->push_back(std::move(song));
    read.index.Add(IdsOf(*read.songs), static_cast<uint32_t>(read.songs->size() - 1));
  }
  const size_t songs = read.ids->size();
  {
    const std::unique_ptr<CatalogueRead> done = std::move(reading_);
    FinishRead(*done);
  }
  // What the read needed on the way is free now, and the system may have it back.
  engine::release_free_memory_soon(songs);
  return true;
}

void ListSongController::PrepareCatalogue(std::chrono::microseconds budget) {
  if (!retired_.empty()) {
    SongList& old = *retired_.front();
    old.resize(old.size() > RETIRE_PER_CALL ? old.size() - RETIRE_PER_CALL : 0);
    if (old.empty()) retired_.erase(retired_.begin());
  } else if (!retiredBlocks_.empty() && retiredBlocks_.front().use_count() == 1) {
    // Only once nothing else holds one of its songs: until then the songs stay where they are.
    std::vector<Song>& old = retiredBlocks_.front()->songs;
    old.resize(old.size() > RETIRE_PER_CALL ? old.size() - RETIRE_PER_CALL : 0);
    if (old.empty()) {
      const size_t songs = old.capacity();
      retiredBlocks_.erase(retiredBlocks_.begin());
      engine::release_free_memory_soon(songs);
    }
  }
  if (!HasServerCatalogue()) {
    reading_.reset();
    return;
  }
  if (CatalogueCurrent()) {
    // Then the songs' stored states, which the catalogue screen's lists walk: the two share the
    // frame's budget, as the read does, rather than take it twice over.
    catalogueStates().Use(catalogueSongs());
    catalogueStates().Warm(budget / 2);
    allSongsStates().Use(allSongs);
    allSongsStates().Warm(budget / 2);
    return;
  }
  // A read of this very list that found no song to list is not tried again every frame.
  const std::uint64_t revision = GamePrefs().revision(GameStatic::FILE_ALL_SONGS_FROM_SERVER);
  if (!reading_ && listSongsFromServer && revision != 0 && revision == builtFromRevision_ && readRecentAddFlag() != 1)
    return;
  ReadCatalogueShare(budget);
}

void ListSongController::FinishRead(CatalogueRead& read) {
  // Kept only where no revision tells a change (a list an older game kept in its data file).
  if (read.revision == 0) builtFromIds_ = std::move(read.storedIds);
  else std::vector<std::string>().swap(builtFromIds_);
  builtFromRevision_ = read.revision;
  ++catalogueReads_;
  // The catalogue read before goes a share at a time over the next frames (see PrepareCatalogue):
  // a hundred thousand records freed at once would make one long frame.
  if (listSongsFromServer) retired_.push_back(std::move(listSongsFromServer));
  if (serverBlock_) retiredBlocks_.push_back(std::move(serverBlock_));
  listSongsFromServer = std::move(read.songs);
  serverBlock_ = std::move(read.block);
  serverIndex_ = std::move(read.index);
  newSongIds = GameStatic::GetListNewSongsFromServer().value_or(std::vector<std::string>{});
  if (newSongIds.empty()) newSongIds = listNewsSongIds();
  allSongs = *listSongsFromServer;
  allSongs.insert(allSongs.end(), listSongsYoutube.begin(), listSongsYoutube.end());
  // The flag is spent here, unless it was raised again while the read went on (the next read
  // spends it); the list's next load still owes the player the new-songs toast.
  if (read.flagged && GamePrefs().revision(GameStatic::KEY_RECENT_ADD_NEW_SONGS) == read.flagRevision) {
    newSongsToastDue_ = true;
    GamePrefs().remove(GameStatic::KEY_RECENT_ADD_NEW_SONGS);
    GamePrefs().save();
  }
}

const SongList& ListSongController::listSongsFromData2() {
  // What is left of a read under way, or all of it, now (and what it replaced with it: this frame
  // is a long one anyway, and without the game's frames nothing else would let it go).
  if (!CatalogueCurrent()) {
    while (!ReadCatalogueShare(std::chrono::microseconds::max())) {
    }
    retired_.clear();
    retiredBlocks_.clear();
  }
  return *listSongsFromServer;
}

/* LOOKUPS */

std::shared_ptr<Song> ListSongController::FindInCatalogue(const std::string& id) {
  if (listSongsFromServer && !listSongsFromServer->empty()) {
    const int at = serverIndex_.Find(IdsOf(*listSongsFromServer), id);
    return at < 0 ? nullptr : (*listSongsFromServer)[static_cast<size_t>(at)];
  }
  return findIn(listSongsFromData(), id);
}

namespace {

// A digest of a list of ids: enough to tell that it changed without keeping a copy of it.
std::uint64_t digestOf(const std::vector<std::string>& ids) {
  std::uint64_t digest = 0x9e3779b97f4a7c15ull ^ ids.size();
  for (const std::string& id : ids) digest = (digest ^ std::hash<std::string_view>{}(id)) * 0x100000001b3ull;
  return digest == 0 ? 1 : digest;  // 0 stands for no announcement
}

}  // namespace

std::uint64_t ListSongController::TakeAnnouncedNewSongs() {
  const std::uint64_t revision = GamePrefs().revision(GameStatic::FILE_NEW_SONGS_FROM_SERVER);
  // A list an older game kept in its data file is read each time: the store holds none yet.
  std::optional<std::vector<std::string>> announced;
  if (revision == 0 || revision != announcedRevision_) {
    announced = GameStatic::GetListNewSongsFromServer().value_or(std::vector<std::string>{});
    announcedRevision_ = revision;
    announcedDigest_ = announced->empty() ? 0 : digestOf(*announced);
  }
  // The server's announcement, once one is stored, whatever the list was set to since.
  const std::uint64_t current = digestOf(newSongIds);
  if (announcedDigest_ == 0 || current == announcedDigest_) return current;
  if (!announced) announced = GameStatic::GetListNewSongsFromServer().value_or(std::vector<std::string>{});
  if (announced->empty()) return current;
  newSongIds = std::move(*announced);
  return announcedDigest_;
}

std::shared_ptr<Song> ListSongController::getSongByID(const std::string& id) const {
  if (auto song = findIn(listSongsFromData(), id)) return song;
  if (listSongsFromServer && !listSongsFromServer->empty())
    if (auto song = FindInCatalogue(id)) return song;
  return findIn(listSongsYoutube, id);
}

std::shared_ptr<Song> ListSongController::getNextSong(const std::string& id) const {
  const SongList& songs = listSongsFromData();
  const int at = GetSongIndex(id);
  if (at < 0 || at + 1 >= static_cast<int>(songs.size())) return nullptr;
  return songs[at + 1];
}

std::shared_ptr<Song> ListSongController::getPreviousSong(const std::string& id) const {
  const int at = GetSongIndex(id);
  if (at <= 0) return nullptr;
  return listSongsFromData()[at - 1];
}

int ListSongController::getStarOfNextSong(const std::string& id) const {
  const auto song = getNextSong(id);
  return song ? GameStatic::getHighScoreStar(song->id) : 0;
}

int ListSongController::getStarOfLastSong(const std::string& id) const {
  const auto song = getPreviousSong(id);
  return song ? GameStatic::getHighScoreStar(song->id) : 0;
}

int ListSongController::getFirstSongLock() const {
  const SongList& songs = listSongsFromData();
  for (size_t j = 0; j < songs.size(); ++j)
    if (songs[j] && !GameStatic::isSongUnlock(songs[j]->id)) return j == 0 ? 0 : static_cast<int>(j) - 1;
  return 0;
}

/* START */

void ListSongController::on_start() {
  if (!songData)
    if (const GameStatic* hub = GameStatic::ins.get()) songData = hub->songData;
  const engine::Handle<ListSongController> self(this);
  if (engine::ScrollView* view = scrollRect.get())
    view->on_value_changed.add([self](float position) {
      if (ListSongController* list = self.get()) list->OnScrollRect(position);
    });
  if (engine::Slider* slider = verticalSlider.get())
    slider->on_value_changed.add([self](float value) {
      if (ListSongController* list = self.get()) list->OnVerticalSlide(value);
    });
  const auto stored = DataFileStore::getInstance().load<DataFileStore::SongRecords>(ONLINE_LIST_NAME);
  listSongsYoutube.clear();
  if (stored) {
    for (const Song& song : *stored) listSongsYoutube.push_back(std::make_shared<Song>(song));
  } else {
    listSongsYoutube = getListSongsYoutubeDefault();
  }
  RefreshCatalogue();
}

void ListSongController::RefreshCatalogue() {
  // Once the backend has answered, the catalogue is the server's (and allSongs with it).
  if (HasServerCatalogue()) {
    listSongsFromData2();
    allSongs = *listSongsFromServer;
  } else {
    listSongsFromServer.reset();
    allSongs = listSongsFromData();
  }
  allSongs.insert(allSongs.end(), listSongsYoutube.begin(), listSongsYoutube.end());
}

void ListSongController::on_disable() {
  if (const SongListView* view = scroller.get()) lastStartDataIndex = std::max(0, view->FirstVisibleIndex());
}

SongList ListSongController::getListSongsYoutubeDefault() {
  SongList songs;
  const auto text = engine::files().read_asset_text(ONLINE_LIST_ASSET);
  if (!text) {
    engine::log_error(TAG, std::string("cannot read the built-in online-song list ") + ONLINE_LIST_ASSET);
    return songs;
  }
  const auto json = parseLimitedJson(*text, TAG, ONLINE_LIST_ASSET);
  if (!json) return songs;
  const auto list = json->is_object() ? json->find("list_songs") : json->end();
  if (!json->is_object() || list == json->end() || !list->is_array()) {
    engine::log_error(TAG,
                      std::string("the built-in online-song list has no \"list_songs\" array: ") + ONLINE_LIST_ASSET);
    return songs;
  }
  for (const auto& entry : *list)
    if (auto song = SongFactory::fromOnlineListEntry(entry)) songs.push_back(song);
  return songs;
}

/* LIST CONTROL */

std::string ListSongController::SearchFieldText() const {
  const engine::TextInput* field = searchInputField.get();
  return field ? field->text() : std::string();
}

void ListSongController::loadListSong(int kind, bool animate) {
  // The main menu may load its first kind before this list has started, and the backend's
  // answer may have come in since the last load (a rebuild refreshes allSongs too).
  if (HasServerCatalogue()) listSongsFromData2();
  if (kind == SEARCH_SONGS && SearchFieldText().empty()) kind = currentTab;
  setShown(buttonOrderSong2, false);
  setShown(informText, false);
  listSongs.clear();
  noticeIndex = NO_NOTICE;
  int first = 0;
  switch (kind) {
    case ALL_SONGS: {
      currentTab = ALL_SONGS;
      const SongList& songs = catalogueSongs();
      SongStates& states = catalogueStates();
      states.Use(songs);
      listSongs.reserve(songs.size() + 1);
      for (size_t i = 0; i < songs.size(); ++i) {
        const auto& song = songs[i];
        if (!song) continue;
        if (i >= 1 && noticeIndex == NO_NOTICE && !states.unlocked(i) &&
            GameConstants::ADS_TO_UNLOCK_SONG - states.ads(i) > 0 &&
            states.stars(i) < GameConstants::STARS_TO_UNLOCK_SONG &&
            states.stars(i - 1) < GameConstants::STARS_TO_UNLOCK_SONG) {
          noticeIndex = static_cast<int>(listSongs.size());
          listSongs.push_back(std::make_shared<Song>(NOTICE_ID, "", "", "", false, false, true, true));
        }
        listSongs.push_back(song);
      }
      // The row before the first locked song of this list (the built-in one's, or the server's order).
      for (size_t j = 0; j < songs.size(); ++j)
        if (songs[j] && !states.unlocked(j)) {
          first = j == 0 ? 0 : static_cast<int>(j) - 1;
          break;
        }
      break;
    }
    case FAVOURITE_SONGS: {
      currentTab = FAVOURITE_SONGS;
      SongStates& states = allSongsStates();
      states.Use(allSongs);
      std::unordered_set<const Song*> listed;
      for (size_t i = 0; i < allSongs.size(); ++i)
        if (allSongs[i] && states.favourite(i) && listed.insert(allSongs[i].get()).second)
          listSongs.push_back(allSongs[i]);
      break;
    }
    case SEARCH_SONGS:
      listSongs = searchSongs(SearchFieldText());
      if (listSongs.empty()) setShown(informText, true);
      break;
    case YOUTUBE_SONGS:
      ShowMenuToast(menu_texts::TOAST_ONLINE);
      currentTab = YOUTUBE_SONGS;
      listSongs = listSongsYoutube;
      break;
    case NEWS_SONGS: {
      currentTab = NEWS_SONGS;
      // The server's announcement, once one is stored; until then the kind shows no rows.
      const std::uint64_t ids = TakeAnnouncedNewSongs();
      // The server's new songs are mostly ones the game does not ship: its records are looked in
      // too. Looked up once per change of the ids or of the catalogue read.
      const SongList& builtIn = listSongsFromData();
      if (newRowsOf_ != ids || newRowsRead_ != catalogueReads_ || newRowsBuiltIn_ != builtIn.data() ||
          newRowsBuiltInSize_ != builtIn.size()) {
        newRows_.clear();
        for (const std::string& id : newSongIds)
          if (auto song = FindInCatalogue(id)) newRows_.push_back(song);
          else if (auto own = findIn(builtIn, id)) newRows_.push_back(own);
        newRowsOf_ = ids;
        newRowsRead_ = catalogueReads_;
        newRowsBuiltIn_ = builtIn.data();
        newRowsBuiltInSize_ = builtIn.size();
      }
      listSongs = newRows_;
      break;
    }
    default:
      break;
  }
  SongListView* view = scroller.get();
  if (view) view->ReloadData();
  if (readRecentAddFlag() == 1 || newSongsToastDue_) {
    newSongsToastDue_ = false;
    if (readRecentAddFlag() == 1) {
      GamePrefs().remove(GameStatic::KEY_RECENT_ADD_NEW_SONGS);
      GamePrefs().save();
    }
    if (currentTab == ALL_SONGS) {
      if (view) view->JumpToDataIndex(0);
      ShowMenuToast(menu_texts::TOAST_NEW_SONGS);
      return;
    }
  }
  if (!view) return;
  if (first >= 1 && animate) view->ScrollToDataIndex(std::max(first - 2, 0), 2.0f);
  else view->JumpToDataIndex(0);
}

void ListSongController::reloadData() {
  const int flag = readRecentAddFlag();
  loadListSong(currentTab, false);
  SongListView* view = scroller.get();
  if (flag == 1 || !view || listSongs.empty()) return;
  // The row the player left at the top comes back, even when it is far below the first screen;
  // an index past a list that has since grown shorter lands on its last row.
  const int wanted = std::clamp(lastStartDataIndex + 1, 0, RowCount() - 1);
  view->JumpToDataIndex(wanted);
}

void ListSongController::reload() {
  if (SongListView* view = scroller.get()) view->RefreshCells();
}

void ListSongController::searchSong() {
  loadListSong(SEARCH_SONGS, false);
  // The press on Search (or Enter) took the focus away; the player may want to type the next
  // query at once.
  if (engine::TextInput* field = searchInputField.get()) field->focus();
}

void ListSongController::searchSongValueChange() {
  if (SearchFieldText().empty()) loadListSong(SEARCH_SONGS, false);
}

void ListSongController::onToggleSearchBySongName() { lastSearchText.clear(); }

void ListSongController::onToggleSearchBySinger() { lastSearchText.clear(); }

void ListSongController::unlockAllSong() {
  if (!songData) {
    engine::log_error(TAG, "Song Data is null");
    return;
  }
  for (const auto& song : songData->listSong)
    if (song) GameStatic::setSongStatus(song->id, 1);
  loadListSong(ALL_SONGS, true);
}

std::string ListSongController::LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

SongList ListSongController::searchSongs(const std::string& text) {
  // Diacritics go first, then only ASCII letters are lowered: lowering UTF-8 bytes one by one
  // would turn parts of other letters into different bytes.
  const std::string query = StringUtils::ConvertStringToUnUnicode(text);
  const std::string needle = LowerAscii(query);
  const bool narrow = !lastSearchText.empty() && query.find(lastSearchText) != std::string::npos;
  std::shared_ptr<const SongSearchIndex> index;
  const std::vector<uint32_t>* pool = nullptr;
  if (narrow) {
    // The previous result, on the keys it was found with: a song that joined the catalogue since
    // did not match the shorter text and stays out. A result changed from outside gets keys of its own.
    bool same = searchedIn_ && searchedEntries_.size() == listSongsSearched.size();
    for (size_t k = 0; same && k < searchedEntries_.size(); ++k)
      same = searchedIn_->song(searchedEntries_[k]) == listSongsSearched[k];
    if (!same) {
      searchedIn_ = std::make_shared<SongSearchIndex>(listSongsSearched);
      searchedEntries_.resize(listSongsSearched.size());
      for (size_t k = 0; k < searchedEntries_.size(); ++k) searchedEntries_[k] = static_cast<uint32_t>(k);
    }
    index = searchedIn_;
    pool = &searchedEntries_;
  } else {
    if (!catalogueSearch_ || !catalogueSearch_->Covers(allSongs))
      catalogueSearch_ = std::make_shared<SongSearchIndex>(allSongs);
    index = catalogueSearch_;
  }
  std::vector<uint32_t> found = index->Find(needle, pool);
  SongList result;
  result.reserve(found.size());
  for (uint32_t e : found) result.push_back(index->song(e));
  listSongsSearched = result;
  searchedIn_ = std::move(index);
  searchedEntries_ = std::move(found);
  lastSearchText = query;
  return result;
}

/* SCROLL BAR LINK */

void ListSongController::OnScrollRect(float position) {
  // Told quietly: a notified change would come back as a slide and move the list again.
  if (engine::Slider* slider = verticalSlider.get()) slider->set_value_without_notify(position);
}

void ListSongController::OnVerticalSlide(float value) {
  if (engine::ScrollView* view = scrollRect.get()) view->set_vertical_normalized_position(value);
}

/* ROWS */

ListSongController::Cell ListSongController::CellAt(int index) const {
  Cell cell;
  if (index < 0 || index >= RowCount() || !listSongs[index]) return cell;
  const auto& song = listSongs[index];
  if (song->id == NOTICE_ID) {
    cell.notice = true;
    return cell;
  }
  cell.song = song;
  cell.unlocked = (song->IsOnline && song->costAds == 0) || GameStatic::isSongUnlock(song->id);
  cell.stars = GameStatic::getHighScoreStar(song->id);
  cell.totalAds =
      song->IsOnline ? song->costAds : GameStatic::getNumberAdsNeedToUnLock(GameStatic::getTotalNumberSongUnlock());
  cell.adsRemaining = song->unlock ? 0 : cell.totalAds - GameStatic::getNumberAdsOfSong(song->id);
  cell.label = std::to_string(index < noticeIndex ? index + 1 : index);
  cell.favourite = GameStatic::isFavoriteSong(song->id);
  return cell;
}
