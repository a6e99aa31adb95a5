// Downloads one picture the way the game does (a web request on its worker thread, the body in
// memory, then the decoder) and prints the outcome and the process's peak resident memory:
//   decoded 4096x4096 peak_kib 80123
//   error <message> peak_kib 5012
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "platform/web/CurlWebRequests.h"

namespace {

long peakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s URL\n", argv[0]);
    return 2;
  }
  engine::Engine engine;
  std::shared_ptr<platform::TextureRequest> request;
  {
    platform::CurlWebRequests web(engine);
    request = web.getTexture(argv[1]);
    if (!web.waitIdle(std::chrono::seconds(60))) {
      std::printf("error the download did not finish peak_kib %ld\n", peakKib());
      return 1;
    }
    engine.tick(0);  // the completion reaches the main thread
  }
  if (request->succeeded())
    std::printf("decoded %dx%d peak_kib %ld\n", request->result()->width, request->result()->height,
                peakKib());
  else
    std::printf("error %s peak_kib %ld\n", request->error().c_str(), peakKib());
  return 0;
}
