#pragma once
// The registry of part kinds and behaviour classes: for each class name, a factory, the fields
// a scene file may set (bound by name), the public operations callable by name (from buttons,
// run scripts and delayed calls) and facts that tools read from the binary. A class declares
// each field once, in its body, with the WC_ macros at the end of this file; operations, facts
// and any fields not declared that way go in a static `describe(ClassBuilder<T>&)`, where
// WC_OP registers an operation under its member's own name. The scene loader resolves every
// name against this when a file loads.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/part.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/sized_list.hpp"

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
    // Reports this value as not what was expected (`expectation` says what would be), for a
    // field whose bind function checks the value itself.
    virtual void reject(const std::string& expectation) = 0;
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
    std::string value;  // the kind of value, for tools: "float", "object", "list of object"
    // The names a choice field takes ("value" is then "choice"), for tools that write content.
    std::vector<std::string> choices;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Part&, const OperationArg&)> call;
    // True when given the member function this operation calls (its type and a pointer to it):
    // how a typed delayed call finds the operation's name.
    std::function<bool(const std::type_info&, const void*)> calls;
};

// A constant of the class that tools copy into content (an intro's length).
struct ClassFact {
    std::string name;
    std::vector<double> values;
};

struct ClassInfo {
    std::string name;
    bool isBehaviour = false;
    std::function<std::unique_ptr<Part>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<ClassFact> facts;

    const FieldInfo* field(const std::string& fieldName) const;
    const OperationInfo* operation(const std::string& operationName) const;
};

namespace detail {
template <class F>
struct ListOf {
    static constexpr bool isList = false;
};
template <class E>
struct ListOf<std::vector<E>> {
    static constexpr bool isList = true;
    using Element = E;
};
template <class E, size_t N>
struct ListOf<SizedList<E, N>> {
    static constexpr bool isList = true;
    using Element = E;
};
template <class F>
constexpr size_t declaredMinSize = 0;
template <class E, size_t N>
constexpr size_t declaredMinSize<SizedList<E, N>> = N;

template <class F>
constexpr bool isReference =
    std::is_base_of_v<PartRefBase, F> || std::is_base_of_v<PartRefListBase, F> ||
    std::is_same_v<F, SceneRef> || std::is_same_v<F, std::vector<SceneRef>>;
template <class E, size_t N>
constexpr bool isReference<SizedList<E, N>> = isReference<std::vector<E>>;

template <class F>
struct PartKindOf {};
template <class P>
struct PartKindOf<PartRef<P>> {
    static std::string name() { return P::kKind; }
};
template <class P>
struct PartKindOf<PartRefList<P>> {
    static std::string name() { return P::kKind; }
};

template <class F>
constexpr bool unsupportedField = false;

template <class F>
std::string valueKind() {
    if constexpr (std::is_same_v<F, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<F, int>) {
        return "int";
    } else if constexpr (std::is_same_v<F, float>) {
        return "float";
    } else if constexpr (std::is_same_v<F, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<F, Vec3>) {
        return "vec3";
    } else if constexpr (std::is_same_v<F, Color>) {
        return "color";
    } else if constexpr (std::is_same_v<F, Material>) {
        return "material";
    } else if constexpr (std::is_same_v<F, AudioClip>) {
        return "audio clip";
    } else if constexpr (std::is_same_v<F, Picture>) {
        return "picture";
    } else if constexpr (std::is_same_v<F, SceneRef>) {
        return "object";
    } else if constexpr (std::is_base_of_v<PartRefListBase, F>) {
        return "list of part " + PartKindOf<F>::name();
    } else if constexpr (std::is_base_of_v<PartRefBase, F>) {
        return "part " + PartKindOf<F>::name();
    } else if constexpr (ListOf<F>::isList) {
        return "list of " + valueKind<typename ListOf<F>::Element>();
    } else {
        static_assert(unsupportedField<F>, "a field of a type the scene loader cannot bind");
    }
}

// What the loader binds for a field: the list inside a sized list, else the field itself.
template <class F>
auto& bindable(F& field) {
    if constexpr (requires { field.items(); }) {
        return field.items();
    } else {
        return field;
    }
}

template <class Fn>
std::function<bool(const std::type_info&, const void*)> callsMember(Fn fn) {
    return [fn](const std::type_info& type, const void* member) {
        return type == typeid(Fn) && *static_cast<const Fn*>(member) == fn;
    };
}
}  // namespace detail

