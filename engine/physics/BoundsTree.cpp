#include "engine/physics/BoundsTree.h"

#include <cstdint>

namespace engine::detail {

namespace {
btDbvtVolume volumeOf(const Aabb& box) {
  return btDbvtVolume::FromMM(btVector3(box.min.x, box.min.y, box.min.z),
                              btVector3(box.max.x, box.max.y, box.max.z));
}
}  // namespace

TreeRay::TreeRay(Vector3 origin, Vector3 d, float length)
    : from(origin.x, origin.y, origin.z),
      to(origin.x + d.x * length, origin.y + d.y * length, origin.z + d.z * length),
      reach(length) {
  // An axis the ray does not move along gets a huge inverse, which the box test expects.
  inverse.setValue(d.x == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d.x,
                   d.y == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d.y,
                   d.z == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d.z);
  for (int i = 0; i < 3; ++i)
    signs[i] = inverse[i] < 0;
}

BoundsTree::Leaf BoundsTree::insert(const Aabb& box, int id) {
  btDbvtVolume volume = volumeOf(box);
  volume.Expand(btVector3(margin_, margin_, margin_));
  // Stored as Bullet stores a compound's children, so that one visitor reads both.
  return tree_.insert(volume, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
}

void BoundsTree::update(Leaf leaf, const Aabb& box, Vector3 ahead) {
  btDbvtVolume volume = volumeOf(box);
  tree_.update(leaf, volume, btVector3(ahead.x, ahead.y, ahead.z), margin_);
}

void BoundsTree::remove(Leaf leaf) {
  tree_.remove(leaf);
}

}  // namespace engine::detail
