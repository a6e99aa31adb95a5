/*
 * Holds the texts and rewards of the missions as constant tables. The same index in each table
 * describes the same mission, so an insertion or a reordering must be made in all of them and in
 * the special indices of the header. The tutorial's index, 16, lies one past the end, so it must
 * not be used to read them. Too many entries fail to compile, but too few compile and leave empty
 * titles or a zero reward at the end.
 */
#include "game/missions/MissionData.h"

namespace game {

// Entries 7 and 12 share the title "Rescue"; panels tell them apart by the mission number.
const std::array<std::string_view, MissionData::kMissionCount> MissionData::MissionHeader = {
    "Takeoff Class", "Race Gates", "Wing Points", "City Tour",     "Transport", "Zero Mobility",
    "Mountain Tour", "Rescue",     "Airforce",    "Firefighter",   "Sea Tour",  "Old Airport",
    "Rescue",        "Supplies",   "Pesticides",  "Landing Class",
};

// Each amount is a multiple of 500, so the 20 % bonus is a whole number: index 4 pays 2500 and its
// bonus is 500.
const std::array<int, MissionData::kMissionCount> MissionData::MissionReward = {
    1000, 1000, 1000, 2000, 2500, 2500, 2500, 4000, 5000, 5000, 5000, 6500, 7500, 7500, 7500, 10000,
};

// The apostrophes are typographic (U+2019), written as escapes so that no editor turns them
// into ASCII ones.
const std::array<std::string_view, MissionData::kMissionCount> MissionData::MissionInfo = {
    "Learn how to take takeoff and control the airplane",
    "Fly through each of the marked race gates",
    "Fly through the targets to break them and get the wing points\rinside.",
    "Take the passengers for a tour around the city.",
    "The marines need an external lift to their armored fighting vehicles to move to danger spots "
    "under enemy fire. Takeoff, fly over water and deposit the vehicle at a friendly landing zone.",
    "We have a situation developing in the sea. The western part of the north ocean is reporting "
    "zero mobility. The aircraft is surrounded by icebergs. Clear the ice.",
    "Take the passengers for a tour around the Mountains.",
    "We\u2019ve received an SOS distress signal after a storm hours ago. Locate the castaway.",
    "Help a carrier that\u2019s surrounded by rocks and out of fuel",
    "We\u2019ve got a report of a wildfire nearby. It requires stacks of water to put it out.",
    "Take the passengers for a tour around the Sea.",
    "The old airport needs power in order to get it up and running. Collect the batteries and "
    "power the place up!",
    "We\u2019ve received an SOS after a storm. Locate the tourist.",
    "A city needs food and medical supplies.",
    "Drop Pesticides on the plantations.",
    "Learn how to land the airplane through rings. The more rings you pass through, the more "
    "you\u2019ll stabilize and the better landing you\u2019ll have.",
};

}  // namespace game
