// Trigger and collision reports: this step's touches, diffed against the last step's, told to
// the components of the objects involved.

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

using detail::bt;
using detail::ours;
using detail::Pose;
using detail::WorldShape;

namespace {

bool lives(Tracked::Life life) {
  return life.alive();
}

// The handler's name for a report; deliverTo hands it to the engine's guard along with the call.
const char* nameOf(PhysicsWorld::State::Report report) {
  using Report = PhysicsWorld::State::Report;
  switch (report) {
    case Report::Enter:
      return "onTriggerEnter";
    case Report::Stay:
      return "onTriggerStay";
    case Report::Exit:
      return "onTriggerExit";
    case Report::Begin:
      return "onCollisionBegin";
    case Report::Continue:
      return "onCollisionContinue";
    case Report::End:
      return "onCollisionEnd";
  }
  return "";
}

}  // namespace

// Keeps at most one entry in `current` for each kind and pair of objects, whichever way round the
// pair comes in, so that deliver() can match it with one entry of the last step.
void PhysicsWorld::State::addTouch(Touch&& touch) {
  for (Touch& t : current) {
    if (t.kind != touch.kind) continue;
    bool same = (t.a == touch.a && t.b == touch.b);
    bool swapped = (t.a == touch.b && t.b == touch.a);
    if (!same && !swapped) continue;
    // Several colliders of the same two parties make one contact: keep the deepest point.
    if (touch.depth < t.depth) {
      // Depth is a signed distance, smaller meaning deeper: -0.03 takes the place of -0.01.
      t.depth = touch.depth;
      // The stored a and b stay in place, so a touch that arrived the other way round has its two
      // views exchanged.
      t.forA = same ? touch.forA : touch.forB;
      t.forB = same ? touch.forB : touch.forA;
    }
    return;
  }
  // Taken while both objects are there: by the time deliver() reports an end, a or b may be gone,
  // and only the lives can tell.
  touch.lifeA = touch.a->life();
  touch.lifeB = touch.b->life();
  current.push_back(std::move(touch));
}

// Triggers go in first and deliver() follows the order of `current`, so enters and stays are told
// before begins and continues.
void PhysicsWorld::State::collectTouches() {
  current.clear();
  collectTriggers();
  collectCollisions();
}

namespace {

// Includes the body's spin. Bullet wants the point relative to the centre of mass, hence the
// subtraction; no body counts as standing still.
Vector3 velocityOf(const PhysicsWorld::State::BodyRecord* body, Vector3 point) {
  if (!body) return Vector3::zero();
  btRigidBody& b = *body->body;
  return ours(b.getVelocityInLocalPoint(bt(point) - b.getCenterOfMassPosition()));
}

}  // namespace

// Adds at most one touch: cheap checks come first, and the first solid that overlaps ends the
// search. `triggerBody` is null for a static trigger; otherwise it keeps a body from meeting its
// own triggers.
void PhysicsWorld::State::touchBody(const WorldShape& trigger, const detail::Aabb& triggerBounds,
                                    SceneObject* triggerParty, const BodyRecord* triggerBody,
                                    const BodyRecord& other) {
  if (!other.component || !other.inWorld || other.solids.empty() || &other == triggerBody) return;
  if (!triggerBounds.overlaps(other.bounds)) return;
  Pose pose = bodyPose(other);
  for (ColliderSlot slot : other.solids) {
    if (!detail::overlap(trigger, worldShape(colliders[slot], &pose))) continue;
    Touch touch;
    touch.kind = ContactKind::Trigger;
    touch.a = triggerParty;
    touch.b = &other.component->object();
    // Each side gets its own velocity as seen from the other. With a still trigger and a body
    // falling at (0, -3, 0), forA gets (0, 3, 0) and forB (0, -3, 0).
    Vector3 relative = velocityOf(triggerBody, pose.position) - velocityOf(&other, pose.position);
    touch.forA.relativeVelocity = relative;
    touch.forB.relativeVelocity = -relative;
    addTouch(std::move(touch));
    return;
  }
}

