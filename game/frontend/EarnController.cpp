/*
 * Pays a one-time reward for opening a page and remembers it as a text flag per network. A paying
 * handler hands its link and its flag setter to Pay, which opens the page, books the cash and the
 * flag, and calls onEnable to redraw. onEnable reads the flags back through the getters, so the
 * saved flags decide which buttons are swapped.
 */
#include "game/frontend/EarnController.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"

namespace game {
namespace {

// Paid per network, so all five together bring 500.
constexpr int kSocialReward = 100;

// Works one way: it does not bring an active button back, so a flag set to "false" again leaves
// the pair as it stands.
void ShowPaid(const std::string& flag, engine::Ref<engine::SceneObject>& active,
              engine::Ref<engine::SceneObject>& inactive) {
  // Exactly "true": these flags are not the case-blind "True"/"False" of the other settings.
  if (flag != "true") return;
  active->setActive(false);
  inactive->setActive(true);
}

}  // namespace

void EarnController::onEnable() {
  BG->setActive(true);
  ShowPaid(GetFacebookLinkClicked(), FacebookLikeButton_Active, FacebookLikeButton_Inactive);
  ShowPaid(GetTwitterFollowClicked(), TwitterFollowButton_Active, TwitterFollowButton_Inactive);
  ShowPaid(GetYoutubeSubscribeClicked(), YoutubeSubscribeButton_Active,
           YoutubeSubscribeButton_Inactive);
  ShowPaid(GetLinkedInFollowClicked(), LinkedInFollowButton_Active, LinkedInFollowButton_Inactive);
  ShowPaid(GetInstagramFollowClicked(), InstagramFollowButton_Active,
           InstagramFollowButton_Inactive);
}

void EarnController::onDisable() {
  BG->setActive(false);
}

void EarnController::Pay(std::string_view link, void (*setFlag)(std::string_view)) {
  engine::device().openUrl(std::string(link));
  // Lives until the end of the function, so the cash and the flag go into one batch, and onEnable
  // reads the new flag while that batch is still open.
  engine::PreferenceStore::Batch payment;
  GameData::AddTotalCash(kSocialReward);
  // Must be exactly this text, as ShowPaid accepts no other spelling.
  setFlag("true");
  onEnable();
}

// Link and setter must belong to the same network; a mixed pair would pay for one and swap the
// buttons of another.
void EarnController::OnFacebookLink_Active() {
  Pay(FacebookLink, SetFacebookLinkClicked);
}
void EarnController::OnTwitterLink_Active() {
  Pay(TwitterLink, SetTwitterFollowClicked);
}
void EarnController::OnYoutubeLink_Active() {
  Pay(YoutubeLink, SetYoutubeSubscribeClicked);
}
void EarnController::OnLinkedInLink_Active() {
  Pay(LinkedInLink, SetLinkedInFollowClicked);
}
void EarnController::OnInstagramLink_Active() {
  Pay(InstagramLink, SetInstagramFollowClicked);
}

// The link-only handlers bypass Pay, so repeated taps add no cash and leave the flag as it is.
void EarnController::OnFacebookLink_Inactive() {
  engine::device().openUrl(FacebookLink);
}
void EarnController::OnTwitterLink_Inactive() {
  engine::device().openUrl(TwitterLink);
}
void EarnController::OnYoutubeLink_Inactive() {
  engine::device().openUrl(YoutubeLink);
}
void EarnController::OnLinkedInLink_Inactive() {
  engine::device().openUrl(LinkedInLink);
}
void EarnController::OnInstagram_Inactive() {
  engine::device().openUrl(InstagramLink);
}

std::string EarnController::GetFacebookLinkClicked() {
  return Preferences::EarnFlag(Preferences::kFacebookLiked);
}
std::string EarnController::GetTwitterFollowClicked() {
  return Preferences::EarnFlag(Preferences::kTwitterFollow);
}
std::string EarnController::GetYoutubeSubscribeClicked() {
  return Preferences::EarnFlag(Preferences::kYoutubeSubscribe);
}
std::string EarnController::GetLinkedInFollowClicked() {
  return Preferences::EarnFlag(Preferences::kLinkedInFollow);
}
std::string EarnController::GetInstagramFollowClicked() {
  return Preferences::EarnFlag(Preferences::kInstagramFollow);
}

// The setters are static, so each can be passed to Pay as a plain function pointer.
void EarnController::SetFacebookLinkClicked(std::string_view Value) {
  Preferences::SetEarnFlag(Preferences::kFacebookLiked, Value);
}
void EarnController::SetTwitterFollowClicked(std::string_view Value) {
  Preferences::SetEarnFlag(Preferences::kTwitterFollow, Value);
}
void EarnController::SetYoutubeSubscribeClicked(std::string_view Value) {
  Preferences::SetEarnFlag(Preferences::kYoutubeSubscribe, Value);
}
void EarnController::SetLinkedInFollowClicked(std::string_view Value) {
  Preferences::SetEarnFlag(Preferences::kLinkedInFollow, Value);
}
void EarnController::SetInstagramFollowClicked(std::string_view Value) {
  Preferences::SetEarnFlag(Preferences::kInstagramFollow, Value);
}

}  // namespace game
