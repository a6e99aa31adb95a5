#include "game/services/IconAd.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/web/WebRequests.h"

namespace game {

void IconAd::GenerateImage() {
  startSequence(IconFetch());
}

void IconAd::OnIconAdClick() {
  engine::device().openUrl(_buttonLink);
}

engine::Sequence IconAd::IconFetch() {
  std::shared_ptr<platform::TextureRequest> picture = platform::web().getTexture(_imageUrl);
  // The requests live in this sequence's frame; the conditions only look at them.
  co_await engine::WaitUntil{[request = picture.get()] { return request->done(); }};
  if (!picture->succeeded()) {
    engine::log().error(picture->error());
    co_return;
  }
  // The document only has to be there and well formed; nothing in it is read.
  std::shared_ptr<platform::XmlRequest> document =
      platform::web().getXml(_xmlURL, std::string(kGamesPath));
  co_await engine::WaitUntil{[request = document.get()] { return request->done(); }};
  if (!document->succeeded()) {
    engine::log().error(document->error());
    co_return;
  }
  IconAd_Title->setText(_iconTitleLink);
  IconAd_RawImage->setTexture(picture->result());
  transform().setLocalScale(engine::Vector3{1, 1, 1});
  object().setActive(false);
}

}  // namespace game
