/*
 * Finds overlaps between trigger boxes and other boxes and reports their starts and ends. Building
 * gives each box a proxy in a private broadphase; a step then refreshes the boxes that moved, runs
 * the exact test on candidate pairs and reduces the hits to one touch per pair of reporting
 * objects. Comparing that list with the previous step's yields the ends and begins to dispatch.
 * Both lists stay sorted by key, which the binary searches rely on.
 */
#include "physics/trigger_tracker.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "runtime/world.hpp"

namespace physics {

namespace {

void collect(engine::Object& obj, engine::Object* body,
             std::vector<std::pair<engine::BoxCollider*, engine::Object*>>& out) {
    // A body speaks for its whole subtree until a deeper object has a body of its own. Parents
    // come before their children in the output, and this sets the scene order.
    if (obj.get<engine::RigidBody>() != nullptr) {
        body = &obj;
    }
    for (auto* box : obj.getAll<engine::BoxCollider>()) {
        out.emplace_back(box, body);
    }
    for (const auto& child : obj.children()) {
        collect(*child, body, out);
    }
}

// Broadphase groups: a pair is only made when at least one side is a trigger and at least one
// side moves with a body, so scenery never pairs with scenery.
enum Group : int { kStaticSolid = 1, kStaticTrigger = 2, kBodySolid = 4, kBodyTrigger = 8 };

int groupOf(bool hasBody, bool isTrigger) {
    if (hasBody) {
        return isTrigger ? kBodyTrigger : kBodySolid;
    }
    return isTrigger ? kStaticTrigger : kStaticSolid;
}

// Bullet pairs two proxies only if each one's group is in the other's mask, so the table must stay
// symmetric: kStaticTrigger accepts kBodySolid, and kBodySolid accepts kStaticTrigger.
int maskOf(int group) {
    switch (group) {
        case kStaticSolid:
            return kBodyTrigger;
        case kStaticTrigger:
            return kBodySolid | kBodyTrigger;
        case kBodySolid:
            return kStaticTrigger | kBodyTrigger;
        default:
            return kStaticSolid | kStaticTrigger | kBodySolid | kBodyTrigger;
    }
}

// The world-aligned bounds of a box, a little wider than exact, so that boxes the exact test
// finds touching are always a candidate pair despite rounding.
void boundsOf(const OrientedBox& b, btVector3& lo, btVector3& hi) {
    // Projects the rotated half extents onto one world axis. A box with half extents of 1 turned
    // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    auto reach = [&](float ax, float ay, float az) {
        return std::fabs(ax) * b.half.x + std::fabs(ay) * b.half.y + std::fabs(az) * b.half.z;
    };
    engine::Vec3 e{reach(b.axes[0].x, b.axes[1].x, b.axes[2].x),
                   reach(b.axes[0].y, b.axes[1].y, b.axes[2].y),
                   reach(b.axes[0].z, b.axes[1].z, b.axes[2].z)};
    float size = std::max(
        {std::fabs(b.center.x), std::fabs(b.center.y), std::fabs(b.center.z), e.x, e.y, e.z});
    // Float rounding grows with the coordinates, so the margin does too: 0.01 near the origin,
    // 0.06 at 5000 metres.
    float margin = 0.01f + size * 1e-5f;
    e = e + engine::Vec3{margin, margin, margin};
    lo = btVector3(b.center.x - e.x, b.center.y - e.y, b.center.z - e.z);
    hi = btVector3(b.center.x + e.x, b.center.y + e.y, b.center.z + e.z);
}

}  // namespace

bool TriggerTracker::Shape::live() const {
    return collider->enabled() && owner->activeInHierarchy();
}

void TriggerTracker::Shape::moved() {
    if (!queued) {
        queued = true;
        tracker->m_moved.push_back(this);
    }
}

TriggerTracker::TriggerTracker() : m_broadphase(std::make_unique<btDbvtBroadphase>()) {}

TriggerTracker::~TriggerTracker() {
    clear();
}

void TriggerTracker::build(runtime::World& rt) {
    clear();
    std::vector<std::pair<engine::BoxCollider*, engine::Object*>> found;
    rt.forEachRoot([&](engine::Object& root) { collect(root, nullptr, found); });
    m_shapes.reserve(found.size());
    for (auto [box, body] : found) {
        add(*box, body);
    }
}

