#pragma once

#include <memory>
#include <string>

#include "engine/core/CurrentInstance.h"
#include "platform/web/WebRequest.h"

namespace platform {

/// The game's way to the web: picture downloads and XML document fetches. Requests run without
/// blocking the frame; each completes on the engine's main thread. While a `WebRequests` lives
/// it is the current one, which game code reaches through `web()`; one made while another lives
/// stands in for it until it goes.
class WebRequests {
 public:
  WebRequests();
  virtual ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  /// The current web service, or null.
  static WebRequests* current();

  /// Starts downloading `url` (http or https) and decoding it as a picture into RGBA8 pixels.
  virtual std::shared_ptr<TextureRequest> getTexture(std::string url) = 0;
  /// Starts fetching the XML document at `url` (http or https), parsing it and selecting the
  /// nodes at the XPath `nodePath`. A document without such nodes is no error: its node set is
  /// empty.
  virtual std::shared_ptr<XmlRequest> getXml(std::string url, std::string nodePath) = 0;

 private:
  engine::CurrentInstance<WebRequests> current_{*this};
};

/// The current web service; throws `std::logic_error` when none is running.
WebRequests& web();

}  // namespace platform
