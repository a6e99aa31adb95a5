#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>

namespace app {

/// A check for options that take a whole number in decimal digits, from `min` to `max`: CLI11's
/// own conversion takes an empty value as 0 and wraps "-1" or a number beyond its type. The
/// message names the value and the numbers allowed, on one line.
CLI::Validator wholeNumber(std::int64_t min, std::uint64_t max);

}  // namespace app
