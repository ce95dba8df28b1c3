#include "gameplay/HealthBar.h"

#include <algorithm>
#include <string>

#include "characters/Character.h"
#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_tweens.h"
#include "gameplay/MapData.h"

namespace {

constexpr const char* TAG = "HealthBar";

int clampHealth(long long value, int max) { return static_cast<int>(std::clamp<long long>(value, 0, max)); }

// A portrait without a picture would draw as a plain square: it stays invisible instead.
void showPortrait(engine::Image* image, const engine::Sprite& sprite) {
  image->sprite = sprite;
  image->color.a = sprite.empty() ? 0.0f : 1.0f;
}

}  // namespace

int HealthBar::MaxHealth() {
  const int max = GameConstants::MAX_HEALTH;
  if (max > 0) return max;
  // A remote value of 0 would divide the shares by zero; a negative one leaves no scale at all.
  engine::log_warning(
      TAG, "MAX_HEALTH is " + std::to_string(max) + "; using the default " + std::to_string(DEFAULT_MAX_HEALTH));
  return DEFAULT_MAX_HEALTH;
}

float HealthBar::OpponentShare() const {
  const int max = MaxHealth();
  return static_cast<float>(max - health) / static_cast<float>(max);
}

void HealthBar::Reset(MapData* map) {
  mapData = engine::Handle<MapData>(map);
  health = MaxHealth() / 2;
  UpdateBar();
}

void HealthBar::Increase(int amount) {
  const long long gain = static_cast<long long>(amount) * GameConstants::HEALTH_INCREASE;
  health = clampHealth(health + gain, MaxHealth());
  UpdateBar();
}

void HealthBar::Decrease(int amount) {
  const long long loss = static_cast<long long>(amount) * GameConstants::HEALTH_DECREASE;
  health = clampHealth(health - loss, MaxHealth());
  // The round hears of the death before the bar shows it.
  if (health <= 0) onDie.invoke();
  UpdateBar();
}

void HealthBar::UpdateBar() {
  const int max = MaxHealth();
  health = std::clamp(health, 0, max);
  const float share = static_cast<float>(max - health) / static_cast<float>(max);
  // Earlier tweens are left running: the newest one started last wins each step.
  if (engine::Image* fill = fillImage.get()) engine::tween_fill(fill, share, TWEEN_SECONDS);
  if (engine::Slider* slider = iconSlider.get()) engine::tween_slider(slider, 1.0f - share, TWEEN_SECONDS);

  const MapData* map = mapData.get();
  if (!map) return;
  const Character* me = map->myPlayer.get();
  const Character* opponent = map->opPlayer.get();
  engine::Image* mine = myIcon.get();
  engine::Image* theirs = opIcon.get();
  const bool playerAhead = health > max / 4;
  if (mine && me) showPortrait(mine, playerAhead ? me->icon : me->iconDie);
  if (theirs && opponent)
    showPortrait(theirs, (playerAhead && health >= max * 3 / 4) ? opponent->iconDie : opponent->icon);
}

/* BUILDER */

namespace {

engine::RectTransform& placeAt(engine::Node* node, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::RectTransform& rt = node->make_rect_transform();
  rt.place(anchor, position, size);
  return rt;
}

engine::Image* plainImage(engine::Node* node, engine::Color color) {
  auto* image = node->add_component<engine::Image>();
  image->color = color;
  // The bar only shows the state: taps go to the field below.
  image->raycast_target = false;
  return image;
}

}  // namespace

HealthBar* BuildHealthBar(engine::Node* canvas) {
  engine::Node* root = canvas->create_child("HealthBar");
  placeAt(root, {0.5f, 1.0f}, {0, -150}, {560, 30});

  engine::Node* frame = root->create_child("Frame");
  placeAt(frame, {0.5f, 0.5f}, {0, 0}, {568, 38});
  plainImage(frame, engine::Color::rgba8(20, 22, 40));

  // The player stands on the right of the stage, so the player's side is the right: the whole
  // track is the player's, the opponent's share covers it from the left.
  engine::Node* track = root->create_child("Track");
  track->make_rect_transform().stretch();
  plainImage(track, engine::Color::rgba8(92, 214, 120));
  engine::Node* fillNode = root->create_child("Fill");
  fillNode->make_rect_transform().stretch();
  engine::Image* fill = plainImage(fillNode, engine::Color::rgba8(232, 84, 96));
  fill->fill_method = engine::FillMethod::HORIZONTAL;
  fill->fill_origin = 0;
  fill->fill_amount = 0.5f;

  engine::Node* sliderNode = root->create_child("IconSlider");
  // The portraits ride beside the handle; keeping the handle 48 units inside each end of the bar
  // keeps the outer portrait on screen when one side has (almost) all the health.
  engine::RectTransform& sliderRect = sliderNode->make_rect_transform();
  sliderRect.stretch();
  sliderRect.set_offset_min({48, 0});
  sliderRect.set_offset_max({-48, 0});
  auto* slider = sliderNode->add_component<engine::Slider>();
  slider->interactable = false;
  slider->direction = engine::SliderDirection::RIGHT_TO_LEFT;
  engine::Node* handle = sliderNode->create_child("Handle");
  placeAt(handle, {0.5f, 0.5f}, {0, 0}, {8, 48});
  plainImage(handle, engine::Color::white());
  slider->handle = engine::Handle<engine::Node>(handle);
  slider->set_value_without_notify(0.5f);

  engine::Node* mineNode = handle->create_child("MyIcon");
  placeAt(mineNode, {0.5f, 0.5f}, {46, 0}, {84, 84});
  engine::Image* mine = plainImage(mineNode, engine::Color{1, 1, 1, 0});
  engine::Node* theirsNode = handle->create_child("OpIcon");
  placeAt(theirsNode, {0.5f, 0.5f}, {-46, 0}, {84, 84});
  engine::Image* theirs = plainImage(theirsNode, engine::Color{1, 1, 1, 0});

  auto* bar = root->add_component<HealthBar>();
  bar->fillImage = engine::Handle<engine::Image>(fill);
  bar->iconSlider = engine::Handle<engine::Slider>(slider);
  bar->myIcon = engine::Handle<engine::Image>(mine);
  bar->opIcon = engine::Handle<engine::Image>(theirs);
  return bar;
}
