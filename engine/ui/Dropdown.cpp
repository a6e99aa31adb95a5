/*
 * Keeps the chosen index within the option list and the caption in step with it. Changes of value
 * go through one setter, which decides whether listeners hear of them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Text.h"

namespace engine {

Dropdown::Dropdown(std::vector<std::string> options) : options_(std::move(options)) {}

void Dropdown::setOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  value_ = clamped(value_);
  refreshShownValue();
}

// Appending leaves existing indices valid, so no clamp is needed.
void Dropdown::addOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  refreshShownValue();
}

bool Dropdown::choose(int index) {
  if (!isPressable()) return false;
  setValue(index);
  return true;
}

void Dropdown::refreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  caption->setText(options_.empty() ? std::string_view() : options_[static_cast<size_t>(value_)]);
}

void Dropdown::set(int index, bool notify) {
  index = clamped(index);
  // Compared after clamping: with three options and value 2, asking for 7 changes nothing and
  // notifies nobody.
  if (index == value_) return;
  value_ = index;
  refreshShownValue();
  if (notify) onValueChanged.invoke(value_);
}

int Dropdown::clamped(int index) const {
  return options_.empty() ? 0 : std::clamp(index, 0, optionCount() - 1);
}

}  // namespace engine
