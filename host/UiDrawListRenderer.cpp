/*
 * Draws a Dear ImGui draw list with OpenGL, passing triangles of flat colour through a shader that
 * skips the texture lookup. `render` first has `splitIntoRuns` cut the list's commands into runs
 * of plain or textured triangles, then uploads the vertices and indices and draws the runs in list
 * order, so later shapes still blend over earlier ones. Both programs share one vertex array and
 * differ in whether they sample. Construction, destruction and rendering all need the GL context
 * current.
 */
#include "host/UiDrawListRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "host/ShaderProgram.h"

namespace host {
namespace {

// Plain stretches shorter than this many triangles (a rim between two words) ride along with
// the textured ones around them: a change of program costs more than their pixels save.
constexpr unsigned kShortestPlainRun = 8;

// Positions are pixels with y down. With a 800 by 600 target `uScale` is (2/800, -2/600), so (0,
// 0) lands at (-1, 1), the top-left corner, and (400, 300) at the centre.
const char* kTexturedVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

const char* kTexturedFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColour * texture(uTexture, vUv);
}
)";

// Keeps locations 0 and 2 of the textured program, so the one vertex array feeds both.
const char* kPlainVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColour;
uniform vec2 uScale;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = vec4(aPosition * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

const char* kPlainFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColor;
void main() {
  fragColor = vColour;
}
)";

// The UI's programs read Dear ImGui's vertex layout: position, texture corner, colour.
GLuint link(const char* vertex, const char* fragment) {
  return linkShaderProgram("UI", vertex, fragment, {{0, "aPosition"}, {1, "aUv"}, {2, "aColour"}});
}

// Exact comparison works because Dear ImGui copies the white pixel's coordinates unchanged into
// the vertices of flat fills. `white` must therefore be the value the list was built with.
bool isWhite(const ImDrawVert& v, ImVec2 white) {
  return v.uv.x == white.x && v.uv.y == white.y;
}

}  // namespace

UiDrawListRenderer::UiDrawListRenderer() {
  textured_.id = link(kTexturedVertex, kTexturedFragment);
  textured_.scale = glGetUniformLocation(textured_.id, "uScale");
  glUseProgram(textured_.id);
  glUniform1i(glGetUniformLocation(textured_.id, "uTexture"), 0);
  glUseProgram(0);
  // A constructor that throws never gets its destructor run, so the first program has to be
  // deleted here.
  try {
    plain_.id = link(kPlainVertex, kPlainFragment);
  } catch (...) {
    glDeleteProgram(textured_.id);
    throw;
  }
  plain_.scale = glGetUniformLocation(plain_.id, "uScale");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  // The vertex array remembers this binding, so `render` gets the index buffer back by binding
  // `vao_` alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  // Normalised: colour bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiDrawListRenderer::~UiDrawListRenderer() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(plain_.id);
  glDeleteProgram(textured_.id);
}

void UiDrawListRenderer::splitIntoRuns(const ImDrawList& list, ImVec2 whitePixel,
                                       unsigned premultiplied) {
  runs_.clear();
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.UserCallback || cmd.ElemCount == 0) continue;
    auto texture = static_cast<unsigned>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
    // Runs are never joined across commands, as clip, texture and vertex offset may differ between
    // them.
    size_t firstRun = runs_.size();
    // The atlas's quads are all texture, whatever corner of it they show.
    if (texture == premultiplied && premultiplied != 0) {
      runs_.push_back({texture, cmd.ClipRect, cmd.IdxOffset, cmd.ElemCount, cmd.VtxOffset, false});
      continue;
    }
    for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
      const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset + i;
      const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset;
      bool plain = isWhite(v[idx[0]], whitePixel) && isWhite(v[idx[1]], whitePixel) &&
                   isWhite(v[idx[2]], whitePixel);
      if (runs_.size() > firstRun && runs_.back().plain == plain) {
        runs_.back().count += 3;
        continue;
      }
      // A short plain stretch joins the textured one before it, and so does what follows it.
      if (runs_.size() > firstRun + 1 && !plain && runs_.back().count < kShortestPlainRun * 3) {
        Run shortPlain = runs_.back();
        runs_.pop_back();
        runs_.back().count += shortPlain.count + 3;
        continue;
      }
      runs_.push_back({texture, cmd.ClipRect, cmd.IdxOffset + i, 3, cmd.VtxOffset, plain});
    }
  }
}

void UiDrawListRenderer::render(const ImDrawList& list, ImVec2 whitePixel, int widthPx,
                                int heightPx, unsigned premultiplied) {
  drawCalls_ = 0;
  plainDrawCalls_ = 0;
  if (widthPx <= 0 || heightPx <= 0 || list.IdxBuffer.Size == 0) return;
  splitIntoRuns(list, whitePixel, premultiplied);

  glViewport(0, 0, widthPx, heightPx);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  bool blendingPremultiplied = false;
  // Alpha has its own factors so that it adds up as coverage: white at half alpha over a clear
  // target leaves colour 0.5 and alpha 0.5, which is premultiplied.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(
      GL_ARRAY_BUFFER,
      static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
      list.VtxBuffer.Data, GL_STREAM_DRAW);
  glBufferData(
      GL_ELEMENT_ARRAY_BUFFER,
      static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
      list.IdxBuffer.Data, GL_STREAM_DRAW);

  const float scale[2] = {2.f / static_cast<float>(widthPx), -2.f / static_cast<float>(heightPx)};
  // Uniforms belong to a program, so each needs its own copy of the scale.
  for (const Program* p : {&textured_, &plain_}) {
    glUseProgram(p->id);
    glUniform2fv(p->scale, 1, scale);
  }
  const Program* current = nullptr;
  unsigned boundTexture = ~0u;
  // No run that passes the empty-clip test below can equal this, so the first one drawn always
  // sets the scissor.
  ImVec4 clip{-1, -1, -1, -1};
  for (const Run& run : runs_) {
    if (run.clip.z <= run.clip.x || run.clip.w <= run.clip.y) continue;
    const Program* wanted = run.plain ? &plain_ : &textured_;
    if (wanted != current) {
      glUseProgram(wanted->id);
      current = wanted;
    }
    bool wantsPremultiplied = !run.plain && run.texture == premultiplied && premultiplied != 0;
    if (wantsPremultiplied != blendingPremultiplied) {
      // The texture's colours already contain their alpha; multiplying again would darken soft
      // edges. The vertex colours must suit this too, and the painter gives these quads full
      // alpha.
      if (wantsPremultiplied)
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      blendingPremultiplied = wantsPremultiplied;
    }
    if (!run.plain && run.texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, run.texture);
      boundTexture = run.texture;
    }
    if (run.clip.x != clip.x || run.clip.y != clip.y || run.clip.z != clip.z ||
        run.clip.w != clip.w) {
      clip = run.clip;
      // GL measures the scissor from the bottom: at height 600, a clip from y 100 to 150 starts at
      // 450 and is 50 high.
      glScissor(static_cast<GLint>(clip.x),
                static_cast<GLint>(static_cast<float>(heightPx) - clip.w),
                static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
    }
    // Indices count from their command's vertex offset, which lets 16-bit indices serve lists of
    // more than 65536 vertices.
    glDrawElementsBaseVertex(
        GL_TRIANGLES, static_cast<GLsizei>(run.count),
        sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(run.firstIndex) * sizeof(ImDrawIdx)),
        static_cast<GLint>(run.vertexOffset));
    ++drawCalls_;
    plainDrawCalls_ += run.plain;
  }

  // Depth testing and culling stay off and the viewport stays as set; a caller needing others must
  // set them again.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
}

}  // namespace host
