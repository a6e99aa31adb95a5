/*
 * Keeps named floats and colours in two separate maps inside an engine service, so one name can
 * hold a float and a colour at once.
 */
#include "engine/effects/ShaderGlobals.h"

#include "engine/core/Engine.h"

namespace engine {

ShaderGlobals& shaderGlobals() {
  return Engine::require().service<ShaderGlobals>();
}

void ShaderGlobals::setFloat(std::string_view name, float value) {
  put(floats_, name, value);
}

float ShaderGlobals::getFloat(std::string_view name) const {
  auto found = floats_.find(name);
  // A miss adds no entry, so hasFloat can still tell a name nobody wrote from one written as 0.
  return found == floats_.end() ? 0.f : found->second;
}

bool ShaderGlobals::hasFloat(std::string_view name) const {
  return floats_.contains(name);
}

void ShaderGlobals::setColor(std::string_view name, Color value) {
  put(colors_, name, value);
}

Color ShaderGlobals::getColor(std::string_view name) const {
  auto found = colors_.find(name);
  return found == colors_.end() ? Color::clear() : found->second;
}

bool ShaderGlobals::hasColor(std::string_view name) const {
  return colors_.contains(name);
}

}  // namespace engine
