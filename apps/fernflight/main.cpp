#include "apps/fernflight/Cli.h"

int main(int argc, char** argv) {
  return app::run(argc, argv);
}
