#include <csignal>

#include "apps/fernflight/Cli.h"
#include "apps/fernflight/WindowProgram.h"

int main(int argc, char** argv) {
  // A file size limit makes a write fail, which the save reports, instead of ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
#ifdef FERNFLIGHT_WINDOW_PROGRAM
  // When the window program cannot be run, this one's `play` says so.
  if (app::WindowProgram::wanted(argc, argv))
    app::WindowProgram::replaceThisProcess(FERNFLIGHT_WINDOW_PROGRAM, argv);
#endif
  return app::run(argc, argv);
}
