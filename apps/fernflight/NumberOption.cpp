/*
 * Builds a CLI11 check that parses the raw text itself and returns an empty string to accept it,
 * or the message that refuses it.
 */
#include "apps/fernflight/NumberOption.h"

#include <fmt/format.h>

#include <charconv>
#include <string>
#include <system_error>

namespace app {

CLI::Validator wholeNumber(std::int64_t min, std::uint64_t max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        const char* first = text.data();
        const char* last = first + text.size();
        // No single 64-bit type holds both a negative `min` and the largest `max`, so the sign
        // picks the type to parse into.
        bool negative = first != last && *first == '-';
        bool ok = false;
        if (negative) {
          std::int64_t value = 0;
          auto [end, ec] = std::from_chars(first, last, value);
          ok = ec == std::errc{} && end == last && value >= min;
        } else if (first != last && *first >= '0' && *first <= '9') {
          std::uint64_t value = 0;
          auto [end, ec] = std::from_chars(first, last, value);
          // A negative `min` cast to unsigned would become a huge bound, so a `min` of 0 or less
          // skips that test.
          ok = ec == std::errc{} && end == last && value <= max &&
               (min <= 0 || value >= static_cast<std::uint64_t>(min));
        }
        if (ok) return {};
        return fmt::format("\"{}\" is not a whole number from {} to {}", text, min, max);
      },
      "");
}

}  // namespace app
