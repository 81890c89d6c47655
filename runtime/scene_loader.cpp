#include "runtime/scene_loader.hpp"

#include <fstream>
#include <sstream>

#include "engine/behaviour.hpp"
#include "engine/parts/button.hpp"

namespace runtime {

using nlohmann::json;

SceneError::SceneError(std::vector<std::string> problems)
    : std::runtime_error([&] {
          std::string text;
          for (const auto& p : problems) {
              text += (text.empty() ? "" : "\n") + p;
          }
          return text;
      }()),
      m_problems(std::move(problems)) {}

namespace {

constexpr size_t kMaxProblems = 20;
constexpr int kMaxIncludeDepth = 16;

std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "the string \"" + value.get<std::string>().substr(0, 40) + "\"";
        case json::value_t::array:
            return "a list of " + std::to_string(value.size());
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

std::string escapePointerToken(const std::string& token) {
    std::string out;
    for (char c : token) {
        out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return out;
}

// Everything one load shares: where problems go, the objects built so far, the registry.
struct LoadContext {
    const engine::ClassRegistry& registry;
    const std::filesystem::path& contentDir;
    const std::set<std::string>& materials;
    const std::vector<std::shared_ptr<engine::Object>>& survivors;
    std::vector<std::shared_ptr<engine::Object>> roots;
    std::vector<std::string> problems;

    struct PendingFields {
        engine::Part* part;
        const engine::ClassInfo* info;
        json fields;
        std::string file;
        std::string pointer;
    };
    std::vector<PendingFields> pending;
    std::vector<const std::string*> includeStack;

    void problem(const std::string& file, const std::string& pointer, const std::string& what) {
        if (problems.size() < kMaxProblems) {
            problems.push_back(file + "#" + (pointer.empty() ? "/" : pointer) + ": " + what);
        }
    }

    engine::Object* findObject(std::string_view path) const {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        for (const auto* list : {&roots, &survivors}) {
            for (const auto& root : *list) {
                if (root->name() == head) {
                    return slash == std::string_view::npos ? root.get()
                                                           : root->find(path.substr(slash + 1));
                }
            }
        }
        return nullptr;
    }

    // The first behaviour of a class in the scene being built, then among the survivors.
    engine::Behaviour* findBehaviour(const std::string& className) const {
        engine::Behaviour* found = nullptr;
        auto visit = [&](auto&& self, engine::Object& obj) -> void {
            for (const auto& part : obj.parts()) {
                if (found == nullptr && part->kind() == className) {
                    found = dynamic_cast<engine::Behaviour*>(part.get());
                }
            }
            for (const auto& child : obj.children()) {
                if (found == nullptr) {
                    self(self, *child);
                }
            }
        };
        for (const auto* list : {&roots, &survivors}) {
            for (const auto& root : *list) {
                if (found == nullptr) {
                    visit(visit, *root);
                }
            }
        }
        return found;
    }
};

std::optional<json> readJson(LoadContext& ctx, const std::filesystem::path& path,
                             const std::string& shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ctx.problem(shownName, "", "cannot read the file");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return json::parse(buffer.str());
    } catch (const json::exception& e) {  // parse errors, and numbers too large for a double
        std::string message = e.what();
        size_t at = message.find("] ");
        at = at == std::string::npos ? at : at + 2;
        ctx.problem(shownName, "",
                    "not valid JSON: " + (at == std::string::npos ? message : message.substr(at)));
        return std::nullopt;
    }
}

// Binds one value of a scene file to one field.
class JsonFieldSource : public engine::FieldSource {
  public:
    JsonFieldSource(LoadContext& ctx, const json& value, std::string file, std::string pointer,
                    std::string label, size_t minSize)
        : m_ctx(ctx),
          m_value(value),
          m_file(std::move(file)),
          m_pointer(std::move(pointer)),
          m_label(std::move(label)),
          m_minSize(minSize) {}

