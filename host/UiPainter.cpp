/*
 * Turns the engine's UI into pixels in two passes: new pictures are first painted into a sprite
 * atlas texture, then the frame's draw list is rendered with that atlas as one of its textures.
 * The atlas survives from frame to frame and is emptied when it fills up, while raw images get GL
 * textures of their own that expire when unused. The developer overlay is a separate Dear ImGui
 * frame that reuses the framebuffer size and UI figures left by the last `draw`. All of it needs
 * the GL context current, destruction included.
 */
#include "host/UiPainter.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Texture.h"
#include "host/UiFonts.h"

namespace host {

namespace {

// The side of the texture the UI's pictures are kept in: room for every button and icon of a
// screen at 1080p, and then some.
constexpr int kAtlasSide = 2048;

// The object itself counts, so a root with two childless children gives 3.
int countBelow(const engine::SceneObject& object) {
  int n = 1;
  for (size_t i = 0; i < object.childCount(); ++i)
    n += countBelow(object.child(i));
  return n;
}

}  // namespace

// The GL textures of raw images, made on first sight and dropped a while after their last.
class UiPainter::Textures final : public UiCommandPainter::TextureSource {
 public:
  ~Textures() override {
    for (const Entry& e : entries_)
      glDeleteTextures(1, &e.id);
  }

  // Gives null for an empty image or one with too few bytes: 64 × 32 needs 8192. A known image is
  // recognised by its address, its pixels' address and its size; the pixel contents are not
  // compared.
  ImTextureID textureFor(const engine::Texture& texture) override {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < static_cast<size_t>(texture.width) * texture.height * 4)
      return nullptr;
    for (Entry& e : entries_) {
      if (e.texture == &texture && e.pixels == texture.rgba.data() && e.width == texture.width &&
          e.height == texture.height) {
        e.lastFrame = frame_;
        return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(e.id));
      }
    }
    Entry e{&texture, texture.rgba.data(), texture.width, texture.height, 0, frame_};
    glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // The default minifying filter expects mipmaps, and only level 0 is uploaded: without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.rgba.data());
    entries_.push_back(e);
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(e.id));
  }

  // Forgets textures not drawn for a few seconds: their pictures may be gone.
  void endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const Entry& e) {
      // Counted in frames, not time: an image last drawn in frame 100 is dropped once the counter
      // reaches 400, about five seconds at 60 frames a second.
      if (frame_ - e.lastFrame < 300) return false;
      glDeleteTextures(1, &e.id);
      return true;
    });
  }

 private:
  // The two pointers are only compared, never followed, so an entry may outlive the picture it was
  // made from.
  struct Entry {
    const engine::Texture* texture;
    const uint8_t* pixels;
    int width, height;
    GLuint id;
    uint64_t lastFrame;
  };
  std::vector<Entry> entries_;
  uint64_t frame_ = 0;
};

// The GL side of the sprite atlas: its texture, premultiplied, and the framebuffer that paints
// new pictures into it.
class UiPainter::AtlasTexture {
 public:
  explicit AtlasTexture(int side) : side_(side) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Kept pictures are drawn on whole pixels, one texel to a pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    // Reads `framebuffer_` and `side_`, so both must be set before this line.
    Bound bound(*this);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // A constructor that throws gets no destructor call, so the GL objects are deleted by hand;
      // `bound` still puts the earlier framebuffer back on the way out.
      glDeleteFramebuffers(1, &framebuffer_);
      glDeleteTextures(1, &texture_);
      throw std::runtime_error("the UI painter cannot paint into its sprite atlas");
    }
  }
  ~AtlasTexture() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
  }
  AtlasTexture(const AtlasTexture&) = delete;
  AtlasTexture& operator=(const AtlasTexture&) = delete;

  ImTextureID id() const { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)); }
  unsigned texture() const { return texture_; }

  // Every pixel transparent, for pictures painted afresh.
  void clear() {
    Bound bound(*this);
    GLfloat was[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, was);
    // A scissor rectangle left on would limit the clear to its inside. The test stays off
    // afterwards, whereas the clear colour is put back.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(was[0], was[1], was[2], was[3]);
  }

  // Adds to what the atlas holds without clearing it, so pictures from earlier frames stay. The
  // list's coordinates are atlas pixels, hence the atlas's side as the size.
  void paint(UiDrawListRenderer& renderer, const ImDrawList& list, ImVec2 whitePixel) {
    Bound bound(*this);
    renderer.render(list, whitePixel, side_, side_);
  }

 private:
  // The atlas's framebuffer bound for drawing while it lives, and the one before it, with its
  // viewport, again after.
  class Bound {
   public:
    explicit Bound(const AtlasTexture& atlas) {
      glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer_);
      glGetIntegerv(GL_VIEWPORT, viewport_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, atlas.framebuffer_);
      glViewport(0, 0, atlas.side_, atlas.side_);
    }
    ~Bound() {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
      glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

   private:
    GLint framebuffer_ = 0;
    GLint viewport_[4] = {};
  };

  int side_;
  GLuint texture_ = 0, framebuffer_ = 0;
};

