#pragma once

#include <string>

namespace app {

/// Where the game has a window, its `play` command is a program of its own beside `fernflight`:
/// the other commands then start without loading SDL and the display, sound and input libraries
/// it brings, a third of a short run's time.
class WindowProgram {
 public:
  /// Whether `argv` (as `main` has it) asks for the window's command: `play`, or its help.
  static bool wanted(int argc, char** argv);
  /// Runs the program `name` from this executable's folder, with `argv`, in place of this
  /// process. Returns only when that cannot be done, saying why.
  static std::string replaceThisProcess(const char* name, char** argv);
};

}  // namespace app
