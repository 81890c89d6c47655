/*
 * Checks a JSON value against the type of the field it is meant for, then copies it in or resolves
 * it to an object, part or operation of the scene. A mismatch is recorded in the LoadContext and
 * binding goes on, so one load can report several problems. Lists and objects are walked through
 * short-lived child sources, each pointing back at its parent; pointer() and label() climb that
 * chain to say where a value sits. Path and call lookups search the objects built so far, so those
 * must exist before binding starts.
 */
#pragma once
// Binds one value of a scene file to one field of a part, reporting a mismatch with the file,
// the JSON pointer and what was expected. Internal to the scene loader.

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/parts/button.hpp"
#include "runtime/load_context.hpp"

namespace runtime::loading {

// Where a field's value sits: the part's file and pointer, its class and the field's name.
struct FieldPlace {
    // Only references and a view: the strings behind them must outlive each source made from this
    // place, although the source copies the struct itself.
    const std::string& file;
    const std::string& partPointer;
    const std::string& className;
    std::string_view field;
};

// Owns neither the value nor its parent. A source is good only while the document and the parent
// source live, so callbacks must not keep the one they are handed.
class JsonFieldSource : public engine::FieldSource {
  public:
    // The source for the field itself, with no parent. `minSize` is the fewest entries the field's
    // list may have; 0 accepts an empty list.
    JsonFieldSource(LoadContext& ctx, const json& value, const FieldPlace& place, size_t minSize)
        : m_ctx(ctx),
          m_value(value),
          m_place(place),
          m_step(Step::Field),
          m_key(place.field),
          m_minSize(minSize) {}

    void bind(bool& out) override {
        if (expect(m_value.is_boolean(), "true or false")) {
            out = m_value.get<bool>();
        }
    }
    void bind(int& out) override {
        // Reads 64 bits before narrowing, so 3000000000 is reported instead of wrapping to a
        // negative int. A value written 2.0 is a floating-point number in JSON and is refused.
        if (expect(m_value.is_number_integer() && m_value.get<int64_t>() >= INT32_MIN &&
                       m_value.get<int64_t>() <= INT32_MAX,
                   "a whole number")) {
            out = m_value.get<int>();
        }
    }
    void bind(float& out) override {
        if (expect(isFloat(m_value), "a number (at most 3.4e38 in size)")) {
            out = m_value.get<float>();
        }
    }
    void bind(std::string& out) override {
        if (expect(m_value.is_string(), "a string")) {
            out = m_value.get<std::string>();
        }
    }
    void bind(engine::Vec3& out) override {
        // Tested without expect(), because a value that is no number may still be a valid list.
        // The number 2 gives {2, 2, 2}, while the list [2, 3] gives {2, 3, 0}.
        if (isFloat(m_value)) {  // a uniform scale
            float v = m_value.get<float>();
            out = {v, v, v};
            return;
        }
        if (expect(isNumberList(m_value, 2, 3), "a list of 2 or 3 numbers")) {
            out = {m_value[0].get<float>(), m_value[1].get<float>(),
                   m_value.size() > 2 ? m_value[2].get<float>() : 0.0f};
        }
    }
    void bind(engine::Color& out) override {
        // The fourth component may be left out and is then 1.
        if (expect(isNumberList(m_value, 3, 4), "a colour: a list of 3 or 4 numbers from 0 to 1")) {
            out = {m_value[0].get<float>(), m_value[1].get<float>(), m_value[2].get<float>(),
                   m_value.size() > 3 ? m_value[3].get<float>() : 1.0f};
        }
    }
    void bind(std::vector<int>& out) override { bindList(out); }
    void bind(std::vector<float>& out) override { bindList(out); }
    void bind(std::vector<std::string>& out) override { bindList(out); }
    void bind(std::vector<engine::Vec3>& out) override { bindList(out); }
    void bind(engine::Material& out) override {
        if (expect(m_value.is_string(), "a material name")) {
            out.name = m_value.get<std::string>();
            // With no material names loaded there is nothing to compare with, so the check is
            // skipped and any string passes.
            if (!m_ctx.materials.empty() && m_ctx.materials.count(out.name) == 0) {
                fail("a material of content/materials.json, got unknown \"" + out.name + "\"");
            }
        }
    }
    void bind(std::vector<engine::Material>& out) override { bindList(out); }
    void bind(engine::AudioClip& out) override { bindName(out.name, "a sound clip name"); }
    void bind(std::vector<engine::AudioClip>& out) override { bindList(out); }
    void bind(engine::Picture& out) override { bindName(out.name, "a picture name"); }
    void bind(std::vector<engine::Picture>& out) override { bindList(out); }

