/*
 * Drives CustomFSMManager with small owner components and checks which handlers it runs, in what
 * order and with what arguments. The owners register methods named after a state through Reflect,
 * and Initialize builds the machine's handler table from those names and the values in EnumTraits.
 * Each handler appends a line to a list the test holds, so the order of calls can be compared as
 * text. The owner has to be on the node and have its list before the machine changes state, as the
 * handlers write to that list unchecked.
 */
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <string>
#include <vector>

#include "core/CustomFSMManager.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

// The value 0 matters: a machine begins in state 0, so Idle is the state it is in before the first
// change, and its exit handler runs on that change.
enum class Phase : int32_t { Idle = 0, Run = 1, Stop = 2 };
// Lists the names and values the machine works from. The names must match the ends of the handler
// names, as in "StateMachineEnter_" followed by "Run". The specialisation has to come before the
// first use of the traits for this type.
template <>
struct EnumTraits<Phase> {
  static constexpr std::array values{EnumEntry<Phase>{"Idle", Phase::Idle}, EnumEntry<Phase>{"Run", Phase::Run},
                                     EnumEntry<Phase>{"Stop", Phase::Stop}};
};

// A second enumeration whose numbers overlap Phase's.
enum class Other : int32_t { First = 0, Second = 1 };
template <>
struct EnumTraits<Other> {
  // Second has the number 1, the same as Phase::Run. A machine that went by the number alone would
  // take it for Run, so a mix-up of types shows only if the type is checked too.
  static constexpr std::array values{EnumEntry<Other>{"First", Other::First},
                                     EnumEntry<Other>{"Second", Other::Second}};
};

// No value 0, and a negative value that sorts last when taken as unsigned.
enum class Gap : int32_t { Low = -2, High = 3 };
template <>
struct EnumTraits<Gap> {
  static constexpr std::array values{EnumEntry<Gap>{"Low", Gap::Low}, EnumEntry<Gap>{"High", Gap::High}};
};

namespace {

// Turns a state into the text used in the recorded lines. A value outside the enumeration matches
// no case and gives "?".
const char* name_of(Phase p) {
  switch (p) {
    case Phase::Idle:
      return "Idle";
    case Phase::Run:
      return "Run";
    case Phase::Stop:
      return "Stop";
  }
  return "?";
}

// Keeps three situations apart in the recorded text: "none" for a null pointer, "?" for parameters
// without "speed", and otherwise the number. The value must have been stored as an int, since
// any_cast throws on another type.
std::string param_text(const FsmParams* params) {
  if (!params) return "none";
  auto it = params->find("speed");
  return it == params->end() ? "?" : std::to_string(std::any_cast<int>(it->second));
}

}  // namespace

// Declares the enter handler of Stop, and one of Run that the derived class hides.
class BaseOwner : public engine::Component {
 public:
  // Points at the test's list and does not own it. The handlers follow it without a check, so a
  // test sets it right after adding the component.
  std::vector<std::string>* calls = nullptr;

  static void Reflect(Reflection::TypeBuilder<BaseOwner>& t) {
    t.base<engine::Component>();
    // Taking these addresses inside the class is what allows the handlers to stay protected or
    // private and still be reached by the machine.
    t.method("StateMachineEnter_Stop", &BaseOwner::StateMachineEnter_Stop);
    t.method("StateMachineEnter_Run", &BaseOwner::StateMachineEnter_Run);
  }

 protected:
  // The word "base" in the recorded line shows that the inherited handler ran. PhaseOwner has no
  // method of this name, so the lookup has to climb to find it.
  void StateMachineEnter_Stop(Phase previous, const FsmParams*) {
    calls->push_back(std::string("base enter Stop <- ") + name_of(previous));
  }
  void StateMachineEnter_Run(Phase, const FsmParams*) { calls->push_back("base enter Run"); }
};

// Its StateMachineEnter_Run hides the one in BaseOwner. Neither is virtual, so the machine gets
// the right one only by searching from the most derived class upwards.
class PhaseOwner : public BaseOwner {
 public:
  bool holdTime = false;

  static void Reflect(Reflection::TypeBuilder<PhaseOwner>& t) {
    // Links the type to its base. Without it the search would end at PhaseOwner and not find the
    // handler for entering Stop.
    t.base<BaseOwner>();
    t.method("StateMachineExit_Idle", &PhaseOwner::StateMachineExit_Idle);
    t.method("StateMachineEnter_Run", &PhaseOwner::StateMachineEnter_Run);
    t.method("StateMachineExit_Run", &PhaseOwner::StateMachineExit_Run);
    t.method("StateMachineUpdate_Run", &PhaseOwner::StateMachineUpdate_Run);
    // Wrong shape: an update handler's shape under an enter handler's name.
    t.method("StateMachineEnter_Idle", &PhaseOwner::StateMachineEnter_Idle);
    // Static methods are never handlers.
    t.static_method("StateMachineUpdate_Stop", &PhaseOwner::StateMachineUpdate_Stop);
  }

