/*
 * Searches the program's own source text for quoted save keys outside game/progress and fails with
 * a list of the places. It walks the source directories, reads .cpp and .h files line by line and
 * collects path, line number and key, so one run reports every hit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every key of the save, and the prefix of every per-index key, as the save file spells them.
constexpr const char* kSavedKeys[] = {
    "TotalCash",
    "Mission_",
    "Aircraft_",
    "MasterVolume",
    "DefaultUnits",
    "DefaultControls",
    "DefaultLayout",
    "DefaultQuality",
    "DefaultVibration",
    "DefaultControlType",
    "MissionCompletedTimes",
    "VehicleUnlockRemaianingVideos_",
    "LFC",
    "MissionsScreen",
    "ShowInterstitial",
    "LevelCompleteCounter",
    "DefaultRateCounter",
    "RateUSCounter",
    "SessionsCount",
    "Timestamp",
    "TutorialLevel_01",
    "NewTutorialFailedCount",
    "FirstTimeOpen",
    "TargetHUD",
    "FacebookLiked",
    "TwitterFollow",
    "YoutubeSubscribe",
    "LinkedInFollow",
    "InstagramFollow",
};

TEST(SavedKeys, AreSpelledOnlyInTheProgressAccessors) {
  // Two steps up from the test data directory: root/a/b gives root. A trailing slash would use up
  // one of the steps.
  const fs::path root = fs::path(FERNFLIGHT_TEST_DATA).parent_path().parent_path();
  const fs::path progress = root / "game" / "progress";
  std::vector<std::string> found;
  size_t files = 0;
  for (const char* dir : {"apps", "content", "engine", "game", "host", "platform"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
        continue;
      // Exempts files directly in game/progress; one in a subdirectory of it would still be
      // searched.
      if (path.parent_path() == progress) continue;
      ++files;
      std::ifstream in(path);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        for (const char* key : kSavedKeys) {
          // The quotes belong to the search, so "Mission_" matches as a whole literal while
          // "Mission_Total" does not.
          if (line.find('"' + std::string(key) + '"') != std::string::npos)
            found.push_back(fs::relative(path, root).string() + ":" + std::to_string(number) +
                            ": " + key);
        }
      }
    }
  }
  // With a wrong root the list would be empty and the next check would pass without having read
  // anything.
  ASSERT_GT(files, 100u) << "the sources were not found under " << root;
  EXPECT_EQ(found, std::vector<std::string>{})
      << "a saved key belongs behind an accessor of GameData or Preferences";
}

}  // namespace
