#include <csignal>

#include "apps/fernflight/Cli.h"

int main(int argc, char** argv) {
  // A file size limit makes a write fail, which the save reports, instead of ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
  return app::run(argc, argv);
}
