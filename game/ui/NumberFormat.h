#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// How a locale groups the digits of whole numbers: the separator (possibly several UTF-8
/// bytes, such as a narrow no-break space) and the group sizes from the right, one byte each as
/// in the C library's grouping string (the last size repeats; 0 or CHAR_MAX ends grouping).
struct DigitGrouping {
  std::string separator = ",";
  std::string sizes = "\3";
};

/// The digit grouping of the locale `name` ("" = the user's, from LC_ALL, LC_NUMERIC and LANG),
/// or nothing when that locale is not installed. A locale that does not group (C, C.UTF-8)
/// gives the default: a comma every three digits.
std::optional<DigitGrouping> LocaleDigitGrouping(const char* name);

/// `value` in digits grouped as `grouping` says, no decimals: 1234567 → "1,234,567" with the
/// default grouping.
std::string FormatThousands(int64_t value, const DigitGrouping& grouping);
/// The same with the user's locale as the run found it at its first call, the way menus show
/// cash.
std::string FormatThousands(int64_t value);

}  // namespace game
