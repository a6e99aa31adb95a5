#pragma once

#include <memory>

namespace engine {
class SqlitePreferenceStore;
}

namespace app {

struct GameFiles;
struct PlayOptions;

/// Plays the game in a window on `store` as `options` ask (see `declarePlayCommand`); returns
/// the exit status.
int playInWindow(const PlayOptions& options, const GameFiles& files,
                 std::shared_ptr<engine::SqlitePreferenceStore> store);

}  // namespace app
