#pragma once
// ListSongController: the song list of the catalogue screen.
//
// It assembles the catalogue (the built-in songs, then the online songs), fills the list on
// screen with one of five kinds of rows (all songs, favourites, a search, online songs, newly
// added songs), and places a notice row before the first song the player has not yet earned.
// The list on screen is a recycling list view (SongListView): it asks this controller for the
// number of rows, their heights and what a row shows (CellAt), and only the visible rows have
// cells. The class-level lists outlive the controller and are shared by every instance.
//
// The controller works without a view (tests, a scene still being built): the rows are kept
// all the same and nothing is drawn. Main thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Song.h"
#include "core/SongData.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "menus/IdPlaces.h"
#include "menus/MenuToast.h"

namespace engine {
class Text;
class TextInput;
class Node;
class Slider;
class ScrollView;
}  // namespace engine

class SongSearchIndex;

// What the song list needs of the recycling list control on screen: a component of the scene,
// held weakly, so a list that outlives its view (a scene being torn down) asks nothing of it.
class SongListView : public engine::Component {
 public:
  // Rebuilds the visible cells after the rows changed (count, heights, contents).
  virtual void ReloadData() = 0;
  // Refills the visible cells from the unchanged rows (lock, stars and favourite read again).
  virtual void RefreshCells() = 0;
  // Shows data index `index` at the top at once, or with an ease-in-out motion of `seconds`.
  virtual void JumpToDataIndex(int index) = 0;
  virtual void ScrollToDataIndex(int index, float seconds) = 0;
  // The first / last data index with a cell on screen; -1 when nothing shows.
  virtual int FirstVisibleIndex() const = 0;
  virtual int LastVisibleIndex() const = 0;
};

class ListSongController : public engine::Component {
 public:
  /* LIST KINDS (the main menu's tab numbers are the same values) */
  static constexpr int ALL_SONGS = 1;
  static constexpr int FAVOURITE_SONGS = 2;
  static constexpr int SEARCH_SONGS = 3;  ///< never kept as the current tab
  static constexpr int YOUTUBE_SONGS = 4;
  static constexpr int NEWS_SONGS = 5;

  static constexpr int NO_NOTICE = 9999;
  static constexpr const char* NOTICE_ID = "text_notice";
  static constexpr float NOTICE_HEIGHT = 120;
  static constexpr float ROW_HEIGHT = 400;
  static constexpr const char* ONLINE_LIST_NAME = "list_songs_youtube";  ///< data file and asset
  static constexpr const char* ONLINE_LIST_ASSET = "catalogue/list_songs_youtube.json";

  /* TEXTS */

  /* CLASS-LEVEL LISTS */
  // Ids of the built-in songs in catalogue order; the first is the default last-played song.
  static const std::vector<std::string>& listSongIds();
  // Ids open from the start: "tutorial".
  static const std::vector<std::string>& listSongIdsDefaultUnlock();
  // The built-in ids announced as new when the server names none, chosen by id.
  static const std::vector<std::string>& listNewsSongIds();
  static inline std::vector<std::string> newSongIds;            ///< ids the new-songs kind shows
  static inline SongList allSongs;                              ///< built-in songs, then online songs
  static inline SongList listSongsYoutube;                      ///< the online songs
  static inline std::shared_ptr<SongList> listSongsFromServer;  ///< null until listSongsFromData2 runs

  /* FIELDS (set by the scene; each may stay empty) */
  engine::Handle<SongListView> scroller;          ///< weak: the list control on screen
  engine::Handle<engine::ScrollView> scrollRect;  ///< weak: the list's scroll view
  engine::Handle<engine::Slider> verticalSlider;  ///< weak, optional: kept in step with the scroll position
  engine::Handle<engine::TextInput> searchInputField;
  engine::Handle<engine::Node> informText;        ///< weak: "nothing found", shown by an empty search
  engine::Handle<engine::Node> buttonOrderSong2;  ///< weak: hidden on every load
  std::shared_ptr<SongData> songData;             ///< taken from the hub when the scene leaves it empty

