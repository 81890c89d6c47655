#include "physics/trigger_tracker.hpp"

#include <algorithm>
#include <optional>

#include "engine/object.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "physics/oriented_box.hpp"
#include "runtime/world.hpp"

namespace physics {

namespace {

void collect(engine::Object& obj, engine::Object* body,
             std::vector<std::pair<engine::BoxCollider*, engine::Object*>>& out) {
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

}  // namespace

void TriggerTracker::build(runtime::World& rt) {
    clear();
    std::vector<std::pair<engine::BoxCollider*, engine::Object*>> found;
    rt.forEachRoot([&](engine::Object& root) { collect(root, nullptr, found); });
    for (auto [box, body] : found) {
        auto shape = std::make_unique<Shape>();
        shape->owner = box->object().weak_from_this();
        shape->collider = box;
        shape->hasBody = body != nullptr;
        shape->reportAs = body != nullptr ? body->weak_from_this() : shape->owner;
        shape->order = m_shapes.size();
        m_shapes.push_back(std::move(shape));
    }
}

void TriggerTracker::clear() {
    m_touching.clear();
    m_shapes.clear();
}

void TriggerTracker::forget(const engine::Object& obj) {
    auto goes = [&](const Shape* shape) {
        auto owner = shape->owner.lock();
        auto reportAs = shape->reportAs.lock();
        return !owner || !reportAs || owner.get() == &obj || reportAs.get() == &obj;
    };
    std::erase_if(m_touching, [&](const auto& entry) {
        return goes(entry.second.trigger) || goes(entry.second.other);
    });
    std::erase_if(m_shapes, [&](const auto& shape) { return goes(shape.get()); });
}

bool TriggerTracker::live(const Shape& shape) {
    auto owner = shape.owner.lock();
    return owner && !shape.reportAs.expired() && shape.collider->enabled() &&
           owner->activeInHierarchy();
}

std::map<TriggerTracker::Key, TriggerTracker::Touch> TriggerTracker::findOverlaps() const {
    // Boxes and liveness are worked out only for shapes that some trigger could pair with:
    // the scenery is most of the colliders and rarely needed.
    std::vector<std::optional<OrientedBox>> boxes(m_shapes.size());
    std::vector<signed char> alive(m_shapes.size(), -1);
    auto isLive = [&](size_t i) {
        if (alive[i] < 0) {
            alive[i] = live(*m_shapes[i]) ? 1 : 0;
        }
        return alive[i] == 1;
    };
    auto boxOf = [&](size_t i) -> const OrientedBox& {
        if (!boxes[i]) {
            boxes[i] = OrientedBox::of(*m_shapes[i]->collider);
        }
        return *boxes[i];
    };
    std::map<Key, Touch> found;
    for (size_t t = 0; t < m_shapes.size(); ++t) {
        const Shape& trigger = *m_shapes[t];
        if (!trigger.collider->isTrigger || !isLive(t)) {
            continue;
        }
        const engine::Object* a = trigger.reportAs.lock().get();
        for (size_t o = 0; o < m_shapes.size(); ++o) {
            const Shape& other = *m_shapes[o];
            if (o == t || (!trigger.hasBody && !other.hasBody) || !isLive(o)) {
                continue;
            }
            const engine::Object* b = other.reportAs.lock().get();
            Key key = a < b ? Key{a, b} : Key{b, a};
            if (a == b || found.count(key) != 0 || !boxOf(t).overlaps(boxOf(o))) {
                continue;
            }
            found[key] = {&trigger, &other};
        }
    }
    return found;
}

void TriggerTracker::step(runtime::World& rt) {
    std::map<Key, Touch> now = findOverlaps();
    std::vector<std::pair<Key, Touch>> ended, begun;
    for (const auto& [key, touch] : m_touching) {
        if (now.count(key) == 0 && live(*touch.trigger) && live(*touch.other)) {
            ended.emplace_back(key, touch);
        }
    }
    for (const auto& [key, touch] : now) {
        if (m_touching.count(key) == 0) {
            begun.emplace_back(key, touch);
        }
    }
    m_touching = std::move(now);
    auto inSceneOrder = [](const auto& x, const auto& y) {
        return std::pair(x.second.trigger->order, x.second.other->order) <
               std::pair(y.second.trigger->order, y.second.other->order);
    };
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
    if (!live(*touch.trigger) || !live(*touch.other)) {
        m_touching.erase(key);
        return;
    }
    auto a = touch.trigger->reportAs.lock();
    auto b = touch.other->reportAs.lock();
    rt.dispatchContact(*a, *b, begin);
}

}  // namespace physics
