/*
 * Computes text widths and line metrics arithmetically from constant font data. Horizontal
 * advances are summed as whole font units and converted to pixels once, so rounding does not build
 * up per character. Vertical metrics scale the ascent and descent by the same em size. Nothing is
 * changed after construction, so results depend on the arguments alone.
 */
#include "engine/ui/BuiltinTextMeasure.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// DejaVu Sans: 2048 units to the em, ascent 1901, descent 483, no line gap.
constexpr float kUnitsPerEm = 2048;
constexpr float kAscent = 1901;
// Kept as a positive distance below the baseline, so the line height adds it to the ascent.
constexpr float kDescent = 483;

// Advances of ' ' to '~' in font units, regular and bold.
constexpr std::array<uint16_t, 95> kRegular{
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
// Must keep the order and length of the regular table, because both are indexed by character code
// minus 0x20.
constexpr std::array<uint16_t, 95> kBold{
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};
// Most letters beyond ASCII are accented Latin ones, about as wide as 'e'.
constexpr uint16_t kOtherRegular = 1260;
constexpr uint16_t kOtherBold = 1389;

}  // namespace

const BuiltinTextMeasure& BuiltinTextMeasure::instance() {
  static const BuiltinTextMeasure measure;
  return measure;
}

// Expects UTF-8; control characters, newlines included, add nothing, so the text is measured as
// one line. Continuation bytes are skipped so that a longer character counts once: regular "Aé" at
// 16 pixels is 1401 + 1260 = 2661 units, or about 20.8 pixels.
float BuiltinTextMeasure::width(std::string_view text, float pixelSize, bool bold) const {
  const auto& table = bold ? kBold : kRegular;
  uint32_t units = 0;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f)
      units += table[byte - 0x20];
    else if ((byte & 0xc0) != 0x80 && byte >= 0x80)  // the first byte of a longer character
      units += bold ? kOtherBold : kOtherRegular;
  }
  return static_cast<float>(units) * pixelSize / kUnitsPerEm;
}

// At 16 pixels this gives 16 * 2384 / 2048 = 18.625.
float BuiltinTextMeasure::lineHeight(float pixelSize) const {
  return pixelSize * (kAscent + kDescent) / kUnitsPerEm;
}

float BuiltinTextMeasure::ascent(float pixelSize) const {
  return pixelSize * kAscent / kUnitsPerEm;
}

}  // namespace engine