  /* STATE */
  int noticeIndex = NO_NOTICE;  ///< data index of the notice row in listSongs
  SongList listSongs;           ///< the rows, in order (the notice row included)
  SongList listSongsSearched;   ///< the result of the previous search
  int currentTab = 0;           ///< the kind shown last (1, 2, 4 or 5); 0 before any
  std::string lastSearchText;   ///< the normalised text of the previous search
  int lastStartDataIndex = 0;   ///< first visible row when the list last went inactive

  /* CATALOGUE */
  // The built-in songs in catalogue order (the hub's catalogue); empty without one.
  static const SongList& listSongsFromData();
  // The backend-fed catalogue: the server's ids in the server's order, the built-in record where
  // the id is built in, the stored server record otherwise (an id without a usable record is
  // skipped, logged). Rebuilt when songs were added ("recent_add_new_songs"), when the stored
  // server list changed since, or when it was never built; also refreshes newSongIds and
  // allSongs. The start of the list uses it once the backend's lists are stored. Each stored
  // record is read once per rebuild; between rebuilds nothing of the store is read again.
  static const SongList& listSongsFromData2();
  // True once the backend's list of all songs is stored (and not empty); read from the store
  // again only when the stored list has changed.
  static bool HasServerCatalogue();
  // Reads the stored server catalogue ahead of the catalogue screen, a share of at most `budget`
  // per call, so the screen finds it read when it opens: the game calls it once a frame (see
  // CataloguePreparer). Nothing to do (it answers at once) while the catalogue read is current.
  static void PrepareCatalogue(std::chrono::microseconds budget);
  // What "All" walks: the backend-fed catalogue once built, else the built-in songs.
  static const SongList& catalogueSongs();
  // Position of the song with that id in listSongsFromData(), -1 when absent.
  static int GetSongIndex(const std::string& id);
  // Authoring: rebuilds `data` in place from listSongIds(), each song named and sung as its own
  // built-in chart says (a downloaded copy in the data folder is never read). A chart that cannot
  // be read leaves its song out with a logged error, and the result is false.
  static bool UpdateNewSongData(SongData& data);

  /* LOOKUPS */
  std::shared_ptr<Song> getSongByID(const std::string& id) const;  ///< built-in first, then online
  std::shared_ptr<Song> getNextSong(const std::string& id) const;
  std::shared_ptr<Song> getPreviousSong(const std::string& id) const;
  int getStarOfNextSong(const std::string& id) const;  ///< 0 when there is none
  int getStarOfLastSong(const std::string& id) const;
  int getFirstSongLock() const;

  /* LIST CONTROL */
  // Fills the rows with a kind and shows them from the top (or scrolls near the first locked
  // song when `animate`); a search with an empty field shows the current kind again.
  void loadListSong(int kind, bool animate);
  // Reloads the current kind and puts back the row that was at the top when the list was left.
  void reloadData();
  // Refills the visible cells from the unchanged rows.
  void reload();
  void searchSong();             ///< the search button
  void searchSongValueChange();  ///< the search field's text changed: an emptied field shows the kind again
  void onToggleSearchBySongName();
  void onToggleSearchBySinger();
  // Stores every built-in song as unlocked and shows all songs; logs "Song Data is null" without a catalogue.
  void unlockAllSong();
  // The online songs of the built-in list resource; the failure is logged and what was read returned.
  static SongList getListSongsYoutubeDefault();
  // The incremental search: titles first, then singers, without diacritics, ASCII lower-cased.
  SongList searchSongs(const std::string& text);

  /* ROWS FOR THE VIEW */
  struct Cell {
    bool notice = false;  ///< the notice row: its text is part of its template
    std::string label;    ///< the row number, "1".. (the notice row takes none)
    std::shared_ptr<Song> song;
    int stars = 0;
    int adsRemaining = 0;
    bool favourite = false;
    bool unlocked = false;
    int totalAds = 0;
  };
  int RowCount() const { return static_cast<int>(listSongs.size()); }
  float RowHeight(int index) const { return index == noticeIndex ? NOTICE_HEIGHT : ROW_HEIGHT; }
  // What row `index` shows, read from the stored state now; an index outside the rows gives a
  // notice-less empty cell with no song.
  Cell CellAt(int index) const;

