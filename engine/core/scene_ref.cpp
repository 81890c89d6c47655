#include "engine/core/scene_ref.hpp"

namespace engine {

Object& SceneRef::object() const {
    if (!m_bound) {
        throw ReferenceError(m_label + ": not bound");
    }
    std::shared_ptr<Object> locked = m_object.lock();
    if (!locked) {
        throw ReferenceError(m_label + ": its object is gone");
    }
    // The scene keeps the object alive at least until the end of the frame.
    return *locked;
}

SceneRef SceneRef::child(size_t index) const {
    Object& parent = object();
    std::string childLabel = m_label + ".child(" + std::to_string(index) + ")";
    Object* c = parent.child(index);
    if (c == nullptr) {
        throw ReferenceError(childLabel + ": " + parent.path() + " has " +
                             std::to_string(parent.childCount()) + " children");
    }
    return SceneRef(c->shared_from_this(), childLabel);
}

}  // namespace engine
