#pragma once

#include "apps/fernflight/Command.h"

namespace app {

/// `fernflight reset [--prefs FILE] --yes`: deletes all saved progress, as the settings
/// screen's reset does. Without `--yes` it says so and changes nothing.
Command declareResetCommand(CLI::App& cli);

}  // namespace app
