/*
 * Builds OpenGL programs from source text: linkShaderProgram() compiles the two shaders one after
 * the other, links them, and on a failure deletes what it made before it throws.
 */
#include "host/ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace host {
namespace {

GLuint compile(std::string_view what, GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(what) + " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GLuint linkShaderProgram(std::string_view what, const char* vertex, const char* fragment,
                         std::initializer_list<AttributeLocation> attributes) {
  GLuint vs = compile(what, GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  // compile() deletes its own failed shader but does not know the vertex shader, so that one is
  // deleted here.
  try {
    fs = compile(what, GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Bindings take effect at the next link, so they must come before glLinkProgram().
  for (const AttributeLocation& a : attributes)
    glBindAttribLocation(program, a.location, a.name);
  glLinkProgram(program);
  // While attached, the shaders are merely marked for deletion; they go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string(what) + " shaders do not link: " + log);
  }
  return program;
}

}  // namespace host