  // A static method has no object and so cannot reach the list of calls. This counter is how a run
  // of StateMachineUpdate_Stop would be noticed.
  static inline int staticUpdates = 0;

 private:
  void StateMachineExit_Idle(Phase next, const FsmParams* p) {
    calls->push_back(std::string("exit Idle -> ") + name_of(next) + " p=" + param_text(p));
  }
  void StateMachineEnter_Run(Phase previous, const FsmParams* p) {
    calls->push_back(std::string("enter Run <- ") + name_of(previous) + " p=" + param_text(p));
  }
  void StateMachineExit_Run(Phase next, const FsmParams* p) {
    calls->push_back(std::string("exit Run -> ") + name_of(next) + " p=" + param_text(p));
  }
  // The result tells the machine whether to hold the state's time: true keeps it as it is, false
  // lets it grow by dt. The text is cut to four characters, so 0.1 is recorded as "0.10" and not
  // as "0.100000".
  bool StateMachineUpdate_Run(float dt) {
    calls->push_back("update Run " + std::to_string(dt).substr(0, 4));
    return holdTime;
  }
  // Takes a float where an enter handler takes a state and parameters. The machine has to turn it
  // down when it builds its table, so the line recorded here should appear in no expected list.
  bool StateMachineEnter_Idle(float) {
    calls->push_back("wrong-shape handler ran");
    return false;
  }
  static bool StateMachineUpdate_Stop(float) {
    ++staticUpdates;
    return false;
  }
};

class GapOwner : public engine::Component {
 public:
  std::vector<std::string>* calls = nullptr;
  static void Reflect(Reflection::TypeBuilder<GapOwner>& t) {
    t.base<engine::Component>();
    t.method("StateMachineEnter_High", &GapOwner::StateMachineEnter_High);
  }

 private:
  void StateMachineEnter_High(Gap, const FsmParams*) { calls->push_back("enter High"); }
};

namespace {

// Begins the error that each set-up of a PhaseOwner machine logs once, because of its unsuitable
// handler for entering Idle.
const char* const WRONG_SHAPE = "CustomFSMManager::CreateDelegate method not compatible StateMachineEnter_Idle ";

class CustomFSMManagerTest : public ::testing::Test {
 protected:
  // The counter is static and outlives a test, so it is set back before each one.
  void SetUp() override { PhaseOwner::staticUpdates = 0; }

  // An owner and its machine on one object, set up with no handler run.
  CustomFSMManager* make_machine(bool autoUpdate, bool holdTime = false) {
    engine::Node* n = engine::create_node("owner");
    // The owner goes on the node before Initialize, which looks for it there and leaves the
    // machine without handlers if it finds none.
    owner_ = n->add_component<PhaseOwner>();
    owner_->calls = &calls_;
    owner_->holdTime = holdTime;
    CustomFSMManager* fsm = n->add_component<CustomFSMManager>();
    fsm->Initialize<Phase, PhaseOwner>(autoUpdate);
    return fsm;
  }

