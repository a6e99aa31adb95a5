/*
 * Compares the engine's remainder by 360 with std::fmod over signed zeros, tiny, huge and
 * non-finite angles.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Mathf.h"

namespace {

TEST(Mathf, Remainder360IsFmodBitForBit) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (float degrees : {0.f, -0.f, 1e-40f, 359.99997f, -359.99997f, 360.f, -360.f, 720.5f,
                        -1000.25f, 1e20f, kInf, -kInf, kNaN}) {
    float want = std::fmod(degrees, 360.f);
    float got = engine::remainder360(degrees);
    // Infinities and NaN give NaN, whose bits may differ, so only NaN-ness is tested. Other
    // results are compared as bits, which tells -0 from 0.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << degrees;
    } else {
      EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << degrees;
    }
  }
}

}  // namespace
