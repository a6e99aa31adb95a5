#pragma once

namespace app {

/// Runs `fernflight <command> [options]` and returns the exit status: 0 on success, 2 for a bad
/// command line or a save that cannot be used (after one line on standard error naming it).
int run(int argc, char** argv);

}  // namespace app
