#pragma once

namespace content {

/// The data folder of the source tree the game was built from, for a game run from its build
/// folder; nullptr for an installed game, which finds its data beside its own prefix only. The
/// installed executable links its own definition (apps/fernflight/InstalledData.cpp), so the
/// source tree's path is not even in it.
const char* buildTreeDataFolder();

}  // namespace content
