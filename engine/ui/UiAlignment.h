#pragma once

namespace engine {

/// Where content sits inside a rect: text in its box, children in a layout group.
enum class UiAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

/// The fractions of the free width and height that go before the content: 0, 0.5 or 1 across
/// (left to right) and up (bottom to top).
constexpr float alignmentAcross(UiAlignment a) {
  switch (a) {
    case UiAlignment::TopLeft:
    case UiAlignment::Left:
    case UiAlignment::BottomLeft:
      return 0;
    case UiAlignment::Top:
    case UiAlignment::Center:
    case UiAlignment::Bottom:
      return 0.5f;
    default:
      return 1;
  }
}
constexpr float alignmentUp(UiAlignment a) {
  switch (a) {
    case UiAlignment::BottomLeft:
    case UiAlignment::Bottom:
    case UiAlignment::BottomRight:
      return 0;
    case UiAlignment::Left:
    case UiAlignment::Center:
    case UiAlignment::Right:
      return 0.5f;
    default:
      return 1;
  }
}

}  // namespace engine
