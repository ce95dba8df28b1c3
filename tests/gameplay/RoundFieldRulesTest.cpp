// The note field's rules as tables, played through the whole round: the placing of boxes from a
// chart of our own (the spawner's rows, heights, lanes, depths, sides and the last box), and
// the touches of a frame (which box a touch takes, empty taps and their lane, several touches in
// one frame, fingers lifted). The touches go through the round's own frame: the field is placed
// by its spawner, then frozen (time scale 0) and moved so a box stands where a case wants it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "effects/ImageAnimate.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/services/app_services.h"
#include "gameplay/BoxBase.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "tests/gameplay/RoundWorld.h"

using engine::LogCapture;
using engine::LogLevel;
using roundtest::FRAME;
using roundtest::RoundWorld;

namespace {

constexpr const char* SONG = "sunrise_drive";  // free play: no curtain, no dialogue, opponent notes shown

struct Sec {
  int noteId;
  bool player;
  float length;
  float start;
};

std::string SectionJson(const Sec& s) {
  const std::string t = std::to_string(s.start);
  return "{\"num\":1,\"note_id\":" + std::to_string(s.noteId) + ",\"playerSection\":" + (s.player ? "true" : "false") +
         ",\"length\":" + std::to_string(s.length) + ",\"size_y\":1.6,\"start_time\":" + t +
         ",\"notes\":[{\"note_id\":60,\"start_time\":" + t + ",\"vol\":1,\"length\":0.1,\"sub_size_y\":0}]," +
         "\"extra_notes\":[]}";
}

// A chart whose rows are the given sections (one row per inner list).
std::string ChartJson(const std::vector<std::vector<Sec>>& rows, int numNote, float speedOffset) {
  std::string track;
  for (const auto& row : rows) {
    std::string sections;
    for (const Sec& s : row) sections += (sections.empty() ? "" : ",") + SectionJson(s);
    track += (track.empty() ? "[" : ",[") + sections + "]";
  }
  return "{\"songName\":\"Rules\",\"singer\":\"Rules\",\"bpm\":100,\"min_length\":1,\"max_length\":2,\"num_note\":" +
         std::to_string(numNote) + ",\"speed_offset\":" + std::to_string(speedOffset) +
         ",\"track_1\":[{\"start_time\":0,\"end_time\":30,\"speed\":1.0,\"offset_time\":0,\"segment_name\":\"p\"," +
         "\"notes\":[" + track + "]}]}";
}

// A box as the spawner placed it, noted in the frame it appeared.
struct Placed {
  int id = 0;
  int lane = 0;
  float localY = 0;
  float z = 0;
  bool isLong = false;
  bool isOpponent = false;
  bool shown = true;
  bool last = false;
};

class Field {
 public:
  // Plays SONG with `chart` until `boxes` boxes are placed (or 20 s have passed), then `more`
  // seconds longer, noting every box placed.
  bool Play(const std::string& chart, int boxes, float more = 0) {
    world.Write(std::string(SONG) + ".json", chart);
    round = world.StartRound(SONG);
    if (!round || !world.WaitForStart()) return false;
    world.RunUntil(
        [&] {
          Note();
          return static_cast<int>(placed.size()) >= boxes;
        },
        20);
    world.RunUntil(
        [&] {
          Note();
          return false;
        },
        more);
    return static_cast<int>(placed.size()) >= boxes;
  }

  std::vector<Placed> InOrder() const {
    std::vector<Placed> out;
    for (const auto& [id, box] : placed) out.push_back(box);
    return out;
  }

  // The field stops where it is; the round's frame (and its touches) go on.
  void Freeze() { world.engine.clock().set_time_scale(0); }

  // Moves the frozen field so that box `id` has its origin `above` units over the tap line.
  void Stand(int id, float above) {
    BoxBase* box = Box(id);
    ASSERT_NE(box, nullptr) << "box " << id;
    engine::Node* container = round->boxesContainer.get();
    const engine::Vec3 p = container->transform().local_position();
    container->transform().set_local_position({p.x, p.y + (round->TapLineY() + above - box->WorldY()), p.z});
  }

  BoxBase* Box(int id) const {
    BoxBase* found = nullptr;
    for (ObjectPool* pool : {&round->boxSquarePool, &round->boxSquareLongPool})
      pool->ForEachUsed([&](engine::Node* n) {
        if (BoxBase* b = n->get_component<BoxBase>(); b && b->boxID == id) found = b;
      });
    return found;
  }

