#pragma once

// A dynamic tree of boxes, each leaf carrying a number, for the world's own queries: which
// bodies a ray may meet, which triggers a body may be in. Internal to engine/physics.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/ShapeQueries.h"

namespace engine::detail {

/// A ray prepared for walking trees of boxes: the unit direction's inverse and signs, and how
/// far it reaches.
struct TreeRay {
  TreeRay(Vector3 origin, Vector3 unitDirection, float length);
  btVector3 from, to, inverse;
  unsigned int signs[3];
  float reach;
};

/// Leaves hold boxes a `margin` larger than asked, so that a leaf that moves a little costs
/// nothing; a query may therefore name a leaf whose own box misses by up to the margin, and the
/// caller tests exactly. Queries visit leaves in the tree's order, which is no order at all:
/// callers that need one sort what they were given. Steady queries allocate nothing.
class BoundsTree {
 public:
  using Leaf = btDbvtNode*;

  explicit BoundsTree(float margin) : margin_(margin) {}
  BoundsTree(const BoundsTree&) = delete;
  BoundsTree& operator=(const BoundsTree&) = delete;

  /// A new leaf carrying `id` (>= 0) around `box` (finite).
  Leaf insert(const Aabb& box, int id);
  /// Moves `leaf` to `box`; a box still inside the leaf's leaves it alone. A moved leaf reaches
  /// `ahead` further along that vector, where its owner is going.
  void update(Leaf leaf, const Aabb& box, Vector3 ahead = Vector3::zero());
  void remove(Leaf leaf);
  bool empty() const { return tree_.empty(); }

  /// Calls `visit(id)` for each leaf whose box overlaps `box`.
  template <class Visit>
  void overlapping(const Aabb& box, Visit&& visit) {
    overlapping(tree_, stack_, box, visit);
  }
  /// Calls `visit(id)` for each leaf whose box the ray crosses.
  template <class Visit>
  void alongRay(const TreeRay& ray, Visit&& visit) {
    alongRay(tree_, stack_, ray, visit);
  }

  /// The same two queries on another tree of the same kind (a compound shape's tree of
  /// children, whose ids are the children's indices), with a stack kept by the caller.
  template <class Visit>
  static void overlapping(const btDbvt& tree, btNodeStack& stack, const Aabb& box, Visit&& visit) {
    Visitor<Visit> visitor{visit};
    btDbvtVolume volume = btDbvtVolume::FromMM(btVector3(box.min.x, box.min.y, box.min.z),
                                               btVector3(box.max.x, box.max.y, box.max.z));
    tree.collideTVNoStackAlloc(tree.m_root, volume, stack, visitor);
  }
  template <class Visit>
  static void alongRay(const btDbvt& tree, btNodeStack& stack, const TreeRay& ray, Visit&& visit) {
    Visitor<Visit> visitor{visit};
    TreeRay r = ray;  // Bullet wants the signs writable
    btVector3 none(0, 0, 0);
    tree.rayTestInternal(tree.m_root, r.from, r.to, r.inverse, r.signs, r.reach, none, none, stack,
                         visitor);
  }

 private:
  template <class Visit>
  struct Visitor final : btDbvt::ICollide {
    explicit Visitor(Visit& v) : visit(v) {}
    Visit& visit;
    void Process(const btDbvtNode* leaf) override { visit(leaf->dataAsInt); }
  };

  btDbvt tree_;
  btNodeStack stack_;
  float margin_;
};

}  // namespace engine::detail
