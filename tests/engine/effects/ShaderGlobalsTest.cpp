/*
 * Writes and reads named shader values through the global accessor and checks that they belong to
 * the engine currently alive, with zero or clear for names not written.
 */
#include <gtest/gtest.h>

#include "engine/effects/ShaderGlobals.h"
#include "support/TestEngine.h"

using engine::Color;
using testing_support::TestEngine;

namespace {

TEST(ShaderGlobals, ValuesAreGlobalToOneEngineAndTheLastWriterWins) {
  {
    TestEngine t;
    EXPECT_EQ(engine::shaderGlobals().getFloat("StartBurning"), 0.f);
    // The read above must not have registered the name.
    EXPECT_FALSE(engine::shaderGlobals().hasFloat("StartBurning"));
    engine::shaderGlobals().setFloat("StartBurning", 0.25f);
    engine::shaderGlobals().setFloat("StartBurning", 0.5f);
    EXPECT_EQ(engine::shaderGlobals().getFloat("StartBurning"), 0.5f);
    EXPECT_EQ(engine::shaderGlobals().getFloat("StopBurning"), 0.f);

    EXPECT_EQ(engine::shaderGlobals().getColor("Tint"), Color::clear());
    engine::shaderGlobals().setColor("Tint", Color::red());
    EXPECT_EQ(engine::shaderGlobals().getColor("Tint"), Color::red());
  }
  // The first engine ended with the block above, so its values must be gone.
  TestEngine next;
  EXPECT_FALSE(engine::shaderGlobals().hasFloat("StartBurning"));
  EXPECT_FALSE(engine::shaderGlobals().hasColor("Tint"));
}

}  // namespace
