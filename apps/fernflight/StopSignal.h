#pragma once

namespace app {

/// SIGINT and SIGTERM as a request to stop: once `install()` has run, either signal only sets a
/// flag, which the frame loops (`FrameSource`) read after every frame. The run then winds down
/// between frames: no line is cut short and no save write is torn.
class StopSignal {
 public:
  /// Catches SIGINT and SIGTERM from now on; clears an earlier request.
  static void install();
  /// Whether one of them has come since `install()`.
  static bool raised();
  /// The signal that came, 0 when none.
  static int signal();
  /// The exit status for a run stopped by `signal()`: 128 plus its number.
  static int exitStatus() { return 128 + signal(); }
};

}  // namespace app