    void bind(engine::SceneRef& out) override {
        // On null the problem is already recorded and `out` keeps its old state. The label goes
        // along so that the reference knows which field it came from.
        if (engine::Object* obj = resolvePath()) {
            out = engine::SceneRef(obj->shared_from_this(), label());
        }
    }
    void bind(std::vector<engine::SceneRef>& out) override { bindList(out); }
    void bind(engine::PartRefBase& out) override {
        engine::Object* obj = resolvePath();
        if (obj == nullptr) {
            return;
        }
        // The first part that `out` accepts wins, in the object's own part order; further matches
        // are not looked at.
        for (const auto& part : obj->parts()) {
            if (out.accepts(*part)) {
                out.bind(obj->shared_from_this(), part.get(), label());
                return;
            }
        }
        fail(std::string("an object with a ") + out.expectedKind() + ", but " + obj->path() +
             " has none");
    }
    void bind(engine::PartRefListBase& out) override {
        if (!checkList()) {
            return;
        }
        // This list hides its element type behind a base class, so the bindList() template cannot
        // fill it; sizing first gives at(i) an entry to bind.
        out.resize(m_value.size());
        for (size_t i = 0; i < m_value.size(); ++i) {
            JsonFieldSource entry = element(i);
            entry.bind(out.at(i));
        }
    }

    void bind(engine::ClickAction& out) override {
        if (!expect(m_value.is_object() && m_value.size() >= 1,
                    "a click action: {\"call\": \"Class.operation\"}, {\"activate\": PATH} or "
                    "{\"deactivate\": PATH}")) {
            return;
        }
        // "activate" is looked for first, and either of the two takes precedence over "call".
        if (m_value.contains("activate") || m_value.contains("deactivate")) {
            bool on = m_value.contains("activate");
            const char* key = on ? "activate" : "deactivate";
            out.kind =
                on ? engine::ClickAction::Kind::Activate : engine::ClickAction::Kind::Deactivate;
            // dump() keeps the JSON quotes, so the path Menu/Shop reads: activate "Menu/Shop".
            // Kind and description are set before the path is resolved; a bad path leaves them
            // set, with a problem recorded.
            out.description = std::string(key) + " " + m_value[key].dump();
            member(key).bind(out.target);
            return;
        }
        if (!m_value.contains("call")) {
            fail("a click action with \"call\", \"activate\" or \"deactivate\"");
            return;
        }
        bindCall(out);
    }

    void bindEach(const std::function<void(FieldSource&)>& entry) override {
        if (!checkList()) {
            return;
        }
        for (size_t i = 0; i < m_value.size(); ++i) {
            // Lives for this one call of `entry`. The list's minimum length does not pass down to
            // it.
            JsonFieldSource e = element(i);
            entry(e);
        }
    }
    void bindKey(const std::string& key, bool required,
                 const std::function<void(FieldSource&)>& memberFn) override {
        if (!expect(m_value.is_object(), "an object")) {
            return;
        }
        // A missing optional member leaves `memberFn` uncalled, so whatever the caller had set
        // beforehand stands.
        if (!m_value.contains(key)) {
            if (required) {
                fail("a member \"" + key + "\"");
            }
            return;
        }
        JsonFieldSource m = member(key);
        memberFn(m);
    }

