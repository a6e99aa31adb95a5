#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

/// A list of options of which one is chosen, by its index. The value always names an option:
/// it is clamped to [0, option count − 1], and is 0 while there are none, so a scene gives the
/// options before the game sets the value.
class Dropdown final : public UiControl {
 public:
  explicit Dropdown(std::vector<std::string> options = {});

  /// Runs with the new index each time the value changes, not when it is set to what it was.
  UiEvent<int> onValueChanged{this, "onValueChanged"};
  /// The label that shows the chosen option; optional. It follows every change of value or
  /// options.
  Ref<Text> captionText{this, "captionText"};

  const std::vector<std::string>& options() const { return options_; }
  int optionCount() const { return static_cast<int>(options_.size()); }
  /// Replaces, extends or empties the options; the value is clamped again, silently.
  void setOptions(std::vector<std::string> options);
  void addOptions(const std::vector<std::string>& options);
  void clearOptions() { setOptions({}); }

  int value() const { return value_; }
  /// Chooses option `index` (clamped), telling the listeners when the value changes.
  void setValue(int index) { set(index, true); }
  /// Chooses option `index` (clamped), silently: for showing a stored setting.
  void setValueWithoutNotify(int index) { set(index, false); }
  /// A player's choice from the open list: `setValue(index)` when the dropdown is pressable,
  /// returning true; otherwise nothing, returning false.
  bool choose(int index);
  /// Writes the chosen option into the caption, if there is one.
  void refreshShownValue();

  void onEnable() override { refreshShownValue(); }

 private:
  void set(int index, bool notify);
  int clamped(int index) const;

  std::vector<std::string> options_;
  int value_ = 0;
};

}  // namespace engine
