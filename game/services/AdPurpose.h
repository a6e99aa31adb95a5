#pragma once

namespace game {

/// What an interstitial is shown before: the action the scene's ad reaction performs once the
/// ad is over. The numbers are the ad manager's `interstitialAdVal`, kept as they are because
/// the analytics record and saved data carry them.
enum class InterstitialPurpose : int {
  Home = 2,          // the game scene's result or pause panel: back to the menu
  Retry = 3,         // fly the mission again
  NextMission = 4,   // go on to the next mission
  GaragePlay = 5,    // the menu's garage: fly the chosen aircraft
  SettingsBack = 6,  // the menu's settings: close them
  MissionPanel = 7,  // the menu: open the mission selection (no ad is shown)
};

/// What a rewarded video is watched for: the reward the scene's ad reaction grants when it paid.
/// The numbers are the ad manager's `rewardAdIndex`, kept for the same reasons.
enum class RewardedPurpose : int {
  Cash = 1,           // +500 cash
  DoubleReward = 2,   // double the mission reward
  DailyReward = 3,    // the daily reward
  MissionBonus = 4,   // the mission selection's bonus
  SkipMission = 5,    // skip a failed mission
  AircraftTrial = 6,  // try a locked aircraft
  DoubleSpeed = 7,    // the HUD's X2 speed
};

}  // namespace game
