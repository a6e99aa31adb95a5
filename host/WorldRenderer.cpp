#include "host/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

#include "engine/render/RenderList.h"
#include "host/ShaderProgram.h"

namespace host {
namespace {

using engine::RenderItem;
using engine::RenderShape;
using Kind = engine::RenderShape::Kind;

constexpr int kMaxPointLights = 4;
// How quickly distance fades into the haze, per world unit: half gone at about 4 km.
constexpr float kFogDensity = 1.7e-4f;
// The haze is worked out at the corners, so the ground's large flat shapes (the sea, the grass
// beyond the fields) are cut into cells no wider than this. Right under the eye a cell's haze is
// then a few steps of a colour channel too thick, blended smoothly; finer cells cost the
// software renderer more in corners than they save.
constexpr float kHazeCell = 1000;
constexpr int kMostHazeCells = 64;
// Without a directional light in the scene, the sun stands high in the south-west.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(-0.35f, 0.8f, -0.45f));
const glm::vec3 kDefaultSunColour{1.0f, 0.96f, 0.88f};
constexpr float kSunStrength = 0.62f;
// Ring meshes differ in how thick the tube is against the hoop; they are made per ratio, in
// steps of this size.
constexpr float kRingRatioStep = 1.f / 256;
// The sky's dome: fine enough rings for the haze's band at the horizon, one of them on it. Below
// the horizon the sky is the haze, the colour the picture is cleared to, unless the sun stands
// low enough for its glow (which fades out within this angle of it) to reach down there: then
// a skirt of the dome goes a little further down. The ground covers most of what lies below
// the horizon, and the software renderer pays for every pixel of the sky it tests.
constexpr int kDomeRings = 25, kDomeSegments = 32;
constexpr int kSkirtRings = 3;
constexpr float kSkirtRadians = glm::radians(12.f);
constexpr float kSunGlowRadians = glm::radians(40.f);
// The sun's disc, as an angle across, and how far out it is drawn (within every far plane).
constexpr float kSunDiscRadians = 0.045f;
constexpr float kSunDiscDistance = 0.5f;
// A round shape whose extent on the screen is below this many pixels is drawn coarse.
constexpr float kSmallShapePixels = 40;
constexpr int kSmallRings = 6, kSmallSegments = 10;
// Below this many pixels (a far tree's crown, its trunk a little nearer) a handful of corners
// makes the same picture, for a tenth of the software renderer's work per shape.
constexpr float kTinyShapePixels = 10;
constexpr int kTinyRings = 3, kTinySegments = 5;
// Below two pixels (a tree's crown or trunk far off) the least solid that still has a round
// shape's shading does: a three-sided double pyramid, a three-sided trunk. The software
// renderer's main thread pays for every triangle it sets up, however small.
constexpr float kSpeckShapePixels = 2;
constexpr int kSpeckRings = 2, kSpeckSegments = 3, kSpeckSides = 3;
// A ring's segments around its hoop and around its tube, by detail (full, small, tiny, speck).
constexpr std::array<std::pair<int, int>, 4> kRingSegments{{{48, 12}, {24, 8}, {12, 6}, {8, 4}}};
// Ground layers sort after every object, by height: no object is this far away.
constexpr float kGroundOrder = 1e9f;
// A height field's mesh is dropped once it has not been drawn for this many frames.
constexpr uint64_t kStaleFrames = 600;

// Light and haze are worked out at the corners and blended across each triangle (the shapes are
// boxes and smooth solids, lit by the sun, the sky and a few lamps, and the ground is cut into
// cells small enough for the haze): the software renderer pays for every instruction at every
// pixel, so the pixel only takes the blended colour.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Each shape is an instance: where it is, how its normals turn, its colour.
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uUnlit;
uniform int uLightCount;
uniform vec3 uLightPosition[4];
uniform vec3 uLightColor[4];
uniform float uLightRange[4];
uniform vec3 uHaze;
uniform float uFogDensity;
out vec4 vColour;
vec3 lit(vec3 world);
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vec3 colour = uUnlit != 0 ? aColor.rgb : lit(world.xyz);
  float fog = 1.0 - exp(-length(uEye - world.xyz) * uFogDensity);
  vColour = vec4(mix(colour, uHaze, fog), aColor.a);
}
vec3 lit(vec3 world) {
  vec3 n = normalize(aNormalMatrix * aNormal);
  // Shapes are drawn from both sides: light the side that faces the eye.
  if (dot(n, uEye - world) < 0.0) n = -n;
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  light += uSunColor * max(dot(n, uSunDirection), 0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l = uLightPosition[i] - world;
    float d = length(l);
    float reach = clamp(1.0 - d / uLightRange[i], 0.0, 1.0);
    light += uLightColor[i] * reach * reach * max(dot(n, l / max(d, 1e-4)), 0.0);
  }
  return aColor.rgb * light;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColor;
void main() {
  fragColor = vColour;
}
)";

// The sky is a dome of corners around the eye, coloured at each corner and drawn at the far
// plane's depth where no shape covered it.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uDepth;
uniform vec3 uZenith;
uniform vec3 uHaze;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vColour;
void main() {
  vec3 direction = normalize(aPosition);
  vec4 clip = uViewProjection * vec4(uEye + direction, 1.0);
  gl_Position = vec4(clip.xy, clip.w * uDepth, clip.w);
  vec3 colour = mix(uHaze, uZenith, smoothstep(0.0, 0.35, direction.y));
  float sun = max(dot(direction, uSunDirection), 0.0);
  vColour = colour + uSunColor * pow(sun, 16.0) * 0.12;
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColour;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColour, 1.0);
}
)";

