#include "content/splash/SplashSceneBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/VideoPlayer.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/frontend/SplashScene.h"

namespace content {

void SplashSceneBuilder::registerWith(engine::Engine& engine) {
  engine.registerScene(kSceneName, [](engine::Engine& e) {
    engine::SceneObject& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::UiCanvas>();
    engine::SceneObject& screen = canvas.createChild("VideoScreen");
    screen.addComponent<engine::UiRect>(engine::UiRectSettings{
        .anchorMin = engine::Vector2::zero(), .anchorMax = engine::Vector2::one(), .size = {}});
    auto& player = screen.addComponent<engine::VideoPlayer>();
    player.setClip({"SplashClip", kClipSeconds});
    auto& splash = e.createObject("SplashScene").addComponent<game::SplashScene>();
    splash.vp = player;
  });
}

}  // namespace content
