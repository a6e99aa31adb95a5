#include "engine/ui/UiEvent.h"

#include <fmt/format.h>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine::detail {

void runListener(const Component* owner, const char* event, void* context, void (*call)(void*)) {
  Engine* running = Engine::current();
  if (running && owner) {
    running->guard(*owner, event, [&] { call(context); });
    return;
  }
  // An event without a widget or outside a running engine still keeps one listener's fault
  // from reaching the others.
  try {
    call(context);
  } catch (const std::exception& e) {
    log().error(fmt::format("{}: {}: {}", describeOwner(owner), event, e.what()));
  } catch (...) {
    log().error(fmt::format("{}: {}: an unknown error was thrown", describeOwner(owner), event));
  }
}

void throwListenerTargetGone(const std::string& target) {
  throw ContentError(fmt::format("a listener calls {}, which was destroyed", target));
}

}  // namespace engine::detail
