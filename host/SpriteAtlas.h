#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Where the UI's pictures and steady text, once painted, are kept for the frames after: a square
/// texture of `size()` pixels cut into shelves, one place per picture at the size, sub-pixel
/// offset, state and alpha it is drawn with. Drawing a kept picture is one textured quad where
/// painting it again would be a few hundred anti-aliased triangles over one another.
///
/// This side keeps only the bookkeeping; whoever owns the GL texture paints new places and
/// clears it on `reset`. Places are never moved or given back one by one: when the texture is
/// full the atlas says so, pictures are painted directly until the next frame, and the owner
/// then starts it afresh. Neither finding nor keeping a picture allocates.
class SpriteAtlas {
 public:
  /// What a kept picture was painted as: a sprite's picture, or a stretch of text (its
  /// characters as the name, in `font` at `width64` sixty-fourths of a pixel).
  struct Key {
    std::string_view name;
    const void* font = nullptr;  // null for a sprite's picture
    bool on = true;              // a toggle's state
    int width64 = 0;             // its size in sixty-fourths of a pixel
    int height64 = 0;
    int phaseX64 = 0;  // where its left and top edges fall inside a pixel, sixty-fourths
    int phaseY64 = 0;
    uint8_t alpha = 255;       // the tint's alpha, which the picture was painted with
    uint32_t colour = kWhite;  // the tint's colour, for pictures that keep their own colours
  };
  /// The colour of a key whose picture takes any tint's colour: it was painted white.
  static constexpr uint32_t kWhite = ~0u;
  /// A kept picture's place in the texture, pixels from its top-left corner, with the margin.
  struct Place {
    int x = 0, y = 0, width = 0, height = 0;
  };

  /// Room around every picture, pixels: anti-aliased rims reach a pixel past a shape's edge.
  static constexpr int kMargin = 2;
  /// Pictures larger than this, either way, are painted directly each frame.
  static constexpr int kLargest = 512;
  /// How many pictures, and characters of their names, it keeps at most: room made up front,
  /// so that keeping a picture allocates nothing either.
  static constexpr size_t kMostKept = 2048;
  static constexpr size_t kNameRoom = 64 * 1024;

  explicit SpriteAtlas(int size);

  int size() const { return size_; }
  /// The place of the picture painted as `key`, or null. `keepsOwnColours` names pictures
  /// whose colours do not all take the tint: those are kept per tint colour, the others once
  /// (painted white) for every colour.
  const Place* find(const Key& key) const;
  /// Makes room for a new picture of `width` × `height` pixels (margin included), or returns
  /// null when the texture is full, which `full()` then says until `reset`. A place returned
  /// is good until the next `add`.
  const Place* add(const Key& key, int width, int height);
  /// Whether `name`'s pictures keep some colours of their own on any tint.
  bool keepsOwnColours(std::string_view name) const;
  void learnKeepsOwnColours(std::string_view name);

  bool full() const { return full_; }
  /// Forgets every place (the owner clears the texture).
  void reset();
  /// How many pictures are kept.
  int kept() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    uint64_t hash;
    uint32_t nameOffset, nameLength;  // in `names_`
    Key key;                          // its name left empty
    Place place;
  };
  static bool sameExceptName(const Key& a, const Key& b);

  int size_;
  std::vector<Entry> entries_;
  std::string names_;
  std::vector<std::string> ownColours_;
  int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
  bool full_ = false;
};

}  // namespace host