  float LaneX(int lane) const { return round->defaultBoxPos.at(static_cast<size_t>(lane))->transform().position().x; }
  // A touch at world (x, tap line + dy), in screen pixels.
  engine::Vec2 At(float x, float dy) const {
    return round->mainCamera->world_to_screen({x, round->TapLineY() + dy, 0});
  }
  void Touch(int id, engine::TouchPhase phase, engine::Vec2 at) const {
    engine::Input::current()->feed_touch(id, phase, at);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.engine.frame(FRAME);
  }
  // Empty taps answered since the last clear: each gives a medium pulse.
  static long MissPulses() {
    const auto& pulses = engine::app_services().haptics();
    return std::count(pulses.begin(), pulses.end(), engine::HapticPulse::MEDIUM);
  }
  bool LaneAnimPlays(int lane) const {
    const ImageAnimate* anim = round->listTouchEffect.at(static_cast<size_t>(lane)).get();
    return anim && anim->isPlaying;
  }

  RoundWorld world;
  GameController* round = nullptr;
  std::map<int, Placed> placed;

 private:
  void Note() {
    for (ObjectPool* pool : {&round->boxSquarePool, &round->boxSquareLongPool})
      pool->ForEachUsed([&](engine::Node* n) {
        const BoxBase* b = n->get_component<BoxBase>();
        if (!b || placed.count(b->boxID)) return;
        const engine::Vec3 p = b->transform().local_position();
        placed[b->boxID] = {b->boxID, b->lane, p.y, p.z, b->IsLong(), b->isOpponent, b->isShowNote, b->isLastBox};
      });
  }
};

/* PLACING: THE SPAWNER'S RULES */

struct PlaceCase {
  const char* name;
  std::vector<std::vector<Sec>> rows;
  int numNote;
  float speedOffset;
  std::vector<int> lanes;         // of the boxes placed, in spawn order
  std::vector<bool> shown;        // pictures shown
  std::vector<bool> opponent;     // the opponent's side
  std::vector<bool> isLong;       // from the long-box pool
  std::vector<int> sameHeightAs;  // the box (index) whose height each box shares, -1: its own
  int animIndexErrors;            // "Anim index error" lines
};

class PlacingRules : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacingRules, TheSpawnerPlacesEachSectionAsTheRulesSay) {
  const PlaceCase& c = GetParam();
  LogCapture log;
  Field field;
  const int boxes = static_cast<int>(c.lanes.size());
  // Three seconds more: a box past numNote, or one placed late, would show.
  ASSERT_TRUE(field.Play(ChartJson(c.rows, c.numNote, c.speedOffset), boxes, 3));
  const std::vector<Placed> got = field.InOrder();
  ASSERT_EQ(static_cast<int>(got.size()), boxes) << "no box past numNote, none missing";
  const float markerZ = field.round->defaultBoxPos.at(static_cast<size_t>(c.lanes[0]))->transform().local_position().z;
  for (int i = 0; i < boxes; ++i) {
    SCOPED_TRACE("box " + std::to_string(i));
    EXPECT_EQ(got[i].id, i + 1);
    EXPECT_EQ(got[i].lane, c.lanes[i]);
    EXPECT_EQ(got[i].shown, c.shown[i]);
    EXPECT_EQ(got[i].isOpponent, c.opponent[i]);
    EXPECT_EQ(got[i].isLong, c.isLong[i]);
    // The round's first box takes its lane marker's depth, every later box 1.
    EXPECT_FLOAT_EQ(got[i].z, i == 0 ? markerZ : 1.0f);
    if (c.sameHeightAs[i] >= 0) {
      EXPECT_FLOAT_EQ(got[i].localY, got[c.sameHeightAs[i]].localY);
    }
    // Only the numNote-th box is the last one.
    EXPECT_EQ(got[i].last, i + 1 == c.numNote);
  }
  EXPECT_EQ(log.count(LogLevel::ERROR, "Anim index error"), c.animIndexErrors);
}

const Sec P(int id, float start, float length = 0.1f) { return {id, true, length, start}; }
const Sec O(int id, float start, float length = 0.1f) { return {id, false, length, start}; }

