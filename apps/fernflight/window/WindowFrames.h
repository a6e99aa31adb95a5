#pragma once

#include <cstdint>

#include "apps/fernflight/FrameSource.h"

namespace host {
class WindowHost;
}

namespace app {

/// The window's frames for a player: each `frame()` is one frame of the window host. When the
/// window closes, or the frame limit is reached (with its picture read), `frame()` throws
/// `Stopped`, which unwinds whatever player drove it.
class WindowFrames final : public FrameSource {
 public:
  struct Stopped {};

  /// `limit` frames at most (0: no limit); with `capture`, the last one's picture is read.
  WindowFrames(host::WindowHost& window, int64_t limit, bool capture);

  void frame() override;
  double elapsed() const override;

 private:
  host::WindowHost& window_;
  int64_t limit_;
  bool capture_;
};

}  // namespace app
