/*
 * Packs pictures into shelves of a square and finds them again by scanning the entries in order.
 * Names live end to end in one shared string, and an entry holds an offset and length into it.
 * `add` does not look for an existing key, so call `find` first.
 */
#include "host/SpriteAtlas.h"

#include <algorithm>
#include <functional>

namespace host {

namespace {

uint64_t hashOf(std::string_view name) {
  return std::hash<std::string_view>{}(name);
}

}  // namespace

SpriteAtlas::SpriteAtlas(int size) : size_(size) {
  entries_.reserve(kMostKept);
  names_.reserve(kNameRoom);
}

bool SpriteAtlas::sameExceptName(const Key& a, const Key& b) {
  return a.font == b.font && a.on == b.on && a.width64 == b.width64 && a.height64 == b.height64 &&
         a.phaseX64 == b.phaseX64 && a.phaseY64 == b.phaseY64 && a.alpha == b.alpha &&
         a.colour == b.colour;
}

const SpriteAtlas::Place* SpriteAtlas::find(const Key& key) const {
  uint64_t hash = hashOf(key.name);
  // The hash and plain fields rule out nearly every entry before any characters are compared; the
  // characters still decide, since different names can share a hash.
  for (const Entry& e : entries_)
    if (e.hash == hash && sameExceptName(e.key, key) &&
        std::string_view(names_).substr(e.nameOffset, e.nameLength) == key.name)
      return &e.place;
  return nullptr;
}

const SpriteAtlas::Place* SpriteAtlas::add(const Key& key, int width, int height) {
  // A picture too big for the square is refused without setting `full_`, so smaller ones can still
  // be added.
  if (full_ || width <= 0 || height <= 0 || width > size_ || height > size_) return nullptr;
  // Shelves from the top: a picture goes on the current shelf if it fits, on a new one below
  // it otherwise.
  if (shelfX_ + width > size_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // Once set, `full_` refuses even pictures that would fit, until `reset`.
  if (shelfY_ + height > size_ || entries_.size() == kMostKept ||
      names_.size() + key.name.size() > kNameRoom) {
    full_ = true;
    return nullptr;
  }
  Entry e{hashOf(key.name),
          static_cast<uint32_t>(names_.size()),
          static_cast<uint32_t>(key.name.size()),
          key,
          {shelfX_, shelfY_, width, height}};
  // The view points at the caller's characters, which may not outlive the call.
  e.key.name = {};
  names_.append(key.name);
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  entries_.push_back(e);
  return &entries_.back().place;
}

bool SpriteAtlas::keepsOwnColours(std::string_view name) const {
  return std::find(ownColours_.begin(), ownColours_.end(), name) != ownColours_.end();
}

void SpriteAtlas::learnKeepsOwnColours(std::string_view name) {
  if (!keepsOwnColours(name)) ownColours_.emplace_back(name);
}

// `ownColours_` survives, so what was learnt about a name need not be learnt again.
void SpriteAtlas::reset() {
  entries_.clear();
  names_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
}

}  // namespace host
