#pragma once

namespace engine {
class Engine;
}

namespace content {

/// What every scene that asks for full-screen ads carries, in this order: the analytics sender
/// (published before the ad manager's first request), the saved sound and quality applied as
/// the scene opens, the ad manager with its close events bound to its entry points (the first
/// manager made stays for the whole run, later copies remove themselves), and the scene's own
/// reaction to finished ads.
void buildSceneServices(engine::Engine& engine);

}  // namespace content
