#pragma once
// SongRowsView: the recycling list control under the song list, on a ScrollView. Only the rows
// that show (plus one above and below) have cells; cells come from two pools, one per template
// (song rows and the notice row), and are refilled from ListSongController::CellAt as rows
// scroll in. The controller's row heights are in its own length unit; `unit` turns them into
// canvas units. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/scroll_view.h"
#include "menus/ListSongController.h"

class SongUI;

class SongRowsView : public SongListView {
 public:
  engine::Handle<ListSongController> list;  ///< weak: the rows
  engine::Handle<engine::ScrollView> scroll;
  engine::Handle<engine::Node> content;  ///< weak: the node that scrolls (top-anchored)
  std::string songTemplate;              ///< template of a song row (with a SongUI)
  std::string noticeTemplate;            ///< template of the notice row
  float unit = 0.5f;                     ///< canvas units per unit of the controller's heights
  float viewportHeight = 600;            ///< the visible window's height, canvas units

  /* SongListView */
  void ReloadData() override;
  void RefreshCells() override;
  void JumpToDataIndex(int index) override;
  void ScrollToDataIndex(int index, float seconds) override;
  int FirstVisibleIndex() const override { return first_; }
  int LastVisibleIndex() const override { return last_; }

  // Cells made so far, in use or pooled (a list of any length keeps only what shows).
  size_t CellsMade() const { return made_; }
  // The cell showing row `index`, or nullptr when that row has none.
  engine::Node* CellOf(int index) const;
  // Canvas units from the list's top to the top of row `index`.
  float RowTop(int index) const;
  float Scrolled() const;  ///< how far the content is scrolled, canvas units

 protected:
  void on_late_update() override;

 private:
  void Layout(bool refill);
  void SetScrolled(float y);
  float Range() const;
  engine::Node* TakeCell(bool notice);

  std::vector<float> tops_;  ///< row tops, one more than the rows (the total last)
  std::map<int, engine::Handle<engine::Node>> shown_;
  std::vector<engine::Handle<engine::Node>> poolRows_, poolNotices_;
  size_t made_ = 0;
  int first_ = -1, last_ = -1;
  bool dirty_ = true;
  float lastScrolled_ = -1;
  // An eased scroll under way: from, to, elapsed, duration (seconds of unscaled time).
  bool easing_ = false;
  float easeFrom_ = 0, easeTo_ = 0, easeTime_ = 0, easeDuration_ = 0;
};
