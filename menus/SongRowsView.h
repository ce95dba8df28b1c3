#pragma once
// SongRowsView: the song list's rows on the engine's RecyclingList, over a ScrollView. The list
// keeps cells only for the rows that show (plus one above and below), in two pools, one per
// template (song rows and the notice row), and this view fills them from
// ListSongController::CellAt as rows scroll in. The controller's row heights are in its own
// length unit; `unit` turns them into canvas units. Main thread only.
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "menus/ListSongController.h"

class SongRowsView : public SongListView {
 public:
  engine::Handle<ListSongController> list;  ///< weak: the rows
  engine::Handle<engine::ScrollView> scroll;
  std::string songTemplate;    ///< template of a song row (with a SongUI)
  std::string noticeTemplate;  ///< template of the notice row
  float unit = 0.5f;           ///< canvas units per unit of the controller's heights

  /* SongListView */
  void ReloadData() override;
  void RefreshCells() override;
  void JumpToDataIndex(int index) override;
  void ScrollToDataIndex(int index, float seconds) override;
  int FirstVisibleIndex() const override;
  int LastVisibleIndex() const override;

  // Cells made so far, in use or pooled (a list of any length keeps only what shows).
  size_t CellsMade() const;
  // The cell showing row `index`, or nullptr when that row has none.
  engine::Node* CellOf(int index) const;
  // Canvas units from the list's top to the top of row `index`.
  float RowTop(int index) const;
  float Scrolled() const;  ///< how far the content is scrolled, canvas units
  // The engine list under the rows, made on this view's node the first time it is needed.
  engine::RecyclingList* Rows();

 private:
  engine::Handle<engine::RecyclingList> rows_;
};
