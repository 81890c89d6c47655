#pragma once
// Checked handles to scene objects and their parts, set by the scene author through bound
// fields. A handle knows when its object is gone and carries the label of its field, which the
// trace prints; using an unbound or dead handle throws ReferenceError with that label.

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/reference_error.hpp"
#include "engine/core/trace.hpp"

namespace engine {

// Pointer-like access that marks everything done through it as coming from one bound field.
template <class T>
class Via {
  public:
    Via(T* target, const std::string* label) : m_target(target), m_scope(label) {}
    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }

  private:
    T* m_target;
    RefScope m_scope;
};

class SceneRef {
  public:
    SceneRef() = default;
    SceneRef(std::shared_ptr<Object> object, std::string label)
        : m_object(object), m_label(std::move(label)), m_bound(object != nullptr) {}

    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    bool isBound() const { return m_bound; }
    bool alive() const { return !m_object.expired(); }

    Object& object() const;
    Via<Object> operator->() const { return {&object(), &m_label}; }

    void setActive(bool on) const { (*this)->setActive(on); }
    bool activeInHierarchy() const { return object().activeInHierarchy(); }
    // The n-th child, labelled after this reference.
    SceneRef child(size_t index) const;

    // The first part of kind T on the object, reached through this reference.
    template <class T>
    Via<T> get() const {
        T* part = object().get<T>();
        if (part == nullptr) {
            throw ReferenceError(m_label + ": " + object().path() + " has no " + T::kKind);
        }
        return {part, &m_label};
    }

  private:
    std::weak_ptr<Object> m_object;
    std::string m_label;
    bool m_bound = false;
};

// What the scene loader needs to bind a typed part reference without knowing its type.
class PartRefBase {
  public:
    virtual ~PartRefBase() = default;
    virtual bool accepts(const Part& part) const = 0;
    virtual const char* expectedKind() const = 0;
    virtual void bind(std::shared_ptr<Object> object, Part* part, std::string label) = 0;
};

// A bound field holding one part of kind T (an audio source, a text label, a behaviour).
template <class T>
class PartRef : public PartRefBase {
  public:
    PartRef() = default;

    bool accepts(const Part& part) const override { return dynamic_cast<const T*>(&part); }
    const char* expectedKind() const override { return T::kKind; }
    void bind(std::shared_ptr<Object> object, Part* part, std::string label) override {
        m_object = object;
        m_part = dynamic_cast<T*>(part);
        m_label = std::move(label);
        m_bound = m_part != nullptr;
    }

    const std::string& label() const { return m_label; }
    bool isBound() const { return m_bound; }
    bool alive() const { return m_bound && !m_object.expired(); }

    T& part() const {
        if (!m_bound) {
            throw ReferenceError(m_label + ": not bound");
        }
        if (m_object.expired()) {
            throw ReferenceError(m_label + ": its object is gone");
        }
        return *m_part;
    }
    Via<T> operator->() const { return {&part(), &m_label}; }
    SceneRef ref() const { return SceneRef(m_object.lock(), m_label); }

  private:
    std::weak_ptr<Object> m_object;
    T* m_part = nullptr;
    std::string m_label;
    bool m_bound = false;
};

}  // namespace engine