// A puff is a square facing the eye, each one an instance: its centre, size, colour and how
// much haze lies over it.
const char* kPuffVertex = R"(#version 330 core
layout(location = 0) in vec3 aCentre;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aFog;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uHaze;
out vec2 vCorner;
flat out vec4 vColour;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vCorner = corner;
  vColour = vec4(mix(aColor.rgb, uHaze, aFog), aColor.a);
  vec3 world = aCentre + (uRight * corner.x + uUp * corner.y) * (aSize * 0.5);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kPuffFragment = R"(#version 330 core
in vec2 vCorner;
flat in vec4 vColour;
out vec4 fragColor;
void main() {
  float r = dot(vCorner, vCorner);
  if (r > 1.0) discard;
  fragColor = vec4(vColour.rgb, vColour.a * (1.0 - r));
}
)";

// One puff of a particle emitter (the puff shader's per-instance attributes).
struct Puff {
  glm::vec3 centre;
  float size;
  glm::vec4 colour;
  float fog;
};

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// One shape's place in a batch of the same mesh (the mesh shader's per-instance attributes).
struct Instance {
  glm::mat4 model;
  glm::mat3 normal;
  glm::vec4 colour;
};

struct Geometry {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
  }
};

// Turns every triangle of a closed solid to run counter-clockwise about its outward normals (as
// seen from outside), so that the faces turned away from the eye can be skipped.
Geometry outward(Geometry g) {
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Vertex& a = g.vertices[g.indices[i]];
    const Vertex& b = g.vertices[g.indices[i + 1]];
    const Vertex& c = g.vertices[g.indices[i + 2]];
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
      std::swap(g.indices[i + 1], g.indices[i + 2]);
  }
  return g;
}

// A unit cube centred on the origin, each face with its own normals.
Geometry box() {
  Geometry g;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    auto base = static_cast<uint32_t>(g.vertices.size());
    for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
      g.vertices.push_back({(n + u * a + v * b) * 0.5f, n});
    g.quad(base, base + 1, base + 2, base + 3);
  }
  return g;
}

// A sphere of diameter 1.
Geometry sphere(int rings = 16, int segments = 24) {
  const auto kRings = static_cast<float>(rings);
  const auto kSegments = static_cast<float>(segments);
  Geometry g;
  for (int r = 0; r <= rings; ++r) {
    float phi = glm::pi<float>() * static_cast<float>(r) / kRings;
    for (int s = 0; s <= segments; ++s) {
      float theta = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      g.vertices.push_back({n * 0.5f, n});
    }
  }
  // The first and last rows meet at a pole: each of their cells is one triangle.
  const auto last = static_cast<uint32_t>(rings - 1);
  for (uint32_t r = 0; r <= last; ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = r * static_cast<uint32_t>(segments + 1) + s;
      uint32_t b = a + static_cast<uint32_t>(segments) + 1;
      if (r != last) g.indices.insert(g.indices.end(), {a, b, b + 1});
      if (r != 0) g.indices.insert(g.indices.end(), {a, b + 1, a + 1});
    }
  }
  return g;
}

// An upright cylinder of diameter 1 and height 1, centred, with caps.
Geometry cylinder(int segments = 24) {
  const auto kSegments = static_cast<uint32_t>(segments);
  const auto kSlices = static_cast<float>(segments);
  Geometry g;
  for (uint32_t s = 0; s <= kSegments; ++s) {
    float theta = glm::two_pi<float>() * static_cast<float>(s) / kSlices;
    glm::vec3 n{std::cos(theta), 0, std::sin(theta)};
    g.vertices.push_back({n * 0.5f + glm::vec3(0, -0.5f, 0), n});
    g.vertices.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n});
  }
  for (uint32_t s = 0; s < kSegments; ++s)
    g.quad(2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
  // Each cap is a fan from its first corner: two triangles fewer than the sides it has.
  for (float y : {-0.5f, 0.5f}) {
    auto first = static_cast<uint32_t>(g.vertices.size());
    for (uint32_t s = 0; s < kSegments; ++s) {
      float theta = glm::two_pi<float>() * static_cast<float>(s) / kSlices;
      g.vertices.push_back({{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, {0, y * 2, 0}});
    }
    for (uint32_t s = 1; s + 1 < kSegments; ++s)
      g.indices.insert(g.indices.end(), {first, first + s, first + s + 1});
  }
  return g;
}

// A torus lying in the x-z plane, outer diameter 1, its tube `ratio` of that thick.
Geometry ring(float ratio, int hoopSegments, int tubeSegments) {
  const auto kMajor = static_cast<uint32_t>(hoopSegments);
  const auto kMinor = static_cast<uint32_t>(tubeSegments);
  float minor = std::clamp(ratio, 0.001f, 1.f) * 0.5f;
  float major = 0.5f - minor;
  Geometry g;
  for (uint32_t i = 0; i <= kMajor; ++i) {
    float u = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kMajor);
    glm::vec3 around{std::cos(u), 0, std::sin(u)};
    for (uint32_t j = 0; j <= kMinor; ++j) {
      float v = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(kMinor);
      glm::vec3 n = around * std::cos(v) + glm::vec3(0, std::sin(v), 0);
      g.vertices.push_back({around * major + n * minor, n});
    }
  }
  for (uint32_t i = 0; i < kMajor; ++i) {
    for (uint32_t j = 0; j < kMinor; ++j) {
      uint32_t a = i * (kMinor + 1) + j, b = a + kMinor + 1;
      g.quad(a, b, b + 1, a + 1);
    }
  }
  return g;
}

