/*
 * Shows a long list with few cells. Each layout() derives how far the content has moved from where
 * content and viewport lie, finds the matching rows in the running sums built by measure(), parks
 * the cells outside that range and binds pooled or new ones to the rows that came in. The scroll
 * offset is not stored here, so drags, glides and jumps all meet in the content's
 * anchored_position. reload() and refresh() only set flags that later calls act on.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace engine {
namespace {

constexpr const char* TAG = "RecyclingList";

// Null when the view or its content is gone or the content has no RectTransform, so callers need
// only one check.
Node* content_of(const Handle<ScrollView>& scroll) {
  ScrollView* view = scroll.get();
  Node* content = view ? view->content.get() : nullptr;
  return content && content->rect_transform() ? content : nullptr;
}

Node* viewport_of(const Handle<ScrollView>& scroll) {
  ScrollView* view = scroll.get();
  if (!view) return nullptr;
  return view->viewport ? view->viewport.get() : view->node();
}

}  // namespace

// Until the next measure(), row_top() and content_height() still answer from the old heights.
void RecyclingList::reload() {
  measured_ = false;
  refill_ = true;
}

void RecyclingList::refresh() { refill_ = true; }

void RecyclingList::measure() {
  measured_ = true;
  // Entry i is the top of row i and the last entry is the total, so there is one more entry than
  // rows: heights 20, 30, 10 give 0, 20, 50, 60.
  tops_.assign(1, 0.0f);
  const int count = source.count ? std::max(0, source.count()) : 0;
  tops_.reserve(static_cast<size_t>(count) + 1);
  for (int i = 0; i < count; ++i) {
    float h = source.height ? source.height(i) : 0;
    if (!std::isfinite(h) || h < 0) h = 0;  // a bad height must not break the walk below
    tops_.push_back(tops_.back() + h);
  }
  // Anchored and pivoted at the top, the content grows downwards when its height changes. Its
  // anchored_position is left alone.
  if (Node* content = content_of(scroll)) {
    RectTransform* rt = content->rect_transform();
    rt->anchor_min = {0, 1};
    rt->anchor_max = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->size_delta = {0, tops_.back()};
  }
}

// Out-of-range indexes are clamped; an index equal to the row count gives the total height.
float RecyclingList::row_top(int index) const {
  if (tops_.empty()) return 0;
  const int n = static_cast<int>(tops_.size()) - 1;
  return tops_[static_cast<size_t>(std::clamp(index, 0, n))];
}

float RecyclingList::content_height() const { return tops_.empty() ? 0 : tops_.back(); }

// Both rectangles are in screen pixels, y down, so dividing by the parent scale gives units:
// viewport top 100, content top 40 and scale 2 give 30.
float RecyclingList::scrolled() const {
  Node* content = content_of(scroll);
  Node* port = viewport_of(scroll);
  if (!content || !port) return 0;
  auto c = ui_placement(content);
  auto v = ui_placement(port);
  if (!c || !v || c->parent_scale.y == 0) return 0;
  return (v->rect.y - c->rect.y) / c->parent_scale.y;
}

float RecyclingList::viewport_height() const {
  Node* content = content_of(scroll);
  Node* port = viewport_of(scroll);
  if (!content || !port) return 0;
  auto c = ui_placement(content);
  auto v = ui_placement(port);
  if (!c || !v || c->parent_scale.y == 0) return 0;
  return v->rect.h / c->parent_scale.y;
}

// Moves by the difference from the current offset, so the content's resting anchored_position need
// not be zero. Its y grows upwards: going from 30 to 50 adds 20 and raises the content.
void RecyclingList::set_scrolled(float units) {
  Node* content = content_of(scroll);
  if (!content) return;
  const float range = std::max(0.0f, content_height() - viewport_height());
  const float target = std::clamp(units, 0.0f, range);
  content->rect_transform()->anchored_position.y += target - scrolled();
}

// The running glide and the view's own inertia are stopped first, as either would carry the
// content away from the row again. The closing layout() makes cell_of() current on return.
void RecyclingList::jump_to(int index) {
  if (!measured_) measure();
  glide_.kill();
  if (ScrollView* view = scroll.get()) view->stop_movement();
  set_scrolled(row_top(index));
  layout();
}

void RecyclingList::scroll_to(int index, float seconds, Ease ease) {
  if (!measured_) measure();
  glide_.kill();
  if (ScrollView* view = scroll.get()) view->stop_movement();
  if (seconds <= 0) {
    jump_to(index);
    return;
  }
  // Towards where the content can go, so the glide takes its whole time even near the end.
  const float target = std::clamp(row_top(index), 0.0f, std::max(0.0f, content_height() - viewport_height()));
  // The tween callback holds a handle rather than this, so a step that finds the list gone does
  // nothing.
  Handle<RecyclingList> self(this);
  glide_ = tween_value(this, scrolled(), target, seconds,
                       [self](float units) {
                         if (RecyclingList* list = self.get()) list->set_scrolled(units);
                       })
               .set_ease(ease)
               .set_unscaled(glide_unscaled);
}

Node* RecyclingList::cell_of(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.cell.get();
}

size_t RecyclingList::cells_alive() const {
  size_t n = 0;
  for (const auto& [i, s] : shown_)
    if (s.cell) ++n;
  for (const auto& [kind, list] : pool_)
    for (const auto& h : list)
      if (h) ++n;
  return n;
}

// Reuses the cell parked last and drops handles whose node has died. Only when the pool runs out
// does the source make a cell, which is then forced under the content with a RectTransform, as
// layout() relies on both.
Node* RecyclingList::take_cell(const std::string& kind) {
  auto& parked = pool_[kind];
  while (!parked.empty()) {
    Handle<Node> h = parked.back();
    parked.pop_back();
    if (Node* cell = h.get()) {
      cell->set_active(true);
      return cell;
    }
  }
  Node* content = content_of(scroll);
  if (!source.make || !content) return nullptr;
  Node* cell = source.make(kind, content);
  if (!cell) {
    log_error(TAG, "the source made no cell of kind \"" + kind + "\"");
    return nullptr;
  }
  if (cell->parent() != content) cell->set_parent(content);
  if (!cell->rect_transform()) cell->make_rect_transform();
  ++made_;
  return cell;
}

// The pool is chosen by the kind recorded when the cell was bound, since the source may by now
// name another kind for this row.
void RecyclingList::park(int index) {
  auto it = shown_.find(index);
  if (it == shown_.end()) return;
  if (Node* cell = it->second.cell.get()) {
    cell->set_active(false);
    pool_[it->second.kind].push_back(it->second.cell);
  }
  shown_.erase(it);
}

void RecyclingList::layout() {
  if (!measured_) measure();
  const int count = static_cast<int>(tops_.size()) - 1;
  if (count <= 0 || !content_of(scroll)) {
    while (!shown_.empty()) park(shown_.begin()->first);
    first_ = last_ = first_in_view_ = last_in_view_ = -1;
    refill_ = false;
    return;
  }
  const float top = scrolled();
  const float bottom = top + viewport_height();
  // The first row whose bottom is below the view's top, the last whose top is above its bottom.
  const int firstInView = static_cast<int>(std::upper_bound(tops_.begin() + 1, tops_.end(), top) - (tops_.begin() + 1));
  // With tops 0, 10, 30, 60, a view from 10 to 30 gives 1 for both first and last: a row that
  // merely touches an edge is not in view.
  const int lastInView = static_cast<int>(std::lower_bound(tops_.begin(), tops_.end() - 1, bottom) - tops_.begin()) - 1;
  first_in_view_ = std::clamp(firstInView, 0, count - 1);
  last_in_view_ = std::clamp(lastInView, first_in_view_, count - 1);
  first_ = std::clamp(firstInView - margin_rows, 0, count - 1);
  // A view of no height can put lastInView one below firstInView, hence the max.
  last_ = std::clamp(std::max(lastInView, firstInView) + margin_rows, first_, count - 1);

  // Collected first, because park() erases from the map being walked. Parking before the loop
  // below lets incoming rows take these cells in the same pass.
  std::vector<int> leaving;
  for (const auto& [i, s] : shown_)
    if (i < first_ || i > last_ || !s.cell) leaving.push_back(i);
  for (int i : leaving) park(i);

  for (int i = first_; i <= last_; ++i) {
    const std::string kind = source.kind ? source.kind(i) : std::string();
    auto it = shown_.find(i);
    if (it != shown_.end() && it->second.kind != kind) {
      park(i);  // the row changed kind since it was filled (a reload)
      it = shown_.end();
    }
    Node* cell = nullptr;
    bool fill = refill_;
    if (it == shown_.end()) {
      cell = take_cell(kind);
      // The row stays out of shown_, so the next layout asks for its cell again.
      if (!cell) continue;
      shown_[i] = Shown{Handle<Node>(cell), kind};
      fill = true;
    } else {
      cell = it->second.cell.get();
    }
    RectTransform* rt = cell->rect_transform();
    rt->anchor_min = {0, 1};
    rt->anchor_max = {1, 1};
    rt->pivot = {0.5f, 1};
    // Negative because y points up and rows hang down from the content's top edge.
    rt->anchored_position = {0, -tops_[static_cast<size_t>(i)]};
    rt->size_delta = {0, tops_[static_cast<size_t>(i) + 1] - tops_[static_cast<size_t>(i)]};
    // A cell that stays on its row is moved but not refilled, unless a reload or refresh asked for
    // it.
    if (fill && source.fill) source.fill(cell, i);
  }
  refill_ = false;
}

}  // namespace engine
