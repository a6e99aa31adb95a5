/*
 * Gathers axes, buttons, keys and pointer movement from hosts and serves them to the game. Names
 * map to indices, which the handles carry to skip the name lookup. A press or release changes the
 * held state at once, but its edge waits until readInput publishes it, and endFrame then clears
 * it. The flags pending_ and showing_ let both skip walking the switches when there are no edges
 * to move.
 */
#include "engine/input/VirtualInput.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

VirtualInput& input() {
  return Engine::require().service<VirtualInput>();
}

void VirtualInput::Switch::press() {
  // Repeated presses of a held switch make no new edge.
  if (held) return;
  held = true;
  pendingDown = true;
}

void VirtualInput::Switch::release() {
  if (!held) return;
  held = false;
  pendingUp = true;
}

void VirtualInput::Switch::take() {
  // A press and release between two calls both survive: down and up are then true together while
  // held is already false, so a quick tap is not lost.
  down = std::exchange(pendingDown, false);
  up = std::exchange(pendingUp, false);
}

uint32_t VirtualInput::lookup(NameTable& names, std::string_view name, size_t next) {
  // The caller passes its table's size as next, so a returned index equal to that size means the
  // name is new and the caller must append an entry to match.
  if (auto found = names.find(name); found != names.end()) return found->second;
  auto index = static_cast<uint32_t>(next);
  names.emplace(std::string(name), index);
  return index;
}

// ---------------------------------------------------------------------------------------------
// Axes.

AxisId VirtualInput::axisId(std::string_view name) {
  uint32_t index = lookup(axisNames_, name, axes_.size());
  if (index == axes_.size()) axes_.push_back(0);
  return {index};
}

bool VirtualInput::hasAxis(std::string_view name) const {
  return axisNames_.contains(name);
}

float VirtualInput::axis(std::string_view name) {
  // Reading an unknown name registers it with value 0; hasAxis asks without registering.
  return axes_[axisId(name).index];
}

float VirtualInput::axis(AxisId id) const {
  // Only the range is checked: another engine's handle with a small enough index reads whatever
  // axis sits there.
  if (id.index >= axes_.size())
    throw std::out_of_range("VirtualInput: axis handle of another engine");
  return axes_[id.index];
}

void VirtualInput::setAxis(std::string_view name, float value) {
  axes_[axisId(name).index] = value;
}

void VirtualInput::setAxis(AxisId id, float value) {
  if (id.index >= axes_.size())
    throw std::out_of_range("VirtualInput: axis handle of another engine");
  axes_[id.index] = value;
}

void VirtualInput::addPointerMovement(float x, float y) {
  // Several movements within one frame add up, until endFrame zeroes them.
  pointerX_ += x;
  pointerY_ += y;
}

void VirtualInput::setPointerMovement(float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
}

// ---------------------------------------------------------------------------------------------
// Buttons and keys.

ButtonId VirtualInput::buttonId(std::string_view name) {
  uint32_t index = lookup(buttonNames_, name, buttons_.size());
  if (index == buttons_.size()) buttons_.emplace_back();
  return {index};
}

bool VirtualInput::hasButton(std::string_view name) const {
  return buttonNames_.contains(name);
}

VirtualInput::Switch& VirtualInput::buttonAt(ButtonId id) {
  if (id.index >= buttons_.size())
    throw std::out_of_range("VirtualInput: button handle of another engine");
  return buttons_[id.index];
}

const VirtualInput::Switch& VirtualInput::buttonAt(ButtonId id) const {
  if (id.index >= buttons_.size())
    throw std::out_of_range("VirtualInput: button handle of another engine");
  return buttons_[id.index];
}

bool VirtualInput::button(std::string_view name) {
  return button(buttonId(name));
}
bool VirtualInput::button(ButtonId id) const {
  return buttonAt(id).held;
}
bool VirtualInput::buttonDown(std::string_view name) {
  return buttonDown(buttonId(name));
}
bool VirtualInput::buttonDown(ButtonId id) const {
  return buttonAt(id).down;
}
bool VirtualInput::buttonUp(std::string_view name) {
  return buttonUp(buttonId(name));
}
bool VirtualInput::buttonUp(ButtonId id) const {
  return buttonAt(id).up;
}
void VirtualInput::pressButton(std::string_view name) {
  pressButton(buttonId(name));
}
void VirtualInput::pressButton(ButtonId id) {
  buttonAt(id).press();
  // Set even when the press changed nothing; that costs one extra pass in readInput and no false
  // edge.
  pending_ = true;
}
void VirtualInput::releaseButton(std::string_view name) {
  releaseButton(buttonId(name));
}
void VirtualInput::releaseButton(ButtonId id) {
  buttonAt(id).release();
  pending_ = true;
}

namespace {
size_t keyIndex(Key key) {
  auto index = static_cast<size_t>(key);
  // Stops Count, or a number cast to Key, from indexing past the key table.
  if (index >= static_cast<size_t>(Key::Count)) throw std::out_of_range("VirtualInput: not a key");
  return index;
}
}  // namespace

bool VirtualInput::key(Key key) const {
  return keys_[keyIndex(key)].held;
}
bool VirtualInput::keyDown(Key key) const {
  return keys_[keyIndex(key)].down;
}
bool VirtualInput::keyUp(Key key) const {
  return keys_[keyIndex(key)].up;
}
void VirtualInput::pressKey(Key key) {
  keys_[keyIndex(key)].press();
  pending_ = true;
}
void VirtualInput::releaseKey(Key key) {
  keys_[keyIndex(key)].release();
  pending_ = true;
}

void VirtualInput::releaseAll() {
  // Going through release gives each held switch an up edge at the next readInput, so the game
  // sees the letting go. Axes and pointer drop to 0 at once, and names and handles stay valid.
  for (Switch& b : buttons_)
    b.release();
  for (Switch& k : keys_)
    k.release();
  for (float& a : axes_)
    a = 0;
  pointerX_ = pointerY_ = 0;
  pending_ = true;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void VirtualInput::readInput() {
  // Most frames nobody presses or lets go of anything: with no edge waiting and none shown,
  // taking the edges would leave every switch as it is.
  if (!pending_ && !showing_) return;
  bool shown = false;
  for (Switch& b : buttons_) {
    b.take();
    shown |= b.down || b.up;
  }
  for (Switch& k : keys_) {
    k.take();
    shown |= k.down || k.up;
  }
  pending_ = false;
  // Should readInput run again before endFrame, this makes it take once more, replacing the old
  // edges instead of leaving them up.
  showing_ = shown;
}

void VirtualInput::endFrame() {
  // Edges belong to the frame whose input phase took them; the next frame's fixed steps, which
  // run before its input phase, must not see them again.
  if (showing_) {
    for (Switch& b : buttons_)
      b.clearEdges();
    for (Switch& k : keys_)
      k.clearEdges();
    showing_ = false;
  }
  // Movement is cleared each frame whether or not edges were shown, while axes keep their value
  // until set again.
  pointerX_ = pointerY_ = 0;
}

}  // namespace engine
