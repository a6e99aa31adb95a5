#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/Vector2.h"

namespace engine {

class Engine;

/// Which way keyboard or gamepad focus moves over a screen.
enum class UiNavigation { Left, Right, Up, Down };

/// One engine's pointers and focus on its UI: which control took each pointer that is down, and
/// which control keyboard or gamepad focus rests on. Made on first use as an engine service;
/// hosts and tests reach it through `UiEvents`. Pointer ids are the host's own (a mouse, a
/// finger id); the first `UiControl::kMaxPointers` pointers down at once are followed, more are
/// ignored until one lifts. Following pointers allocates nothing.
class UiPointers {
 public:
  explicit UiPointers(Engine& engine) : engine_(engine) {}

  UiControl* down(int64_t id, Vector2 screenPoint);
  void move(int64_t id, Vector2 screenPoint);
  void up(int64_t id, Vector2 screenPoint);
  void cancelAll();
  UiControl* captured(int64_t id) const;
  int downCount() const;

  bool navigate(UiNavigation direction);
  UiControl* submit();
  UiControl* focused() const;
  void clearFocus();

 private:
  struct Slot {
    bool used = false;
    int64_t id = 0;
    Ref<UiControl> control{nullptr, "UiPointers.control"};
    Ref<UiCanvas> canvas{nullptr, "UiPointers.canvas"};
  };

  Slot* find(int64_t id);
  const Slot* find(int64_t id) const;
  void end(Slot& slot);
  int index(const Slot& slot) const { return static_cast<int>(&slot - slots_.data()); }
  // The pressable controls a touch at their centre would reach, with their centres on screen.
  void reachable(std::vector<std::pair<UiControl*, Vector2>>& out) const;
  void setFocus(UiControl* control);

  Engine& engine_;
  std::array<Slot, UiControl::kMaxPointers> slots_{};
  Ref<UiControl> focus_{nullptr, "UiPointers.focus"};
};

}  // namespace engine
