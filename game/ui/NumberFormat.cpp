#include "game/ui/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>

namespace game {

std::optional<DigitGrouping> LocaleDigitGrouping(const char* name) {
  locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t{});
  if (locale == locale_t{}) return std::nullopt;
  DigitGrouping grouping;
  std::string separator = nl_langinfo_l(THOUSANDS_SEP, locale);
  std::string sizes = nl_langinfo_l(GROUPING, locale);
  freelocale(locale);
  // A locale without grouping still shows cash in groups of three, as players expect of it.
  bool groups = !separator.empty() && !sizes.empty() && sizes[0] > 0 && sizes[0] != CHAR_MAX;
  if (groups) grouping = {std::move(separator), std::move(sizes)};
  return grouping;
}

std::string FormatThousands(int64_t value, const DigitGrouping& grouping) {
  // Through unsigned so that the most negative value has a magnitude too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);

  std::string out;
  size_t sizeIndex = 0;
  size_t inGroup = 0;
  size_t groupSize = grouping.sizes.empty() ? 0 : static_cast<unsigned char>(grouping.sizes[0]);
  // Built from the right, reversed at the end; the separator goes in reversed so that it reads
  // the right way round afterwards.
  std::string reversedSeparator(grouping.separator.rbegin(), grouping.separator.rend());
  for (size_t i = digits.size(); i-- > 0;) {
    if (groupSize > 0 && groupSize != CHAR_MAX && inGroup == groupSize) {
      out += reversedSeparator;
      inGroup = 0;
      if (sizeIndex + 1 < grouping.sizes.size()) {
        groupSize = static_cast<unsigned char>(grouping.sizes[++sizeIndex]);
      }
    }
    out += digits[i];
    ++inGroup;
  }
  if (value < 0) out += '-';
  return {out.rbegin(), out.rend()};
}

std::string FormatThousands(int64_t value) {
  // The user's locale is read once a run: each reading opens and maps its files, and every
  // screen that shows cash formats it.
  static const DigitGrouping grouping = LocaleDigitGrouping("").value_or(DigitGrouping{});
  return FormatThousands(value, grouping);
}

}  // namespace game