void PhysicsWorld::State::collectTriggers() {
  // Static triggers: each body asks the triggers' tree about its bounds; the pairs are taken in
  // the order of the triggers' slots, then the bodies'.
  triggerCandidates.clear();
  for (size_t i = 0; i < bodies.size() && !staticTriggerTree.empty(); ++i) {
    const BodyRecord& other = bodies.at(i);
    // No leaf means the body is out of the world or has no solids, see updateLeaf.
    if (!other.leaf) continue;
    staticTriggerTree.overlapping(other.bounds, [&](int trigger) {
      triggerCandidates.emplace_back(static_cast<uint32_t>(trigger), static_cast<uint32_t>(i));
    });
  }
  std::sort(triggerCandidates.begin(), triggerCandidates.end());
  for (auto [trigger, body] : triggerCandidates) {
    const ColliderRecord* t = colliders.find(colliders.slotAt(trigger));
    // A collider that belongs to a live body is left to the loop over riding triggers.
    if (!t || !t->component || !t->trigger || !t->shape || bodies.live(t->body)) continue;
    touchBody(staticShape(*t), t->worldBounds, &t->component->object(), nullptr, bodies.at(body));
  }

  // Triggers riding on bodies meet other bodies and the static solids.
  for (const BodyRecord& body : bodies) {
    if (!body.component || !body.inWorld || body.triggers.empty()) continue;
    // The bodies' tree catches up only when a riding trigger asks it something.
    refreshBodyTree();
    Pose pose = bodyPose(body);
    SceneObject* party = &body.component->object();
    // Static solids do not move, so the body's own velocity is the whole relative velocity against
    // them.
    Vector3 relative = velocityOf(&body, pose.position);
    for (ColliderSlot slot : body.triggers) {
      WorldShape trigger = worldShape(colliders[slot], &pose);
      detail::Aabb bounds = detail::bounds(trigger);
      bodyCandidates.clear();
      bodyTree.overlapping(
          bounds, [&](int index) { bodyCandidates.push_back(static_cast<uint32_t>(index)); });
      std::sort(bodyCandidates.begin(), bodyCandidates.end());
      // The body itself may be among the candidates; touchBody drops it. Two bodies whose triggers
      // each cover the other's solids are found twice, and addTouch makes one touch of them.
      for (uint32_t i : bodyCandidates)
        touchBody(trigger, bounds, party, &body, bodies.at(i));

      staticCandidates.clear();
      staticSolidTree.overlapping(
          bounds, [&](int index) { staticCandidates.push_back(static_cast<uint32_t>(index)); });
      for (const StaticGroup& g : groups) {
        if (!g.inWorld) continue;
        // A group's tree answers with child numbers, which `children` turns into collider indices.
        // Its children are placed by world poses, so the world bounds can be asked about as they
        // are.
        detail::BoundsTree::overlapping(
            *g.compound->getDynamicAabbTree(), groupStack, bounds, [&](int child) {
              staticCandidates.push_back(g.children[static_cast<size_t>(child)].index);
            });
      }
      std::sort(staticCandidates.begin(), staticCandidates.end());
      for (uint32_t index : staticCandidates) {
        const ColliderRecord* c = colliders.find(colliders.slotAt(index));
        if (!c || !c->component || !detail::overlap(trigger, staticShape(*c))) continue;
        Touch touch;
        touch.kind = ContactKind::Trigger;
        touch.a = party;
        touch.b = &c->component->object();
        touch.forA.relativeVelocity = relative;
        touch.forB.relativeVelocity = -relative;
        addTouch(std::move(touch));
      }
    }
  }
}

// Makes one touch of each manifold that has points, taken at its deepest point. Parties are traced
// through the user indices of Bullet's objects, and addTouch then merges manifolds of the same
// pair.
void PhysicsWorld::State::collectCollisions() {
  // A group's party is the child that was touched, which Bullet names in the contact point.
  auto partyOf = [&](const btCollisionObject* object, int child,
                     const BodyRecord*& body) -> SceneObject* {
    // The user indices hold slot index, kind of owner and generation, as attachStatic sets them;
    // with the generation, a slot reused since does not pass for its former holder.
    uint32_t index = static_cast<uint32_t>(object->getUserIndex());
    uint32_t generation = static_cast<uint32_t>(object->getUserIndex3());
    // Stays null for static parties, which the velocity below then treats as still.
    body = nullptr;
    if (object->getUserIndex2() == static_cast<int>(Owner::Group)) {
      const ColliderRecord* record = groupChild(object->getUserIndex(), child);
      return record ? &record->component->object() : nullptr;
    }
    if (object->getUserIndex2() == static_cast<int>(Owner::Body)) {
      const BodyRecord* record = bodies.find({index, generation});
      if (!record || !record->component) return nullptr;
      body = record;
      return &record->component->object();
    }
    const ColliderRecord* record = colliders.find({index, generation});
    return record && record->component ? &record->component->object() : nullptr;
  };
  auto wasTouching = [&](SceneObject* a, SceneObject* b) {
    for (const Touch& t : previous)
      if (t.kind == ContactKind::Collision && ((t.a == a && t.b == b) || (t.a == b && t.b == a)))
        return true;
    return false;
  };

  int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    int points = manifold->getNumContacts();
    // Bullet keeps a manifold while only the bounds overlap, so it may hold no points.
    if (points == 0) continue;
    // The smallest distance is the deepest: of -0.01, -0.04 and 0.02, the second is taken.
    int deepest = 0;
    for (int p = 1; p < points; ++p)
      if (manifold->getContactPoint(p).getDistance() <
          manifold->getContactPoint(deepest).getDistance())
        deepest = p;
    const btManifoldPoint& point = manifold->getContactPoint(deepest);
    const BodyRecord *bodyA, *bodyB;
    SceneObject* a = partyOf(manifold->getBody0(), point.m_index0, bodyA);
    SceneObject* b = partyOf(manifold->getBody1(), point.m_index1, bodyB);
    // Two colliders of one object do not report the object to itself.
    if (!a || !b || a == b) continue;
    // Touching starts at contact and lasts while Bullet keeps the points, so a body resting
    // on the ground does not flicker between begin and end.
    if (point.getDistance() > 0 && !wasTouching(a, b)) continue;

    btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    // Contacts tell how the parties met: their velocities as the step began, before the
    // solver stopped them.
    auto velocity = [&](const BodyRecord* body) {
      if (!body) return btVector3(0, 0, 0);
      // Spin adds angular × r: turning at (0, 0, 2) with r = (0, -1, 0) adds (2, 0, 0).
      btVector3 r = at - body->body->getCenterOfMassPosition();
      return body->velocityBefore + body->angularBefore.cross(r);
    };
    Vector3 relative = ours(velocity(bodyA) - velocity(bodyB));
    Vector3 normal = ours(point.m_normalWorldOnB);  // from B towards A
    Touch touch;
    touch.kind = ContactKind::Collision;
    touch.a = a;
    touch.b = b;
    touch.depth = point.getDistance();
    touch.forA = {nullptr, ours(at), normal, relative};
    touch.forB = {nullptr, ours(at), -normal, -relative};
    addTouch(std::move(touch));
  }
}

