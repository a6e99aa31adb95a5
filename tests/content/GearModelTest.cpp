#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/GearModel.h"
#include "engine/animation/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "support/TestEngine.h"

namespace {

using engine::AnimationController;

// An undercarriage with the pilot's gear selection and the altitude gear, each controller with
// the triggers and states the aircraft model gives them.
struct Undercarriage {
  testing_support::TestEngine t;
  engine::SceneObject& gear = t.engine.createObject("LandingGear");
  AnimationController& pilot = gear.addComponent<AnimationController>();
  AnimationController& altitude = gear.createChild("GearBay").addComponent<AnimationController>();
  content::GearModel& model = gear.addComponent<content::GearModel>();

  Undercarriage() {
    pilot.setState("Extended");
    pilot.addTransition("", "Open", "Extended");
    pilot.addTransition("", "Close", "Retracted");
    altitude.setState("Lowered");
    altitude.addTransition("", "Open", "Raised");
    altitude.addTransition("", "Close", "Lowered");
    model.animator = pilot;
    model.altitude = altitude;
    model.legs = gear.createChild("Legs");
    t.run(1);
  }
};

TEST(GearModel, TheLatestCallDecidesButTheLegsNeverShowDownWhileThePilotHasThemUp) {
  // 'P' is the pilot's gear button (Open extends), 'A' the altitude gear (Open on raising).
  struct Case {
    std::vector<std::pair<char, const char*>> calls;
    bool down;
  };
  const Case cases[] = {
      {{}, true},
      {{{'A', "Open"}}, false},                                  // climbed away
      {{{'A', "Open"}, {'A', "Close"}}, true},                   // and came down again
      {{{'P', "Close"}}, false},                                 // gear up on the runway
      {{{'P', "Close"}, {'A', "Open"}, {'A', "Close"}}, false},  // low, but selected up
      {{{'A', "Open"}, {'P', "Close"}, {'P', "Open"}}, true},    // gear down up high
      {{{'A', "Open"}, {'P', "Open"}}, false},                   // already down: no call
      {{{'P', "Close"}, {'P', "Open"}, {'A', "Open"}}, false},   // then the climb
      {{{'A', "Open"}, {'P', "Close"}, {'P', "Open"}, {'A', "Close"}}, true},
  };
  for (const Case& c : cases) {
    Undercarriage u;
    std::string trace;
    for (auto [who, trigger] : c.calls) {
      (who == 'P' ? u.pilot : u.altitude).setTrigger(trigger);
      trace += std::string(1, who) + ":" + trigger + " ";
      u.t.run(1);
    }
    EXPECT_EQ(u.model.wantedDown(), c.down) << trace;
  }
}

TEST(GearModel, TheLegsFoldAwayOutOfSightAndComeBackDown) {
  Undercarriage u;
  engine::SceneObject& legs = *u.gear.findChild("Legs");
  u.altitude.setTrigger("Open");
  u.t.runFor(0.4);
  EXPECT_GT(u.model.extended(), 0.f);
  EXPECT_LT(u.model.extended(), 1.f) << "on the way up";
  u.t.runFor(1);
  EXPECT_EQ(u.model.extended(), 0.f);
  EXPECT_FALSE(legs.activeSelf()) << "nothing is drawn of folded legs";
  u.altitude.setTrigger("Close");
  u.t.runFor(1.5);
  EXPECT_EQ(u.model.extended(), 1.f);
  EXPECT_TRUE(legs.activeSelf());
}

}  // namespace
