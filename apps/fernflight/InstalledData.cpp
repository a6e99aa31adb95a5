#include "content/BuildTreeData.h"

// Linked only into the installed executable: its data comes from its prefix, never from the
// source tree it was built from.
namespace content {

const char* buildTreeDataFolder() {
  return nullptr;
}

}  // namespace content