// Compares `current` with `previous`, lists all events, and only then calls handlers. Ends come
// last, after everything that began or went on.
void PhysicsWorld::State::deliver() {
  events.clear();
  for (Touch& t : previous)
    t.merged = false;
  for (size_t i = 0; i < current.size(); ++i) {
    Touch& now = current[i];
    bool found = false;
    for (Touch& before : previous) {
      if (before.merged || before.kind != now.kind) continue;
      if ((before.a == now.a && before.b == now.b) || (before.a == now.b && before.b == now.a)) {
        // An old touch is used up by its match; those still unmarked after the loop have ended.
        before.merged = found = true;
        break;
      }
    }
    bool trigger = now.kind == ContactKind::Trigger;
    Report report = found ? (trigger ? Report::Stay : Report::Continue)
                          : (trigger ? Report::Enter : Report::Begin);
    events.push_back({report, static_cast<int>(i)});
  }
  for (size_t i = 0; i < previous.size(); ++i)
    if (!previous[i].merged)
      events.push_back({previous[i].kind == ContactKind::Trigger ? Report::Exit : Report::End,
                        static_cast<int>(i)});

  // Handlers may switch objects, add components or cast rays; they see a finished step.
  for (const Event& e : events) {
    bool ended = e.report == Report::Exit || e.report == Report::End;
    // Event indices count in `previous` for ends and in `current` for the rest, so both lists must
    // stay as they are until the last handler returns.
    const Touch& t =
        ended ? previous[static_cast<size_t>(e.touch)] : current[static_cast<size_t>(e.touch)];
    bool aLives = !ended || lives(t.lifeA);
    bool bLives = !ended || lives(t.lifeB);
    // Nobody hears of an object that no longer exists.
    if (!aLives || !bLives) continue;
    deliverTo(t.a, t.b, e.report, t.forA);
    deliverTo(t.b, t.a, e.report, t.forB);
  }
  // This step's touches become the next one's past; the old list keeps its memory and is cleared
  // by collectTouches.
  std::swap(previous, current);
}

void PhysicsWorld::State::deliverTo(SceneObject* to, SceneObject* other, Report report,
                                    const Contact& contact) {
  if (!to->activeInHierarchy()) return;
  Contact c = contact;
  c.other = other;
  Engine& engine = to->engine();
  const char* what = nameOf(report);
  size_t count = to->componentCount();
  // Handlers may change the component list: the fixed `count` leaves out components added
  // meanwhile, and the second test stops the index at the end of a shortened list.
  for (size_t i = 0; i < count && i < to->componentCount(); ++i) {
    // An earlier handler may have switched the object off; the remaining components then hear
    // nothing.
    if (!to->activeInHierarchy()) return;
    Component& component = to->component(i);
    engine.guard(component, what, [&] {
      switch (report) {
        case Report::Enter:
          component.onTriggerEnter(c);
          break;
        case Report::Stay:
          component.onTriggerStay(c);
          break;
        case Report::Exit:
          component.onTriggerExit(c);
          break;
        case Report::Begin:
          component.onCollisionBegin(c);
          break;
        case Report::Continue:
          component.onCollisionContinue(c);
          break;
        case Report::End:
          component.onCollisionEnd(c);
          break;
      }
    });
  }
}

}  // namespace engine
