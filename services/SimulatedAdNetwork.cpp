/*
 * Plays scripted adverts through the engine's advert network interface. Apply turns option text
 * into one script per network; a load turns the scripted outcome into readiness, a show spends
 * that readiness in ShowPanel, and the panel's timer leads to EndPanel, which reports the end.
 * Load failures, failed shows and a loaded banner are reported through Later, so the caller's own
 * call has returned before its event arrives. The shared alive_ flag keeps these late callbacks
 * away from a destroyed network.
 */
#include "services/SimulatedAdNetwork.h"

#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/main_queue.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/AdsManager.h"
#include "ui/UiBuild.h"

namespace {

constexpr const char* TAG = "SimulatedAds";

struct OutcomeWord {
  const char* word;
  SimulatedOutcome outcome;
};
// Read in both directions: Apply looks up the word, SimulatedOutcomeName the outcome. NONE has two
// words and the name lookup takes the first, so a script written with "not-ready" is logged as
// "none". An outcome without a row here cannot be scripted and is named "?".
constexpr OutcomeWord OUTCOMES[] = {
    {"none", SimulatedOutcome::NONE},
    {"not-ready", SimulatedOutcome::NONE},
    {"finished", SimulatedOutcome::FINISHED},
    {"skipped", SimulatedOutcome::SKIPPED},
    {"closed", SimulatedOutcome::CLOSED},
    {"fail-to-load", SimulatedOutcome::FAIL_TO_LOAD},
    {"fail-to-show", SimulatedOutcome::FAIL_TO_SHOW},
    {"no-answer", SimulatedOutcome::NO_ANSWER},
};

// Keeps empty parts, so there is always at least one: "A=finished," gives "A=finished" and "", and
// an empty text gives a single empty part. Apply relies on this to reject a stray comma. The parts
// are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(by, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

const char* KindName(SimulatedKind kind) {
  switch (kind) {
    case SimulatedKind::INTERSTITIAL:
      return "interstitial";
    case SimulatedKind::REWARDED:
      return "rewarded video";
    case SimulatedKind::BANNER:
      return "banner";
  }
  return "advert";
}

// The canvas survives scene loads, so an advert stays up while the game changes scene beneath it.
// No scene change clears it away; the network has to hide or destroy it.
engine::Node* MakeCanvas(const char* name) {
  engine::Node* root = ui_build::Canvas(name, nullptr, SimulatedAdNetwork::PANEL_SORT_ORDER);
  root->keep_across_loads();
  return root;
}

engine::Text* AddLabel(engine::Node* parent, const std::string& line, int size, engine::Color color) {
  engine::Node* label = parent->create_child("Text");
  label->make_rect_transform().stretch();
  auto* text = label->add_component<engine::Text>();
  text->text = line;
  text->font_size = size;
  text->bold = true;
  text->align = engine::TextAlign::MIDDLE_CENTER;
  text->color = color;
  // The label leaves taps to whatever lies behind it.
  text->raycast_target = false;
  return text;
}

}  // namespace

/* SCRIPTS */

const char* SimulatedOutcomeName(SimulatedOutcome outcome) {
  for (const OutcomeWord& o : OUTCOMES)
    if (o.outcome == outcome) return o.word;
  return "?";
}

