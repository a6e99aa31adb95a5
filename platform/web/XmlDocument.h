#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace platform {

/// A parsed XML document and the nodes selected in it; the nodes point into `document`.
struct XmlDocument {
  pugi::xml_document document;
  pugi::xpath_node_set nodes;

  /// Parses `bytes` (fetched from `name`, which the error names) into `into` and selects the
  /// nodes at the XPath `nodePath`. Returns the one-line error, or "" when it worked; a
  /// document without such nodes is no error.
  static std::string load(XmlDocument& into, std::string_view bytes, std::string_view name,
                          const std::string& nodePath);
};

}  // namespace platform
