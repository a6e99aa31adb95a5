#pragma once

#include <pugixml.hpp>

namespace platform {

/// A parsed XML document and the nodes selected in it; the nodes point into `document`.
struct XmlDocument {
  pugi::xml_document document;
  pugi::xpath_node_set nodes;
};

}  // namespace platform
