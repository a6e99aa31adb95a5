#pragma once

#include "apps/fernflight/Command.h"

namespace app {

/// Exit status of `fernflight designs --compare` when the folder compared differs from the
/// document the level data gives.
inline constexpr int kExitDesignsDiffer = 1;

/// `fernflight designs --out DIR [--compare DIR]`: writes the mission design document
/// (`MissionDesigns`) made from the level file and the world into DIR, creating it, and says
/// what it wrote. With `--compare`, then checks that the other folder holds the same files byte
/// for byte and no other map or page; each difference is one line on standard error naming the
/// file, with the command that remakes the document, and the exit status is 1.
///
/// Exit status 0 when written (and the same), 1 when the folders differ, 2 for a bad command
/// line, level data that does not load or a folder that cannot be written.
Command declareDesignsCommand(CLI::App& cli);

}  // namespace app
