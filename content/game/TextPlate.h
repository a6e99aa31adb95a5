#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content {

/// Shows a text's backing plate only while the text has something to say, after every frame's
/// callbacks: an empty instruction leaves no empty box over the view.
class TextPlate : public engine::Component {
 public:
  engine::Ref<engine::Text> text{this, "text"};
  engine::Ref<engine::Image> plate{this, "plate"};

  void onLateFrame() override;
};

}  // namespace content
