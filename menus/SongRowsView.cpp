/*
 * Connects the song controller to a pooled list through callbacks. The first reload, refresh, jump
 * or scroll makes that list and hooks the callbacks up; the queries about visible rows and cells
 * only look at a list that already exists and return a neutral value otherwise. Rows are read from
 * the controller at each callback, so no copy of the catalogue is kept here.
 */
#include "menus/SongRowsView.h"

#include "engine/scene/scene_registry.h"
#include "menus/SongUI.h"

namespace {

constexpr const char* SONG_KIND = "song";
constexpr const char* NOTICE_KIND = "notice";

}  // namespace

engine::RecyclingList* SongRowsView::Rows() {
  if (engine::RecyclingList* made = rows_.get()) return made;
  auto* rows = node()->add_component<engine::RecyclingList>();
  // Copied once, when the list is made, so scroll must be set before the first call that needs the
  // list. The controller, the unit and the template names are read at each callback and may be set
  // later.
  rows->scroll = scroll;
  rows->glide_unscaled = true;  // a faster game asked for on the catalogue does not hurry the list
  // The callbacks capture a weak handle instead of this, so one that runs after the view is gone
  // finds null and returns a default.
  const engine::Handle<SongRowsView> self(this);
  rows->source.count = [self] {
    const SongRowsView* view = self.get();
    const ListSongController* songs = view ? view->list.get() : nullptr;
    return songs ? songs->RowCount() : 0;
  };
  rows->source.height = [self](int index) {
    const SongRowsView* view = self.get();
    const ListSongController* songs = view ? view->list.get() : nullptr;
    // With the default unit of 0.5, a controller height of 380 becomes 190 canvas units.
    return songs ? songs->RowHeight(index) * view->unit : 0.0f;
  };
  // Read from the row itself, not from CellAt: it is asked for every row in view each frame.
  rows->source.kind = [self](int index) -> std::string {
    const SongRowsView* view = self.get();
    const ListSongController* songs = view ? view->list.get() : nullptr;
    // An index outside the rows counts as a song row, and so does a null song below, which is
    // tested before its id is read.
    if (!songs || index < 0 || index >= songs->RowCount()) return SONG_KIND;
    const auto& song = songs->listSongs[static_cast<size_t>(index)];
    return song && song->id == ListSongController::NOTICE_ID ? NOTICE_KIND : SONG_KIND;
  };
  rows->source.make = [self](const std::string& kind, engine::Node* parent) -> engine::Node* {
    const SongRowsView* view = self.get();
    if (!view) return nullptr;
    return engine::instantiate(kind == NOTICE_KIND ? view->noticeTemplate : view->songTemplate, parent);
  };
  rows->source.fill = [self](engine::Node* cell, int index) {
    const SongRowsView* view = self.get();
    const ListSongController* songs = view ? view->list.get() : nullptr;
    SongUI* ui = cell->get_component<SongUI>();
    // A notice cell leaves here, as it carries no SongUI.
    if (!songs || !ui) return;
    const ListSongController::Cell row = songs->CellAt(index);
    ui->SetInfo(row.label, row.song, row.stars, row.adsRemaining, row.favourite, row.unlocked, row.totalAds);
  };
  rows_ = engine::Handle<engine::RecyclingList>(rows);
  return rows;
}

void SongRowsView::ReloadData() {
  engine::RecyclingList* rows = Rows();
  rows->reload();
  rows->layout();  // the cells show the new rows before anyone looks at them
}

void SongRowsView::RefreshCells() {
  engine::RecyclingList* rows = Rows();
  rows->refresh();
  rows->layout();
}

void SongRowsView::JumpToDataIndex(int index) { Rows()->jump_to(index); }

void SongRowsView::ScrollToDataIndex(int index, float seconds) {
  Rows()->scroll_to(index, seconds, engine::Ease::IN_OUT_QUAD);
}

int SongRowsView::FirstVisibleIndex() const {
  const engine::RecyclingList* rows = rows_.get();
  // -1 means that there is no list yet, so test the result before using it as an index.
  return rows ? rows->first_in_view() : -1;
}

int SongRowsView::LastVisibleIndex() const {
  const engine::RecyclingList* rows = rows_.get();
  return rows ? rows->last_in_view() : -1;
}

size_t SongRowsView::CellsMade() const {
  const engine::RecyclingList* rows = rows_.get();
  return rows ? rows->cells_made() : 0;
}

engine::Node* SongRowsView::CellOf(int index) const {
  const engine::RecyclingList* rows = rows_.get();
  return rows ? rows->cell_of(index) : nullptr;
}

float SongRowsView::RowTop(int index) const {
  const engine::RecyclingList* rows = rows_.get();
  return rows ? rows->row_top(index) : 0;
}

float SongRowsView::Scrolled() const {
  const engine::ScrollView* view = scroll.get();
  const engine::Node* content = view ? view->content.get() : nullptr;
  // Reads 0 when the scroll view, its content or the content's rect is absent, the same as for an
  // unscrolled list.
  return content && content->rect_transform() ? content->rect_transform()->anchored_position.y : 0;
}
