/*
 * Reports what a save holds, as aligned text or as one line of JSON. `runStatus` loads the
 * aircraft catalogue, checks the save, and picks a store: the one on disk, or an empty one in
 * memory when there is no progress. It then prints inside `runWithStore`, because the game's
 * accessors read whichever store the running engine holds. `printJson` and `printText` share the
 * helpers that read settings, unlocks, earn flags and times, so both forms apply the same rules to
 * a stored value.
 */
#include "apps/fernflight/StatusCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ctime>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/fernflight/MissionName.h"
#include "apps/fernflight/SaveFile.h"
#include "content/AircraftData.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/frontend/EarnController.h"
#include "game/frontend/MainMenuGUI.h"
#include "game/missions/MissionData.h"
#include "game/progress/DailyTimestamp.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "game/ui/NumberFormat.h"

namespace app {
namespace {

using game::GameData;
using game::MissionData;

struct StatusOptions {
  SaveFile save;
  bool json = false;
};

// One reading of the settings for both output forms. The choices stay plain numbers, because the
// JSON prints them as stored and only the text form names them through `choiceName`.
struct Settings {
  bool sound = false;
  bool vibration = false;
  int units = 0;
  int controls = 0;
  int layout = 0;
  int quality = 0;
  int controlType = 0;
};

Settings readSettings() {
  // As the settings screen shows them: sound on at 1, vibration on only for exactly "YES".
  return {.sound = GameData::GetMasterVolume() == 1,
          .vibration = GameData::GetDefaultVibration() == "YES",
          .units = GameData::GetDefaultUnits(),
          .controls = GameData::GetDefaultControls(),
          .layout = GameData::GetDefaultLayout(),
          .quality = GameData::GetDefaultQuality(),
          .controlType = GameData::GetDefaultControlType()};
}

// `key` names the flag in the JSON, `words` names it in the text, and `read` is the game's own
// accessor, so a new row in the table below shows up in both forms.
struct EarnFlag {
  std::string_view key;
  std::string_view words;
  std::string (*read)();
};
// The social pages of the earn screen, each paid once.
constexpr EarnFlag kEarnFlags[] = {
    {game::Preferences::kFacebookLiked, "Facebook like",
     &game::EarnController::GetFacebookLinkClicked},
    {game::Preferences::kTwitterFollow, "Twitter follow",
     &game::EarnController::GetTwitterFollowClicked},
    {game::Preferences::kYoutubeSubscribe, "YouTube subscription",
     &game::EarnController::GetYoutubeSubscribeClicked},
    {game::Preferences::kLinkedInFollow, "LinkedIn follow",
     &game::EarnController::GetLinkedInFollowClicked},
    {game::Preferences::kInstagramFollow, "Instagram follow",
     &game::EarnController::GetInstagramFollowClicked},
};
// The flag is stored as text, and only exactly "true" counts as paid.
bool earnPaid(const EarnFlag& flag) {
  return flag.read() == "true";
}

// A local clock reading as "2020-10-13 17:48:33", or as ISO 8601 with the local clock's offset
// from UTC at that moment, "2020-10-13T17:48:33+02:00".
std::string localTime(int64_t localTicks, bool iso) {
  // The ticks already hold the local clock reading, so they are counted from the Unix epoch as if
  // they were UTC. `gmtime_r` then splits them without shifting them by a time zone a second time.
  auto seconds =
      static_cast<std::time_t>((localTicks - engine::kUnixEpochTicks) / engine::kTicksPerSecond);
  std::tm parts{};
  // `gmtime_r` gives null when the year does not fit its field, which an extreme stored value can
  // cause.
  if (!gmtime_r(&seconds, &parts)) return "unknown";
  std::string text =
      fmt::format("{:04}-{:02}-{:02}{}{:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, iso ? 'T' : ' ', parts.tm_hour, parts.tm_min, parts.tm_sec);
  if (!iso) return text;
  const engine::WallClock& clock = engine::wallClock();
  // The offset is wanted at a UTC moment, but only the local reading is known. The inner call
  // gives a first offset, taking it away gives the UTC moment, and the outer call asks again
  // there. With an offset of two hours, 17:48:33 local is looked up at 15:48:33, which matters
  // near a change of the clocks.
  int64_t offset = clock.utcOffsetTicksAt(localTicks - clock.utcOffsetTicksAt(localTicks));
  int64_t minutes = offset / (engine::kTicksPerSecond * 60);
  // The sign is taken off before hours and minutes are split, since dividing a negative number
  // would give both parts a minus. An offset of -210 minutes becomes 210, then 3 and 30, and
  // prints as "-03:30".
  int64_t size = minutes < 0 ? -minutes : minutes;
  return text + fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', size / 60, size % 60);
}

// The menu opens the first mission, and the garage gives the first aircraft, whatever the save
// holds; the others count only at exactly 1.
bool missionUnlocked(int index) {
  return index == 0 || GameData::GetMissionUnlocked(index) == 1;
}
bool aircraftOwned(int index) {
  return index == 0 || GameData::GetAircraftUnlocked(index) == 1;
}

// A stored value the game does not know shows as itself rather than as a guess.
std::string choiceName(int value, std::initializer_list<const char*> names) {
  // `names` must be listed in the order of the stored values, starting at 0. With three names, 1
  // gives the second one and 3 gives "unknown (3)".
  if (value >= 0 && static_cast<size_t>(value) < names.size()) return names.begin()[value];
  return fmt::format("unknown ({})", value);
}

// Needs an engine with the save's store in place. `ordered_json` keeps the keys in the order they
// are written here, where the plain `json` type would sort them by name.
void printJson(std::ostream& out, const std::vector<content::AircraftData>& catalogue) {
  nlohmann::ordered_json missions = nlohmann::ordered_json::array();
  for (int i = 0; i < MissionData::kMissionCount; ++i) {
    auto index = static_cast<size_t>(i);
    // A list whose entries are all pairs starting with a string becomes a JSON object, so each
    // push adds one object to the array.
    missions.push_back({{"index", i},
                        {"number", missionNumber(i)},
                        {"title", MissionData::MissionHeader[index]},
                        {"reward", MissionData::MissionReward[index]},
                        {"unlocked", missionUnlocked(i)}});
  }
  // Created as an array from the start, so that an empty catalogue prints as [] and not as null.
  nlohmann::ordered_json aircraft = nlohmann::ordered_json::array();
  for (size_t i = 0; i < catalogue.size(); ++i) {
    auto index = static_cast<int>(i);
    aircraft.push_back({{"index", index},
                        {"name", catalogue[i].name},
                        {"price", catalogue[i].price},
                        {"owned", aircraftOwned(index)}});
  }
  nlohmann::ordered_json earn = nlohmann::ordered_json::object();
  for (const EarnFlag& flag : kEarnFlags)
    earn[std::string(flag.key)] = earnPaid(flag);
  Settings settings = readSettings();
  nlohmann::ordered_json status = {
      {"cash", GameData::GetTotalCash()},
      {"missions", std::move(missions)},
      {"aircraft", std::move(aircraft)},
      {"settings",
       {{"sound", settings.sound},
        {"vibration", settings.vibration},
        {"units", settings.units},
        {"controls", settings.controls},
        {"layout", settings.layout},
        {"quality", settings.quality},
        {"control_type", settings.controlType}}},
      {"daily_reward",
       {{"claimed_at", localTime(game::DailyTimestamp::ReadLocal(), true)},
        {"available", game::MainMenuGUI::DailyRewardAvailable()}}},
      {"earn", std::move(earn)}};
  // A hand-edited save may hold text that is not UTF-8; it must not cost the whole report.
  out << status.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

// `hasProgress` changes only the first line. The values below it come from the engine's store,
// which holds nothing when there is no progress, so the accessors answer with their defaults.
void printText(std::ostream& out, const std::string& file, bool hasProgress,
               const std::vector<content::AircraftData>& catalogue) {
  out << "Save: " << file << (hasProgress ? "" : " (nothing saved yet: these are the defaults)")
      << '\n';
  out << "Cash: " << game::FormatThousands(GameData::GetTotalCash()) << "\n\n";

  // The widest title is measured before any row is printed, because each row pads its title to
  // that width to keep the later columns in line.
  size_t titleWidth = 0;
  for (std::string_view title : MissionData::MissionHeader) {
    titleWidth = std::max(titleWidth, title.size());
  }
  out << "Missions:\n";
  for (int i = 0; i < MissionData::kMissionCount; ++i) {
    auto index = static_cast<size_t>(i);
    // The inner braces in `{:<{}}` take the argument right after the title as the width, so
    // `titleWidth` must stay directly behind it.
    out << fmt::format("  {}  {:<{}}  reward {:>6}  {:<8}  --mission {}\n", missionNumber(i),
                       MissionData::MissionHeader[index], titleWidth,
                       game::FormatThousands(MissionData::MissionReward[index]),
                       missionUnlocked(i) ? "unlocked" : "locked", i);
  }

  size_t nameWidth = 0;
  for (const content::AircraftData& a : catalogue)
    nameWidth = std::max(nameWidth, a.name.size());
  out << "\nAircraft:\n";
  for (size_t i = 0; i < catalogue.size(); ++i) {
    auto index = static_cast<int>(i);
    // The index is printed first because it is the aircraft's place in the catalogue, the same
    // number that `aircraftOwned` looks up.
    out << fmt::format("  {:>2}  {:<{}}  price {:>7}  {}\n", index, catalogue[i].name, nameWidth,
                       game::FormatThousands(catalogue[i].price),
                       aircraftOwned(index) ? "owned" : "not owned");
  }
  out << '\n';

  Settings s = readSettings();
  out << "Settings:\n";
  out << "  Sound: " << (s.sound ? "on" : "off") << '\n';
  out << "  Vibration: " << (s.vibration ? "on" : "off") << '\n';
  // The position of each name in these lists is the stored value it stands for, so reordering a
  // list would change what an existing save is said to hold.
  out << "  Speed unit: " << choiceName(s.units, {"kilometres per hour", "miles per hour", "knots"})
      << '\n';
  out << "  Controls: "
      << choiceName(s.controls, {"device tilt", "on-screen buttons", "on-screen joystick"}) << '\n';
  out << "  Control layout: " << choiceName(s.layout, {"left-hand", "right-hand"}) << '\n';
  out << "  Graphics quality: " << choiceName(s.quality, {"high", "medium", "low"}) << '\n';
  out << "  Control type: " << choiceName(s.controlType, {"type 1", "type 2"}) << '\n';

  out << "\nDaily reward: last claimed " << localTime(game::DailyTimestamp::ReadLocal(), false)
      << " (local time), "
      << (game::MainMenuGUI::DailyRewardAvailable() ? "available now" : "not available yet")
      << '\n';
  out << "Earn screen:";
  // Starts as a space after the colon and turns into a comma and a space once the first flag is
  // out, so the list has no trailing comma.
  const char* separator = " ";
  for (const EarnFlag& flag : kEarnFlags) {
    out << separator << flag.words << (earnPaid(flag) ? " paid" : " not paid yet");
    separator = ", ";
  }
  out << '\n';
}

int runStatus(const StatusOptions& options) {
  content::AircraftData::Load aircraft =
      content::AircraftData::load(content::AircraftData::defaultFile());
  // Both forms take aircraft names and prices from the catalogue, so without it the command stops
  // before it looks at the save.
  if (!aircraft.ok()) {
    std::cerr << "fernflight status: " << aircraft.error << '\n';
    return kExitUsage;
  }
  SaveFile::Check check = options.save.check();
  if (!check.error.empty()) {
    std::cerr << "fernflight status: " << check.error << '\n';
    return kExitUsage;
  }
  // Without progress on disk there is nothing to open, and opening would create the save.
  std::shared_ptr<engine::PreferenceStore> store;
  if (check.hasProgress) {
    std::string error;
    // With `forTheGame` false, a file that turns out not to be a save is reported as an error and
    // stays in place.
    store = options.save.open(error, false);
    if (!store) {
      std::cerr << "fernflight status: " << error << '\n';
      return kExitUsage;
    }
  } else {
    store = std::make_shared<engine::MemoryPreferenceStore>();
  }
  // The accessors used for printing find the store through the engine, which exists only while
  // this body runs, so all the output has to happen in here.
  return runWithStore(std::move(store), [&] {
    if (options.json) {
      printJson(std::cout, aircraft.aircraft);
    } else {
      printText(std::cout, options.save.path().string(), check.hasProgress, aircraft.aircraft);
    }
    return kExitOk;
  });
}

}  // namespace

Command declareStatusCommand(CLI::App& cli) {
  // Shared with the returned action, because CLI11 writes into these fields during parsing, when
  // this function has already returned.
  auto options = std::make_shared<StatusOptions>();
  CLI::App* parser =
      cli.add_subcommand("status", "Show the saved cash, missions, aircraft and settings");
  parser->add_flag("--json", options->json, "Print one JSON object instead of text");
  options->save.addOption(*parser);
  return {parser, [options] { return runStatus(*options); }};
}

}  // namespace app