bool SimulatedAdsSetup::Apply(std::string_view items, std::string& error) {
  // Items are applied to a copy that replaces this setup only after the last one has passed: in
  // "A=finished,C=closed" the second item fails and A's change is dropped with it. Later items
  // win, so "A=finished,A.rewarded=skipped" leaves A's rewarded video skipped and its other two
  // kinds finished.
  SimulatedAdsSetup next = *this;
  for (std::string_view item : Split(items, ',')) {
    const size_t eq = item.find('=');
    if (item.empty() || eq == std::string_view::npos) {
      error = "an advert script item is NET[.KIND]=OUTCOME, not \"" + std::string(item) + "\"";
      return false;
    }
    std::string_view target = item.substr(0, eq);
    const std::string_view word = item.substr(eq + 1);
    std::string_view kindWord;
    // For "B.rewarded=skipped" the target starts as "B.rewarded" and is cut to "B", with kindWord
    // "rewarded" and word "skipped". Without a dot kindWord stays empty, which below means all
    // three kinds.
    if (const size_t dot = target.find('.'); dot != std::string_view::npos) {
      kindWord = target.substr(dot + 1);
      target = target.substr(0, dot);
    }
    SimulatedScript* script = target == "A" ? &next.first : target == "B" ? &next.second : nullptr;
    if (!script) {
      error = "the advert network is A or B, not \"" + std::string(target) + "\"";
      return false;
    }
    std::optional<SimulatedOutcome> outcome;
    for (const OutcomeWord& o : OUTCOMES)
      if (word == o.word) outcome = o.outcome;
    if (!outcome) {
      error = "unknown advert outcome \"" + std::string(word) +
              "\" (none, finished, skipped, closed, fail-to-load, fail-to-show, no-answer)";
      return false;
    }
    if (kindWord.empty()) {
      script->outcome.fill(*outcome);
    } else if (kindWord == "interstitial") {
      script->outcome[static_cast<int>(SimulatedKind::INTERSTITIAL)] = *outcome;
    } else if (kindWord == "rewarded") {
      script->outcome[static_cast<int>(SimulatedKind::REWARDED)] = *outcome;
    } else if (kindWord == "banner") {
      script->outcome[static_cast<int>(SimulatedKind::BANNER)] = *outcome;
    } else {
      error = "the advert kind is interstitial, rewarded or banner, not \"" + std::string(kindWord) + "\"";
      return false;
    }
  }
  *this = next;
  return true;
}

std::optional<SimulatedAdsSetup> SimulatedAdsSetup::FromOption(std::string_view value, std::string& error) {
  SimulatedAdsSetup setup;
  if (value == "none") return setup;
  if (value == "local") {
    setup.first.outcome[static_cast<int>(SimulatedKind::REWARDED)] = SimulatedOutcome::FINISHED;
    return setup;
  }
  constexpr std::string_view PREFIX = "local:";
  if (value.substr(0, PREFIX.size()) != PREFIX) {
    error = "--ads needs none, local or local:NET[.KIND]=OUTCOME,..., not \"" + std::string(value) + "\"";
    return std::nullopt;
  }
  // The items start from a setup where every outcome is NONE, not from what plain "local" sets:
  // "local:B=closed" leaves A with nothing to show. "local:" with nothing after it is an error,
  // because Split returns one empty item.
  if (!setup.Apply(value.substr(PREFIX.size()), error)) return std::nullopt;
  return setup;
}

void InstallSimulatedNetworks(AdsManager& ads, const SimulatedAdsSetup& setup) {
  ads.SetNetworks(std::make_unique<SimulatedAdNetwork>("A", AdsManager::FIRST_NETWORK_LABEL, setup.first),
                  std::make_unique<SimulatedAdNetwork>("B", "network-b", setup.second));
}

/* NETWORK */