void TriggerTracker::add(engine::BoxCollider& box, engine::Object* body) {
    auto shape = std::make_unique<Shape>();
    shape->tracker = this;
    shape->collider = &box;
    shape->owner = &box.object();
    shape->hasBody = body != nullptr;
    shape->reportAs = body != nullptr ? body : shape->owner;
    shape->isTrigger = box.isTrigger;
    // The order is also the index into m_shapes, which forget uses to look boxes up, so slots may
    // be emptied but not removed.
    shape->order = m_shapes.size();
    shape->box = OrientedBox::of(box);
    btVector3 lo, hi;
    boundsOf(shape->box, lo, hi);
    int group = groupOf(shape->hasBody, shape->isTrigger);
    // The proxy carries the raw Shape pointer that findOverlaps casts back. It stays valid when
    // m_shapes grows, since the vector holds pointers rather than shapes.
    shape->proxy = m_broadphase->createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, shape.get(), group,
                                             maskOf(group), nullptr);
    shape->watch(box);
    m_shapesOf[shape->owner].push_back(shape->order);
    // Listed under both objects, so that forgetting either the child that owns the box or the body
    // it speaks for drops it.
    if (shape->reportAs != shape->owner) {
        m_shapesOf[shape->reportAs].push_back(shape->order);
    }
    m_shapes.push_back(std::move(shape));
}

void TriggerTracker::clear() {
    m_touching.clear();
    m_moved.clear();
    m_shapesOf.clear();
    // Bullet frees a proxy only when it is destroyed, not with its broadphase.
    for (auto& shape : m_shapes) {
        if (shape) {
            shape->unwatch();
            m_broadphase->destroyProxy(shape->proxy, nullptr);
        }
    }
    m_shapes.clear();
    m_broadphase = std::make_unique<btDbvtBroadphase>();
}

void TriggerTracker::forget(const engine::Object& obj) {
    auto it = m_shapesOf.find(&obj);
    if (it == m_shapesOf.end()) {
        return;
    }
    for (size_t order : it->second) {
        // The slot may already be null if the box was dropped through the other object it is
        // listed under.
        if (m_shapes[order]) {
            drop(*m_shapes[order]);
            m_shapes[order].reset();
        }
    }
    m_shapesOf.erase(it);
}

void TriggerTracker::drop(Shape& shape) {
    // Takes the raw pointers to this shape out of the touching and moved lists before the caller
    // frees it. With its entry gone, the pair gets no end report.
    std::erase_if(m_touching, [&](const auto& entry) {
        return entry.second.trigger == &shape || entry.second.other == &shape;
    });
    if (shape.queued) {
        std::erase(m_moved, &shape);
    }
    m_broadphase->destroyProxy(shape.proxy, nullptr);
    shape.unwatch();
}

void TriggerTracker::refreshMoved() {
    for (Shape* shape : m_moved) {
        shape->queued = false;
        shape->box = OrientedBox::of(*shape->collider);
        btVector3 lo, hi;
        boundsOf(shape->box, lo, hi);
        m_broadphase->setAabb(shape->proxy, lo, hi, nullptr);
    }
    m_moved.clear();
    // Must follow the new bounds, because findOverlaps reads the pairs this call brings up to
    // date.
    m_broadphase->calculateOverlappingPairs(nullptr);
}

// Of the box pairs between two reporting objects, the one that speaks for them is the first by
// (trigger order, other order); each pair of boxes is seen once per way round it can count.
std::pair<TriggerTracker::Key, TriggerTracker::Touch>* TriggerTracker::findTouch(Touches& touches,
                                                                                 const Key& key) {
    auto it = std::lower_bound(touches.begin(), touches.end(), key,
                               [](const auto& entry, const Key& k) { return entry.first < k; });
    return it != touches.end() && it->first == key ? &*it : nullptr;
}

