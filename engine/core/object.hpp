#pragma once
// An object of a scene: name, tag, own active flag, parent and children, transform and parts.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/part.hpp"
#include "engine/core/trace.hpp"

namespace engine {

class SceneTree;

// Which set of roots an object belongs to: the running scene, or those kept across loads.
enum class TreeDomain : unsigned char { Scene, Survivor };

class Object : public std::enable_shared_from_this<Object> {
  public:
    explicit Object(std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);
    // Path from the scene root, names joined by '/'.
    std::string path() const;

    bool activeSelf() const { return m_active; }
    // The own flag of this object and of all its ancestors (kept up to date as they change).
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Traced as `active`, whether or not it changes anything.
    void setActive(bool on);
    // Sets the flag without a trace line: scene loading and back ends only.
    void setActiveSilently(bool on);

    // The tree that indexes this object, null while it is being built or after its release.
    SceneTree* tree() const { return m_tree; }
    TreeDomain domain() const { return m_domain; }

    Object* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    Object* child(size_t index) const;
    const std::vector<std::shared_ptr<Object>>& children() const { return m_children; }
    // Finds a descendant by a relative path ("Canvas/pausepnl").
    Object* find(std::string_view relativePath) const;
    Object& addChild(std::shared_ptr<Object> child);
    std::shared_ptr<Object> detachChild(Object& child);

    // Local transform, relative to the parent.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    Quat rotation() const;
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    // World-space setters used by the logic; each is one `transform` trace line.
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    void setPositionAndRotation(const Vec3& world, const Quat& rotation);
    // World-space pose without a trace line, for back ends that move objects every step.
    void setPoseSilently(const Vec3& world, const Quat& rotation);

    template <class T>
    T* get() const {
        for (const auto& part : m_parts) {
            if (auto* typed = dynamic_cast<T*>(part.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> found;
        for (const auto& part : m_parts) {
            if (auto* typed = dynamic_cast<T*>(part.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto part = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *part;
        addPart(std::move(part), nullptr);
        return ref;
    }
    Part& addPart(std::unique_ptr<Part> part, const ClassInfo* info);
    const std::vector<std::unique_ptr<Part>>& parts() const { return m_parts; }

    // Marks this object and its children for destruction at the end of the frame.
    void destroy();
    bool destroyRequested() const { return m_destroyRequested; }

    // `obj` and, when the effect came through a bound field, `ref`: the start of a trace line.
    TraceFields traceHeader() const;

  private:
    friend class Part;
    friend class SceneTree;

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    TreeDomain m_domain = TreeDomain::Scene;
    Object* m_parent = nullptr;
    SceneTree* m_tree = nullptr;
    uint64_t m_treeSeq = 0;  // tree order, kept by the SceneTree
    size_t m_watchers = 0;   // watched parts here and below, so moves skip unwatched subtrees
    std::vector<std::shared_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Part>> m_parts;

    void traceTransform() const;
    void refreshActivity();
    void notifyMoved();
    void countWatchers(long delta);
};

}  // namespace engine
