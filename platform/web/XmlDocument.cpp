/*
 * Parses a fetched document and runs an XPath query on it, reporting a failed parse and a thrown
 * XPath error alike as one line of text.
 */
#include "platform/web/XmlDocument.h"

#include <fmt/format.h>

namespace platform {

std::string XmlDocument::load(XmlDocument& into, std::string_view bytes, std::string_view name,
                              const std::string& nodePath) {
  // pugixml's `load_buffer` parses a copy of its own, so `bytes` need not outlive the call.
  const pugi::xml_parse_result parsed = into.document.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    return fmt::format("{}: not an XML document ({} at byte {})", name, parsed.description(),
                       parsed.offset);
  }
  try {
    into.nodes = into.document.select_nodes(nodePath.c_str());
  } catch (const pugi::xpath_exception& e) {
    return fmt::format("{}: bad node path \"{}\": {}", name, nodePath, e.what());
  }
  return {};
}

}  // namespace platform