// A band of the sky about the eye, of unit radius, seen from inside: from `top` to `bottom`,
// angles down from the zenith.
Geometry dome(int rings, int segments, float top, float bottom) {
  Geometry g;
  for (int r = 0; r <= rings; ++r) {
    float phi = top + (bottom - top) * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      g.vertices.push_back({n, -n});
    }
  }
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = r * static_cast<uint32_t>(segments + 1) + s;
      uint32_t b = a + static_cast<uint32_t>(segments) + 1;
      // At the zenith a cell is one triangle.
      if (r == 0 && top == 0)
        g.indices.insert(g.indices.end(), {a, b, b + 1});
      else
        g.quad(a, b, b + 1, a + 1);
    }
  }
  return g;
}

// How many haze cells an extent is cut into.
int hazeCells(float extent) {
  return std::clamp(static_cast<int>(std::ceil(extent / kHazeCell)), 1, kMostHazeCells);
}

// A unit square in the x-z plane facing up, cut into `columns` by `rows` cells.
Geometry plane(int columns = 1, int rows = 1) {
  Geometry g;
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      g.vertices.push_back({{static_cast<float>(c) / static_cast<float>(columns) - 0.5f, 0,
                             static_cast<float>(r) / static_cast<float>(rows) - 0.5f},
                            {0, 1, 0}});
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      auto a = static_cast<uint32_t>(r * (columns + 1) + c);
      auto b = a + static_cast<uint32_t>(columns + 1);
      g.quad(a, b, b + 1, a + 1);
    }
  }
  return g;
}

// The grid of a height field in its object's units, first sample at the origin.
Geometry heightField(const RenderShape& shape) {
  Geometry g;
  int columns = shape.heightColumns;
  if (columns < 2 || shape.heights.size() < static_cast<size_t>(columns) * 2) return g;
  int rows = static_cast<int>(shape.heights.size() / static_cast<size_t>(columns));
  float dx = shape.size.x / static_cast<float>(columns - 1);
  float dz = shape.size.z / static_cast<float>(rows - 1);
  auto h = [&](int c, int r) {
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    return shape.heights[static_cast<size_t>(r) * columns + c];
  };
  auto normal = [&](int c, int r) {
    return glm::vec3{(h(c - 1, r) - h(c + 1, r)) / (2 * dx), 1,
                     (h(c, r - 1) - h(c, r + 1)) / (2 * dz)};
  };
  // Each sample's cell is cut into `cut` by `cut` haze cells that lie on its two triangles.
  int cut = hazeCells(std::max(dx, dz));
  cut = std::max(1, std::min(cut, kMostHazeCells * 4 / std::max(columns - 1, rows - 1)));
  int fineColumns = (columns - 1) * cut + 1, fineRows = (rows - 1) * cut + 1;
  g.vertices.reserve(static_cast<size_t>(fineColumns) * static_cast<size_t>(fineRows));
  for (int fr = 0; fr < fineRows; ++fr) {
    for (int fc = 0; fc < fineColumns; ++fc) {
      int c = std::min(fc / cut, columns - 2), r = std::min(fr / cut, rows - 2);
      float u = static_cast<float>(fc - c * cut) / static_cast<float>(cut);
      float v = static_cast<float>(fr - r * cut) / static_cast<float>(cut);
      float h00 = h(c, r), h10 = h(c + 1, r), h01 = h(c, r + 1), h11 = h(c + 1, r + 1);
      // The cell's diagonal runs from (c, r) to (c + 1, r + 1).
      float y = u <= v ? h00 + v * (h01 - h00) + u * (h11 - h01)
                       : h00 + u * (h10 - h00) + v * (h11 - h10);
      glm::vec3 n = glm::mix(glm::mix(normal(c, r), normal(c + 1, r), u),
                             glm::mix(normal(c, r + 1), normal(c + 1, r + 1), u), v);
      g.vertices.push_back({{static_cast<float>(fc) * dx / static_cast<float>(cut), y,
                             static_cast<float>(fr) * dz / static_cast<float>(cut)},
                            glm::normalize(n)});
    }
  }
  for (int r = 0; r + 1 < fineRows; ++r) {
    for (int c = 0; c + 1 < fineColumns; ++c) {
      auto a = static_cast<uint32_t>(r * fineColumns + c);
      auto b = a + static_cast<uint32_t>(fineColumns);
      g.quad(a, b, b + 1, a + 1);
    }
  }
  return g;
}

glm::mat4 toGlm(const engine::Matrix4& m) {
  return glm::make_mat4(m.m);
}

glm::vec3 toGlm(engine::Vector3 v) {
  return {v.x, v.y, v.z};
}

glm::vec3 rgb(engine::Color c) {
  return {c.r, c.g, c.b};
}

// A hash of three numbers into [0, 1), for scattering puffs the same way every run.
float scatter(uint64_t a, uint64_t b, uint64_t c) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^
               (c + 1) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 32;
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

struct WorldRenderer::Mesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  uint64_t lastUsed = 0;

  // `instances` is the buffer that each batch of shapes is written to before it is drawn.
  Mesh(const Geometry& g, GLuint instances) {
    count = static_cast<GLsizei>(g.indices.size());
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    auto attribute = [](GLuint location, GLint size, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(offset));
      glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c)
      attribute(2 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c)
      attribute(6 + c, 3, offsetof(Instance, normal) + c * sizeof(glm::vec3));
    attribute(9, 4, offsetof(Instance, colour));
    glBindVertexArray(0);
  }
  ~Mesh() {
    glDeleteBuffers(1, &ebo);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
  }
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
};

