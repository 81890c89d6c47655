#pragma once
// A part is a typed component of an object: a light, an audio source, a behaviour.

#include <cstdint>
#include <string>

namespace engine {

class Object;
class Part;
class SceneTree;
struct ClassInfo;

// A back end's mirror of a part (a collider in the physics world, say), told when what it
// mirrors changes, so that it need not poll every part every step.
class PartWatcher {
  public:
    virtual ~PartWatcher() = default;
    // The part's object, or one of its ancestors, got a new pose.
    virtual void partMoved(Part& part) = 0;
    // The part's enabled flag, or its object's activeInHierarchy, changed.
    virtual void partActivityChanged(Part& part) = 0;
};

class Part {
  public:
    virtual ~Part() = default;
    Part() = default;
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    Object& object() const { return *m_object; }
    const ClassInfo* classInfo() const { return m_classInfo; }
    const std::string& kind() const;

    bool enabled() const { return m_enabled; }
    // Traced as `enable` for parts that have a trace name.
    void setEnabled(bool on);
    // Sets the flag without a trace line: scene loading and back ends.
    void setEnabledSilently(bool on);

    // At most one watcher; null to stop watching.
    void setWatcher(PartWatcher* watcher);
    PartWatcher* watcher() const { return m_watcher; }

    // The `part` value of this part's `enable` trace lines; null for parts never traced.
    virtual const char* traceName() const { return nullptr; }

  protected:
    // Called after the enabled flag changed.
    virtual void onEnabledChanged() {}

  private:
    friend class Object;
    friend class SceneTree;
    enum class Listed : unsigned char { No, Yes, Leaving };

    Object* m_object = nullptr;
    const ClassInfo* m_classInfo = nullptr;
    PartWatcher* m_watcher = nullptr;
    uint64_t m_treeSeq = 0;  // tree order, kept by the SceneTree
    Listed m_activeListed = Listed::No;
    bool m_enabled = true;
};

}  // namespace engine
