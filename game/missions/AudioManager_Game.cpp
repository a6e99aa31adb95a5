/*
 * Publishes the scene's sound holder on creation so other components can reach it.
 */
#include "game/missions/AudioManager_Game.h"

namespace game {

void AudioManager_Game::onCreate() {
  instance = this;
}

}  // namespace game