    void bindChoice(std::string& out, const std::vector<std::string>& choices) override {
        // The type test must come first: get<std::string>() throws on a value that is not a
        // string.
        bool known = m_value.is_string() && std::find(choices.begin(), choices.end(),
                                                      m_value.get<std::string>()) != choices.end();
        std::string expectation = "one of";
        for (size_t i = 0; i < choices.size(); ++i) {
            expectation += (i == 0 ? " " : ", ") + choices[i];
        }
        if (expect(known, expectation)) {
            out = m_value.get<std::string>();
        }
    }

    void reject(const std::string& expectation) override {
        // For callers with a rule of their own that a value of the right JSON type can still
        // break.
        fail(expectation + ", got " + describe(m_value));
    }

  private:
    static bool isNumberList(const json& v, size_t minCount, size_t maxCount) {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
            return false;
        }
        for (const auto& e : v) {
            if (!isFloat(e)) {
                return false;
            }
        }
        return true;
    }

    // Hands `ok` back so that a caller can test, report and branch in one condition.
    bool expect(bool ok, const std::string& expectation) {
        if (!ok) {
            fail(expectation + ", got " + describe(m_value));
        }
        return ok;
    }
    // Only records the problem; the caller must return by itself to stop using the bad value.
    void fail(const std::string& expectation) {
        m_ctx.problem(m_place.file, pointer(), "expected " + expectation);
    }

    void bindName(std::string& out, const char* what) {
        // An empty name counts as a mismatch here, whereas a plain string field accepts one.
        if (expect(m_value.is_string() && !m_value.get<std::string>().empty(), what)) {
            out = m_value.get<std::string>();
        }
    }

    engine::Object* resolvePath() {
        if (!expect(m_value.is_string(), "an object path")) {
            return nullptr;
        }
        std::string path = m_value.get<std::string>();
        // Objects of the scene being built are searched before the survivors, so a new object
        // hides a surviving one with the same path.
        engine::Object* obj = m_ctx.findObject(path);
        if (obj == nullptr) {
            fail("the path of an object in the scene, but \"" + path + "\" names none");
        }
        return obj;
    }

    bool checkList() {
        if (!expect(m_value.is_array(), "a list")) {
            return false;
        }
        // With a minimum of 4, a list of 3 fails and the message names index 3. A minimum of 0
        // never gets in here, so the subtraction below cannot wrap.
        if (m_value.size() < m_minSize) {
            fail("at least " + std::to_string(m_minSize) + " entries (the game uses index " +
                 std::to_string(m_minSize - 1) + "), got " + std::to_string(m_value.size()));
            return false;
        }
        return true;
    }

    // Sizes `out` to the JSON list before binding, so entry i always lands at index i: a bad entry
    // is reported but does not shift those after it. An empty list empties `out`. Overload
    // resolution on T picks the bind() for each entry.
    template <class T>
    void bindList(std::vector<T>& out) {
        if (!checkList()) {
            return;
        }
        out.resize(m_value.size());
        for (size_t i = 0; i < m_value.size(); ++i) {
            JsonFieldSource entry = element(i);
            entry.bind(out[i]);
        }
    }

    // How this value is reached from its parent; the pointer and label are built from the
    // chain only when a problem or a reference needs them.
    enum class Step { Field, Element, Member, UnlabelledMember };

    // A child source. It keeps the parent's address, so the parent must outlive it, and takes a
    // minimum size of 0 because the length rule belongs to the field's own list.
    JsonFieldSource(const JsonFieldSource& parent, const json& value, Step step,
                    std::string_view key, size_t index)
        : m_ctx(parent.m_ctx),
          m_value(value),
          m_place(parent.m_place),
          m_parent(&parent),
          m_step(step),
          m_key(key),
          m_index(index),
          m_minSize(0) {}

    JsonFieldSource element(size_t i) const {
        return JsonFieldSource(*this, m_value[i], Step::Element, {}, i);
    }
    JsonFieldSource member(std::string_view key, Step step = Step::Member) const {
        // The key must be present, since the result of find() is dereferenced unchecked; callers
        // test contains() first. The source keeps a view of `key`, whose text must live as long as
        // it does.
        return JsonFieldSource(*this, *m_value.find(key), step, key, 0);
    }