  std::vector<std::string> calls_;  // outlives the engine: handlers may write during its teardown
  LogCapture quiet_;                // the expected wrong-shape error of every set-up stays quiet
  engine::Engine engine_;
  PhaseOwner* owner_ = nullptr;
};

// One action of a table row. Fields an action does not use keep their defaults or are filled with
// Phase::Idle, which then means nothing.
struct Step {
  enum Kind { CHANGE, CHANGE_WITH_PARAMS, UPDATE, FRAMES, STOP } kind;
  Phase state = Phase::Idle;
  float amount = 0;  ///< dt of UPDATE, frame count of FRAMES (0.1 s each), 1/0 for STOP
};

// A row gives the machine's settings, the actions, and what must be true at the end: the full list
// of handler calls in order, the state, and the time spent in it.
struct ChangeCase {
  const char* name;
  bool autoUpdate;
  bool holdTime;
  std::vector<Step> steps;
  std::vector<std::string> calls;
  Phase state;
  float time;
};

const std::vector<ChangeCase>& change_cases() {
  using S = Step;
  // Times are easiest to follow in two of the rows. Changing from Run to Run after a step of 0.5
  // ends at 0, as the change resets the time. With automatic stepping, the manual step of 1.0 is
  // ignored and two frames of 0.1 s give 0.2.
  static const std::vector<ChangeCase> cases = {
      {"FirstChangeRunsTheExitOfStateZero",
       false,
       false,
       {{S::CHANGE, Phase::Run}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none"},
       Phase::Run,
       0},
      {"ExitGetsTheNewStateEnterGetsThePrevious",
       false,
       false,
       {{S::CHANGE, Phase::Run}, {S::CHANGE, Phase::Stop}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none", "exit Run -> Stop p=none", "base enter Stop <- Run"},
       Phase::Stop,
       0},
      {"ParametersReachBothHandlers",
       false,
       false,
       {{S::CHANGE_WITH_PARAMS, Phase::Run}},
       {"exit Idle -> Run p=2", "enter Run <- Idle p=2"},
       Phase::Run,
       0},
      {"ChangingToTheCurrentStateRunsItsHandlersAgainAndResetsTime",
       false,
       false,
       {{S::CHANGE, Phase::Run}, {S::UPDATE, Phase::Idle, 0.5f}, {S::CHANGE, Phase::Run}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none", "update Run 0.50", "exit Run -> Run p=none",
        "enter Run <- Run p=none"},
       Phase::Run,
       0},
      {"WrongShapeHandlerDoesNothing",
       false,
       false,
       {{S::CHANGE, Phase::Run}, {S::CHANGE, Phase::Idle}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none", "exit Run -> Idle p=none"},
       Phase::Idle,
       0},
      {"UpdateAddsItsStepToTheStateTime",
       false,
       false,
       {{S::CHANGE, Phase::Run}, {S::UPDATE, Phase::Idle, 0.25f}, {S::UPDATE, Phase::Idle, 0.25f}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none", "update Run 0.25", "update Run 0.25"},
       Phase::Run,
       0.5f},
      {"UpdateReturningTrueHoldsTheStateTime",
       false,
       true,
       {{S::CHANGE, Phase::Run}, {S::UPDATE, Phase::Idle, 0.25f}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none", "update Run 0.25"},
       Phase::Run,
       0},
      {"StaticHandlerIsNotFoundAndTimeStillGrows",
       false,
       false,
       {{S::CHANGE, Phase::Stop}, {S::UPDATE, Phase::Idle, 0.5f}},
       {"exit Idle -> Stop p=none", "base enter Stop <- Idle"},
       Phase::Stop,
       0.5f},
      {"AutoUpdateStepsEachFrameAndIgnoresManualSteps",
       true,
       false,
       {{S::CHANGE, Phase::Run}, {S::UPDATE, Phase::Idle, 1.0f}, {S::FRAMES, Phase::Idle, 2}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none", "update Run 0.10", "update Run 0.10"},
       Phase::Run,
       0.2f},
      {"StopUpdateHaltsTheFrameStep",
       true,
       false,
       {{S::CHANGE, Phase::Run}, {S::STOP, Phase::Idle, 1}, {S::FRAMES, Phase::Idle, 3}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none"},
       Phase::Run,
       0},
      {"ManualStepsIgnoreStopUpdateAndFramesDoNotStep",
       false,
       false,
       {{S::CHANGE, Phase::Run},
        {S::STOP, Phase::Idle, 1},
        {S::UPDATE, Phase::Idle, 0.5f},
        {S::FRAMES, Phase::Idle, 3}},
       {"exit Idle -> Run p=none", "enter Run <- Idle p=none", "update Run 0.50"},
       Phase::Run,
       0.5f},
  };
  return cases;
}

TEST_F(CustomFSMManagerTest, ChangesAndStepsRunTheRightHandlers) {
  for (const ChangeCase& c : change_cases()) {
    SCOPED_TRACE(c.name);
    calls_.clear();
    // Opened before the machine is made, because the error about the unsuitable handler is logged
    // during set-up and is counted below.
    LogCapture capture;
    CustomFSMManager* fsm = make_machine(c.autoUpdate, c.holdTime);
    EXPECT_TRUE(calls_.empty()) << "Initialize runs no handler";
    EXPECT_EQ(fsm->state(), 0);
    // Read before any action, to fix that a new machine is already in state 0 although no enter
    // handler has run for it.
    EXPECT_EQ(fsm->currentStateValue<Phase>(), Phase::Idle);
    const FsmParams params{{"speed", 2}};
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::CHANGE:
          fsm->StateMachineChange(s.state);
          break;
        case Step::CHANGE_WITH_PARAMS:
          fsm->StateMachineChange(s.state, &params);
          break;
        case Step::UPDATE:
          fsm->StateMachineUpdate(s.amount);
          break;
        case Step::FRAMES:
          engine_.step_frames(static_cast<int>(s.amount), 0.1f);
          break;
        case Step::STOP:
          fsm->SetStopUpdate(s.amount != 0);
          break;
      }
    }
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(fsm->currentStateValue<Phase>(), c.state);
    EXPECT_EQ(fsm->state(), static_cast<int32_t>(c.state));
    // Frame times of 0.1 have no exact binary form, so their sum is compared with a small
    // tolerance.
    EXPECT_NEAR(fsm->currentStateTime(), c.time, 1e-5);
    EXPECT_EQ(PhaseOwner::staticUpdates, 0);
    EXPECT_EQ(capture.count(LogLevel::ERROR, WRONG_SHAPE), 1) << "the wrong shape is reported once per table build";
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1);
    // Removes this round's object before the next is made. The single frame afterwards lets the
    // destruction finish, so an old machine with automatic stepping cannot write into the next
    // round's list.
    engine::destroy(fsm->node());
    engine_.step_frames(1);
  }
}

TEST_F(CustomFSMManagerTest, SetUpNamesTheMachineAndFillsEveryState) {
  CustomFSMManager* fsm = make_machine(true);
  EXPECT_EQ(fsm->fsmName(), "PhaseOwnerFSM");
  EXPECT_EQ(fsm->stateTypeName(), "Phase");
  EXPECT_EQ(fsm->ownerTypeName(), "PhaseOwner");
  EXPECT_TRUE(fsm->autoUpdate());
  // Counts the states in the table, not the methods found: Phase has three values, and states with
  // missing handlers have their place too.
  EXPECT_EQ(fsm->handlerCount(), 3u);
}

// Uses the lookup directly, without changing state, to show its three rules: the class nearest the
// owner wins, base classes are searched, and static methods are passed over.
TEST_F(CustomFSMManagerTest, LookupWalksTheBaseChainAndChecksTheShape) {
  make_machine(false);
  MethodRef inBase = CustomFSMManager::GetMethodRecursive(owner_, "StateMachineEnter_Stop");
  ASSERT_TRUE(inBase);
  EXPECT_EQ(inBase.declaringType->name, "BaseOwner");
  MethodRef nearest = CustomFSMManager::GetMethodRecursive(owner_, "StateMachineEnter_Run");
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest.declaringType->name, "PhaseOwner") << "the class nearest the owner wins";
  EXPECT_FALSE(CustomFSMManager::GetMethodRecursive(owner_, "StateMachineUpdate_Stop")) << "static";
  EXPECT_FALSE(CustomFSMManager::GetMethodRecursive(owner_, "NoSuchHandler"));

  LogCapture capture;
  auto update = CustomFSMManager::CreateDelegate<bool(float)>(owner_, "StateMachineUpdate_Run");
  ASSERT_TRUE(update);
  // Set after the delegate was made and still seen by the call, so the delegate works on the live
  // owner and not on a copy of it.
  owner_->holdTime = true;
  EXPECT_TRUE(update(0.1f));
  EXPECT_FALSE(CustomFSMManager::CreateDelegate<bool(float)>(owner_, "NoSuchHandler"));
  EXPECT_TRUE(capture.entries().empty()) << "a missing handler is silent";
  // The method exists this time but has another shape. The delegate is empty as before, only now
  // with an error, which also spells out the method's own shape, "bool (float)".
  EXPECT_FALSE(CustomFSMManager::CreateDelegate<void(Phase, const FsmParams*)>(owner_, "StateMachineUpdate_Run"));
  ASSERT_EQ(
      capture.count(LogLevel::ERROR, "CustomFSMManager::CreateDelegate method not compatible StateMachineUpdate_Run "),
      1);
  EXPECT_NE(capture.entries()[0].message.find("bool (float)"), std::string::npos) << capture.entries()[0].message;
}

TEST_F(CustomFSMManagerTest, UnknownStatesAreLoggedAndChangeNothing) {
  struct Bad {
    const char* name;
    std::function<void(CustomFSMManager&)> change;
    const char* error;
  };
  const Bad cases[] = {
      {"NumberOutsideTheEnumeration", [](CustomFSMManager& m) { m.StateMachineChange(static_cast<Phase>(7)); },
       "has no state numbered 7"},
      {"ValueOfAnotherEnumeration", [](CustomFSMManager& m) { m.StateMachineChange(Other::Second); },
       "to a Other value, but the states are Phase"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    calls_.clear();
    CustomFSMManager* fsm = make_machine(false);
    // Takes the machine to Run with 0.5 on its clock. From state 0 at time 0, a change that
    // wrongly reset the machine could not be told from one that was refused.
    fsm->StateMachineChange(Phase::Run);
    fsm->StateMachineUpdate(0.5f);
    // Drops the calls made on the way to Run, so the list must be empty unless the refused change
    // runs a handler.
    calls_.clear();
    LogCapture capture;
    b.change(*fsm);
    EXPECT_EQ(capture.count(LogLevel::ERROR, b.error), 1);
    EXPECT_TRUE(calls_.empty()) << "no handler runs";
    EXPECT_EQ(fsm->state(), 1);
    EXPECT_EQ(fsm->currentStateValue<Phase>(), Phase::Run);
    EXPECT_FLOAT_EQ(fsm->currentStateTime(), 0.5f);
    engine::destroy(fsm->node());
    engine_.step_frames(1);
  }
}

// Goes through both ways of having no handlers: before Initialize, and after an Initialize that
// found no owner on the node. In either case a change is refused with an error and the state stays
// 0.
TEST_F(CustomFSMManagerTest, MachineWithoutItsOwnerIsLoggedAndInert) {
  engine::Node* n = engine::create_node("lonely");
  auto* fsm = n->add_component<CustomFSMManager>();
  LogCapture capture;
  fsm->StateMachineChange(Phase::Run);
  EXPECT_EQ(capture.count(LogLevel::ERROR, "the machine has no handlers"), 1) << "before Initialize";
  fsm->Initialize<Phase, PhaseOwner>(false);
  EXPECT_EQ(capture.count(LogLevel::ERROR, "no PhaseOwner on lonely (Node)"), 1);
  fsm->StateMachineChange(Phase::Run);
  // The same capture is still open, so the count is 2: one from before Initialize and one from the
  // change just made.
  EXPECT_EQ(capture.count(LogLevel::ERROR, "the machine has no handlers"), 2);
  EXPECT_EQ(fsm->state(), 0);
}

TEST_F(CustomFSMManagerTest, EnumerationWithoutZeroStartsInNoStateAndRecovers) {
  engine::Node* n = engine::create_node("gap");
  auto* owner = n->add_component<GapOwner>();
  owner->calls = &calls_;
  auto* fsm = n->add_component<CustomFSMManager>();
  LogCapture capture;
  fsm->Initialize<Gap, GapOwner>(false);
  EXPECT_EQ(capture.count(LogLevel::ERROR, "Gap has no value 0"), 1);
  EXPECT_EQ(fsm->state(), 0);
  // state() and currentStateValue disagree here on purpose. The number is 0, which no value has,
  // while the typed getter gives the first value listed. As unsigned, -2 is 4294967294, so High
  // with its 3 comes first.
  EXPECT_EQ(fsm->currentStateValue<Gap>(), Gap::High) << "values are listed ascending as unsigned: -2 sorts last";

  fsm->StateMachineUpdate(0.5f);
  fsm->StateMachineUpdate(0.5f);
  EXPECT_EQ(capture.count(LogLevel::ERROR, "state 0 has no handlers"), 1) << "reported once, not every step";
  // Two steps of 0.5 leave the time at 0, since time does not run while the machine is in no
  // listed state.
  EXPECT_FLOAT_EQ(fsm->currentStateTime(), 0);

  // A change to a listed value gets the machine out of that condition. From here on it has a state
  // with a table entry, and the next step counts towards its time.
  fsm->StateMachineChange(Gap::High);
  EXPECT_EQ(calls_, (std::vector<std::string>{"enter High"}));
  EXPECT_EQ(fsm->state(), 3);
  fsm->StateMachineUpdate(0.5f);
  EXPECT_FLOAT_EQ(fsm->currentStateTime(), 0.5f);
}

// Destroys only the owner component and keeps the node and the machine. The machine must notice
// that its handlers' object is gone and skip them, yet still change state and add to its time.
TEST_F(CustomFSMManagerTest, HandlersOfADestroyedOwnerDoNothing) {
  CustomFSMManager* fsm = make_machine(false);
  engine::destroy(owner_);
  engine_.step_frames(1);  // the owner's memory is freed here
  // Anything recorded during set-up or teardown is dropped, so the empty list below speaks for the
  // two calls that follow.
  calls_.clear();
  fsm->StateMachineChange(Phase::Run);
  fsm->StateMachineUpdate(0.5f);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(fsm->state(), 1);
  // With no update handler to hold the time, the step of 0.5 is added in full.
  EXPECT_FLOAT_EQ(fsm->currentStateTime(), 0.5f);
}

}  // namespace
