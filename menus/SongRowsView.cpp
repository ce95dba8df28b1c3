#include "menus/SongRowsView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "menus/SongUI.h"

namespace {

constexpr int MARGIN_ROWS = 1;  // cells kept ready beyond each edge of the window

float easeInOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }

}  // namespace

float SongRowsView::RowTop(int index) const {
  if (tops_.empty()) return 0;
  return tops_[std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, tops_.size() - 1)];
}

float SongRowsView::Range() const { return std::max(0.0f, (tops_.empty() ? 0 : tops_.back()) - viewportHeight); }

float SongRowsView::Scrolled() const {
  const engine::Node* c = content.get();
  return c && c->rect_transform() ? c->rect_transform()->anchored_position.y : 0;
}

void SongRowsView::SetScrolled(float y) {
  engine::Node* c = content.get();
  if (!c || !c->rect_transform()) return;
  c->rect_transform()->anchored_position.y = std::clamp(y, 0.0f, Range());
}

void SongRowsView::ReloadData() {
  tops_.assign(1, 0.0f);
  if (const ListSongController* rows = list.get())
    for (int i = 0; i < rows->RowCount(); ++i) tops_.push_back(tops_.back() + rows->RowHeight(i) * unit);
  if (engine::Node* c = content.get())
    if (engine::RectTransform* rt = c->rect_transform()) rt->size_delta.y = tops_.back();
  // Every cell goes back to its pool: a row index may now hold another kind of row.
  for (auto& [index, cell] : shown_)
    if (engine::Node* n = cell.get()) {
      n->set_active(false);
      (n->get_component<SongUI>() ? poolRows_ : poolNotices_).push_back(cell);
    }
  shown_.clear();
  easing_ = false;
  SetScrolled(Scrolled());
  Layout(true);
}

void SongRowsView::RefreshCells() {
  dirty_ = true;
  Layout(true);
}

void SongRowsView::JumpToDataIndex(int index) {
  easing_ = false;
  if (engine::ScrollView* s = scroll.get()) s->stop_movement();
  SetScrolled(RowTop(index));
  Layout(false);
}

void SongRowsView::ScrollToDataIndex(int index, float seconds) {
  if (seconds <= 0) {
    JumpToDataIndex(index);
    return;
  }
  easing_ = true;
  easeFrom_ = Scrolled();
  easeTo_ = std::clamp(RowTop(index), 0.0f, Range());
  easeTime_ = 0;
  easeDuration_ = seconds;
}

engine::Node* SongRowsView::CellOf(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.get();
}

engine::Node* SongRowsView::TakeCell(bool notice) {
  auto& pool = notice ? poolNotices_ : poolRows_;
  while (!pool.empty()) {
    engine::Node* n = pool.back().get();
    pool.pop_back();
    if (n) {
      n->set_active(true);
      return n;
    }
  }
  engine::Node* made = engine::instantiate(notice ? noticeTemplate : songTemplate, content.get());
  if (made) ++made_;
  return made;
}

void SongRowsView::on_late_update() {
  if (easing_) {
    easeTime_ += engine::game_clock().unscaled_delta_time();
    const float t = std::min(1.0f, easeTime_ / easeDuration_);
    SetScrolled(easeFrom_ + (easeTo_ - easeFrom_) * easeInOutQuad(t));
    if (t >= 1) easing_ = false;
  }
  Layout(false);
}

void SongRowsView::Layout(bool refill) {
  const ListSongController* rows = list.get();
  const int count = rows ? rows->RowCount() : 0;
  const float y = Scrolled();
  if (!refill && !dirty_ && y == lastScrolled_) return;
  lastScrolled_ = y;
  dirty_ = false;
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i) {
    if (tops_[i + 1] > y && tops_[i] < y + viewportHeight) {
      if (first < 0) first = i;
      last = i;
    }
  }
  first_ = first;
  last_ = last;
  const int from = first < 0 ? 0 : std::max(0, first - MARGIN_ROWS);
  const int to = first < 0 ? -1 : std::min(count - 1, last + MARGIN_ROWS);
  // Cells of rows that left the window go back to their pools first, so they can be reused.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (it->first < from || it->first > to) {
      if (engine::Node* n = it->second.get()) {
        n->set_active(false);
        (n->get_component<SongUI>() ? poolRows_ : poolNotices_).push_back(it->second);
      }
      it = shown_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = from; i <= to; ++i) {
    const bool fresh = shown_.find(i) == shown_.end();
    if (!fresh && !refill) continue;
    const ListSongController::Cell cell = rows->CellAt(i);
    engine::Node* node = fresh ? TakeCell(cell.notice) : shown_[i].get();
    if (!node) continue;
    shown_[i] = engine::Handle<engine::Node>(node);
    if (engine::RectTransform* rt = node->rect_transform()) {
      rt->anchor_min = rt->anchor_max = {0.5f, 1.0f};
      rt->pivot = {0.5f, 1.0f};
      rt->anchored_position = {0, -tops_[i]};
    }
    if (SongUI* ui = node->get_component<SongUI>())
      ui->SetInfo(cell.label, cell.song, cell.stars, cell.adsRemaining, cell.favourite, cell.unlocked, cell.totalAds);
  }
}
