/*
 * Implements a node of the scene hierarchy that holds its children and parts, caches whether it is
 * active and works out world poses by walking up through its parents. Each node counts the watched
 * parts in its whole subtree, letting move notifications skip branches without any. Attaching and
 * detaching keep those counts and the activity flags current, while a tree, when present, hears of
 * new parts, tags, activity and destroy requests. The silent setters make a change; their public
 * counterparts add a trace line.
 */
#include "engine/core/object.hpp"

#include <algorithm>

#include <utility>

#include "engine/core/class_registry.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {

Object::Object(std::string name) : m_name(std::move(name)) {}

// Parts go first, in reverse order, so that a behaviour's clean-up still sees its siblings.
Object::~Object() {
    // A vector's own destructor promises no order, hence the explicit loop.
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

void Object::setTag(std::string tag) {
    // The new tag is stored before the tree is told, so the old one has to travel as an argument.
    // Setting the same tag again reports nothing.
    std::string previous = std::exchange(m_tag, std::move(tag));
    if (m_tree != nullptr && previous != m_tag) {
        m_tree->tagChanged(*this, previous);
    }
}

void Object::setActiveSilently(bool on) {
    m_active = on;
    refreshActivity();
}

// Brings the cached hierarchy flag of this subtree up to date after a change above or here;
// subtrees whose flag does not change are not visited.
void Object::refreshActivity() {
    // Reads the parent's cached flag, so a parent must be updated before its children. Switching
    // on a child under an inactive parent leaves the flag false and ends here.
    bool now = m_active && (m_parent == nullptr || m_parent->m_activeInHierarchy);
    if (now == m_activeInHierarchy) {
        return;
    }
    m_activeInHierarchy = now;
    if (m_tree != nullptr) {
        m_tree->activityChanged(*this);
    }
    if (m_watchers > 0) {
        // A watcher must not add or remove parts of this object during the callback, as that would
        // invalidate the loop.
        for (const auto& part : m_parts) {
            if (part->m_watcher != nullptr) {
                part->m_watcher->partActivityChanged(*part);
            }
        }
    }
    for (const auto& child : m_children) {
        child->refreshActivity();
    }
}

void Object::notifyMoved() {
    if (m_watchers == 0) {
        return;
    }
    for (const auto& part : m_parts) {
        if (part->m_watcher != nullptr) {
            part->m_watcher->partMoved(*part);
        }
    }
    for (const auto& child : m_children) {
        child->notifyMoved();
    }
}

void Object::countWatchers(long delta) {
    for (Object* o = this; o != nullptr; o = o->m_parent) {
        // Signed arithmetic lets a negative delta lower the unsigned count.
        o->m_watchers = static_cast<size_t>(static_cast<long>(o->m_watchers) + delta);
    }
}

void Object::destroy() {
    // Only the first request reaches the tree; nothing is freed here.
    if (m_destroyRequested) {
        return;
    }
    m_destroyRequested = true;
    if (m_tree != nullptr) {
        m_tree->destroyRequested(*this);
    }
}

void Object::setActive(bool on) {
    setActiveSilently(on);
    // The header contains a path built by walking to the root, so it is put together only while
    // tracing is on.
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
        // For "a/b" the head is "a" and "b" remains; an empty path returns this object. The first
        // child with a matching name is taken without backtracking, so a later sibling of the same
        // name is not searched.
        size_t slash = relativePath.find('/');
        std::string_view head = relativePath.substr(0, slash);
        relativePath = slash == std::string_view::npos ? "" : relativePath.substr(slash + 1);
        const Object* next = nullptr;
        for (const auto& c : current->m_children) {
            if (c->m_name == head) {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Object*>(current);
}

Object& Object::addChild(std::shared_ptr<Object> child) {
    // Set before refreshActivity, which derives the child's flag from its parent.
    child->m_parent = this;
    if (child->m_watchers > 0) {
        countWatchers(static_cast<long>(child->m_watchers));
    }
    m_children.push_back(std::move(child));
    Object& added = *m_children.back();
    added.refreshActivity();
    // A subtree that already has a tree is not adopted again.
    if (m_tree != nullptr && added.m_tree == nullptr) {
        m_tree->adopt(added, m_domain);
    }
    return added;
}

std::shared_ptr<Object> Object::detachChild(Object& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end()) {
        return nullptr;
    }
    // Ownership is taken out before the erase, so the child outlives its slot in the list.
    std::shared_ptr<Object> owned = std::move(*it);
    m_children.erase(it);
    if (owned->m_watchers > 0) {
        countWatchers(-static_cast<long>(owned->m_watchers));
    }
    owned->m_parent = nullptr;
    // With no parent left, the flag depends on the object's own switch alone, so detaching from an
    // inactive parent can turn it on.
    owned->refreshActivity();
    return owned;
}

Vec3 Object::position() const {
    if (m_parent == nullptr) {
        return localPosition;
    }
    // Only the direct parent's scale stretches the offset: a local x of 1 under a parent scaled 2
    // and a grandparent scaled 3 lies 2 from the parent, not 6.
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
        notifyMoved();
        return;
    }
    Quat parentRotation = m_parent->rotation();
    // Undoes position() in reverse: subtract the parent's position, turn back, then divide by its
    // scale. With an unrotated parent at x 10 and scale 2, a target of 14 gives local 2. An axis
    // scaled to 0 stores 0 instead of dividing.
    Vec3 local = parentRotation.inverse().rotate(world - m_parent->position());
    Vec3 s = m_parent->localScale;
    localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                     s.z != 0 ? local.z / s.z : 0};
    localRotation = parentRotation.inverse() * worldRotation;
    notifyMoved();
}

void Object::setPosition(const Vec3& world) {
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
    if (!tracing()) {
        return;
    }
    // Recomputed from the stored local values, so the trace shows the pose actually reached, even
    // where a zero scale kept the target out of reach.
    Vec3 p = position();
    Quat r = rotation();
    TraceFields fields = traceHeader();
    fields["position"] = {p.x, p.y, p.z};
    fields["rotation"] = {r.x, r.y, r.z, r.w};
    trace("transform", std::move(fields));
}

Part& Object::addPart(std::unique_ptr<Part> part, const ClassInfo* info) {
    // The owner and class info are filled in, and the part is in the list, before the tree hears
    // of it in partAdded.
    part->m_object = this;
    part->m_classInfo = info;
    if (part->m_watcher != nullptr) {
        countWatchers(1);
    }
    m_parts.push_back(std::move(part));
    Part& added = *m_parts.back();
    if (m_tree != nullptr) {
        m_tree->partAdded(added);
    }
    return added;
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