namespace {
// The networks now alive, as plain pointers that own nothing. The constructor adds and the
// destructor removes, which keeps AnyShowing from following a pointer to a destroyed network.
std::vector<const SimulatedAdNetwork*>& Networks() {
  static std::vector<const SimulatedAdNetwork*> all;
  return all;
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, std::string label, SimulatedScript script)
    : name_(std::move(name)), label_(std::move(label)), script_(script) {
  Networks().push_back(this);
}

// Tears down without reporting anything. The flag is cleared first, so neither queued events nor
// the panel's end can reach this object any more. The canvases survive scene loads and would stay
// on screen if they were not destroyed here.
SimulatedAdNetwork::~SimulatedAdNetwork() {
  *alive_ = false;
  std::erase(Networks(), this);
  if (engine::Component* p = panel_.get()) engine::destroy(p->node());
  if (engine::Component* b = banner_.get()) engine::destroy(b->node());
}

// Read from the weak handle instead of a separate flag, so a panel destroyed by other means also
// counts as gone.
bool SimulatedAdNetwork::IsShowing() const { return static_cast<bool>(panel_); }

bool SimulatedAdNetwork::AnyShowing() {
  for (const SimulatedAdNetwork* n : Networks())
    if (n->IsShowing()) return true;
  return false;
}

// Posts `fn` to the engine's main queue. The callers' lambdas hold a plain `this`, so the weak
// copy of the flag is checked first: once the network is destroyed, lock() gives nothing and `fn`
// is dropped. Without a current engine the event is dropped as well.
void SimulatedAdNetwork::Later(std::function<void()> fn) {
  engine::Engine* eng = engine::Engine::current();
  if (!eng) return;
  std::weak_ptr<bool> alive = alive_;
  eng->main_queue().post([alive, fn = std::move(fn)] {
    if (auto a = alive.lock(); a && *a) fn();
  });
}

void SimulatedAdNetwork::initialize(std::string_view /*account_id*/, bool test_mode) {
  initialized_ = true;
  engine::log_info(TAG, "network " + name_ + " started" + (test_mode ? " in test mode" : "") + ": interstitial " +
                            SimulatedOutcomeName(script_.of(SimulatedKind::INTERSTITIAL)) + ", rewarded " +
                            SimulatedOutcomeName(script_.of(SimulatedKind::REWARDED)) + ", banner " +
                            SimulatedOutcomeName(script_.of(SimulatedKind::BANNER)));
}

void SimulatedAdNetwork::set_app_volume(float volume) {
  appVolume_ = volume;
  engine::log_info(TAG, "network " + name_ + " application volume " + std::to_string(volume));
}

/* BANNER */

void SimulatedAdNetwork::load_banner(const engine::BannerRequest& request) {
  // Counted before the outcome is looked at, so loads that fail or find nothing count too.
  ++loads_[static_cast<int>(SimulatedKind::BANNER)];
  bannerRequest_ = request;
  std::string devices;
  for (const std::string& d : request.test_devices) devices += (devices.empty() ? "" : ",") + d;
  engine::log_info(TAG, "network " + name_ + " banner request: " +
                            (request.anchored_adaptive ? "anchored adaptive" : "standard") + " size, width " +
                            (request.width == engine::BannerRequest::FULL_WIDTH ? std::string("full screen")
                                                                                : std::to_string(request.width)) +
                            (request.position == engine::BannerPosition::BOTTOM ? ", bottom" : ", top") +
                            ", test devices [" + devices + "]");
  const SimulatedOutcome outcome = script_.of(SimulatedKind::BANNER);
  // NONE gives no event at all, neither loaded nor failed.
  if (outcome == SimulatedOutcome::NONE) return;
  if (outcome == SimulatedOutcome::FAIL_TO_LOAD) {
    Later([this] {
      if (events_.banner_failed) events_.banner_failed("simulated banner failed to load");
    });
    return;
  }
  // The outcome is captured with the request, so a set_script call made before the event arrives
  // does not change how this banner behaves when shown.
  Later([this, outcome] {
    bannerLoaded_ = true;
    bannerOutcome_ = outcome;
    if (events_.banner_loaded) events_.banner_loaded();
  });
}

// Does nothing until a load has completed, which takes a turn of the main queue; a call straight
// after the first load_banner comes too early. With FAIL_TO_SHOW or NO_ANSWER the strip stays
// hidden and the banner's size reads 0 x 0.
void SimulatedAdNetwork::show_banner() {
  if (!bannerLoaded_) return;
  bannerShown_ = bannerOutcome_ != SimulatedOutcome::FAIL_TO_SHOW && bannerOutcome_ != SimulatedOutcome::NO_ANSWER;
  DrawBanner(bannerShown_);
}

void SimulatedAdNetwork::hide_banner() {
  bannerShown_ = false;
  DrawBanner(false);
}

int SimulatedAdNetwork::banner_width() const { return bannerShown_ ? BANNER_WIDTH : 0; }
int SimulatedAdNetwork::banner_height() const { return bannerShown_ ? BANNER_HEIGHT : 0; }

// Builds the strip the first time it is shown and afterwards only switches it on and off. If its
// canvas has been destroyed meanwhile, the weak handle is empty and the next show builds a new
// one.
void SimulatedAdNetwork::DrawBanner(bool shown) {
  engine::Component* banner = banner_.get();
  if (!shown) {
    if (banner) banner->node()->set_active(false);
    return;
  }
  if (!banner) {
    if (!engine::SceneTree::current()) return;
    engine::Node* root = MakeCanvas(BANNER_NAME);
    engine::Node* strip = root->create_child("Strip");
    auto& rt = strip->make_rect_transform();
    // A full-width strip as tall as the banner's own aspect makes it.
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.anchored_position = {0, 0};
    const float width = root->get_component<engine::Canvas>()->size().x;
    // The anchors already span the width, so only the height is set: on a canvas 640 units wide it
    // is 640 * 50 / 320 = 100. `width` is a float and comes first, so the division keeps its
    // fraction.
    rt.size_delta = {0, width * BANNER_HEIGHT / BANNER_WIDTH};
    strip->add_component<engine::Image>()->color = engine::Color::rgba8(255, 214, 90);
    AddLabel(strip, "Simulated banner (network " + name_ + ")", 26, engine::Color::rgba8(40, 30, 10));
    banner_ = engine::Handle<engine::Component>(root->get_component<engine::Canvas>());
    return;
  }
  banner->node()->set_active(true);
}

/* FULL SCREEN */

void SimulatedAdNetwork::load_interstitial(std::string_view /*unit_id*/) {
  ++loads_[static_cast<int>(SimulatedKind::INTERSTITIAL)];
  const SimulatedOutcome outcome = script_.of(SimulatedKind::INTERSTITIAL);
  // Readiness changes within the call itself; only a failure is posted as an event. FAIL_TO_SHOW
  // and NO_ANSWER count as ready, because their trouble comes at the show.
  interstitialReady_ = outcome != SimulatedOutcome::NONE && outcome != SimulatedOutcome::FAIL_TO_LOAD;
  if (outcome == SimulatedOutcome::FAIL_TO_LOAD)
    Later([this] {
      if (events_.interstitial_failed_to_load)
        events_.interstitial_failed_to_load("simulated interstitial failed to load");
    });
}

void SimulatedAdNetwork::load_rewarded(std::string_view /*unit_id*/) {
  ++loads_[static_cast<int>(SimulatedKind::REWARDED)];
  const SimulatedOutcome outcome = script_.of(SimulatedKind::REWARDED);
  rewardedReady_ = outcome != SimulatedOutcome::NONE && outcome != SimulatedOutcome::FAIL_TO_LOAD;
  if (outcome == SimulatedOutcome::FAIL_TO_LOAD)
    Later([this] {
      if (events_.rewarded_failed_to_load) events_.rewarded_failed_to_load("simulated rewarded video failed to load");
    });
}

bool SimulatedAdNetwork::show_interstitial() {
  if (!interstitialReady_ || IsShowing()) return false;
  // Spent before the show is tried, so one load allows one attempt at most. Even after a failed
  // show, the next advert needs a new load.
  interstitialReady_ = false;
  return ShowPanel(SimulatedKind::INTERSTITIAL);
}

bool SimulatedAdNetwork::show_rewarded() {
  if (!rewardedReady_ || IsShowing()) return false;
  rewardedReady_ = false;
  return ShowPanel(SimulatedKind::REWARDED);
}

// Returns whether the show was accepted, not whether an advert is visible. Both scripted failures
// return true; false comes only when there is no scene tree to build the panel in, and then no
// event follows.
bool SimulatedAdNetwork::ShowPanel(SimulatedKind kind) {
  const SimulatedOutcome outcome = script_.of(kind);
  if (outcome == SimulatedOutcome::NO_ANSWER) {
    // Like an SDK that accepts the show and then puts nothing up and never reports back.
    engine::log_info(TAG, "network " + name_ + ": the " + KindName(kind) + " failed to show (no event will come)");
    return true;
  }
  if (outcome == SimulatedOutcome::FAIL_TO_SHOW) {
    // Like an SDK that accepts the show, cannot put the advert up, and reports the failure.
    engine::log_info(TAG, "network " + name_ + ": the " + KindName(kind) + " failed to show");
    Later([this, kind] {
      const std::string error = std::string("simulated ") + KindName(kind) + " failed to show";
      if (kind == SimulatedKind::INTERSTITIAL) {
        if (events_.interstitial_failed_to_show) events_.interstitial_failed_to_show(error);
      } else if (events_.rewarded_closed) {
        events_.rewarded_closed(engine::RewardedResult::FAILED);
      }
    });
    return true;
  }
  if (!engine::SceneTree::current()) return false;
  engine::Node* root = MakeCanvas(PANEL_NAME);
  engine::Node* back = root->create_child("Background");
  back->make_rect_transform().stretch();
  // Opaque, and a raycast target: the advert covers the game and takes every tap.
  back->add_component<engine::Image>()->color = engine::Color::rgba8(250, 245, 230);
  AddLabel(root, "Advert", 96, engine::Color::rgba8(30, 30, 40));
  engine::Node* caption = root->create_child("Caption");
  caption->make_rect_transform().place({0.5f, 0.3f}, {0, 0}, {600, 120});
  auto* line = caption->add_component<engine::Text>();
  line->text =
      std::string("Simulated ") + KindName(kind) + ", network " + name_ + " (" + SimulatedOutcomeName(outcome) + ")";
  line->font_size = 28;
  line->align = engine::TextAlign::MIDDLE_CENTER;
  line->color = engine::Color::rgba8(90, 90, 100);
  line->raycast_target = false;
  auto* panel = root->add_component<SimulatedAdPanel>();
  std::weak_ptr<bool> alive = alive_;
  // The flag is tested before `this` is touched, in case the timer runs out after the network is
  // gone.
  panel->ended = [this, alive, kind, outcome] {
    if (auto a = alive.lock(); a && *a) EndPanel(kind, outcome);
  };
  panel_ = engine::Handle<engine::Component>(panel);
  engine::log_info(TAG, "network " + name_ + " shows a simulated " + KindName(kind));
  return true;
}

// The panel is removed and its handle cleared before any event goes out, so a handler that asks
// for another advert at once is not refused by IsShowing. An interstitial reports closed whatever
// its outcome. A watched rewarded video reports the reward first and then the close; SKIPPED and
// CLOSED both end as RewardedResult::SKIPPED, with no reward.
void SimulatedAdNetwork::EndPanel(SimulatedKind kind, SimulatedOutcome outcome) {
  if (engine::Component* p = panel_.get()) engine::destroy(p->node());
  panel_ = {};
  if (kind == SimulatedKind::INTERSTITIAL) {
    if (events_.interstitial_closed) events_.interstitial_closed();
    return;
  }
  if (outcome == SimulatedOutcome::FINISHED) {
    if (events_.rewarded_earned) events_.rewarded_earned();
    if (events_.rewarded_closed) events_.rewarded_closed(engine::RewardedResult::FINISHED);
    return;
  }
  if (events_.rewarded_closed) events_.rewarded_closed(engine::RewardedResult::SKIPPED);
}

/* PANEL */

void SimulatedAdPanel::on_start() { start_routine(Play()); }

engine::Routine SimulatedAdPanel::Play() {
  // Real time, so the advert still ends when game time is slowed or stopped.
  co_await engine::wait_real_seconds(SimulatedAdNetwork::SHOW_SECONDS);
  // Moved out and cleared before the call, so it cannot run twice and the member is not the
  // function being executed while EndPanel destroys this panel's node.
  std::function<void()> fn = std::move(ended);
  ended = nullptr;
  if (fn) fn();
}
