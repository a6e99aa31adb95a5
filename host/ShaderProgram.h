#pragma once

#include <epoxy/gl.h>

#include <initializer_list>
#include <string_view>

namespace host {

/// A vertex attribute's name in a shader and the location it is bound to before linking.
struct AttributeLocation {
  GLuint location;
  const char* name;
};

/// Compiles and links a vertex and a fragment shader into a program. `what` names the shaders
/// in the error ("UI", "world"): a shader that does not compile or link throws
/// std::runtime_error with the driver's log, and leaves no shader or program behind.
GLuint linkShaderProgram(std::string_view what, const char* vertex, const char* fragment,
                         std::initializer_list<AttributeLocation> attributes = {});

}  // namespace host
