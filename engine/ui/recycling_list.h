#pragma once
// RecyclingList: a vertical list of any number of rows on a ScrollView, with cells only for the
// rows in view plus a margin of rows above and below. Cells scrolled out are parked in a pool per
// cell kind and refilled for the rows scrolling in, so a list of thousands of rows keeps a
// screenful of cells alive.
//
// A RecyclingListSource answers for the data: the row count, each row's height (canvas units of
// the content), the kind of cell a row uses (its pool; one pool when kind is unset), how to make
// a new cell of a kind under the content, and how to fill a cell for a row. The list lays the
// content out top-anchored: its height is the sum of the rows, row i's cell hangs at the sum of
// the heights above it, stretched across the content's width.
//
// reload() asks the source again (count, heights) and refills every cell in view; refresh() only
// refills. The rows in view are found by binary search over the row tops, so a frame costs the
// same for ten rows or a million. jump_to() puts a row at the top at once; scroll_to() glides there with an ease.
// Cells are laid out in the late update, after the scroll view has moved. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Node;
class ScrollView;

struct RecyclingListSource {
  std::function<int()> count;
  std::function<float(int index)> height;
  std::function<std::string(int index)> kind;                        ///< optional: one pool when unset
  std::function<Node*(const std::string& kind, Node* parent)> make;  ///< a new cell
  std::function<void(Node* cell, int index)> fill;
};

class RecyclingList : public Component {
 public:
  Handle<ScrollView> scroll;  ///< weak: the scroll view whose content holds the cells
  RecyclingListSource source;
  int margin_rows = 1;          ///< rows kept beyond each edge of the view
  bool glide_unscaled = false;  ///< scroll_to glides in real time, whatever the time scale

  /* DATA */
  // Reads the count and heights again and refills every cell in view (at the next late update).
  void reload();
  // Refills the cells in view with their rows' current data.
  void refresh();

  /* POSITION */
  // Scrolls so that row `index` is at the top (as far as the content allows), at once.
  void jump_to(int index);
  // The same, gliding over `seconds` with `ease`; a later jump or scroll replaces it.
  void scroll_to(int index, float seconds, Ease ease = Ease::OUT_CUBIC);
  // Content units from the top of the list to the top of row `index`.
  float row_top(int index) const;
  float content_height() const;

  /* CELLS */
  Node* cell_of(int index) const;  ///< the cell showing row `index`, or nullptr
  size_t cells_made() const { return made_; }
  size_t cells_alive() const;                 ///< cells shown or parked that still exist
  int first_shown() const { return first_; }  ///< the first row with a cell (the margin included)
  int last_shown() const { return last_; }
  // The first / last row inside the view at the last layout; -1 when no row shows.
  int first_in_view() const { return first_in_view_; }
  int last_in_view() const { return last_in_view_; }

  // Lays the cells out now (the late update does this every frame).
  void layout();

 protected:
  void on_late_update() override { layout(); }

 private:
  void measure();
  float scrolled() const;  ///< content units the content's top sits above the viewport's top
  float viewport_height() const;
  void set_scrolled(float units);
  Node* take_cell(const std::string& kind);
  void park(int index);

  std::vector<float> tops_;  ///< row tops, plus the total after the last
  struct Shown {
    Handle<Node> cell;
    std::string kind;
  };
  std::map<int, Shown> shown_;
  std::map<std::string, std::vector<Handle<Node>>> pool_;
  size_t made_ = 0;
  int first_ = -1, last_ = -1;
  int first_in_view_ = -1, last_in_view_ = -1;
  bool measured_ = false;
  bool refill_ = false;
  Tween glide_;
};

}  // namespace engine
