#pragma once

#include "apps/fernflight/Command.h"

namespace app {

/// `fernflight play [--autopilot] [--mission N] [--size WxH] [--fullscreen] [--prefs FILE]
/// [--frames N [--screenshot FILE]]`: opens the game in a window on its splash and runs it as a
/// player plays it. `--autopilot` lets the autopilot press the menus and fly, from mission N
/// (else 0) on; without it, `--mission N` walks the menus to that mission's garage and hands over.
/// `--frames N` runs N frames of 1/60 s each, as fast as they draw, and stops; `--screenshot`
/// writes the last one as PNG.
///
/// Without a display (DISPLAY and WAYLAND_DISPLAY unset, and SDL_VIDEODRIVER not naming a
/// driver that needs none, such as offscreen), one line says so and the exit status is 2, as
/// for a bad command line or save. 1 when the window cannot be opened or the picture written.
Command declarePlayCommand(CLI::App& cli);

}  // namespace app