UiPainter::UiPainter() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // No settings or log file is written, so the overlay window's place is not remembered between
  // runs.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The fonts must be in the atlas before the backend's first new frame below uploads it as a
  // texture.
  fonts_ = std::make_unique<UiFonts>(*io.Fonts);
  io.FontDefault = fonts_->overlayFont();
  ImGui::StyleColorsDark();
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui::DestroyContext(context_);
    throw std::runtime_error("the UI painter cannot start Dear ImGui's OpenGL 3 renderer");
  }
  // The fonts' texture, now: the painter draws before any overlay frame would make it.
  ImGui_ImplOpenGL3_NewFrame();
  painter_ = std::make_unique<UiCommandPainter>(*fonts_, *io.Fonts);
  try {
    renderer_ = std::make_unique<UiDrawListRenderer>();
  } catch (...) {
    // The destructor does not run when the constructor throws, so the backend and the context are
    // shut down here, in that order.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    throw;
  }
  textures_ = std::make_unique<Textures>();
  try {
    atlasTexture_ = std::make_unique<AtlasTexture>(kAtlasSide);
  } catch (...) {
    textures_.reset();
    renderer_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    throw;
  }
  // The texture was allocated without pixels, so its contents are undefined until this clear.
  atlasTexture_->clear();
  // The same side as the texture, so that places in the atlas and texels agree.
  atlas_ = std::make_unique<SpriteAtlas>(kAtlasSide);
  painter_->useAtlas(atlas_.get(), atlasTexture_->id());
}

UiPainter::~UiPainter() {
  // The backend's shutdown works on the current Dear ImGui context, and the GL objects go before
  // it.
  ImGui::SetCurrentContext(context_);
  atlasTexture_.reset();
  textures_.reset();
  renderer_.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiPainter::draw(engine::Engine& engine, int widthPx, int heightPx) {
  ImGui::SetCurrentContext(context_);
  // Kept for `drawOverlay`, which draws nothing while either is 0.
  widthPx_ = widthPx;
  heightPx_ = heightPx;
  ImGui_ImplOpenGL3_NewFrame();
  list_.collect(engine, {static_cast<float>(widthPx), static_cast<float>(heightPx)}, *fonts_);
  // An atlas that filled up last frame starts afresh: the pictures of the screen shown now
  // are painted into it again.
  if (atlas_->full()) {
    // The record of kept pictures and their pixels are emptied together, and before `paint`, which
    // may place new pictures for this frame.
    atlas_->reset();
    atlasTexture_->clear();
  }
  painter_->paint(list_, textures_.get(), &engine.log());

  ImVec2 whitePixel = ImGui::GetIO().Fonts->TexUvWhitePixel;
  // Baked before the main render, whose triangles may already read the pictures added in this
  // frame. With nothing new the framebuffer switch is spared.
  if (painter_->bakeList().IdxBuffer.Size > 0)
    atlasTexture_->paint(*renderer_, painter_->bakeList(), whitePixel);
  renderer_->render(painter_->drawList(), whitePixel, widthPx, heightPx, atlasTexture_->texture());
  textures_->endFrame();
  ++frames_;
}

void UiPainter::keepPictures(bool keep) {
  // Turning this off only detaches the atlas from the painter; the atlas object and its texture
  // stay alive for turning it on again.
  painter_->useAtlas(keep ? atlas_.get() : nullptr, atlasTexture_->id());
}

void UiPainter::setPointer(float xPx, float yPx, bool down) {
  pointerX_ = xPx;
  pointerY_ = yPx;
  pointerDown_ = down;
}

void UiPainter::drawOverlay(engine::Engine& engine, double frameMs, bool visible) {
  if (!visible || widthPx_ <= 0 || heightPx_ <= 0) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {static_cast<float>(widthPx_), static_cast<float>(heightPx_)};
  // Dear ImGui requires a time step above zero: 16 ms gives 0.016, a first frame of 0 ms gives
  // 0.0001, and a 2 second stall is cut to 0.5.
  io.DeltaTime = static_cast<float>(std::clamp(frameMs / 1000, 1e-4, 0.5));
  // A negative x, as before the first `setPointer`, means no pointer; -FLT_MAX is how Dear ImGui
  // is told so.
  io.MousePos = pointerX_ >= 0 ? ImVec2{pointerX_, pointerY_} : ImVec2{-FLT_MAX, -FLT_MAX};
  io.MouseDown[0] = pointerDown_;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();

  int objects = 0;
  engine.forEachRoot([&objects](const engine::SceneObject& root) { objects += countBelow(root); });
  // Applies only when the window first appears, so one that has been dragged stays where it was
  // put.
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.75f);
  ImGui::Begin("Developer", nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  // The rate comes from this one frame, not an average: 20 ms shows 50 fps, and 0 ms shows 0
  // instead of dividing by zero.
  ImGui::Text("frame %.2f ms (%.0f fps)", frameMs, frameMs > 0 ? 1000 / frameMs : 0.0);
  ImGui::Text("scene \"%s\"", engine.scene().name().c_str());
  ImGui::Text("objects %d", objects);
  ImGui::Text("UI %d commands, %d x %d px", static_cast<int>(list_.commands().size()), widthPx_,
              heightPx_);
  ImGui::Text("UI vertices %d", painter_->drawList().VtxBuffer.Size);
  if (!painter_->missingArt().empty()) {
    ImGui::TextColored({1, 0.3f, 1, 1}, "sprites without art:");
    for (const std::string& name : painter_->missingArt())
      ImGui::BulletText("%s", name.c_str());
  }
  ImGui::End();

  ImGui::Render();
  // Drawn into whatever framebuffer is bound, so it covers the game's UI only when called after
  // `draw`.
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace host
