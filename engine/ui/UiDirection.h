#pragma once

namespace engine {

/// Which way a slider or scrollbar grows from its lowest value to its highest.
enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

}  // namespace engine
