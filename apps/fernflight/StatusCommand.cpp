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

#include "apps/fernflight/SaveFile.h"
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

struct Settings {
  int sound = 0;
  std::string vibration;
  int units = 0;
  int controls = 0;
  int layout = 0;
  int quality = 0;
  int controlType = 0;
};

Settings readSettings() {
  return {.sound = GameData::GetMasterVolume(),
          .vibration = GameData::GetDefaultVibration(),
          .units = GameData::GetDefaultUnits(),
          .controls = GameData::GetDefaultControls(),
          .layout = GameData::GetDefaultLayout(),
          .quality = GameData::GetDefaultQuality(),
          .controlType = GameData::GetDefaultControlType()};
}

struct EarnFlag {
  std::string_view key;
  std::string (*read)();
};
// The social pages of the earn screen, each paid once.
constexpr EarnFlag kEarnFlags[] = {
    {game::Preferences::kFacebookLiked, &game::EarnController::GetFacebookLinkClicked},
    {game::Preferences::kTwitterFollow, &game::EarnController::GetTwitterFollowClicked},
    {game::Preferences::kYoutubeSubscribe, &game::EarnController::GetYoutubeSubscribeClicked},
    {game::Preferences::kLinkedInFollow, &game::EarnController::GetLinkedInFollowClicked},
    {game::Preferences::kInstagramFollow, &game::EarnController::GetInstagramFollowClicked},
};
bool earnPaid(const EarnFlag& flag) {
  return flag.read() == "true";
}

// A local clock reading as "2020-10-13 17:48:33".
std::string localTime(int64_t localTicks) {
  auto seconds =
      static_cast<std::time_t>((localTicks - engine::kUnixEpochTicks) / engine::kTicksPerSecond);
  std::tm parts{};
  if (!gmtime_r(&seconds, &parts)) return "unknown";
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1,
                     parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

bool missionUnlocked(int index) {
  return GameData::GetMissionUnlocked(index) == 1;
}
bool aircraftOwned(int index) {
  return GameData::GetAircraftUnlocked(index) == 1;
}

// A stored value the game does not know shows as itself rather than as a guess.
std::string choiceName(int value, std::initializer_list<const char*> names) {
  if (value >= 0 && static_cast<size_t>(value) < names.size()) return names.begin()[value];
  return fmt::format("unknown ({})", value);
}

std::string qualityName(int choice) {
  if (choice >= 0 && choice <= 2) {
    return fmt::format("choice {} (engine quality level {})", choice, 2 - choice);
  }
  return fmt::format("choice {} (leaves the engine's quality level as it is)", choice);
}

void printJson(std::ostream& out) {
  nlohmann::ordered_json missions = nlohmann::ordered_json::array();
  for (int i = 0; i < MissionData::kMissionCount; ++i) {
    auto index = static_cast<size_t>(i);
    missions.push_back({{"index", i},
                        {"title", MissionData::MissionHeader[index]},
                        {"reward", MissionData::MissionReward[index]},
                        {"unlocked", missionUnlocked(i)}});
  }
  nlohmann::ordered_json aircraft = nlohmann::ordered_json::array();
  for (int i = 0; i < GameData::kAircraftCount; ++i) {
    aircraft.push_back({{"index", i}, {"owned", aircraftOwned(i)}});
  }
  nlohmann::ordered_json earn = nlohmann::ordered_json::object();
  for (const EarnFlag& flag : kEarnFlags)
    earn[std::string(flag.key)] = earnPaid(flag);
  Settings settings = readSettings();
  nlohmann::ordered_json status = {{"cash", GameData::GetTotalCash()},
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
                                    {{"claimed_at", localTime(game::DailyTimestamp::ReadLocal())},
                                     {"available", game::MainMenuGUI::DailyRewardAvailable()}}},
                                   {"earn", std::move(earn)}};
  // A hand-edited save may hold text that is not UTF-8; it must not cost the whole report.
  out << status.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void printText(std::ostream& out, const std::string& file, bool hasProgress) {
  out << "Save: " << file << (hasProgress ? "" : " (nothing saved yet: these are the defaults)")
      << '\n';
  out << "Cash: " << game::FormatThousands(GameData::GetTotalCash()) << "\n\n";

  size_t titleWidth = 0;
  for (std::string_view title : MissionData::MissionHeader) {
    titleWidth = std::max(titleWidth, title.size());
  }
  out << "Missions:\n";
  for (int i = 0; i < MissionData::kMissionCount; ++i) {
    auto index = static_cast<size_t>(i);
    out << fmt::format("  Mission {:02}  {:<{}}  reward {:>6}  {}\n", i + 1,
                       MissionData::MissionHeader[index], titleWidth,
                       game::FormatThousands(MissionData::MissionReward[index]),
                       missionUnlocked(i) ? "unlocked" : "locked");
  }

  std::vector<std::string> owned;
  for (int i = 0; i < GameData::kAircraftCount; ++i) {
    if (aircraftOwned(i)) owned.push_back(std::to_string(i));
  }
  out << "\nAircraft owned: "
      << (owned.empty() ? "none" : fmt::format("{}", fmt::join(owned, ", "))) << "\n\n";

  Settings s = readSettings();
  out << "Settings:\n";
  out << "  Sound: " << (s.sound == 1 ? "on" : "off") << '\n';
  out << "  Vibration: " << (s.vibration == "YES" ? "on" : "off") << '\n';
  out << "  Speed unit: " << choiceName(s.units, {"kilometres per hour", "miles per hour", "knots"})
      << '\n';
  out << "  Controls: "
      << choiceName(s.controls, {"device tilt", "on-screen buttons", "on-screen joystick"}) << '\n';
  out << "  Control layout: " << choiceName(s.layout, {"left-hand", "right-hand"}) << '\n';
  out << "  Graphics quality: " << qualityName(s.quality) << '\n';
  out << "  Control type: choice " << s.controlType << '\n';

  out << "\nDaily reward: last claimed " << localTime(game::DailyTimestamp::ReadLocal())
      << " (local time), "
      << (game::MainMenuGUI::DailyRewardAvailable() ? "available now" : "not available yet")
      << '\n';
  out << "Earn screen:";
  for (const EarnFlag& flag : kEarnFlags)
    out << ' ' << flag.key << (earnPaid(flag) ? " paid" : " open");
  out << '\n';
}

int runStatus(const StatusOptions& options) {
  SaveFile::Check check = options.save.check();
  if (!check.error.empty()) {
    std::cerr << "fernflight status: " << check.error << '\n';
    return kExitUsage;
  }
  // Without progress on disk there is nothing to open, and opening would create the save.
  std::shared_ptr<engine::PreferenceStore> store;
  if (check.hasProgress) {
    std::string error;
    store = options.save.open(error, false);
    if (!store) {
      std::cerr << "fernflight status: " << error << '\n';
      return kExitUsage;
    }
  } else {
    store = std::make_shared<engine::MemoryPreferenceStore>();
  }
  return runWithStore(std::move(store), [&] {
    if (options.json) {
      printJson(std::cout);
    } else {
      printText(std::cout, options.save.path().string(), check.hasProgress);
    }
    return kExitOk;
  });
}

}  // namespace

Command declareStatusCommand(CLI::App& cli) {
  auto options = std::make_shared<StatusOptions>();
  CLI::App* parser =
      cli.add_subcommand("status", "Show the saved cash, missions, aircraft and settings");
  parser->add_flag("--json", options->json, "Print one JSON object instead of text");
  options->save.addOption(*parser);
  return {parser, [options] { return runStatus(*options); }};
}

}  // namespace app