    // Recurses up to the field, then appends one token per level. Entry 2 of field "targets" in
    // the part at /objects/3/parts/0 gives /objects/3/parts/0/targets/2. Keys are escaped because
    // a "/" within one would otherwise read as a new level.
    std::string pointer() const {
        std::string base = m_parent != nullptr ? m_parent->pointer() : m_place.partPointer;
        return base + "/" +
               (m_step == Step::Element ? std::to_string(m_index)
                                        : escapePointerToken(std::string(m_key)));
    }
    // The field's name as the trace prints it: "GamePlayVorn.objects[15]".
    std::string label() const {
        switch (m_step) {
            case Step::Field:
                return m_place.className + "." + std::string(m_key);
            case Step::Element:
                return m_parent->label() + "[" + std::to_string(m_index) + "]";
            case Step::Member:
                return m_parent->label() + "." + std::string(m_key);
            case Step::UnlabelledMember:
                // Adds nothing to the label, while pointer() still includes the key.
                break;
        }
        return m_parent->label();
    }

    void bindCall(engine::ClickAction& out) {
        // A source of its own, so that problems with the call text point at the "call" member and
        // not at the whole action.
        JsonFieldSource callSource = member("call");
        std::string callText;
        callSource.bind(callText);
        size_t dot = callText.find('.');
        if (dot == std::string::npos) {
            callSource.fail("\"Class.operation\", got \"" + callText + "\"");
            return;
        }
        // Splits at the first dot: "Shop.open" gives class "Shop" and operation "open".
        std::string className = callText.substr(0, dot);
        std::string opName = callText.substr(dot + 1);
        const engine::ClassInfo* info = m_ctx.registry.find(className);
        // An unknown class and an unknown operation both end as a null `op` and share one message.
        const engine::OperationInfo* op = info != nullptr ? info->operation(opName) : nullptr;
        if (op == nullptr) {
            callSource.fail("a public operation Class.operation, but \"" + callText + "\" is none");
            return;
        }
        // The call goes to one behaviour, the first of that class that findBehaviour() meets,
        // chosen now and not at the click.
        engine::Behaviour* target = m_ctx.findBehaviour(className);
        if (target == nullptr) {
            callSource.fail("a " + className + " in the scene to call, but there is none");
            return;
        }
        // Stays empty for an operation that takes no argument. Otherwise the JSON type must match
        // the declared kind: 3 suits an Int operation, "3" does not.
        engine::OperationArg arg;
        if (m_value.contains("arg")) {
            const json& a = m_value["arg"];
            if (op->arg == engine::ArgKind::Int && a.is_number_integer()) {
                arg = a.get<int>();
            } else if (op->arg == engine::ArgKind::String && a.is_string()) {
                arg = a.get<std::string>();
            } else {
                member("arg", Step::UnlabelledMember)
                    .fail(std::string(op->arg == engine::ArgKind::None ? "no argument for "
                                                                       : "the argument type of ") +
                          callText);
                return;
            }
        } else if (op->arg != engine::ArgKind::None) {
            // Reported at the action itself, as there is no "arg" member to point at.
            fail("an \"arg\" for " + callText);
            return;
        }
        // `out` is first touched here, after the last check, so a refused call leaves it as it
        // was.
        out.kind = engine::ClickAction::Kind::Call;
        out.description = callText;
        // The action outlives this source, so it captures copies. The weak pointer avoids keeping
        // the object alive, and must be tested before each call because `target` is a plain
        // pointer that dangles once its object is gone.
        std::weak_ptr<engine::Object> owner = target->object().weak_from_this();
        auto call = op->call;
        out.call = [owner, target, call, arg, callText] {
            if (owner.expired()) {
                throw engine::ReferenceError(callText + ": its behaviour is gone");
            }
            call(*target, arg);
        };
    }

    LoadContext& m_ctx;
    const json& m_value;
    FieldPlace m_place;
    // Null only for the source of the field itself, where pointer() stops climbing.
    const JsonFieldSource* m_parent = nullptr;
    Step m_step;
    std::string_view m_key;
    // Meaningful only for Step::Element; the other steps use m_key.
    size_t m_index = 0;
    size_t m_minSize;
};

}  // namespace runtime::loading
