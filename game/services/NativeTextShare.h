#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace game {

/// Lets the player recommend the game: composes an invitation with the game's store links and
/// hands it to the phone's share sheet. Nothing comes back; a cancelled sheet and a finished
/// share look the same, and the component only waits for the player to return to the game.
class NativeTextShare : public engine::Component {
 public:
  /// The invitation, composed at start-up with the product name.
  std::string mBody;
  std::string StoreLinkIOS = "https://apps.apple.com/app/fernhollow-flight/id6472810341";
  std::string StoreLinkANDROID =
      "https://play.google.com/store/apps/details?id=com.fernhollowgames.flight";
  /// Whether the application has focus now; a running game has it until told otherwise.
  bool isFocus = true;
  /// A share is under way: from the request until the game has focus again after the chooser.
  bool isProcessing = false;

  /// The live share component, published on creation.
  static inline engine::Ref<NativeTextShare> instance{nullptr, "NativeTextShare.instance"};

  /// Publishes this component in `instance`.
  void onCreate() override;
  /// Composes `mBody`.
  void onStart() override;
  void onApplicationFocus(bool focused) override;

  /// Starts the Android share unless one is under way, in which case it does nothing.
  void ShareText();
  /// After 1 s of real time, offers the Android text through the system chooser, then waits
  /// until the game has focus again.
  engine::Sequence ShareTextInAnroid();
  /// After 1 s of real time, offers the iOS text through the native share sheet. It does not
  /// guard against overlapping shares.
  engine::Sequence ShareTextInIOS();
};

}  // namespace game