INSTANTIATE_TEST_SUITE_P(Field, PlacingRules,
                         ::testing::Values(
                             // A row of three: all stand on the first one's line whatever their own start times; the
                             // lanes come from the note ids.
                             PlaceCase{"ARowSharesItsFirstBoxsHeight",
                                       {{P(0, 4.0f)}, {P(2, 5.0f), P(3, 5.6f), P(1, 6.3f)}},
                                       4,
                                       0,
                                       {0, 2, 3, 1},
                                       {true, true, true, true},
                                       {false, false, false, false},
                                       {false, false, false, false},
                                       {-1, -1, 1, 1},
                                       0},
                             // Lanes are the note id's remainder by 4: 6 of the opponent is lane 2 with no error, 5 of
                             // the player lane 1 and one error; a negative id is logged and taken as 0.
                             PlaceCase{"LanesFromTheNoteIdAndItsErrors",
                                       {{P(0, 4.0f)}, {O(6, 5.0f)}, {P(5, 6.0f)}, {P(-3, 7.0f)}},
                                       4,
                                       0,
                                       {0, 2, 1, 0},
                                       {true, true, true, true},
                                       {false, true, false, false},
                                       {false, false, false, false},
                                       {-1, -1, -1, -1},
                                       2},
                             // At a box speed of 9.6, a length of 0.1 gives max(0.96, 1.6): a short box; 0.3 gives
                             // 2.88, a long one.
                             PlaceCase{"TheSizeDecidesShortOrLong",
                                       {{P(0, 4.0f, 0.1f)}, {P(1, 5.0f, 0.3f)}},
                                       2,
                                       1.6f,
                                       {0, 1},
                                       {true, true},
                                       {false, false},
                                       {false, true},
                                       {-1, -1},
                                       0},
                             // An opponent box 0.4 s after the end of the player's last section is placed but not
                             // shown; at 0.6 s it is shown.
                             PlaceCase{"TheOpponentsGapAfterThePlayersLastSection",
                                       {{P(0, 4.0f, 0.1f)}, {O(1, 4.5f)}, {P(2, 6.0f, 0.1f)}, {O(3, 6.7f)}},
                                       4,
                                       0,
                                       {0, 1, 2, 3},
                                       {true, false, true, true},
                                       {false, true, false, true},
                                       {false, false, false, false},
                                       {-1, -1, -1, -1},
                                       0},
                             // The numNote-th box is the last: the chart's further rows place nothing.
                             PlaceCase{"NothingAfterTheLastBox",
                                       {{P(0, 4.0f)}, {P(1, 5.0f), P(2, 5.0f)}, {P(3, 6.0f)}, {P(0, 7.0f)}},
                                       2,
                                       0,
                                       {0, 1},
                                       {true, true},
                                       {false, false},
                                       {false, false},
                                       {-1, -1},
                                       0}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

/* TOUCHES: ONE FRAME'S RULES */

enum class Act {
  LOWER_OF_TWO,           // two short boxes in one column on the line: a new touch takes the lower
  HOLD_TAKES_EVERY_LONG,  // two long boxes in one column: a held touch holds both
  EMPTY_NEAREST_LANE,     // an empty tap in the band, nearer lane 1 than lane 2
  EMPTY_TIE_LOWER,        // an empty tap halfway between lanes 1 and 2
  EMPTY_OUTSIDE_BAND,     // an empty tap 1.5 above the line: nothing
  TWO_IN_ONE_FRAME,       // a hit and an empty tap in one frame: no miss
  FINGERS_LIFTED,         // every finger gone without an ended phase
};

struct TouchCase {
  const char* name;
  Act act;
};

class TouchRules : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchRules, HandleTouchesFollowsTheRule) {
  const TouchCase& c = GetParam();
  LogCapture log;
  Field field;
  using engine::TouchPhase;
  const bool longBoxes = c.act == Act::HOLD_TAKES_EVERY_LONG || c.act == Act::FINGERS_LIFTED;
  // Two boxes in lane 0, 0.1 s apart (0.8 apart on the field); the field stops as the second
  // is placed, before either reaches the line.
  const float length = longBoxes ? 1.0f : 0.1f;
  ASSERT_TRUE(field.Play(ChartJson({{P(0, 4.0f, length)}, {P(0, 4.1f, length)}}, 2, 0), 2));
  field.Freeze();
  engine::app_services().clear_records();
  GameController* round = field.round;
  const int healthBefore = round->healthBar->health;
  BoxBase* lower = field.Box(1);
  BoxBase* upper = field.Box(2);
  ASSERT_TRUE(lower && upper);
  field.Stand(1, -0.3f);  // the lower box's origin just under the line, the upper 0.5 over it
  field.Frames();
  const float lane0 = field.LaneX(0), lane1 = field.LaneX(1), lane2 = field.LaneX(2);

  switch (c.act) {
    case Act::LOWER_OF_TWO:
      field.Touch(1, TouchPhase::BEGAN, field.At(lane0, 0));
      field.Frames();
      EXPECT_TRUE(lower->isTouched);
      EXPECT_FALSE(upper->isTouched) << "one new touch, one box: the lower";
      EXPECT_EQ(field.MissPulses(), 0);
      break;
    case Act::HOLD_TAKES_EVERY_LONG:
      field.Touch(1, TouchPhase::BEGAN, field.At(lane0, 0));
      field.Frames();
      EXPECT_TRUE(lower->isTouched && lower->canTouchLong);
      EXPECT_FALSE(upper->isTouched);
      EXPECT_EQ(round->heldBoxes.size(), 1u);
      field.Touch(1, TouchPhase::MOVED, field.At(lane0 + 0.1f, 0));
      field.Frames();
      EXPECT_EQ(round->heldBoxes.size(), 2u) << "a held touch holds every long box in its column";
      EXPECT_FALSE(upper->isTouched) << "holding is not hitting";
      break;
    case Act::EMPTY_NEAREST_LANE:
      field.Touch(1, TouchPhase::BEGAN, field.At(lane1 + 0.3f * (lane2 - lane1), 0.5f));
      field.Frames();
      EXPECT_EQ(field.MissPulses(), 1);
      EXPECT_TRUE(field.LaneAnimPlays(1));
      EXPECT_FALSE(field.LaneAnimPlays(2));
      EXPECT_LT(round->healthBar->health, healthBefore);
      EXPECT_EQ(round->numbers.missCount, 0) << "an empty tap is not a missed box";
      break;
    case Act::EMPTY_TIE_LOWER:
      field.Touch(1, TouchPhase::BEGAN, field.At((lane1 + lane2) / 2, -0.5f));
      field.Frames();
      EXPECT_EQ(field.MissPulses(), 1);
      EXPECT_TRUE(field.LaneAnimPlays(1)) << "a tie goes to the lower lane";
      EXPECT_FALSE(field.LaneAnimPlays(2));
      break;
    case Act::EMPTY_OUTSIDE_BAND:
      field.Touch(1, TouchPhase::BEGAN, field.At(lane1, 1.5f));
      field.Frames();
      EXPECT_EQ(field.MissPulses(), 0);
      EXPECT_FALSE(field.LaneAnimPlays(1));
      EXPECT_EQ(round->healthBar->health, healthBefore);
      break;
    case Act::TWO_IN_ONE_FRAME:
      field.Touch(1, TouchPhase::BEGAN, field.At(lane0, 0));
      field.Touch(2, TouchPhase::BEGAN, field.At(lane2, 0));
      field.Frames();
      EXPECT_TRUE(lower->isTouched);
      EXPECT_EQ(field.MissPulses(), 0) << "this frame's list already holds a box";
      EXPECT_FALSE(field.LaneAnimPlays(2));
      break;
    case Act::FINGERS_LIFTED:
      field.Touch(1, TouchPhase::BEGAN, field.At(lane0, 0));
      field.Frames();
      ASSERT_EQ(round->heldBoxes.size(), 1u);
      ASSERT_TRUE(lower->canTouchLong);
      engine::Input::current()->clear();  // the fingers are gone, no ended phase reported
      field.Frames();
      EXPECT_TRUE(round->heldBoxes.empty());
      EXPECT_FALSE(lower->isEnded) << "emptied without touchEnd";
      EXPECT_TRUE(lower->canTouchLong);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Frame, TouchRules,
                         ::testing::Values(TouchCase{"ANewTouchTakesTheLowerBoxOfItsColumn", Act::LOWER_OF_TWO},
                                           TouchCase{"AHeldTouchHoldsEveryLongBoxOfItsColumn",
                                                     Act::HOLD_TAKES_EVERY_LONG},
                                           TouchCase{"AnEmptyTapMissesTheNearestLane", Act::EMPTY_NEAREST_LANE},
                                           TouchCase{"AnEmptyTapHalfwayMissesTheLowerLane", Act::EMPTY_TIE_LOWER},
                                           TouchCase{"AnEmptyTapOutsideTheBandDoesNothing", Act::EMPTY_OUTSIDE_BAND},
                                           TouchCase{"AHitAndAnEmptyTapInOneFrameMissNothing", Act::TWO_IN_ONE_FRAME},
                                           TouchCase{"FingersGoneWithoutAnEndEmptyTheHeldList", Act::FINGERS_LIFTED}),
                         [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

}  // namespace