void TriggerTracker::consider(const Shape& trigger, const Shape& other, Touches& found) {
    const engine::Object* a = trigger.reportAs;
    const engine::Object* b = other.reportAs;
    // Ordering the two addresses gives a pair the same key whichever side is the trigger.
    Key key = a < b ? Key{a, b} : Key{b, a};
    auto* entry = findTouch(found, key);
    // Checked before the exact test to save it when the result could not matter. If boxes (3, 7)
    // already speak for the pair, (3, 9) is skipped, while (2, 9) is tested and takes over if it
    // overlaps. The outcome therefore doesn't depend on the order of Bullet's pairs.
    if (entry != nullptr && std::pair(entry->second.trigger->order, entry->second.other->order) <
                                std::pair(trigger.order, other.order)) {
        return;
    }
    if (!trigger.box.overlaps(other.box)) {
        return;
    }
    if (entry != nullptr) {
        entry->second = {&trigger, &other};
        return;
    }
    auto at = std::lower_bound(found.begin(), found.end(), key,
                               [](const auto& e, const Key& k) { return e.first < k; });
    found.insert(at, {key, {&trigger, &other}});
}

void TriggerTracker::findOverlaps(Touches& found) const {
    found.clear();
    const btBroadphasePairArray& pairs =
        m_broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = static_cast<const Shape*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const Shape*>(pairs[i].m_pProxy1->m_clientObject);
        // Boxes that report as the same object never touch each other. Disabled or inactive boxes
        // keep their proxies, so they have to be filtered out here.
        if (a->reportAs == b->reportAs || !a->live() || !b->live()) {
            continue;
        }
        if (a->isTrigger) {
            consider(*a, *b, found);
        }
        // Two triggers are considered both ways round, and the earlier one ends up as the trigger:
        // with orders 2 and 5, (2, 5) wins over (5, 2).
        if (b->isTrigger) {
            consider(*b, *a, found);
        }
    }
}

void TriggerTracker::step(runtime::World& rt) {
    refreshMoved();
    findOverlaps(m_now);
    Touches& ended = m_ended;
    Touches& begun = m_begun;
    ended.clear();
    begun.clear();
    for (const auto& [key, touch] : m_touching) {
        // Matching is by key alone, so when another pair of boxes takes over for the same two
        // objects, neither an end nor a begin results. A pair with a side that is no longer live
        // is left out here and vanishes with the swap.
        if (findTouch(m_now, key) == nullptr && touch.trigger->live() && touch.other->live()) {
            ended.emplace_back(key, touch);
        }
    }
    for (const auto& [key, touch] : m_now) {
        if (findTouch(m_touching, key) == nullptr) {
            begun.emplace_back(key, touch);
        }
    }
    // Swapped before any handler runs, so that dispatch can erase from the new state; the old list
    // becomes scratch space for the next step.
    m_touching.swap(m_now);
    auto inSceneOrder = [](const auto& x, const auto& y) {
        return std::pair(x.second.trigger->order, x.second.other->order) <
               std::pair(y.second.trigger->order, y.second.other->order);
    };
    // The lists are in address order up to here, which can differ from run to run; scene order
    // makes the reports repeatable.
    std::sort(ended.begin(), ended.end(), inSceneOrder);
    std::sort(begun.begin(), begun.end(), inSceneOrder);
    // Ends first, so that driving from one zone into the next leaves before it enters.
    for (const auto& [key, touch] : ended) {
        dispatch(rt, key, touch, false);
    }
    for (const auto& [key, touch] : begun) {
        dispatch(rt, key, touch, true);
    }
}

void TriggerTracker::dispatch(runtime::World& rt, const Key& key, const Touch& touch, bool begin) {
    // An earlier handler of this step may have switched either side off: then this pair is
    // not reported, and a begin is owed again once both take part.
    if (!touch.trigger->live() || !touch.other->live()) {
        // Erasing a begun pair makes the next step that finds it overlapping treat it as new. An
        // ended pair is no longer in m_touching, so nothing is erased for it.
        if (auto* entry = findTouch(m_touching, key)) {
            m_touching.erase(m_touching.begin() + (entry - m_touching.data()));
        }
        return;
    }
    rt.dispatchContact(*touch.trigger->reportAs, *touch.other->reportAs, begin);
}

}  // namespace physics
