#pragma once

#include <string>
#include <string_view>

#include "engine/core/NameMap.h"
#include "engine/ui/Color.h"

namespace engine {

/// Values every material of the scene can read by name: floats and colours that effects write
/// (a fire's burn progress, say). One table per engine, reached through `shaderGlobals()`; a
/// value is global, so the last writer wins. Names are compared exactly; reading a name nobody
/// wrote gives 0 (or transparent black). Writing and reading an existing name allocate nothing.
class ShaderGlobals {
 public:
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  bool hasFloat(std::string_view name) const;
  void setColor(std::string_view name, Color value);
  Color getColor(std::string_view name) const;
  bool hasColor(std::string_view name) const;

 private:
  NameMap<float> floats_;
  NameMap<Color> colors_;
};

/// The shader values of the running engine; throws `std::logic_error` when no engine runs.
ShaderGlobals& shaderGlobals();

}  // namespace engine