struct WorldRenderer::Gl {
  struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, eye, sunDirection, sunColor, skyAmbient, groundAmbient, haze, fogDensity,
        unlit, lightCount, lightPosition, lightColor, lightRange;
  } mesh;
  GLuint instances = 0;
  struct SkyProgram {
    GLuint id = 0;
    GLint depth, viewProjection, eye, zenith, haze, sunDirection, sunColor;
  } sky;
  struct PuffProgram {
    GLuint id = 0;
    GLint viewProjection, right, up, haze;
  } puff;
  // Without arrays: what it draws takes the attributes' current values (the sun's disc).
  GLuint emptyVao = 0;
  // The frame's particle puffs, all drawn at once from one buffer.
  GLuint puffVao = 0, puffBuffer = 0;
  std::vector<Puff> puffs;
  GLuint framebuffer = 0, colour = 0, depth = 0;
  int targetWidth = 0, targetHeight = 0;
  // The last picture's size.
  int width = 0, height = 0;

  std::unique_ptr<Mesh> box, sphere, cylinder, plane, dome, skirt;
  // Round shapes a few pixels across are drawn with fewer corners.
  std::unique_ptr<Mesh> smallSphere, smallCylinder, tinySphere, tinyCylinder, speckSphere,
      speckCylinder;
  // Rings by their tube's thickness (in steps) and their detail.
  std::map<std::pair<int, Detail>, std::unique_ptr<Mesh>> rings;
  // Planes by how many haze cells they are cut into, across and along.
  std::map<std::pair<int, int>, std::unique_ptr<Mesh>> planes;
  std::unordered_map<uint64_t, std::unique_ptr<Mesh>> heightFields;

  // The last picture's view.
  glm::mat4 viewProjection{1};
  // The view's four sides (left, right, bottom, top) as planes facing inwards, of unit normal.
  // They meet at the eye, so together they also cut away what lies behind it.
  std::array<glm::vec4, 4> sides{};
  glm::vec3 eye{0};
  glm::vec3 haze{0};
  bool hasView = false;

  ~Gl() {
    glDeleteProgram(mesh.id);
    glDeleteProgram(sky.id);
    glDeleteProgram(puff.id);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &puffVao);
    glDeleteBuffers(1, &puffBuffer);
    glDeleteBuffers(1, &instances);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
  }
};

WorldRenderer::WorldRenderer() : gl_(std::make_unique<Gl>()) {
  Gl& g = *gl_;
  g.mesh.id = linkShaderProgram("world", kMeshVertex, kMeshFragment);
  auto u = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
  GLuint m = g.mesh.id;
  g.mesh.viewProjection = u(m, "uViewProjection");
  g.mesh.eye = u(m, "uEye");
  g.mesh.sunDirection = u(m, "uSunDirection");
  g.mesh.sunColor = u(m, "uSunColor");
  g.mesh.skyAmbient = u(m, "uSkyAmbient");
  g.mesh.groundAmbient = u(m, "uGroundAmbient");
  g.mesh.haze = u(m, "uHaze");
  g.mesh.fogDensity = u(m, "uFogDensity");
  g.mesh.unlit = u(m, "uUnlit");
  g.mesh.lightCount = u(m, "uLightCount");
  g.mesh.lightPosition = u(m, "uLightPosition");
  g.mesh.lightColor = u(m, "uLightColor");
  g.mesh.lightRange = u(m, "uLightRange");
  g.sky.id = linkShaderProgram("world", kSkyVertex, kSkyFragment);
  GLuint s = g.sky.id;
  g.sky.depth = u(s, "uDepth");
  g.sky.viewProjection = u(s, "uViewProjection");
  g.sky.eye = u(s, "uEye");
  g.sky.zenith = u(s, "uZenith");
  g.sky.haze = u(s, "uHaze");
  g.sky.sunDirection = u(s, "uSunDirection");
  g.sky.sunColor = u(s, "uSunColor");
  g.puff.id = linkShaderProgram("world", kPuffVertex, kPuffFragment);
  GLuint p = g.puff.id;
  g.puff.viewProjection = u(p, "uViewProjection");
  g.puff.right = u(p, "uRight");
  g.puff.up = u(p, "uUp");
  g.puff.haze = u(p, "uHaze");
  glGenVertexArrays(1, &g.emptyVao);
  glGenVertexArrays(1, &g.puffVao);
  glGenBuffers(1, &g.puffBuffer);
  glBindVertexArray(g.puffVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.puffBuffer);
  auto puffAttribute = [](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Puff),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
  };
  puffAttribute(0, 3, offsetof(Puff, centre));
  puffAttribute(1, 1, offsetof(Puff, size));
  puffAttribute(2, 4, offsetof(Puff, colour));
  puffAttribute(3, 1, offsetof(Puff, fog));
  glBindVertexArray(0);

  // Never empty, so that a mesh drawn without instances (the sky) reads inside it.
  glGenBuffers(1, &g.instances);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  Instance one{};
  glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STREAM_DRAW);
  g.box = std::make_unique<Mesh>(outward(box()), g.instances);
  g.sphere = std::make_unique<Mesh>(outward(sphere()), g.instances);
  g.cylinder = std::make_unique<Mesh>(outward(cylinder()), g.instances);
  g.smallSphere = std::make_unique<Mesh>(outward(sphere(kSmallRings, kSmallSegments)), g.instances);
  g.smallCylinder = std::make_unique<Mesh>(outward(cylinder(kSmallSegments)), g.instances);
  g.tinySphere = std::make_unique<Mesh>(outward(sphere(kTinyRings, kTinySegments)), g.instances);
  g.speckSphere = std::make_unique<Mesh>(outward(sphere(kSpeckRings, kSpeckSegments)), g.instances);
  g.speckCylinder = std::make_unique<Mesh>(outward(cylinder(kSpeckSides)), g.instances);
  g.tinyCylinder = std::make_unique<Mesh>(outward(cylinder(kTinySegments)), g.instances);
  g.plane = std::make_unique<Mesh>(plane(), g.instances);
  g.dome = std::make_unique<Mesh>(dome(kDomeRings, kDomeSegments, 0, glm::half_pi<float>()),
                                  g.instances);
  g.skirt = std::make_unique<Mesh>(dome(kSkirtRings, kDomeSegments, glm::half_pi<float>(),
                                        glm::half_pi<float>() + kSkirtRadians),
                                   g.instances);

  // Depth from 1 at the near plane to 0 at the far one spends the float's precision evenly
  // over distance; it needs depth in [0, 1] clip space.
  reversedDepth_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  // A 32-bit fixed-point depth buffer keeps reversed depth as sharp as a float one does (what
  // the float rounds away lies below the buffer's step): then the window's own will do.
  GLint depthType = GL_NONE, depthBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
  if (depthType != GL_NONE)
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  intoWindow_ = reversedDepth_ && depthBits >= 32;
}

