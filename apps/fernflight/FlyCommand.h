#pragma once

#include "apps/fernflight/Command.h"

namespace app {

/// Exit status of `fernflight fly` when a mission flown was not completed.
inline constexpr int kExitMissionFailed = 1;

/// `fernflight fly [--mission N|all] [--aircraft A] [--realtime] [--double] [--json]
/// [--prefs FILE] [--events FILE] [--ads fill|nofill] [--seed S]`: opens the game as a player
/// does (splash, then "Game" for the chosen mission and aircraft) on the headless host and lets
/// the autopilot fly the mission. When the result panel shows, it reads it out (title, number,
/// reward, bonus, time, cash) and, 2 s of game time later, leaves through the panel: home after
/// one mission; with `all`, the next-mission button from mission 0 on, and home after the last
/// (15) or after a failure.
/// `--double` waits for the double-reward offer and takes it first. The save is the player's
/// (or `--prefs`): flying pays rewards and unlocks missions as the game does.
///
/// With `--json`, one line per mission: {"mission", "title", "outcome" ("completed" or "failed"),
/// "reward", "bonus", "time", "cash_after"}. On a terminal, a progress line shows while flying.
/// `--events FILE` writes the analytics record as JSON lines as it happens, one flushed line per
/// event with its game time and mission. SIGINT or SIGTERM ends the run between frames, with
/// the lines and the save whole, exit status 128 + the signal's number.
///
/// Exit status 0 when every mission flown was completed, 1 otherwise, 2 for a bad command line
/// or bad data (one line naming the file, the entry and the field; the save is not touched).
Command declareFlyCommand(CLI::App& cli);

}  // namespace app