template <class T>
class ClassBuilder {
  public:
    using Class = T;

    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    // References are required unless marked optional; plain values keep their defaults. A
    // sized list brings its own minimum size.
    template <class F>
    ClassBuilder& field(const std::string& name, F T::*member, size_t minSize = 0) {
        return add(name, member, std::max(minSize, detail::declaredMinSize<F>),
                   detail::isReference<F>);
    }
    template <class F>
    ClassBuilder& optionalField(const std::string& name, F T::*member) {
        return add(name, member, detail::declaredMinSize<F>, false);
    }
    // A field that the class binds itself (through bindEach, bindKey or bindChoice).
    ClassBuilder& customField(const std::string& name, void (T::*bindFn)(FieldSource&),
                              bool required = false) {
        m_info.fields.push_back(
            {name,
             required,
             0,
             [bindFn](Part& p, FieldSource& src) { (static_cast<T&>(p).*bindFn)(src); },
             "custom",
             {}});
        return *this;
    }

    // Marks the field declared last as a choice among `names` (which its bind function checks).
    ClassBuilder& choices(const std::vector<std::string>& names) {
        m_info.fields.back().value = "choice";
        m_info.fields.back().choices = names;
        return *this;
    }

    ClassBuilder& op(const std::string& name, void (T::*fn)()) {
        m_info.operations.push_back(
            {name, ArgKind::None,
             [fn](Part& p, const OperationArg&) { (static_cast<T&>(p).*fn)(); },
             detail::callsMember(fn)});
        return *this;
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(int)) {
        m_info.operations.push_back(
            {name, ArgKind::Int,
             [fn](Part& p, const OperationArg& a) { (static_cast<T&>(p).*fn)(std::get<int>(a)); },
             detail::callsMember(fn)});
        return *this;
    }
    ClassBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        m_info.operations.push_back({name, ArgKind::String,
                                     [fn](Part& p, const OperationArg& a) {
                                         (static_cast<T&>(p).*fn)(std::get<std::string>(a));
                                     },
                                     detail::callsMember(fn)});
        return *this;
    }

    ClassBuilder& fact(const std::string& name, std::vector<double> values) {
        m_info.facts.push_back({name, std::move(values)});
        return *this;
    }

  private:
    template <class F>
    ClassBuilder& add(const std::string& name, F T::*member, size_t minSize, bool required) {
        m_info.fields.push_back({name,
                                 required,
                                 minSize,
                                 [member](Part& p, FieldSource& src) {
                                     src.bind(detail::bindable(static_cast<T&>(p).*member));
                                 },
                                 detail::valueKind<F>(),
                                 {}});
        return *this;
    }

    ClassInfo& m_info;
};

namespace detail {
// Fields declared with the WC_ macros are numbered 0, 1, 2... in declaration order by a counter
// that lives in the class body: each field asks for the highest count declared above it, then
// declares the next one. Overload resolution prefers the most derived rank, hence the highest.
inline constexpr size_t kMaxDeclaredFields = 128;
template <size_t N>
struct FieldRank : FieldRank<N - 1> {};
template <>
struct FieldRank<0> {};
template <size_t N>
struct FieldCount {
    static constexpr size_t value = N;
};
template <size_t N>
struct FieldSlot {};

template <class T, class Builder, size_t I = 0>
void describeDeclaredFields(Builder& builder) {
    if constexpr (requires { T::wcDeclareField(FieldSlot<I>{}, builder); }) {
        T::wcDeclareField(FieldSlot<I>{}, builder);
        describeDeclaredFields<T, Builder, I + 1>(builder);
    }
}
}  // namespace detail