WorldRenderer::~WorldRenderer() = default;

size_t WorldRenderer::cachedHeightFields() const {
  return gl_->heightFields.size();
}

void WorldRenderer::ensureTarget(int widthPx, int heightPx) {
  Gl& g = *gl_;
  if (g.framebuffer && g.targetWidth == widthPx && g.targetHeight == heightPx) return;
  if (!g.framebuffer) {
    glGenFramebuffers(1, &g.framebuffer);
    glGenRenderbuffers(1, &g.colour);
    glGenRenderbuffers(1, &g.depth);
  }
  g.targetWidth = widthPx;
  g.targetHeight = heightPx;
  glBindRenderbuffer(GL_RENDERBUFFER, g.colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, widthPx, heightPx);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glRenderbufferStorage(GL_RENDERBUFFER,
                        reversedDepth_ ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, widthPx,
                        heightPx);
  glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the world's framebuffer cannot be made");
}

const WorldRenderer::Mesh& WorldRenderer::meshFor(const RenderItem& item, Detail detail) {
  Gl& g = *gl_;
  switch (item.kind) {
    case Kind::Box:
      return *g.box;
    case Kind::Sphere:
      return detail == Detail::Full    ? *g.sphere
             : detail == Detail::Small ? *g.smallSphere
             : detail == Detail::Tiny  ? *g.tinySphere
                                       : *g.speckSphere;
    case Kind::Cylinder:
      return detail == Detail::Full    ? *g.cylinder
             : detail == Detail::Small ? *g.smallCylinder
             : detail == Detail::Tiny  ? *g.tinyCylinder
                                       : *g.speckCylinder;
    case Kind::Plane: {
      std::pair cells{hazeCells(item.size.x), hazeCells(item.size.z)};
      if (cells == std::pair{1, 1}) return *g.plane;
      auto& mesh = g.planes[cells];
      if (!mesh) mesh = std::make_unique<Mesh>(plane(cells.first, cells.second), g.instances);
      return *mesh;
    }
    case Kind::Ring: {
      float ratio = item.size.x > 0 ? item.size.y / item.size.x : 0.1f;
      int step = static_cast<int>(std::lround(ratio / kRingRatioStep));
      auto& mesh = g.rings[{step, detail}];
      if (!mesh) {
        auto [hoop, tube] = kRingSegments[static_cast<size_t>(detail)];
        mesh = std::make_unique<Mesh>(
            outward(ring(static_cast<float>(step) * kRingRatioStep, hoop, tube)), g.instances);
      }
      return *mesh;
    }
    case Kind::HeightField:
      break;
  }
  auto& mesh = g.heightFields[item.meshKey];
  if (!mesh) mesh = std::make_unique<Mesh>(heightField(*item.shape), g.instances);
  mesh->lastUsed = frame_;
  return *mesh;
}

void WorldRenderer::dropStaleMeshes() {
  std::erase_if(gl_->heightFields,
                [&](const auto& entry) { return frame_ - entry.second->lastUsed > kStaleFrames; });
}