    void bind(bool& out) override {
        if (expect(m_value.is_boolean(), "true or false")) {
            out = m_value.get<bool>();
        }
    }
    void bind(int& out) override {
        if (expect(m_value.is_number_integer() && m_value.get<int64_t>() >= INT32_MIN &&
                       m_value.get<int64_t>() <= INT32_MAX,
                   "a whole number")) {
            out = m_value.get<int>();
        }
    }
    void bind(float& out) override {
        if (expect(m_value.is_number(), "a number")) {
            out = m_value.get<float>();
        }
    }
    void bind(std::string& out) override {
        if (expect(m_value.is_string(), "a string")) {
            out = m_value.get<std::string>();
        }
    }
    void bind(engine::Vec3& out) override {
        if (m_value.is_number()) {  // a uniform scale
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
        if (engine::Object* obj = resolvePath()) {
            out = engine::SceneRef(obj->shared_from_this(), m_label);
        }
    }
    void bind(std::vector<engine::SceneRef>& out) override { bindList(out); }
    void bind(engine::PartRefBase& out) override {
        engine::Object* obj = resolvePath();
        if (obj == nullptr) {
            return;
        }
        for (const auto& part : obj->parts()) {
            if (out.accepts(*part)) {
                out.bind(obj->shared_from_this(), part.get(), m_label);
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
        if (m_value.contains("activate") || m_value.contains("deactivate")) {
            bool on = m_value.contains("activate");
            const char* key = on ? "activate" : "deactivate";
            out.kind =
                on ? engine::ClickAction::Kind::Activate : engine::ClickAction::Kind::Deactivate;
            out.description = std::string(key) + " " + m_value[key].dump();
            member(key, m_label + "." + key).bind(out.target);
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
            JsonFieldSource e = element(i);
            entry(e);
        }
    }
    void bindKey(const std::string& key, bool required,
                 const std::function<void(FieldSource&)>& memberFn) override {
        if (!expect(m_value.is_object(), "an object")) {
            return;
        }
        if (!m_value.contains(key)) {
            if (required) {
                fail("a member \"" + key + "\"");
            }
            return;
        }
        JsonFieldSource m = member(key, m_label + "." + key);
        memberFn(m);
    }

  private:
    static bool isNumberList(const json& v, size_t minCount, size_t maxCount) {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
            return false;
        }
        for (const auto& e : v) {
            if (!e.is_number()) {
                return false;
            }
        }
        return true;
    }

    bool expect(bool ok, const std::string& expectation) {
        if (!ok) {
            fail(expectation + ", got " + describe(m_value));
        }
        return ok;
    }
    void fail(const std::string& expectation) {
        m_ctx.problem(m_file, m_pointer, "expected " + expectation);
    }

    void bindName(std::string& out, const char* what) {
        if (expect(m_value.is_string() && !m_value.get<std::string>().empty(), what)) {
            out = m_value.get<std::string>();
        }
    }

    engine::Object* resolvePath() {
        if (!expect(m_value.is_string(), "an object path")) {
            return nullptr;
        }
        std::string path = m_value.get<std::string>();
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
        if (m_value.size() < m_minSize) {
            fail("at least " + std::to_string(m_minSize) + " entries (the game uses index " +
                 std::to_string(m_minSize - 1) + "), got " + std::to_string(m_value.size()));
            return false;
        }
        return true;
    }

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

    JsonFieldSource element(size_t i) {
        return JsonFieldSource(m_ctx, m_value[i], m_file, m_pointer + "/" + std::to_string(i),
                               m_label + "[" + std::to_string(i) + "]", 0);
    }
    JsonFieldSource member(const std::string& key, std::string label) {
        return JsonFieldSource(m_ctx, m_value[key], m_file,
                               m_pointer + "/" + escapePointerToken(key), std::move(label), 0);
    }

    void bindCall(engine::ClickAction& out) {
        JsonFieldSource callSource = member("call", m_label + ".call");
        std::string callText;
        callSource.bind(callText);
        size_t dot = callText.find('.');
        if (dot == std::string::npos) {
            callSource.fail("\"Class.operation\", got \"" + callText + "\"");
            return;
        }
        std::string className = callText.substr(0, dot);
        std::string opName = callText.substr(dot + 1);
        const engine::ClassInfo* info = m_ctx.registry.find(className);
        const engine::OperationInfo* op = info != nullptr ? info->operation(opName) : nullptr;
        if (op == nullptr) {
            callSource.fail("a public operation Class.operation, but \"" + callText + "\" is none");
            return;
        }
        engine::Behaviour* target = m_ctx.findBehaviour(className);
        if (target == nullptr) {
            callSource.fail("a " + className + " in the scene to call, but there is none");
            return;
        }
        engine::OperationArg arg;
        if (m_value.contains("arg")) {
            const json& a = m_value["arg"];
            if (op->arg == engine::ArgKind::Int && a.is_number_integer()) {
                arg = a.get<int>();
            } else if (op->arg == engine::ArgKind::String && a.is_string()) {
                arg = a.get<std::string>();
            } else {
                member("arg", m_label)
                    .fail(std::string(op->arg == engine::ArgKind::None ? "no argument for "
                                                                       : "the argument type of ") +
                          callText);
                return;
            }
        } else if (op->arg != engine::ArgKind::None) {
            fail("an \"arg\" for " + callText);
            return;
        }
        out.kind = engine::ClickAction::Kind::Call;
        out.description = callText;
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
    std::string m_file;
    std::string m_pointer;
    std::string m_label;
    size_t m_minSize;
};

const std::set<std::string> kPartKeys = {"kind", "enabled", "order"};
const std::set<std::string> kObjectKeys = {"name",  "tag",   "active",   "position", "rotation",
                                           "scale", "parts", "children", "include",  "comment"};

class ObjectBuilder {
  public:
    explicit ObjectBuilder(LoadContext& ctx) : m_ctx(ctx) {}

    std::shared_ptr<engine::Object> build(const json& def, const std::string& file,
                                          const std::string& pointer) {
        if (!def.is_object()) {
            m_ctx.problem(file, pointer, "expected an object definition, got " + describe(def));
            return nullptr;
        }
        std::shared_ptr<engine::Object> obj;
        if (def.contains("include")) {
            obj = buildInclude(def, file, pointer);
            if (obj == nullptr) {
                return nullptr;
            }
        } else {
            if (!def.contains("name") || !def["name"].is_string() ||
                def["name"].get<std::string>().empty()) {
                m_ctx.problem(file, pointer + "/name", "expected a non-empty object name");
                return nullptr;
            }
            obj = std::make_shared<engine::Object>(def["name"].get<std::string>());
        }
        applyProperties(*obj, def, file, pointer);
        return obj;
    }

  private:
    std::shared_ptr<engine::Object> buildInclude(const json& def, const std::string& file,
                                                 const std::string& pointer) {
        if (!def["include"].is_string()) {
            m_ctx.problem(file, pointer + "/include", "expected the path of a file in content/");
            return nullptr;
        }
        std::string included = def["include"].get<std::string>();
        for (const std::string* open : m_ctx.includeStack) {
            if (*open == included) {
                m_ctx.problem(
                    file, pointer + "/include",
                    "expected no include cycle, but \"" + included + "\" includes itself");
                return nullptr;
            }
        }
        if (m_ctx.includeStack.size() >= kMaxIncludeDepth ||
            included.find("..") != std::string::npos ||
            std::filesystem::path(included).is_absolute()) {
            m_ctx.problem(file, pointer + "/include",
                          "expected a file inside content/ at most 16 includes deep");
            return nullptr;
        }
        std::string shown = (m_ctx.contentDir.filename() / included).string();
        auto content = readJson(m_ctx, m_ctx.contentDir / included, shown);
        if (!content) {
            return nullptr;
        }
        m_ctx.includeStack.push_back(&included);
        // The including entry may rename the object; the included file names it otherwise.
        json base = std::move(*content);
        if (def.contains("name")) {
            base["name"] = def["name"];
        }
        auto obj = build(base, shown, "");
        m_ctx.includeStack.pop_back();
        return obj;
    }

    void applyProperties(engine::Object& obj, const json& def, const std::string& file,
                         const std::string& pointer) {
        for (const auto& [key, value] : def.items()) {
            if (kObjectKeys.count(key) == 0) {
                m_ctx.problem(file, pointer + "/" + escapePointerToken(key),
                              "expected one of name, tag, active, position, rotation, scale, "
                              "parts, children, include; \"" +
                                  key + "\" is unknown");
            }
        }
        if (def.contains("tag")) {
            if (def["tag"].is_string()) {
                obj.setTag(def["tag"].get<std::string>());
            } else {
                m_ctx.problem(file, pointer + "/tag", "expected a tag string");
            }
        }
        if (def.contains("active")) {
            if (def["active"].is_boolean()) {
                obj.setActiveSilently(def["active"].get<bool>());
            } else {
                m_ctx.problem(file, pointer + "/active", "expected true or false");
            }
        }
        engine::Vec3 v;
        if (readVec(def, "position", file, pointer, v)) {
            obj.localPosition = v;
        }
        if (readVec(def, "rotation", file, pointer, v)) {
            obj.localRotation = engine::Quat::euler(v.x, v.y, v.z);
        }
        if (readVec(def, "scale", file, pointer, v)) {
            obj.localScale = v;
        }
        if (def.contains("parts")) {
            buildParts(obj, def["parts"], file, pointer + "/parts");
        }
        if (def.contains("children")) {
            const json& children = def["children"];
            if (!children.is_array()) {
                m_ctx.problem(file, pointer + "/children", "expected a list of objects");
                return;
            }
            for (size_t i = 0; i < children.size(); ++i) {
                if (auto child =
                        build(children[i], file, pointer + "/children/" + std::to_string(i))) {
                    obj.addChild(std::move(child));
                }
            }
        }
    }

    bool readVec(const json& def, const char* key, const std::string& file,
                 const std::string& pointer, engine::Vec3& out) {
        if (!def.contains(key)) {
            return false;
        }
        const json& v = def[key];
        if (std::string(key) == "scale" && v.is_number()) {
            out = {v.get<float>(), v.get<float>(), v.get<float>()};
            return true;
        }
        bool ok = v.is_array() && v.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i) {
            ok = v[i].is_number();
        }
        if (!ok) {
            m_ctx.problem(file, pointer + "/" + key,
                          "expected a list of 3 numbers, got " + describe(v));
            return false;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    void buildParts(engine::Object& obj, const json& parts, const std::string& file,
                    const std::string& pointer) {
        if (!parts.is_array()) {
            m_ctx.problem(file, pointer, "expected a list of parts");
            return;
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string partPointer = pointer + "/" + std::to_string(i);
            const json& def = parts[i];
            if (!def.is_object() || !def.contains("kind") || !def["kind"].is_string()) {
                m_ctx.problem(file, partPointer + "/kind", "expected a part with a \"kind\"");
                continue;
            }
            std::string kind = def["kind"].get<std::string>();
            const engine::ClassInfo* info = m_ctx.registry.find(kind);
            if (info == nullptr) {
                m_ctx.problem(
                    file, partPointer + "/kind",
                    "expected a part kind or behaviour class, \"" + kind + "\" is neither");
                continue;
            }
            engine::Part& part = obj.addPart(info->create(), info);
            if (def.contains("enabled")) {
                if (def["enabled"].is_boolean()) {
                    part.setEnabledSilently(def["enabled"].get<bool>());
                } else {
                    m_ctx.problem(file, partPointer + "/enabled", "expected true or false");
                }
            }
            if (def.contains("order")) {
                auto* behaviour = dynamic_cast<engine::Behaviour*>(&part);
                if (behaviour != nullptr && def["order"].is_number_integer()) {
                    behaviour->startOrder = def["order"].get<int>();
                } else {
                    m_ctx.problem(file, partPointer + "/order",
                                  "expected a whole-number start order on a behaviour");
                }
            }
            m_ctx.pending.push_back({&part, info, def, file, partPointer});
        }
    }

    LoadContext& m_ctx;
};

void bindFields(LoadContext& ctx) {
    for (auto& p : ctx.pending) {
        for (const auto& [key, value] : p.fields.items()) {
            if (kPartKeys.count(key) != 0) {
                continue;
            }
            const engine::FieldInfo* field = p.info->field(key);
            std::string pointer = p.pointer + "/" + escapePointerToken(key);
            if (field == nullptr) {
                ctx.problem(p.file, pointer,
                            "expected a field of " + p.info->name + ", \"" + key + "\" is none");
                continue;
            }
            JsonFieldSource source(ctx, value, p.file, pointer, p.info->name + "." + key,
                                   field->minSize);
            field->bind(*p.part, source);
        }
        for (const auto& field : p.info->fields) {
            if (field.required && !p.fields.contains(field.name)) {
                ctx.problem(p.file, p.pointer,
                            "expected the field \"" + field.name + "\" of " + p.info->name +
                                " to be bound" +
                                (field.minSize > 0
                                     ? " (" + std::to_string(field.minSize) + " or more entries)"
                                     : ""));
            }
        }
    }
}

}  // namespace

SceneLoader::SceneLoader(const engine::ClassRegistry& registry, std::filesystem::path contentDir)
    : m_registry(registry), m_contentDir(std::move(contentDir)) {
    std::ifstream index(m_contentDir / "scenes" / "index.json");
    if (index) {
        json order = json::parse(index, nullptr, false);
        if (order.is_object() && order.contains("scenes") && order["scenes"].is_array()) {
            for (const auto& n : order["scenes"]) {
                if (n.is_string()) {
                    m_buildOrder.push_back(n.get<std::string>());
                }
            }
        }
    }
    std::ifstream materials(m_contentDir / "materials.json");
    if (materials) {
        json table = json::parse(materials, nullptr, false);
        if (table.is_object() && table.contains("materials") && table["materials"].is_object()) {
            for (const auto& [name, def] : table["materials"].items()) {
                m_materials.insert(name);
            }
        }
    }
}

int SceneLoader::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_buildOrder.size(); ++i) {
        if (m_buildOrder[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<Scene> SceneLoader::load(
    const std::string& name, const std::vector<std::shared_ptr<engine::Object>>& survivors) const {
    int index = buildIndexOf(name);
    if (index < 0) {
        throw SceneError({"content/scenes/index.json: expected a scene named \"" + name +
                          "\" in the build order"});
    }
    return loadFile(m_contentDir / "scenes" / (name + ".json"), name, index, survivors);
}

std::unique_ptr<Scene> SceneLoader::loadFile(
    const std::filesystem::path& file, const std::string& name, int buildIndex,
    const std::vector<std::shared_ptr<engine::Object>>& survivors) const {
    LoadContext ctx{m_registry, m_contentDir, m_materials, survivors, {}, {}, {}, {}};
    // Files are named from the content folder's parent: "content/scenes/GamePlayed.json".
    std::string shown = file.lexically_relative(m_contentDir.parent_path()).string();
    if (shown.empty() || shown.rfind("..", 0) == 0) {
        shown = file.string();
    }
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->buildIndex = buildIndex;
    scene->file = shown;

    auto doc = readJson(ctx, file, shown);
    if (doc) {
        if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
            ctx.problem(shown, "", "expected a scene: an object with a list \"objects\"");
        } else {
            ObjectBuilder builder(ctx);
            const json& objects = (*doc)["objects"];
            for (size_t i = 0; i < objects.size(); ++i) {
                if (auto root = builder.build(objects[i], shown, "/objects/" + std::to_string(i))) {
                    ctx.roots.push_back(root);
                }
            }
            bindFields(ctx);
        }
    }
    if (!ctx.problems.empty()) {
        throw SceneError(std::move(ctx.problems));
    }
    uint64_t counter = 0;
    for (auto& root : ctx.roots) {
        scene->addRoot(root);
        scene->registerBehaviours(*root, counter);
    }
    scene->sortBehaviours();
    return scene;
}

std::shared_ptr<engine::Object> SceneLoader::instantiate(
    const std::string& includePath,
    const std::vector<std::shared_ptr<engine::Object>>& survivors) const {
    LoadContext ctx{m_registry, m_contentDir, m_materials, survivors, {}, {}, {}, {}};
    ObjectBuilder builder(ctx);
    auto obj = builder.build(json{{"include", includePath}}, "(instantiate)", "");
    if (obj) {
        ctx.roots.push_back(obj);
        bindFields(ctx);
    }
    if (!ctx.problems.empty()) {
        throw SceneError(std::move(ctx.problems));
    }
    return obj;
}

}  // namespace runtime