class ClassRegistry {
  public:
    // Registers T under T::kKind: first the fields its body declares, then whatever
    // T::describe adds.
    template <class T>
    void add() {
        auto info = std::make_unique<ClassInfo>();
        info->name = T::kKind;
        info->create = [] { return std::make_unique<T>(); };
        info->isBehaviour = isBehaviourPart(*info->create());
        ClassBuilder<T> builder(*info);
        detail::describeDeclaredFields<T>(builder);
        if constexpr (requires { T::describe(builder); }) {
            T::describe(builder);
        }
        m_classes[info->name] = std::move(info);
    }

    const ClassInfo* find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::unique_ptr<ClassInfo>> m_classes;
};

}  // namespace engine

// Declaring fields in a class body. WC_CLASS(Name) opens the list (and names the class Name in
// the registry); each macro after it declares one member and registers it under its own name,
// in declaration order. A default value follows the macro as it would follow the member:
//     WC_FIELD(float, volume) = 1;
//     WC_LIST(engine::SceneRef, objects, 16);  // at least 16 entries; objects.at(16) won't compile
#define WC_CLASS(Class)                                                            \
    static constexpr const char* kKind = #Class;                                   \
    using WcDeclaringClass = Class;                                                \
    template <class Builder, size_t I>                                             \
    static void wcDeclareField(::engine::detail::FieldSlot<I>, Builder&) = delete; \
    static ::engine::detail::FieldCount<0> wcFieldCount(::engine::detail::FieldRank<0>)

// References are required, values keep their defaults when a scene file leaves them out.
#define WC_FIELD(Type, name) WC_DETAIL_FIELD(name, field(#name, &WcDeclaringClass::name), Type)
#define WC_OPTIONAL_FIELD(Type, name) \
    WC_DETAIL_FIELD(name, optionalField(#name, &WcDeclaringClass::name), Type)
// A structured value that the class binds itself with bindFn(FieldSource&).
#define WC_CUSTOM_FIELD(Type, name, bindFn) \
    WC_DETAIL_FIELD(name, customField(#name, &WcDeclaringClass::bindFn), Type)
// A custom field whose value is one of choicesFn()'s names.
#define WC_CHOICE_FIELD(Type, name, bindFn, choicesFn)                                        \
    WC_DETAIL_FIELD(                                                                          \
        name,                                                                                 \
        customField(#name, &WcDeclaringClass::bindFn).choices(WcDeclaringClass::choicesFn()), \
        Type)
// A list the logic indexes up to size - 1 (engine::SizedList): the loader requires that many.
#define WC_LIST(Element, name, size) \
    WC_DETAIL_FIELD(name, field(#name, &WcDeclaringClass::name), ::engine::SizedList<Element, size>)
// A list of any type that must hold at least minSize entries for a reason other than indices.
#define WC_MIN_SIZE_FIELD(Type, name, minSize) \
    WC_DETAIL_FIELD(name, field(#name, &WcDeclaringClass::name, minSize), Type)

// Registering an operation whose scene and trace name is its member function's own name, in a
// describe(ClassBuilder<T>& c); an operation named otherwise is registered with c.op(name, fn):
//     WC_OP(c, RadioOn);  // c.op("RadioOn", &T::RadioOn)
#define WC_OP(builder, name) \
    (builder).op(#name, &::std::remove_reference_t<decltype(builder)>::Class::name)

#define WC_DETAIL_FIELD(name, registration, ...)                                               \
    static constexpr size_t wcFieldIndex_##name = decltype(wcFieldCount(                       \
        ::engine::detail::FieldRank<::engine::detail::kMaxDeclaredFields>{}))::value;          \
    static_assert(wcFieldIndex_##name < ::engine::detail::kMaxDeclaredFields,                  \
                  "more fields than WC_ declarations can number");                             \
    static ::engine::detail::FieldCount<wcFieldIndex_##name + 1> wcFieldCount(                 \
        ::engine::detail::FieldRank<wcFieldIndex_##name + 1>);                                 \
    template <class Builder>                                                                   \
    static void wcDeclareField(::engine::detail::FieldSlot<wcFieldIndex_##name>, Builder& c) { \
        c.registration;                                                                        \
    }                                                                                          \
    __VA_ARGS__ name
