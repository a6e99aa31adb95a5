#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichTextScanner.h"
#include "engine/ui/Vector2.h"

namespace engine {

class Engine;
class Text;
class TextMeasure;
class UiCanvas;
class UiGraphic;
struct Texture;

/// What a command draws.
enum class UiDrawKind {
  Image,     // a sprite by name, or a plain rectangle when the name is empty
  RawImage,  // a texture made at run time
  Text,      // a label: its runs
};

/// One graphic to draw. Everything is in screen pixels with the origin at the top-left corner
/// of the screen, x right and y down, as a window's pixels are. A `Rect` here has its `min` at
/// the top-left corner and its size downwards.
struct UiDrawCommand {
  UiDrawKind kind = UiDrawKind::Image;
  const UiGraphic* graphic = nullptr;  // the widget it came from
  int canvas = 0;                      // index into `UiDrawList::canvases()`
  /// The picture's corners as it stands on screen (turned and scaled with its rect): its own
  /// top-left, top-right, bottom-right and bottom-left. For a text, its rect's corners.
  std::array<Vector2, 4> corners{};
  /// The smallest upright rect holding the corners.
  Rect bounds{};
  /// The turn of the picture's top edge on screen, degrees counter-clockwise.
  float rotation = 0;
  /// The graphic's colour: the tint of a picture, alpha included; the base colour of a text.
  Color color{};
  /// Whether keyboard or gamepad focus rests on the control this graphic belongs to (a control
  /// on the graphic's own object): a painter outlines it.
  bool focused = false;
  /// Image: the part drawn, from the left edge of the picture, 0 to 1.
  float fillAmount = 1;
  /// Raw image: its texture (never null in a command).
  const Texture* texture = nullptr;
  /// Text: the label's own font size in pixels (its font size times the canvas's scale and
  /// the rect's vertical scale), before size tags.
  float pixelSize = 0;
  /// Text: how much room the laid-out text takes, its widest line by the sum of its lines'
  /// heights. It fits its rect when this is no larger than `bounds.size`.
  Vector2 textSize{};

  /// The corners of the part actually drawn: those of the picture, cut at `fillAmount` for an
  /// image (the top-right and bottom-right corners move left).
  std::array<Vector2, 4> drawnCorners() const;

 private:
  friend class UiDrawList;
  uint32_t nameOffset_ = 0, nameLength_ = 0;
  uint32_t firstRun_ = 0, runCount_ = 0;
};

/// A stretch of a label on one line in one style, placed on screen.
struct UiTextRun {
  /// The top-left corner of the run's glyph box: where its line's top would be for a line of
  /// only this size; a host's text call draws from here.
  Vector2 position{};
  /// The y of the baseline the run sits on, shared by every run of its line.
  float baseline = 0;
  float width = 0;      // the advance of the run's characters, pixels
  float pixelSize = 0;  // its font's em size, pixels
  Color color{};
  bool bold = false;
  bool italic = false;
  int line = 0;  // 0 for the label's first line

 private:
  friend class UiDrawList;
  uint32_t textOffset_ = 0, textLength_ = 0;
};

/// The UI of every shown canvas as a list of things to draw, in drawing order (a later one
/// over an earlier one): canvases by sort order, then hierarchy order; within a canvas its
/// graphics in hierarchy order (parents before children). A graphic is in the list while it is
/// shown (enabled on an active object) and has a rect; a raw image also needs a texture.
/// Fully transparent graphics are listed too; a painter skips them.
///
/// Labels are laid out here, so that headless code sees what a window shows: the label's rich
/// text is split into runs of one colour, boldness and size; words wrap at the rect's width
/// (a word longer than the width stays whole on its line) and at '\n'; lines sit in the rect
/// by the label's alignment, and lines that overflow its height are still drawn. Text keeps
/// its rect's scale but not its turn.
///
/// A host collects the list once a frame and draws it; its tests read it. Collecting reuses the
/// list's buffers: once they have grown to the largest UI seen, it allocates nothing. Views
/// (names, run texts) stay valid until the next `collect`. A label is laid out again only when
/// something its layout depends on has changed since the last collect (its text, size, style,
/// colour, rect or canvas scale, or the measure); otherwise its last layout is reused as it was.
///
///   drawList.collect(engine, {1280, 720}, measure);
///   for (const UiDrawCommand& c : drawList.commands())
///     if (c.kind == UiDrawKind::Text)
///       for (const UiTextRun& run : drawList.runs(c)) drawText(drawList.text(run), run);
class UiDrawList {
 public:
  /// Starts with room for a screenful of UI, so that a game's first frames seldom grow it.
  UiDrawList();

  /// Collects the engine's shown canvases for a screen of `screenSize` pixels, measuring text
  /// with `measure`. Sets that screen size on every shown canvas first, so that their scale
  /// (and hit-testing) follow the screen.
  void collect(const Engine& engine, Vector2 screenSize, const TextMeasure& measure);
  /// Collects with `BuiltinTextMeasure`.
  void collect(const Engine& engine, Vector2 screenSize);

  std::span<const UiDrawCommand> commands() const { return commands_; }
  /// The canvases drawn, in order; commands refer to them by index.
  std::span<UiCanvas* const> canvases() const { return canvases_; }
  /// An image's sprite name ("" for a plain rectangle and for other kinds).
  std::string_view spriteName(const UiDrawCommand& command) const;
  /// A text's runs, line by line, left to right; none for an empty label.
  std::span<const UiTextRun> runs(const UiDrawCommand& command) const;
  /// The characters of a run (UTF-8, no tags).
  std::string_view text(const UiTextRun& run) const;
  /// The command drawing `graphic`, or null when it is not drawn.
  const UiDrawCommand* find(const UiGraphic& graphic) const;
  Vector2 screenSize() const { return screenSize_; }

 private:
  struct Line {
    uint32_t firstRun = 0;
    float inkWidth = 0;  // up to the end of its last word, trailing spaces left out
    float height = 0;
    float ascent = 0;
  };

  // A label's last layout and everything it was made from.
  struct TextLayout {
    const Text* label = nullptr;  // null while the slot is free
    std::string text;
    float scale = 0, pixelSize = 0;
    Rect bounds;
    Color color;
    int alignment = 0;
    bool richText = false;
    const TextMeasure* measure = nullptr;
    std::vector<UiTextRun> runs;  // text offsets into `chars`
    std::string chars;
    Vector2 textSize;
    uint64_t lastCollect = 0;
  };

  void addText(UiDrawCommand& command, const Text& text, float scale, const TextMeasure& measure);
  void layOutText(UiDrawCommand& command, const Text& text, float scale,
                  const TextMeasure& measure);
  uint32_t keep(std::string_view characters);

  Vector2 screenSize_;
  std::vector<UiCanvas*> canvases_;
  std::vector<UiGraphic*> graphics_;
  std::vector<UiDrawCommand> commands_;
  std::vector<UiTextRun> runs_;
  std::vector<Line> lines_;
  std::string chars_;
  RichTextScanner scanner_;
  // Slots made up front, so that a label first shown in the middle of a flight allocates
  // nothing; labels beyond them are laid out every time.
  std::vector<TextLayout> layouts_;
  std::vector<uint32_t> freeLayouts_;
  // Which slot holds which label's layout: open addressing over a table four times the
  // slots, rebuilt when slots are given up.
  std::vector<const Text*> tableLabels_;
  std::vector<uint32_t> tableSlots_;
  TextLayout* keptLayout(const Text& text);
  void placeInTable(const Text* label, uint32_t slot);
  uint64_t collects_ = 0;
};

}  // namespace engine