namespace {

Instance instanceOf(const RenderItem& item) {
  glm::vec3 size = toGlm(item.size);
  glm::vec3 scale{1};
  switch (item.kind) {
    case Kind::Box:
      scale = size;
      break;
    case Kind::Sphere:
    case Kind::Ring:
      scale = glm::vec3(size.x);
      break;
    case Kind::Cylinder:
      scale = {size.x, size.y, size.x};
      break;
    case Kind::Plane:
      scale = {size.x, 1, size.z};
      break;
    case Kind::HeightField:
      break;
  }
  Instance instance;
  instance.model = glm::scale(toGlm(item.model()), scale);
  glm::mat3 linear{instance.model};
  instance.normal =
      std::abs(glm::determinant(linear)) > 1e-12f ? glm::inverseTranspose(linear) : linear;
  instance.colour = {item.color.r, item.color.g, item.color.b, item.color.a};
  return instance;
}

// Solids show only their faces towards the eye (outlines show every edge); planes and the
// ground are seen from both sides.
bool solid(const RenderItem& item) {
  return item.kind != Kind::Plane && item.kind != Kind::HeightField && !item.wireframe;
}

bool mirrored(const Instance& instance) {
  return glm::determinant(glm::mat3(instance.model)) < 0;
}

// The largest length one of the model's axes takes: every shape's own mesh lies within one unit
// of its centre, so this bounds how far the shape reaches from it.
float extentOf(const Instance& instance) {
  return std::max({glm::length(glm::vec3(instance.model[0])),
                   glm::length(glm::vec3(instance.model[1])),
                   glm::length(glm::vec3(instance.model[2]))});
}

// The same for the shape's round: an upright cylinder is round across x and z only.
float roundExtentOf(const RenderItem& item, const Instance& instance) {
  if (item.kind != Kind::Cylinder) return extentOf(instance);
  return std::max(glm::length(glm::vec3(instance.model[0])),
                  glm::length(glm::vec3(instance.model[2])));
}

std::array<glm::vec4, 4> sidesOf(const glm::mat4& viewProjection) {
  glm::vec4 x{viewProjection[0][0], viewProjection[1][0], viewProjection[2][0],
              viewProjection[3][0]};
  glm::vec4 y{viewProjection[0][1], viewProjection[1][1], viewProjection[2][1],
              viewProjection[3][1]};
  glm::vec4 w{viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
              viewProjection[3][3]};
  std::array<glm::vec4, 4> sides{w + x, w - x, w + y, w - y};
  for (glm::vec4& side : sides)
    side /= std::max(glm::length(glm::vec3(side)), 1e-12f);
  return sides;
}

// Whether any of the shape can lie inside the view. Height fields are meshes of their own size
// and are always drawn.
bool inView(const std::array<glm::vec4, 4>& sides, const RenderItem& item,
            const Instance& instance) {
  if (item.kind == Kind::HeightField) return true;
  glm::vec3 centre{instance.model[3]};
  float reach = extentOf(instance);
  for (const glm::vec4& side : sides)
    if (glm::dot(glm::vec3(side), centre) + side.w < -reach) return false;
  return true;
}

}  // namespace

