#include "apps/fernflight/StopSignal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int number) {
  caught = number;
}

}  // namespace

void StopSignal::install() {
  caught = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted, so that a write under way when the signal comes finishes whole.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::raised() {
  return caught != 0;
}

int StopSignal::signal() {
  return static_cast<int>(caught);
}

}  // namespace app
