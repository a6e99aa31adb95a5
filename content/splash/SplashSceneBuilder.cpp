/*
 * Registers a scene builder that sets up a canvas with a video screen and title, a camera behind
 * them, and the component that runs the splash. Nothing is created until the engine calls the
 * builder.
 */
#include "content/splash/SplashSceneBuilder.h"

#include "content/Widgets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/frontend/SplashScene.h"

namespace content {

void SplashSceneBuilder::registerWith(engine::Engine& engine) {
  // The lambda captures nothing and works only on the engine passed to it, so it holds no
  // reference to the outer one.
  engine.registerScene(kSceneName, [](engine::Engine& e) {
    engine::SceneObject& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::UiCanvas>();
    engine::SceneObject& screen = canvas.createChild("VideoScreen");
    // Anchors at opposite corners span the whole canvas, so no size is given.
    screen.addComponent<engine::UiRect>(engine::UiRectSettings{
        .anchorMin = engine::Vector2::zero(), .anchorMax = engine::Vector2::one(), .size = {}});
    auto& player = screen.addComponent<engine::VideoPlayer>();
    player.setClip({"SplashClip", kClipSeconds});
    // While the clip plays: the game's name on the dark of the camera's sky.
    e.createObject("SplashCamera").addComponent<engine::Camera>().background = {0.05f, 0.08f, 0.14f,
                                                                                1};
    label(canvas, "Title", engine::Vector2::half(), {1400, 140}, "FERNHOLLOW FLIGHT",
          style::kTitleSize);
    auto& splash = e.createObject("SplashScene").addComponent<game::SplashScene>();
    // The player must exist before this hand-over.
    splash.vp = player;
  });
}

}  // namespace content
