/*
 * Lets the lane driver play whichever round is live and keeps one report of how it ended. The
 * driver and the draw hook both look the controller up through GameController::THIS at each call,
 * so a scene reload leaves them no stale pointer. The hook writes the result into a state block
 * shared with the RoundAutoplay object, and the formatter turns such a report into one line of
 * text.
 */
#include "gameplay/RoundAutoplay.h"

#include <algorithm>
#include <cstdio>

#include "audio/MusicController.h"
#include "engine/core/engine.h"
#include "gameplay/GameController.h"

RoundReport MakeRoundReport(const GameController& round) {
  RoundReport r;
  r.songId = round.songID;
  r.difficulty = round.DifficultMode();
  r.judgements = round.numbers.judgeCounts;
  r.misses = round.numbers.missCount;
  r.score = round.numbers.score;
  r.accuracy = round.GetAccuracy();
  r.passedBoxes = round.numbers.passedBoxCount;
  // Without a music controller the stars stay at the report's default of 0.
  if (MusicController* music = round.GetMusicController()) r.stars = music->GetGameStarByNotePass(0);
  r.songEnded = round.gameState == GameState::PRE_GAME_OVER;
  r.lost = round.gameState == GameState::GAME_OVER;
  r.failed = round.LoadFailed();
  return r;
}

std::string FormatRoundReport(const RoundReport& r) {
  static const char* const DIFFICULTY[] = {"easy", "normal", "hard"};
  // A difficulty outside 0..2 prints as "?" instead of reading past the table.
  const char* difficulty = r.difficulty >= 0 && r.difficulty <= 2 ? DIFFICULTY[r.difficulty] : "?";
  char accuracy[32];
  std::snprintf(accuracy, sizeof accuracy, "%.2f", static_cast<double>(r.accuracy));
  std::string text = "song " + r.songId + " (" + difficulty + "): PERFECT " + std::to_string(r.judgements[0]) +
                     " GOOD " + std::to_string(r.judgements[1]) + " COOL " + std::to_string(r.judgements[2]) + " BAD " +
                     std::to_string(r.judgements[3]) + " | misses " + std::to_string(r.misses) + " | score " +
                     std::to_string(r.score) + " | accuracy " + accuracy + "% | stars " + std::to_string(r.stars);
  // Failure outranks loss, and a song played to its end adds no note.
  if (r.failed) text += " | the round could not be played";
  else if (r.lost) text += " | lost";
  else if (!r.songEnded) text += " | not finished";
  return text;
}

RoundAutoplay::RoundAutoplay(engine::Engine& engine, float offsetMs) : state_(std::make_shared<State>()) {
  driver_ = std::make_unique<LaneAutoplay>(
      engine,
      [](std::vector<AutoplayTarget>& out) {
        if (const GameController* round = GameController::THIS.get()) round->CollectAutoplayTargets(out);
      },
      [](int lane) {
        // The live round's lanes, where a player's finger (or a lane key) would press them.
        const GameController* round = GameController::THIS.get();
        // With no live round the default lane positions stand in, so the driver gets a position
        // either way.
        return round ? round->Lanes().LanePosition(lane) : LaneKeys::DefaultLanePosition(lane);
      },
      offsetMs);
  // After each frame: the first round that ends is reported while its controller still lives
  // (the next song's reload comes a second later at the earliest).
  std::weak_ptr<State> weak = state_;
  engine::EngineHooks hooks;
  // The hook can outlive this object, so it holds the state weakly and does nothing once that is
  // gone.
  hooks.draw = [weak] {
    auto state = weak.lock();
    if (!state || !state->alive || state->finished) return;
    const GameController* round = GameController::THIS.get();
    if (!round) return;
    const bool over = round->gameState == GameState::PRE_GAME_OVER || round->gameState == GameState::GAME_OVER;
    if (!over && !round->LoadFailed()) return;
    // Taken once: with finished set, later frames return early and the report stays as it was at
    // the end.
    state->report = MakeRoundReport(*round);
    state->finished = true;
  };
  engine.add_hooks(std::move(hooks));
}

// Cleared before the members go, so a hook call during the driver's destruction would already
// stop.
RoundAutoplay::~RoundAutoplay() { state_->alive = false; }
