#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// The earn screen: pays 100 cash, once per network, for opening each of the maker's five
/// social-network pages, then keeps the links as plain links. Each network has an active
/// button (opens the page and pays) and an inactive one (only opens it); once a network's
/// saved flag is exactly "true" the inactive one takes the active one's place.
class EarnController : public engine::Component {
 public:
  /// The screen created last; empty once it is destroyed.
  static inline engine::Ref<EarnController> Agent{nullptr, "EarnController.Agent"};

  engine::Ref<engine::SceneObject> FacebookLikeButton_Active{this, "FacebookLikeButton_Active"};
  engine::Ref<engine::SceneObject> FacebookLikeButton_Inactive{this, "FacebookLikeButton_Inactive"};
  engine::Ref<engine::SceneObject> TwitterFollowButton_Active{this, "TwitterFollowButton_Active"};
  engine::Ref<engine::SceneObject> TwitterFollowButton_Inactive{this,
                                                                "TwitterFollowButton_Inactive"};
  engine::Ref<engine::SceneObject> YoutubeSubscribeButton_Active{this,
                                                                 "YoutubeSubscribeButton_Active"};
  engine::Ref<engine::SceneObject> YoutubeSubscribeButton_Inactive{
      this, "YoutubeSubscribeButton_Inactive"};
  engine::Ref<engine::SceneObject> LinkedInFollowButton_Active{this, "LinkedInFollowButton_Active"};
  engine::Ref<engine::SceneObject> LinkedInFollowButton_Inactive{this,
                                                                 "LinkedInFollowButton_Inactive"};
  engine::Ref<engine::SceneObject> InstagramFollowButton_Active{this,
                                                                "InstagramFollowButton_Active"};
  engine::Ref<engine::SceneObject> InstagramFollowButton_Inactive{this,
                                                                  "InstagramFollowButton_Inactive"};
  /// A background shown while the screen is enabled.
  engine::Ref<engine::SceneObject> BG{this, "BG"};

  /// The maker's page on each network; both buttons of a network open the same one.
  std::string FacebookLink = "https://www.facebook.com/fernhollowgames";
  std::string TwitterLink = "https://twitter.com/fernhollowgames";
  std::string YoutubeLink = "https://www.youtube.com/@fernhollowgames";
  std::string LinkedInLink = "https://www.linkedin.com/company/fernhollowgames";
  std::string InstagramLink = "https://www.instagram.com/fernhollowgames";

  /// Publishes this screen in `Agent`.
  void onCreate() override { Agent = this; }
  /// Shows `BG` and, for every network whose flag is exactly "true", swaps its active button
  /// for the inactive one. Pairs with any other flag text are left as the scene set them.
  void onEnable() override;
  /// Hides `BG`.
  void onDisable() override;

  /// Paying operations: open the network's page, add 100 cash, store "true" as its flag and
  /// swap its buttons. They do not test the flag; the hidden active button keeps them to once.
  void OnFacebookLink_Active();
  void OnTwitterLink_Active();
  void OnYoutubeLink_Active();
  void OnLinkedInLink_Active();
  void OnInstagramLink_Active();
  /// Link-only operations: open the network's page, nothing else.
  void OnFacebookLink_Inactive();
  void OnTwitterLink_Inactive();
  void OnYoutubeLink_Inactive();
  void OnLinkedInLink_Inactive();
  void OnInstagram_Inactive();

  /// The saved flag of each network as stored ("false" when absent); only exactly "true"
  /// counts as paid.
  static std::string GetFacebookLinkClicked();
  static std::string GetTwitterFollowClicked();
  static std::string GetYoutubeSubscribeClicked();
  static std::string GetLinkedInFollowClicked();
  static std::string GetInstagramFollowClicked();
  /// Stores `Value` as the network's flag ("true" once paid).
  static void SetFacebookLinkClicked(std::string_view Value);
  static void SetTwitterFollowClicked(std::string_view Value);
  static void SetYoutubeSubscribeClicked(std::string_view Value);
  static void SetLinkedInFollowClicked(std::string_view Value);
  static void SetInstagramFollowClicked(std::string_view Value);

 private:
  void Pay(std::string_view link, void (*setFlag)(std::string_view));
};

}  // namespace game
