#include "content/BuildTreeData.h"

// Alone in its file: the linker takes this definition only when no other object of the
// executable has given one.
namespace content {

const char* buildTreeDataFolder() {
  return FERNFLIGHT_DATA_DIR;
}

}  // namespace content
