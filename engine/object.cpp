/*
 * Implements a tree node that shares ownership of its children, owns its parts and has a pose
 * stored relative to its parent. World position, rotation, path and activity are not cached: each
 * is worked out by walking up the parent pointers. The public pose setters go through
 * setPoseSilently, which converts world values to local ones, and then trace the result.
 */
#include "engine/object.hpp"

#include <algorithm>

#include "engine/class_registry.hpp"

namespace engine {

Object::Object(std::string name) : m_name(std::move(name)) {}

// Parts go first, in reverse order, so that a behaviour's clean-up still sees its siblings.
Object::~Object() {
    while (!m_parts.empty()) {
        m_parts.pop_back();
    }
}

std::string Object::path() const {
    if (m_parent == nullptr) {
        return m_name;
    }
    return m_parent->path() + "/" + m_name;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o != nullptr; o = o->m_parent) {
        // One inactive ancestor is enough to make the whole subtree below it inactive, whatever
        // the flags further down say.
        if (!o->m_active) {
            return false;
        }
    }
    return true;
}

void Object::setActive(bool on) {
    // Changes this object's own flag only; turning it on under an inactive parent leaves
    // activeInHierarchy() false.
    m_active = on;
    if (tracing()) {
        TraceFields fields = traceHeader();
        fields["on"] = on;
        trace("active", std::move(fields));
    }
}

Object* Object::child(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

Object* Object::find(std::string_view relativePath) const {
    const Object* current = this;
    while (!relativePath.empty() && current != nullptr) {
        size_t slash = relativePath.find('/');
        std::string_view head = relativePath.substr(0, slash);
        // For "A/B/C" the head is "A" and "B/C" remains for the next round. An empty path returns
        // this object itself.
        relativePath = slash == std::string_view::npos ? "" : relativePath.substr(slash + 1);
        const Object* next = nullptr;
        for (const auto& c : current->m_children) {
            if (c->m_name == head) {
                next = c.get();
                // The first child of that name is taken without backtracking: if two are called
                // "A" and only the second holds "B", "A/B" gives null.
                break;
            }
        }
        current = next;
    }
    return const_cast<Object*>(current);
}

Object& Object::addChild(std::shared_ptr<Object> child) {
    // The local pose is kept, so the child's world pose now follows this parent. A former parent
    // is not told; detach the child there first.
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

std::shared_ptr<Object> Object::detachChild(Object& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end()) {
        return nullptr;
    }
    // Taken out of the vector before the erase, so the child survives and the caller receives this
    // share of its ownership.
    std::shared_ptr<Object> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

Vec3 Object::position() const {
    if (m_parent == nullptr) {
        return localPosition;
    }
    // A parent at (10, 0, 0) with scale 2 and no rotation puts a child at local (1, 0, 0) at (12,
    // 0, 0). setPoseSilently inverts this formula, so change both together.
    return m_parent->position() +
           m_parent->rotation().rotate(localPosition.scaled(m_parent->localScale));
}

Quat Object::rotation() const {
    return m_parent == nullptr ? localRotation : m_parent->rotation() * localRotation;
}

void Object::setPoseSilently(const Vec3& world, const Quat& worldRotation) {
    if (m_parent == nullptr) {
        localPosition = world;
        localRotation = worldRotation;
        return;
    }
    Quat parentRotation = m_parent->rotation();
    Vec3 local = parentRotation.inverse().rotate(world - m_parent->position());
    Vec3 s = m_parent->localScale;
    // Undoes the parent's scale: an offset of 2 under scale 2 becomes 1. An axis scaled to zero
    // gets 0, avoiding a division by zero.
    localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                     s.z != 0 ? local.z / s.z : 0};
    localRotation = parentRotation.inverse() * worldRotation;
}

void Object::setPosition(const Vec3& world) {
    // Passing the current world rotation back in leaves it as it was while the position changes.
    setPoseSilently(world, rotation());
    traceTransform();
}

void Object::setRotation(const Quat& world) {
    setPoseSilently(position(), world);
    traceTransform();
}

void Object::setPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
    setPoseSilently(world, worldRotation);
    traceTransform();
}

void Object::traceTransform() const {
    // Checked first because the pose and path below each walk up the whole parent chain.
    if (!tracing()) {
        return;
    }
    Vec3 p = position();
    Quat r = rotation();
    TraceFields fields = traceHeader();
    fields["position"] = {p.x, p.y, p.z};
    fields["rotation"] = {r.x, r.y, r.z, r.w};
    trace("transform", std::move(fields));
}

Part& Object::addPart(std::unique_ptr<Part> part, const ClassInfo* info) {
    // A plain back pointer suffices, since this object owns the part and destroys it in its own
    // destructor.
    part->m_object = this;
    part->m_classInfo = info;
    m_parts.push_back(std::move(part));
    return *m_parts.back();
}

TraceFields Object::traceHeader() const {
    TraceFields fields;
    fields["obj"] = path();
    if (!currentRefLabel().empty()) {
        fields["ref"] = currentRefLabel();
    }
    return fields;
}

}  // namespace engine
