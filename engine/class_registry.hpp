#pragma once
// The registry of part kinds and behaviour classes: for each class name, a factory, the fields
// a scene file may set (bound by name) and the public operations callable by name (from
// buttons, run scripts and delayed calls). Classes describe themselves in a static
// `describe(ClassBuilder<T>&)`; the scene loader resolves every name against this when a file
// loads.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math.hpp"
#include "engine/part.hpp"
#include "engine/scene_ref.hpp"

namespace engine {

// Named assets that a scene file refers to; the loader checks that each exists.
struct Material {
    std::string name;
    bool operator==(const Material&) const = default;
};
struct AudioClip {
    std::string name;
    bool operator==(const AudioClip&) const = default;
};
struct Picture {
    std::string name;
    bool operator==(const Picture&) const = default;
};

struct ClickAction;

// A list of typed part references, bound from a list of object paths.
class PartRefListBase {
  public:
    virtual ~PartRefListBase() = default;
    virtual void resize(size_t count) = 0;
    virtual PartRefBase& at(size_t index) = 0;
    virtual size_t size() const = 0;
};

template <class T>
class PartRefList : public PartRefListBase {
  public:
    void resize(size_t count) override { m_refs.resize(count); }
    PartRefBase& at(size_t index) override { return m_refs.at(index); }
    size_t size() const override { return m_refs.size(); }
    const PartRef<T>& operator[](size_t index) const { return m_refs.at(index); }
    auto begin() const { return m_refs.begin(); }
    auto end() const { return m_refs.end(); }

  private:
    std::vector<PartRef<T>> m_refs;
};

// Implemented by the scene loader: converts one value of a scene file into a field's type,
// reporting any mismatch with the file and the place.
class FieldSource {
  public:
    virtual ~FieldSource() = default;
    virtual void bind(bool& out) = 0;
    virtual void bind(int& out) = 0;
    virtual void bind(float& out) = 0;
    virtual void bind(std::string& out) = 0;
    virtual void bind(Vec3& out) = 0;
    virtual void bind(Color& out) = 0;
    virtual void bind(std::vector<int>& out) = 0;
    virtual void bind(std::vector<float>& out) = 0;
    virtual void bind(std::vector<std::string>& out) = 0;
    virtual void bind(std::vector<Vec3>& out) = 0;
    virtual void bind(Material& out) = 0;
    virtual void bind(std::vector<Material>& out) = 0;
    virtual void bind(AudioClip& out) = 0;
    virtual void bind(std::vector<AudioClip>& out) = 0;
    virtual void bind(Picture& out) = 0;
    virtual void bind(std::vector<Picture>& out) = 0;
    virtual void bind(SceneRef& out) = 0;
    virtual void bind(std::vector<SceneRef>& out) = 0;
    virtual void bind(PartRefBase& out) = 0;
    virtual void bind(PartRefListBase& out) = 0;
    // One entry of a button's click list: a call of a behaviour's operation, or an activation.
    virtual void bind(ClickAction& out) = 0;
    // Structured values: a list whose entries are bound one by one, and the members of a record.
    virtual void bindEach(const std::function<void(FieldSource& entry)>& entry) = 0;
    virtual void bindKey(const std::string& key, bool required,
                         const std::function<void(FieldSource& member)>& member) = 0;
    // A string that must be one of `choices` (a role, a mode), else reported with them all.
    virtual void bindChoice(std::string& out, const std::vector<std::string>& choices) = 0;
};

// True for behaviours, false for the engine's own part kinds.
bool isBehaviourPart(const Part& part);

using OperationArg = std::variant<std::monostate, int, std::string>;
enum class ArgKind { None, Int, String };

struct FieldInfo {
    std::string name;
    bool required = false;
    size_t minSize = 0;  // for lists: the highest index the logic uses, plus one
    std::function<void(Part&, FieldSource&)> bind;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Part&, const OperationArg&)> call;
};

struct ClassInfo {
    std::string name;
    bool isBehaviour = false;
    std::function<std::unique_ptr<Part>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(const std::string& fieldName) const;
    const OperationInfo* operation(const std::string& operationName) const;
};

namespace detail {
template <class F>
constexpr bool isReference =
    std::is_base_of_v<PartRefBase, F> || std::is_base_of_v<PartRefListBase, F> ||
    std::is_same_v<F, SceneRef> || std::is_same_v<F, std::vector<SceneRef>>;
}

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    // References are required unless marked optional; plain values keep their defaults.
    template <class F>
    ClassBuilder& field(const std::string& name, F T::*member, size_t minSize = 0) {
        return add(name, member, minSize, detail::isReference<F>);
    }
    template <class F>
    ClassBuilder& optionalField(const std::string& name, F T::*member) {
        return add(name, member, 0, false);
    }
    // A field that the class binds itself (through bindEach, bindKey or bindChoice).
    ClassBuilder& customField(const std::string& name, void (T::*bindFn)(FieldSource&),
                              bool required = false) {
        m_info.fields.push_back({name, required, 0, [bindFn](Part& p, FieldSource& src) {
                                     (static_cast<T&>(p).*bindFn)(src);
                                 }});
        return *this;
    }

    ClassBuilder& op(const std::string& name, void (T::*fn)()) {
        m_info.operations.push_back({name, ArgKind::None, [fn](Part& p, const OperationArg&) {
                                         (static_cast<T&>(p).*fn)();
                                     }});
        return *this;
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(int)) {
        m_info.operations.push_back({name, ArgKind::Int, [fn](Part& p, const OperationArg& a) {
                                         (static_cast<T&>(p).*fn)(std::get<int>(a));
                                     }});
        return *this;
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        m_info.operations.push_back({name, ArgKind::String, [fn](Part& p, const OperationArg& a) {
                                         (static_cast<T&>(p).*fn)(std::get<std::string>(a));
                                     }});
        return *this;
    }

  private:
    template <class F>
    ClassBuilder& add(const std::string& name, F T::*member, size_t minSize, bool required) {
        m_info.fields.push_back({name, required, minSize, [member](Part& p, FieldSource& src) {
                                     src.bind(static_cast<T&>(p).*member);
                                 }});
        return *this;
    }

    ClassInfo& m_info;
};

class ClassRegistry {
  public:
    // Registers T under T::kKind, described by T::describe.
    template <class T>
    void add() {
        auto info = std::make_unique<ClassInfo>();
        info->name = T::kKind;
        info->create = [] { return std::make_unique<T>(); };
        info->isBehaviour = isBehaviourPart(*info->create());
        ClassBuilder<T> builder(*info);
        T::describe(builder);
        m_classes[info->name] = std::move(info);
    }

    const ClassInfo* find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::unique_ptr<ClassInfo>> m_classes;
};

}  // namespace engine
