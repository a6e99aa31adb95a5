/*
 * Turns the shown canvases into a flat list of draw commands in screen pixels, with the text of
 * labels already broken into placed runs. collect() empties the shared buffers, then goes through
 * each canvas and its graphics; addText() either copies a label's kept layout or has layOutText()
 * make a new one. Commands and runs refer to names and characters by offset into one string, so
 * the accessors must be given commands and runs from the latest collect. Kept layouts outlive a
 * collect and are found through a hash table keyed by the label's address.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/BuiltinTextMeasure.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiAlignment.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

Vector2 lerp(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * t;
}

// Collects between sweeps of the layouts of labels no longer shown.
constexpr uint64_t kLayoutSweep = 600;
// Characters a label's kept layout holds before it grows.
constexpr size_t kLayoutRoom = 160;
// Labels whose layouts are kept, and the size of the table that finds them (a power of two).
constexpr size_t kLayoutSlots = 256;
constexpr size_t kLayoutTable = 4 * kLayoutSlots;

size_t tableStart(const void* label) {
  auto bits = reinterpret_cast<uintptr_t>(label);
  // The shift by 4 drops low address bits that aligned objects tend to share, the multiplication
  // spreads the rest, and the mask cuts the result to a table index, which works only while the
  // table size is a power of two.
  return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 40) & (kLayoutTable - 1);
}

// The size is passed separately because a segment holds it unscaled, or not above zero when the
// label's own size applies.
bool sameStyle(const UiTextRun& run, const TextSegment& segment, float pixelSize) {
  return run.color == segment.color && run.bold == segment.bold && run.italic == segment.italic &&
         run.pixelSize == pixelSize;
}

}  // namespace

std::array<Vector2, 4> UiDrawCommand::drawnCorners() const {
  if (kind != UiDrawKind::Image || fillAmount >= 1) return corners;
  // Both right-hand corners slide along their own edges, so the cut also holds for a turned
  // picture. With a top edge from x 100 to 300 and a fill of 0.25, the top-right corner moves to
  // 150.
  return {corners[0], lerp(corners[0], corners[1], fillAmount),
          lerp(corners[3], corners[2], fillAmount), corners[3]};
}

UiDrawList::UiDrawList() {
  canvases_.reserve(8);
  graphics_.reserve(512);
  commands_.reserve(512);
  runs_.reserve(512);
  lines_.reserve(32);
  chars_.reserve(8192);
  layouts_.resize(kLayoutSlots);
  freeLayouts_.reserve(kLayoutSlots);
  // Counts down so that slot 0 ends up at the back of the free list and is handed out first.
  for (size_t i = kLayoutSlots; i-- > 0;) {
    // Room for a long instruction line, so that a label's changing text seldom grows it.
    layouts_[i].text.reserve(kLayoutRoom);
    layouts_[i].chars.reserve(kLayoutRoom);
    layouts_[i].runs.reserve(16);
    freeLayouts_.push_back(static_cast<uint32_t>(i));
  }
  // At most 256 of the 1024 cells are ever filled, so a probe always meets an empty cell and ends.
  tableLabels_.assign(kLayoutTable, nullptr);
  tableSlots_.assign(kLayoutTable, 0);
}

void UiDrawList::collect(const Engine& engine, Vector2 screenSize) {
  collect(engine, screenSize, BuiltinTextMeasure::instance());
}

void UiDrawList::collect(const Engine& engine, Vector2 screenSize, const TextMeasure& measure) {
  ++collects_;
  // A label gone from the screen for a while (destroyed, or on a screen left behind) gives
  // its layout up; one shown now and then keeps it.
  if (collects_ % kLayoutSweep == 0) {
    for (size_t i = 0; i < layouts_.size(); ++i) {
      TextLayout& layout = layouts_[i];
      // At collect 1200, a label last shown at 600 keeps its slot and one last shown at 599 loses
      // it. The label pointer is not followed here, as the label may be gone.
      if (!layout.label || layout.lastCollect + kLayoutSweep >= collects_) continue;
      layout.label = nullptr;
      layout.measure = nullptr;
      freeLayouts_.push_back(static_cast<uint32_t>(i));
    }
    // Emptying single cells would cut the probe chains that run through them and hide labels
    // placed further on, so the table is cleared and filled again from the slots still in use.
    std::fill(tableLabels_.begin(), tableLabels_.end(), nullptr);
    for (size_t i = 0; i < layouts_.size(); ++i)
      if (layouts_[i].label) placeInTable(layouts_[i].label, static_cast<uint32_t>(i));
  }
  screenSize_ = screenSize;
  canvases_.clear();
  commands_.clear();
  runs_.clear();
  chars_.clear();
  UiCanvas::collectCanvases(engine, canvases_);
  for (size_t c = 0; c < canvases_.size(); ++c) {
    UiCanvas& canvas = *canvases_[c];
    // Must come before scaleFactor(), which reads the screen size.
    canvas.setScreenSize(screenSize);
    float scale = canvas.scaleFactor();
    // Scales to pixels and flips y: at scale 0.5 on a screen 540 high, canvas y 1080 lands on 0,
    // the top, and canvas y 0 on 540.
    auto toScreen = [&](Vector2 p) { return Vector2{p.x * scale, screenSize.y - p.y * scale}; };
    graphics_.clear();
    canvas.collectGraphics(graphics_);
    for (UiGraphic* graphic : graphics_) {
      const UiRect* rect = graphic->rect();
      if (!rect) continue;
      UiDrawCommand command;
      command.graphic = graphic;
      command.canvas = static_cast<int>(c);
      command.color = graphic->color();
      if (const auto* control = graphic->object().getComponent<UiControl>())
        command.focused = control->focused();
      if (auto* image = dynamic_cast<const Image*>(graphic)) {
        command.kind = UiDrawKind::Image;
        command.fillAmount = image->fillAmount();
        command.nameOffset_ = keep(image->sprite().name);
        command.nameLength_ = static_cast<uint32_t>(image->sprite().name.size());
      } else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
        if (!raw->texture()) continue;
        command.kind = UiDrawKind::RawImage;
        command.texture = raw->texture().get();
      } else if (dynamic_cast<const Text*>(graphic)) {
        command.kind = UiDrawKind::Text;
      } else {
        continue;
      }
      // The canvas gives lower left, upper left, upper right, lower right; on screen the
      // picture's top-left corner comes first.
      std::array<Vector2, 4> c4 = rect->canvasCorners();
      command.corners = {toScreen(c4[1]), toScreen(c4[2]), toScreen(c4[3]), toScreen(c4[0])};
      Vector2 lo = command.corners[0], hi = command.corners[0];
      for (Vector2 p : command.corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      command.bounds = {lo, hi - lo};
      Vector2 top = command.corners[1] - command.corners[0];
      // Screen y runs down, so it is negated to make counter-clockwise positive: a top edge
      // pointing straight up the screen, (0, -10), gives 90 degrees.
      command.rotation = std::atan2(-top.y, top.x) * kRadToDeg;
      if (command.kind == UiDrawKind::Text) {
        float localHeight = rect->localRect().height();
        // The length of the left edge in canvas units over its local height gives the vertical
        // scale whatever the turn: 80 over 40 is 2. A rect without height counts as unscaled.
        float rectScale = localHeight > 0 ? (c4[1] - c4[0]).magnitude() / localHeight : 1.f;
        addText(command, static_cast<const Text&>(*graphic), scale * rectScale, measure);
      }
      commands_.push_back(command);
    }
  }
}

// Returns an offset and not a view, because a later append may move the string's storage.
uint32_t UiDrawList::keep(std::string_view characters) {
  auto offset = static_cast<uint32_t>(chars_.size());
  chars_.append(characters);
  return offset;
}

void UiDrawList::addText(UiDrawCommand& command, const Text& text, float scale,
                         const TextMeasure& measure) {
  command.pixelSize = static_cast<float>(text.fontSize()) * scale;
  command.firstRun_ = static_cast<uint32_t>(runs_.size());
  command.runCount_ = 0;
  command.textSize = {};
  // Written as a negation so that a NaN size is turned away as well; the command then stays in the
  // list with no runs.
  if (text.text().empty() || !(command.pixelSize > 0)) return;

  TextLayout* kept = keptLayout(text);
  // Every slot is taken by another label, so this one is laid out without being kept.
  if (!kept) {
    layOutText(command, text, scale, measure);
    return;
  }
  TextLayout& last = *kept;
  last.lastCollect = collects_;
  auto firstChar = static_cast<uint32_t>(chars_.size());
  // Runs hold absolute screen positions, so `bounds` must match in place as well as in size, and a
  // label that moves is laid out again. A slot just handed out has a null measure and never
  // matches. The comparison also covers a new label created at a destroyed one's address, which
  // finds the old slot.
  if (last.measure == &measure && last.scale == scale && last.pixelSize == command.pixelSize &&
      last.bounds == command.bounds && last.color == text.color() &&
      last.alignment == static_cast<int>(text.alignment()) && last.richText == text.richText() &&
      last.text == text.text()) {
    chars_.append(last.chars);
    for (UiTextRun run : last.runs) {
      // Kept offsets count from the start of the label's own characters; here they are moved to
      // where those characters now begin in the shared string.
      run.textOffset_ += firstChar;
      runs_.push_back(run);
    }
    command.runCount_ = static_cast<uint32_t>(last.runs.size());
    command.textSize = last.textSize;
    return;
  }

  layOutText(command, text, scale, measure);
  last.text.assign(text.text());
  last.scale = scale;
  last.pixelSize = command.pixelSize;
  last.bounds = command.bounds;
  last.color = text.color();
  last.alignment = static_cast<int>(text.alignment());
  last.richText = text.richText();
  last.measure = &measure;
  // The layout only appended, so everything from `firstChar` and `firstRun_` to the ends of the
  // buffers belongs to this label. Taking `firstChar` off the offsets makes them independent of
  // this collect: 1200 becomes 0, and a later reuse at 300 makes it 300.
  last.chars.assign(chars_, firstChar);
  last.runs.assign(runs_.begin() + command.firstRun_, runs_.end());
  for (UiTextRun& run : last.runs)
    run.textOffset_ -= firstChar;
  last.textSize = command.textSize;
}

// Probes from the label's hash cell until it finds the label or an empty cell; a label not found
// gets a free slot, or null when there is none. The pointer stays good because `layouts_` is sized
// once, in the constructor.
UiDrawList::TextLayout* UiDrawList::keptLayout(const Text& text) {
  for (size_t i = tableStart(&text);; i = (i + 1) & (kLayoutTable - 1)) {
    if (tableLabels_[i] == &text) return &layouts_[tableSlots_[i]];
    if (!tableLabels_[i]) break;
  }
  if (freeLayouts_.empty()) return nullptr;
  uint32_t slot = freeLayouts_.back();
  freeLayouts_.pop_back();
  TextLayout& layout = layouts_[slot];
  layout.label = &text;
  layout.measure = nullptr;  // nothing laid out yet
  placeInTable(&text, slot);
  return &layout;
}

// The label must not be in the table yet: this looks only for an empty cell and would enter it
// twice.
void UiDrawList::placeInTable(const Text* label, uint32_t slot) {
  size_t i = tableStart(label);
  while (tableLabels_[i])
    i = (i + 1) & (kLayoutTable - 1);
  tableLabels_[i] = label;
  tableSlots_[i] = slot;
}

// Works in two passes. The first cuts the text into words and stretches of spaces and places them
// with x counted from the line's left end; the second, once each line's width and height are
// known, turns that into screen positions by the alignment.
void UiDrawList::layOutText(UiDrawCommand& command, const Text& text, float scale,
                            const TextMeasure& measure) {
  const Rect box = command.bounds;
  lines_.clear();
  lines_.push_back({.firstRun = static_cast<uint32_t>(runs_.size())});
  float penX = 0;
  bool inWord = false;  // the piece placed last ended inside a word
  auto newLine = [&] {
    lines_.push_back({.firstRun = static_cast<uint32_t>(runs_.size())});
    penX = 0;
    inWord = false;
  };
  // Places a word, or a stretch of spaces, after what the line holds so far.
  auto place = [&](std::string_view piece, const TextSegment& style, float pixelSize, bool spaces) {
    float width = measure.width(piece, pixelSize, style.bold);
    // A word that starts past the right edge goes to a new line, unless it would be alone on
    // its line anyway; a word split by a change of style stays together.
    if (!spaces && !inWord && lines_.back().inkWidth > 0 && penX + width > box.width() + 1e-3f)
      newLine();
    Line& line = lines_.back();
    // The last run grows only if it is on this line and in the same style. The line test is needed
    // because '\n' is not stored: the characters on either side of a break lie next to each other
    // in `chars_`.
    bool merge = runs_.size() > line.firstRun &&
                 runs_.back().textOffset_ + runs_.back().textLength_ == chars_.size() &&
                 sameStyle(runs_.back(), style, pixelSize);
    if (!merge) {
      UiTextRun run;
      run.position.x = penX;  // made absolute once the line's place is known
      run.pixelSize = pixelSize;
      run.color = style.color;
      run.bold = style.bold;
      run.italic = style.italic;
      run.line = static_cast<int>(lines_.size() - 1);
      run.textOffset_ = static_cast<uint32_t>(chars_.size());
      runs_.push_back(run);
    }
    chars_.append(piece);
    runs_.back().textLength_ += static_cast<uint32_t>(piece.size());
    runs_.back().width += width;
    penX += width;
    // Pieces 20, 5, 20 and 5 wide, the 5s being spaces, leave the pen at 50 but the ink width at
    // 45, so trailing spaces don't shift a centred or right-aligned line.
    if (!spaces) line.inkWidth = penX;
    line.height = std::max(line.height, measure.lineHeight(pixelSize));
    line.ascent = std::max(line.ascent, measure.ascent(pixelSize));
    inWord = !spaces;
  };

  scanner_.start(text.text(), text.color(), text.richText());
  for (TextSegment segment; scanner_.next(segment);) {
    float pixelSize = segment.size > 0 ? segment.size * scale : command.pixelSize;
    std::string_view rest = segment.text;
    while (!rest.empty()) {
      if (rest.front() == '\n') {
        newLine();
        rest.remove_prefix(1);
        continue;
      }
      bool spaces = rest.front() == ' ';
      // "Go  now" gives "Go", two spaces and "now". The first character always belongs to the
      // piece, so each round removes at least one and the loop ends.
      size_t end = spaces ? rest.find_first_not_of(' ') : rest.find_first_of(" \n");
      if (end == std::string_view::npos) end = rest.size();
      if (pixelSize > 0) place(rest.substr(0, end), segment, pixelSize, spaces);
      rest.remove_prefix(end);
    }
  }

  // Lines by the alignment in the rect, runs on their line's baseline.
  float totalHeight = 0, widest = 0;
  for (Line& line : lines_) {
    if (line.height <= 0) {  // an empty line keeps the label's own size
      line.height = measure.lineHeight(command.pixelSize);
      line.ascent = measure.ascent(command.pixelSize);
    }
    totalHeight += line.height;
    widest = std::max(widest, line.inkWidth);
  }
  UiAlignment alignment = text.alignment();
  // alignmentUp() counts from the bottom and y runs down here, hence the 1 minus. With 100 of
  // height and 40 of text, the top starts at 0, 30 or 60 for top, centre or bottom; text 140 high,
  // centred, starts at -20 and overflows equally at both ends.
  float top = box.min.y + (box.height() - totalHeight) * (1 - alignmentUp(alignment));
  for (size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    // A line's runs end where the next line's begin, so an empty line has none but still moves
    // `top` down below.
    size_t end = l + 1 < lines_.size() ? lines_[l + 1].firstRun : runs_.size();
    float left = box.min.x + (box.width() - line.inkWidth) * alignmentAcross(alignment);
    float baseline = top + line.ascent;
    for (size_t r = line.firstRun; r < end; ++r) {
      UiTextRun& run = runs_[r];
      // Smaller runs start lower so that baselines meet: with the baseline at 34, a run of ascent
      // 24 starts at 10 and one of ascent 12 at 22.
      run.position = {left + run.position.x, baseline - measure.ascent(run.pixelSize)};
      run.baseline = baseline;
    }
    top += line.height;
  }
  command.runCount_ = static_cast<uint32_t>(runs_.size()) - command.firstRun_;
  command.textSize = {widest, totalHeight};
}

std::string_view UiDrawList::spriteName(const UiDrawCommand& command) const {
  // The name offsets are filled in for images only.
  if (command.kind != UiDrawKind::Image) return {};
  return std::string_view(chars_).substr(command.nameOffset_, command.nameLength_);
}

std::span<const UiTextRun> UiDrawList::runs(const UiDrawCommand& command) const {
  if (command.kind != UiDrawKind::Text) return {};
  return std::span<const UiTextRun>(runs_).subspan(command.firstRun_, command.runCount_);
}

std::string_view UiDrawList::text(const UiTextRun& run) const {
  return std::string_view(chars_).substr(run.textOffset_, run.textLength_);
}

// Searches the whole list by address; the pointer it returns goes stale at the next collect, which
// refills `commands_`.
const UiDrawCommand* UiDrawList::find(const UiGraphic& graphic) const {
  for (const UiDrawCommand& command : commands_)
    if (command.graphic == &graphic) return &command;
  return nullptr;
}

}  // namespace engine