  /* SCROLL BAR LINK (each side moves the other without being told back) */
  void OnScrollRect(float position);  ///< the scroll view moved: the slider follows
  void OnVerticalSlide(float value);  ///< the slider moved: the scroll view follows

  // Lower-cases the ASCII letters only: the bytes of other UTF-8 letters are left alone.
  static std::string LowerAscii(std::string text);

 protected:
  void on_start() override;
  void on_disable() override;

 private:
  std::string SearchFieldText() const;
  // The backend-fed catalogue when the backend's lists are stored, else the built-in one; and
  // allSongs from it.
  void RefreshCatalogue();

  // Reading the stored server catalogue, possibly over several calls (see the .cpp).
  struct CatalogueRead;
  struct SongBlock;
  static void TakeRecord(CatalogueRead& read, std::string_view key, std::string_view text);
  static std::shared_ptr<Song> SongOfRecord(CatalogueRead& read, const std::string& id);
  static constexpr size_t RECORDS_PER_LOOK = 256;  ///< stored records read between looks at the clock
  static bool CatalogueCurrent();
  // Reads on for at most `budget` (beginning again when the stored list changed); true when the
  // read ended and the catalogue is swapped in.
  static bool ReadCatalogueShare(std::chrono::microseconds budget);
  static void FinishRead(CatalogueRead& read);
  // newSongIds becomes the server's stored announcement, when there is one and it differs;
  // answers a digest of newSongIds then.
  static std::uint64_t TakeAnnouncedNewSongs();
  static std::shared_ptr<Song> FindInCatalogue(const std::string& id);
  static std::unique_ptr<CatalogueRead> reading_;  ///< defined beside CatalogueRead
  static inline IdPlaces serverIndex_;             ///< where each id of listSongsFromServer is first listed
  // The revisions of the stored values the catalogue was read from, and of the announced new songs.
  static inline std::uint64_t builtFromRevision_ = 0;
  static inline std::uint64_t announcedRevision_ = 0;
  static inline std::uint64_t announcedDigest_ = 0;  ///< of the stored announcement; 0 when it is empty
  static inline std::uint64_t hasServerRevision_ = 0;
  static inline std::uint64_t catalogueReads_ = 0;                ///< reads ended so far
  static inline std::vector<std::shared_ptr<SongList>> retired_;  ///< catalogues read before, let go a share a frame
  static inline std::shared_ptr<SongBlock> serverBlock_;          ///< the songs of listSongsFromServer's records
  static inline std::vector<std::shared_ptr<SongBlock>> retiredBlocks_;  ///< those of catalogues read before
  static constexpr size_t RETIRE_PER_CALL = 4096;
  // The rows of "New" as last looked up, and what from.
  static inline SongList newRows_;
  static inline std::uint64_t newRowsOf_ = 0;  ///< digest of the ids
  static inline std::uint64_t newRowsRead_ = 0;
  static inline const std::shared_ptr<Song>* newRowsBuiltIn_ = nullptr;
  static inline size_t newRowsBuiltInSize_ = 0;
  static inline bool hasServer_ = false;

  // The search keys of allSongs, made again only when allSongs holds other records.
  static inline std::shared_ptr<const SongSearchIndex> catalogueSearch_;
  // What listSongsSearched was found in, and where: a narrowed search reads the same keys.
  std::shared_ptr<const SongSearchIndex> searchedIn_;
  std::vector<uint32_t> searchedEntries_;
  static inline std::vector<std::string> builtFromIds_;  ///< the stored server ids listSongsFromServer was built from
  static inline bool newSongsToastDue_ = false;          ///< a rebuild took the new-songs flag before a load showed it
};

// Reads the stored server catalogue over the frames ahead of the catalogue screen (a few
// milliseconds a frame), so the screen opens on it without a long frame. Made with the menus' hub.
class CataloguePreparer : public engine::Component {
 public:
  static constexpr std::chrono::microseconds BUDGET_PER_FRAME{6000};

 protected:
  void on_update() override { ListSongController::PrepareCatalogue(BUDGET_PER_FRAME); }
};