void WorldRenderer::drawInstances(const Mesh& mesh, const void* instances, size_t count,
                                  bool culled, bool mirror) {
  if (mesh.count == 0 || count == 0) return;
  // In this left-handed world an outward face runs clockwise on the screen, unless a mirroring
  // scale turns it round.
  if (culled) {
    glEnable(GL_CULL_FACE);
    glFrontFace(mirror ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glBindBuffer(GL_ARRAY_BUFFER, gl_->instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances,
               GL_STREAM_DRAW);
  glBindVertexArray(mesh.vao);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++drawCalls_;
}

void WorldRenderer::drawItem(const RenderItem& item) {
  Instance instance = instanceOf(item);
  if (!inView(gl_->sides, item, instance)) return;
  drawInstances(meshFor(item), &instance, 1, solid(item), mirrored(instance));
}

void WorldRenderer::drawBatched(const std::vector<RenderItem>& items,
                                const std::vector<uint32_t>& order) {
  // Shapes of one mesh go in one draw, in their order; a batch is drawn where its first shape
  // comes, so that near shapes still go before far ones on the whole.
  for (Batch& batch : batches_)
    batch.instances.clear();
  batchesUsed_ = 0;
  for (uint32_t i : order) {
    const RenderItem& item = items[i];
    Instance instance = instanceOf(item);
    if (!inView(gl_->sides, item, instance)) continue;
    // How many corners a round shape needs follows how wide it is across its round.
    float across = roundExtentOf(item, instance) * pixelsPerUnitAtOne_ /
                   std::max(glm::distance(glm::vec3(instance.model[3]), gl_->eye), 1e-3f);
    Detail detail = across < kSpeckShapePixels   ? Detail::Speck
                    : across < kTinyShapePixels  ? Detail::Tiny
                    : across < kSmallShapePixels ? Detail::Small
                                                 : Detail::Full;
    const Mesh* mesh = &meshFor(item, detail);
    bool mirror = mirrored(instance);
    auto used = batches_.begin() + static_cast<std::ptrdiff_t>(batchesUsed_);
    auto batch = std::find_if(batches_.begin(), used, [&](const Batch& b) {
      return b.mesh == mesh && b.mirror == mirror && b.culled == solid(item);
    });
    if (batch == used) {
      if (batchesUsed_ == batches_.size()) batches_.push_back({});
      batch = batches_.begin() + static_cast<std::ptrdiff_t>(batchesUsed_++);
      batch->mesh = mesh;
      batch->culled = solid(item);
      batch->mirror = mirror;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&instance);
    batch->instances.insert(batch->instances.end(), bytes, bytes + sizeof instance);
  }
  for (size_t b = 0; b < batchesUsed_; ++b) {
    const Batch& batch = batches_[b];
    drawInstances(*batch.mesh, batch.instances.data(), batch.instances.size() / sizeof(Instance),
                  batch.culled, batch.mirror);
  }
}

void WorldRenderer::drawClearOnly(int widthPx, int heightPx, engine::Color color) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, widthPx, heightPx);
  glClearColor(color.r, color.g, color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  drawCalls_ = 0;
}

void WorldRenderer::draw(const engine::RenderList& list, int widthPx, int heightPx) {
  Gl& g = *gl_;
  ++frame_;
  drawCalls_ = 0;
  const engine::RenderCamera* camera = list.camera();
  if (!camera || widthPx <= 0 || heightPx <= 0) {
    g.hasView = false;
    drawClearOnly(std::max(widthPx, 0), std::max(heightPx, 0), engine::Color::black());
    return;
  }
  g.width = widthPx;
  g.height = heightPx;
  if (intoWindow_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    ensureTarget(widthPx, heightPx);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  }
  glViewport(0, 0, widthPx, heightPx);

  // The view: the camera's forward axis is +z and its up +y, in a left-handed world.
  glm::vec3 eye = toGlm(camera->position);
  glm::vec3 forward = toGlm(camera->rotation * engine::Vector3::forward());
  glm::vec3 up = toGlm(camera->rotation * engine::Vector3::up());
  float aspect = static_cast<float>(widthPx) / static_cast<float>(heightPx);
  float fov = glm::radians(std::clamp(camera->fieldOfView, 1.f, 179.f));
  float nearClip = std::max(camera->nearClip, 1e-3f);
  float farClip = std::max(camera->farClip, nearClip * 2);
  glm::mat4 view = glm::lookAtLH(eye, eye + forward, up);
  glm::mat4 projection = reversedDepth_ ? glm::perspectiveLH_ZO(fov, aspect, farClip, nearClip)
                                        : glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
  glm::mat4 viewProjection = projection * view;
  g.viewProjection = viewProjection;
  g.sides = sidesOf(viewProjection);
  g.eye = eye;
  pixelsPerUnitAtOne_ = static_cast<float>(heightPx) / (2 * std::tan(fov / 2));
  g.hasView = true;

  // The sun: the first directional light, else the default one.
  glm::vec3 sunDirection = kDefaultSunDirection;
  glm::vec3 sunColour = kDefaultSunColour * kSunStrength;
  int pointLights = 0;
  glm::vec3 lightPositions[kMaxPointLights]{};
  glm::vec3 lightColours[kMaxPointLights]{};
  float lightRanges[kMaxPointLights]{};
  bool sunFound = false;
  for (const engine::RenderLight& light : list.lights()) {
    if (light.kind == engine::Light::Kind::Directional) {
      if (sunFound) continue;
      sunFound = true;
      sunDirection = -glm::normalize(toGlm(light.direction));
      sunColour = rgb(light.color) * light.intensity * kSunStrength;
    } else if (pointLights < kMaxPointLights) {
      lightPositions[pointLights] = toGlm(light.position);
      lightColours[pointLights] = rgb(light.color) * light.intensity;
      lightRanges[pointLights] = std::max(light.range, 1e-3f);
      ++pointLights;
    }
  }
  glm::vec3 zenith = rgb(camera->background);
  glm::vec3 haze = glm::mix(zenith, glm::vec3(0.86f, 0.9f, 0.94f), 0.55f);
  g.haze = haze;

  glClearColor(haze.r, haze.g, haze.b, 1);
  if (reversedDepth_) {
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glClearDepthf(0);
    glDepthFunc(GL_GREATER);
  } else {
    glClearDepthf(1);
    glDepthFunc(GL_LESS);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  passDone(Pass::Clear);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  glUseProgram(g.mesh.id);
  glUniformMatrix4fv(g.mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(g.mesh.eye, 1, glm::value_ptr(eye));
  glUniform3fv(g.mesh.sunDirection, 1, glm::value_ptr(sunDirection));
  glUniform3fv(g.mesh.sunColor, 1, glm::value_ptr(sunColour));
  glUniform3f(g.mesh.skyAmbient, 0.62f, 0.66f, 0.72f);
  glUniform3f(g.mesh.groundAmbient, 0.42f, 0.40f, 0.36f);
  glUniform3fv(g.mesh.haze, 1, glm::value_ptr(haze));
  glUniform1f(g.mesh.fogDensity, kFogDensity);
  glUniform1i(g.mesh.unlit, 0);
  glUniform1i(g.mesh.lightCount, pointLights);
  glUniform3fv(g.mesh.lightPosition, kMaxPointLights, glm::value_ptr(lightPositions[0]));
  glUniform3fv(g.mesh.lightColor, kMaxPointLights, glm::value_ptr(lightColours[0]));
  glUniform1fv(g.mesh.lightRange, kMaxPointLights, lightRanges);

  // Opaque shapes first; the see-through ones wait for the sky. The software renderer pays for
  // every pixel it shades, so the near shapes go first and hide what lies behind them before it
  // is shaded: objects from near to far, then the ground's layers from the highest down (a
  // runway before the grass it lies on).
  const std::vector<RenderItem>& items = list.items();
  depths_.resize(items.size());
  order_.clear();
  opaque_.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const RenderItem& item = items[i];
    if (item.wireframe) continue;
    engine::Vector3 centre = item.model().position();
    if (item.color.a < 1) {
      depths_[i] = glm::dot(toGlm(centre) - eye, forward);
      order_.push_back(i);
      continue;
    }
    bool ground = item.kind == Kind::HeightField || item.kind == Kind::Plane;
    depths_[i] = ground ? kGroundOrder - centre.y : glm::distance(toGlm(centre), eye);
    opaque_.push_back(i);
  }
  std::sort(opaque_.begin(), opaque_.end(),
            [&](uint32_t a, uint32_t b) { return depths_[a] < depths_[b]; });
  drawBatched(items, opaque_);
  passDone(Pass::Opaque);

  // The sky fills only what no shape covered: its depth is the far plane's.
  glUseProgram(g.sky.id);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(reversedDepth_ ? GL_GEQUAL : GL_LEQUAL);
  glUniform1f(g.sky.depth, reversedDepth_ ? 0.f : 1.f);
  glUniformMatrix4fv(g.sky.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(g.sky.eye, 1, glm::value_ptr(eye));
  glUniform3fv(g.sky.zenith, 1, glm::value_ptr(zenith));
  glUniform3fv(g.sky.haze, 1, glm::value_ptr(haze));
  glUniform3fv(g.sky.sunDirection, 1, glm::value_ptr(sunDirection));
  glUniform3fv(g.sky.sunColor, 1, glm::value_ptr(sunColour));
  glBindVertexArray(g.dome->vao);
  glDrawElements(GL_TRIANGLES, g.dome->count, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  if (std::asin(std::clamp(sunDirection.y, -1.f, 1.f)) < kSunGlowRadians) {
    glBindVertexArray(g.skirt->vao);
    glDrawElements(GL_TRIANGLES, g.skirt->count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  glDepthFunc(reversedDepth_ ? GL_GREATER : GL_LESS);

  // The sun's disc, a soft puff far out along the sun's direction, behind every shape.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glm::vec3 right = toGlm(camera->rotation * engine::Vector3::right());
  glUseProgram(g.puff.id);
  glUniformMatrix4fv(g.puff.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(g.puff.right, 1, glm::value_ptr(right));
  glUniform3fv(g.puff.up, 1, glm::value_ptr(up));
  glUniform3fv(g.puff.haze, 1, glm::value_ptr(haze));
  float sunDistance = farClip * kSunDiscDistance;
  glm::vec3 sunCentre = eye + sunDirection * sunDistance;
  glm::vec3 disc = glm::min(glm::vec3(1), sunColour / kSunStrength);
  glBindVertexArray(g.emptyVao);
  glVertexAttrib3fv(0, glm::value_ptr(sunCentre));
  glVertexAttrib1f(1, sunDistance * kSunDiscRadians);
  glVertexAttrib4f(2, disc.r, disc.g, disc.b, 1);
  glVertexAttrib1f(3, 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++drawCalls_;
  passDone(Pass::Sky);

  // See-through shapes from far to near, over everything opaque, writing no depth.
  glUseProgram(g.mesh.id);
  std::sort(order_.begin(), order_.end(),
            [&](uint32_t a, uint32_t b) { return depths_[a] > depths_[b]; });
  for (uint32_t i : order_)
    drawItem(items[i]);

  if (showWireframes_) {
    glUniform1i(g.mesh.unlit, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (const RenderItem& item : items) {
      if (!item.wireframe) continue;
      RenderItem opaque = item;
      opaque.color.a = 1;
      drawItem(opaque);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glUniform1i(g.mesh.unlit, 0);
  }
  passDone(Pass::Transparent);

  // Particles: each playing emitter shows the puffs alive now, each leaving along the
  // emitter's up axis, scattered, growing and fading over its lifetime.
  glDisable(GL_CULL_FACE);
  if (!list.particles().empty()) {
    g.puffs.clear();
    for (const engine::RenderParticles& emitter : list.particles()) {
      const engine::ParticleSystem::Look& look = emitter.look;
      float lifetime = std::max(look.lifetime, 0.05f);
      int count = std::clamp(static_cast<int>(emitter.emissionRate * lifetime), 1, 48);
      glm::vec3 origin = toGlm(emitter.position);
      glm::vec3 axis = toGlm(emitter.direction);
      glm::vec3 side =
          glm::normalize(std::abs(axis.y) < 0.9f ? glm::cross(axis, glm::vec3(0, 1, 0))
                                                 : glm::cross(axis, glm::vec3(1, 0, 0)));
      glm::vec3 other = glm::cross(axis, side);
      for (int i = 0; i < count; ++i) {
        double phase = list.time() / lifetime + static_cast<double>(i) / count;
        auto cycle = static_cast<uint64_t>(std::floor(phase));
        auto age = static_cast<float>(phase - std::floor(phase));
        float a = scatter(emitter.key, static_cast<uint64_t>(i), cycle) * 2 - 1;
        float b = scatter(emitter.key, static_cast<uint64_t>(i) + 1000, cycle) * 2 - 1;
        glm::vec3 heading = glm::normalize(axis + (side * a + other * b) * look.spread);
        glm::vec3 centre = origin + heading * (look.speed * lifetime * age);
        g.puffs.push_back(
            {.centre = centre,
             .size = look.size * (0.6f + 0.8f * age),
             .colour = {look.color.r, look.color.g, look.color.b, look.color.a * (1 - age)},
             .fog = hazeAt(glm::length(centre - eye))});
      }
    }
    // One draw for them all, in their order, for the software renderer's sake.
    glUseProgram(g.puff.id);
    glBindVertexArray(g.puffVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.puffBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.puffs.size() * sizeof(Puff)),
                 g.puffs.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(g.puffs.size()));
    ++drawCalls_;
  }

  passDone(Pass::Particles);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glUseProgram(0);
  if (reversedDepth_) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);

  if (!intoWindow_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, widthPx, heightPx, 0, 0, widthPx, heightPx, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  if (frame_ % kStaleFrames == 0) dropStaleMeshes();
}

engine::Color WorldRenderer::haze() const {
  return {gl_->haze.r, gl_->haze.g, gl_->haze.b, 1};
}

float WorldRenderer::hazeAt(float distance) {
  return 1.f - std::exp(-distance * kFogDensity);
}

engine::Vector3 WorldRenderer::eye() const {
  return {gl_->eye.x, gl_->eye.y, gl_->eye.z};
}

std::optional<engine::Vector2> WorldRenderer::project(engine::Vector3 world) const {
  const Gl& g = *gl_;
  if (!g.hasView) return std::nullopt;
  glm::vec4 clip = g.viewProjection * glm::vec4(toGlm(world), 1);
  if (clip.w <= 0) return std::nullopt;
  glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
  return engine::Vector2{(ndc.x * 0.5f + 0.5f) * static_cast<float>(g.width),
                         (0.5f - ndc.y * 0.5f) * static_cast<float>(g.height)};
}

}  // namespace host
