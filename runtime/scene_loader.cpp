/*
 * Turns scene and include JSON into a tree of engine objects in two passes. ObjectBuilder first
 * creates the objects and their parts and queues the parts in the load context; bindFields then
 * fills the parts' fields, once the whole tree exists. Content problems are gathered in the
 * context rather than ending the load at the first, and a load that has some throws them together
 * as a SceneError. Queued parts point into the parsed documents, so these must outlive the
 * binding; after a good scene load they are freed, on another thread where possible. The
 * constructor reads the build order and the materials that later loads rely on.
 */
#include "runtime/scene_loader.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/engine.hpp"
#include "engine/services/file_reading.hpp"
#include "engine/services/out_of_memory.hpp"
#include "engine/services/thread_start.hpp"
#include "runtime/include_prefetch.hpp"
#include "runtime/json_field_source.hpp"
#include "runtime/load_context.hpp"

namespace runtime {

using nlohmann::json;

// Joins the problems into one message, one to a line: "a" and "b" become "a\nb". The base class is
// initialised before m_problems, so the text is made while `problems` is still intact, and only
// then is the list moved.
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

using namespace loading;

// Keys of a part that buildParts reads itself. bindFields skips them, so a class field with one of
// these names would never be bound from a file.
constexpr std::array<std::string_view, 3> kPartKeys = {"kind", "enabled", "order"};
// ObjectMembers stores members by their position in this list, so a key has to be here before it
// can be looked up. "comment" is accepted but read by nothing in the builder.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name",  "tag",   "active",   "position", "rotation",
    "scale", "parts", "children", "include",  "comment"};

template <size_t N>
bool isOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
bool isObjectKey(std::string_view key) {
    return isOneOf(key, kObjectKeys);
}

// The members of an object definition by name, found in one pass over it.
class ObjectMembers {
  public:
    // Keeps pointers into `def`, which must outlive this object. Unknown keys only raise a flag
    // here; the slower walk that names them runs just when it is set.
    explicit ObjectMembers(const json& def) {
        for (auto it = def.begin(); it != def.end(); ++it) {
            size_t at = indexOf(it.key());
            if (at < kObjectKeys.size()) {
                m_found[at] = &*it;
            } else {
                unknown = true;
            }
        }
    }
    // `key` must be one of kObjectKeys, since any other gives an index past the end of m_found. A
    // known key that the definition lacks gives null.
    const json* operator[](std::string_view key) const { return m_found[indexOf(key)]; }

    bool unknown = false;  // a key no object has

  private:
    static size_t indexOf(std::string_view key) {
        return static_cast<size_t>(std::find(kObjectKeys.begin(), kObjectKeys.end(), key) -
                                   kObjectKeys.begin());
    }
    std::array<const json*, kObjectKeys.size()> m_found{};
};

// The member `key` of an object definition, or null.
const json* member(const json& def, const char* key) {
    auto it = def.find(key);
    return it != def.end() ? &*it : nullptr;
}

// Object paths name one object each, so siblings must have distinct names. A duplicate is still
// kept in the tree: its parts wait in the load's pending list, and the load fails all the same.
class SiblingNames {
  public:
    explicit SiblingNames(LoadContext& ctx) : m_ctx(ctx) {}
    void check(const engine::Object& obj, const std::string& file, const std::string& pointer) {
        // The first holder keeps the name and each later one is reported at its own place: three
        // siblings called "Door" give two problems.
        if (m_names.insert(obj.name()).second) {
            return;
        }
        m_ctx.problem(file, pointer + "/name",
                      "expected a name no sibling has, so that its path is unique; " +
                          engine::quotedExcerpt(obj.name()) + " is taken");
    }

  private:
    LoadContext& m_ctx;
    std::set<std::string> m_names;
};

// Builds depth first, calling itself for children and for included files. The object count, depth
// and include stack live in the shared context, so the limits hold across a whole load and not
// file by file.
class ObjectBuilder {
  public:
    explicit ObjectBuilder(LoadContext& ctx) : m_ctx(ctx) {}

    // `name`, when given, is the including entry's name for an included object.
    std::shared_ptr<engine::Object> build(const json& def, const std::string& file,
                                          const std::string& pointer, const json* name = nullptr) {
        if (!def.is_object()) {
            m_ctx.problem(file, pointer, "expected an object definition, got " + describe(def));
            return nullptr;
        }
        // An include entry and the object it leads to each pass through here, so one included
        // object takes two counts. Only the first object over the limit is reported; the rest are
        // dropped without a word, or one oversized scene would flood the list of problems.
        if (++m_ctx.objectCount > kMaxObjects) {
            if (m_ctx.objectCount == kMaxObjects + 1) {
                m_ctx.problem(file, pointer,
                              "expected at most " + std::to_string(kMaxObjects) +
                                  " objects in one load, includes counted each time");
            }
            return nullptr;
        }
        std::shared_ptr<engine::Object> obj;
        if (def.find("include") != def.end()) {
            // The included file's own properties are already on the object when it comes back.
            // applyProperties below then lays this entry's on top: a position given here replaces
            // the file's, while parts and children are added to those the file gave.
            obj = buildInclude(def, file, pointer, name);
            if (obj == nullptr) {
                return nullptr;
            }
        } else {
            auto own = def.find("name");
            const json* given = name != nullptr ? name : own != def.end() ? &*own : nullptr;
            if (given == nullptr || !given->is_string() ||
                given->get_ref<const std::string&>().empty()) {
                m_ctx.problem(file, pointer + "/name", "expected a non-empty object name");
                return nullptr;
            }
            obj = std::make_shared<engine::Object>(given->get_ref<const std::string&>());
        }
        // Bad properties are reported but do not turn the result into null. Once its parts are
        // queued the object is therefore always handed back to be owned, and the queued pointers
        // to them stay good.
        applyProperties(*obj, def, file, pointer);
        return obj;
    }

  private:
    std::shared_ptr<engine::Object> buildInclude(const json& def, const std::string& file,
                                                 const std::string& pointer, const json* name) {
        const json& include = *def.find("include");
        if (!include.is_string()) {
            m_ctx.problem(file, pointer + "/include", "expected the path of a file in content/");
            return nullptr;
        }
        const std::string& included = include.get_ref<const std::string&>();
        if (included.find('\0') != std::string::npos) {
            m_ctx.problem(
                file, pointer + "/include",
                "expected a file path without a NUL byte, got " + engine::quotedExcerpt(included));
            return nullptr;
        }
        // The stack holds just the files being built at this moment, so including one file twice
        // side by side is fine; only a file met again inside itself is refused.
        for (const std::string* open : m_ctx.includeStack) {
            if (*open == included) {
                m_ctx.problem(file, pointer + "/include",
                              "expected no include cycle, but " + engine::quotedExcerpt(included) +
                                  " includes itself");
                return nullptr;
            }
        }
        if (m_ctx.includeStack.size() >= kMaxIncludeDepth || !insideContent(included)) {
            m_ctx.problem(file, pointer + "/include",
                          "expected a file inside content/ at most 16 includes deep");
            return nullptr;
        }
        // Each path is read once per load, however many entries include it. A failed read is
        // cached as well, as an empty document, so its problem is listed once.
        auto cached = m_ctx.includeCache.find(included);
        if (cached == m_ctx.includeCache.end()) {
            std::string shown = (m_ctx.contentDir.filename() / included).string();
            auto document = engine::namingOutOfMemory(shown, [&] {
                std::optional<LoadedJson> fetched;
                // The prefetch may already hold the file. When there is none, as in instantiate,
                // or it has nothing for this path, the file is read here.
                if (m_ctx.prefetch != nullptr) {
                    fetched = m_ctx.prefetch->take(included);
                }
                return fetched ? acceptJson(m_ctx, std::move(*fetched), shown)
                               : readJson(m_ctx, m_ctx.contentDir / included, shown);
            });
            cached = m_ctx.includeCache
                         .emplace(included,
                                  LoadContext::IncludedFile{std::move(shown), std::move(document)})
                         .first;
        }
        const LoadContext::IncludedFile& entry = cached->second;
        if (!entry.document) {
            return nullptr;  // reported where it was first included
        }
        // Points at the map's own key. std::map nodes do not move when nested includes add more
        // entries, so this pointer and `entry` both stay valid through the recursion.
        m_ctx.includeStack.push_back(&cached->first);
        // The including entry may rename the object (the outermost entry wins); the included
        // file names it otherwise.
        auto own = def.find("name");
        // A name handed down from further out is left alone. If a scene entry named "A" includes a
        // file that is itself an include named "B" of an object named "C", the object is called
        // "A".
        if (name == nullptr && own != def.end()) {
            name = &*own;
        }
        // The pointer starts again from empty because positions are now counted within the
        // included document.
        auto obj = build(*entry.document, entry.shown, "", name);
        m_ctx.includeStack.pop_back();
        return obj;
    }

    void applyProperties(engine::Object& obj, const json& def, const std::string& file,
                         const std::string& pointer) {
        if (m_ctx.echo != nullptr) {
            m_ctx.echo->record(obj, def);
        }
        ObjectMembers members(def);
        if (members.unknown) {
            reportUnknownKeys(def, file, pointer);
        }
        if (const json* tag = members["tag"]) {
            if (tag->is_string()) {
                obj.setTag(tag->get<std::string>());
            } else {
                m_ctx.problem(file, pointer + "/tag", "expected a tag string");
            }
        }
        if (const json* active = members["active"]) {
            if (active->is_boolean()) {
                obj.setActiveSilently(active->get<bool>());
            } else {
                m_ctx.problem(file, pointer + "/active", "expected true or false");
            }
        }
        engine::Vec3 v;
        // Values are written only for keys that are present and well formed, so an including entry
        // without a position leaves the one from the included file. `v` can be shared by the three
        // reads, as it is used only after a successful one.
        if (readVec(members["position"], "position", false, file, pointer, v)) {
            obj.localPosition = v;
        }
        if (readVec(members["rotation"], "rotation", false, file, pointer, v)) {
            obj.localRotation = engine::Quat::euler(v.x, v.y, v.z);
        }
        if (readVec(members["scale"], "scale", true, file, pointer, v)) {
            obj.localScale = v;
        }
        // Parts are queued before the children are built, so within one definition a parent's
        // parts are bound ahead of its children's.
        if (const json* parts = members["parts"]) {
            buildParts(obj, *parts, file, pointer + "/parts");
        }
        if (const json* children = members["children"]) {
            buildChildren(obj, *children, file, pointer);
        }
    }

    void reportUnknownKeys(const json& def, const std::string& file, const std::string& pointer) {
        for (const auto& [key, value] : def.items()) {
            if (!isObjectKey(key)) {
                m_ctx.problem(file, pointer + "/" + escapePointerToken(key),
                              "expected one of name, tag, active, position, rotation, scale, "
                              "parts, children, include; " +
                                  engine::quotedExcerpt(key) + " is unknown");
            }
        }
    }

    void buildChildren(engine::Object& obj, const json& children, const std::string& file,
                       const std::string& pointer) {
        if (!children.is_array()) {
            m_ctx.problem(file, pointer + "/children", "expected a list of objects");
            return;
        }
        // The depth goes up for each nested list of children and is not reset by an include, which
        // bounds the recursion even when the nesting is spread over several files.
        if (m_ctx.objectDepth >= kMaxObjectDepth) {
            m_ctx.problem(file, pointer + "/children",
                          "expected objects at most " + std::to_string(kMaxObjectDepth) +
                              " levels deep, includes counted");
            return;
        }
        ++m_ctx.objectDepth;
        SiblingNames names(m_ctx);
        std::string at = pointer + "/children/";
        const size_t prefix = at.size();
        for (size_t i = 0; i < children.size(); ++i) {
            // Cuts the text back to the shared prefix and writes the next index, so
            // "/objects/0/children/1" becomes "/objects/0/children/2" without building the whole
            // string again.
            at.resize(prefix);
            at += std::to_string(i);
            if (auto child = build(children[i], file, at)) {
                names.check(*child, file, at);
                // A child with a taken name is still attached: its parts are already queued and
                // need an owner until the load fails.
                obj.addChild(std::move(child));
            }
        }
        --m_ctx.objectDepth;
    }

    // `uniform` lets a single number stand for all three (a scale).
    bool readVec(const json* found, const char* key, bool uniform, const std::string& file,
                 const std::string& pointer, engine::Vec3& out) {
        if (found == nullptr) {
            return false;
        }
        const json& v = *found;
        // A scale of 2 becomes {2, 2, 2}. For position and rotation a lone number falls through to
        // the list check and is reported.
        if (uniform && isFloat(v)) {
            out = {v.get<float>(), v.get<float>(), v.get<float>()};
            return true;
        }
        bool ok = v.is_array() && v.size() == 3;
        // Elements are looked at only once the value is known to be a list of three, and the loop
        // ends at the first one that is not a number.
        for (size_t i = 0; ok && i < 3; ++i) {
            ok = isFloat(v[i]);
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
            // A part that is not an object is treated like one without a kind, so `member` is
            // never called on a list or a plain value.
            const json* kindValue = def.is_object() ? member(def, "kind") : nullptr;
            if (kindValue == nullptr || !kindValue->is_string()) {
                m_ctx.problem(file, partPointer + "/kind", "expected a part with a \"kind\"");
                continue;
            }
            const std::string& kind = kindValue->get_ref<const std::string&>();
            // Tested before the registry lookup, so a kind that is left out need not be
            // registered, and neither its fields nor its other keys are checked.
            if (m_ctx.leftOutKinds != nullptr && m_ctx.leftOutKinds->count(kind) != 0) {
                continue;
            }
            if (m_ctx.echo != nullptr) {
                m_ctx.echo->addPart(obj, def);
            }
            const engine::ClassInfo* info = m_ctx.registry.find(kind);
            if (info == nullptr) {
                m_ctx.problem(
                    file, partPointer + "/kind",
                    "expected a part kind or behaviour class, \"" + kind + "\" is neither");
                continue;
            }
            engine::Part& part = obj.addPart(info->create(), info);
            if (const json* enabled = member(def, "enabled")) {
                if (enabled->is_boolean()) {
                    part.setEnabledSilently(enabled->get<bool>());
                } else {
                    m_ctx.problem(file, partPointer + "/enabled", "expected true or false");
                }
            }
            if (const json* order = member(def, "order")) {
                readOrder(part, *order, file, partPointer);
            }
            // Fields wait until the whole tree is built. The entry keeps the addresses of `def`
            // and `file`, so both must outlive bindFields: callers pass the cached document and
            // its stored name, or the locals of the running load, never a temporary.
            m_ctx.pending.push_back({&part, info, &def, &file, std::move(partPointer)});
        }
    }

    void readOrder(engine::Part& part, const json& order, const std::string& file,
                   const std::string& partPointer) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(&part);
        // Unsigned values get their own upper check because reading them as signed can wrap.
        // 18446744073709551615 reads as -1 and would pass the lower bound, but as unsigned it is
        // far above the largest int. A fraction such as 1.5 fails at the first test.
        bool whole =
            order.is_number_integer() &&
            order.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            (order.is_number_unsigned()
                 ? order.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                 : order.get<std::int64_t>() <= std::numeric_limits<int>::max());
        // An order on a part that is not a behaviour is reported too, even when the number itself
        // is in range.
        if (behaviour != nullptr && whole) {
            behaviour->startOrder = order.get<int>();
        } else {
            m_ctx.problem(file, partPointer + "/order",
                          "expected a whole-number start order on a behaviour, from " +
                              std::to_string(std::numeric_limits<int>::min()) + " to " +
                              std::to_string(std::numeric_limits<int>::max()));
        }
    }

    LoadContext& m_ctx;
};

// Second pass over the queued parts, in the order they were queued. It must run after ctx.roots is
// filled, since the field sources get the context and with it the finished tree.
void bindFields(LoadContext& ctx) {
    for (auto& p : ctx.pending) {
        const json& fields = *p.fields;
        for (const auto& [key, value] : fields.items()) {
            if (isOneOf(key, kPartKeys)) {
                continue;
            }
            const engine::FieldInfo* field = p.info->field(key);
            // A key that the class does not declare fails the load, so a misspelled field name
            // shows up instead of leaving its default in place.
            if (field == nullptr) {
                ctx.problem(*p.file, p.pointer + "/" + escapePointerToken(key),
                            "expected a field of " + p.info->name + ", \"" + key + "\" is none");
                continue;
            }
            JsonFieldSource source(ctx, value, {*p.file, p.pointer, p.info->name, key},
                                   field->minSize);
            field->bind(*p.part, source);
        }
        // Only the absence of a required field is reported here, so one that is present but wrong
        // is not listed a second time as missing. With a minSize of 2 the message ends in "(2 or
        // more entries)".
        for (const auto& field : p.info->fields) {
            if (field.required && !fields.contains(field.name)) {
                ctx.problem(*p.file, p.pointer,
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

namespace {

// Reads one of the content folder's own files (the index, the materials); a problem is kept
// for every load to report, since no scene can be checked against a broken table.
std::optional<json> readTableFile(const std::filesystem::path& path, const std::string& shown,
                                  std::vector<std::string>& problems) {
    engine::FileText file = engine::readTextFile(path, {kMaxFileBytes});
    // A missing file is not a problem in itself. Without an index the build order stays empty, and
    // a load by name then fails because the name is not in it.
    if (file.status == engine::FileText::Status::Missing) {
        return std::nullopt;
    }
    // Comes before the general check so that running short of resources is thrown at once, and not
    // kept as a content problem that would fail later loads.
    engine::throwIfOutOfResources(file, shown);
    if (!file) {
        problems.push_back(shown + "#/: " + file.error);
        return std::nullopt;
    }
    engine::ParsedJson parsed = engine::parseJson(file.text, {kMaxJsonDepth, true});
    if (!parsed) {
        // A fault in the document as a whole has an empty pointer and is shown at "/", as in
        // "content/materials.json#/: ...".
        problems.push_back(engine::oneLine(
            shown + "#" + (parsed.pointer.empty() ? "/" : parsed.pointer) + ": " + parsed.error));
        return std::nullopt;
    }
    return std::move(parsed.value);
}

std::optional<json> readTable(const std::filesystem::path& path, const std::string& shown,
                              std::vector<std::string>& problems) {
    return engine::namingOutOfMemory(shown, [&] { return readTableFile(path, shown, problems); });
}

}  // namespace

SceneLoader::SceneLoader(const engine::ClassRegistry& registry, std::filesystem::path contentDir)
    : m_registry(registry), m_contentDir(std::move(contentDir)) {
    std::string folder = m_contentDir.filename().string();
    if (auto order = readTable(m_contentDir / "scenes" / "index.json",
                               folder + "/scenes/index.json", m_contentProblems)) {
        if (order->is_object() && order->contains("scenes") && (*order)["scenes"].is_array()) {
            for (const auto& n : (*order)["scenes"]) {
                if (n.is_string()) {
                    // The place in m_buildOrder is the scene's build index, so the order of the
                    // file must be kept.
                    m_buildOrder.push_back(n.get<std::string>());
                }
            }
        }
    }
    std::string shown = folder + "/materials.json";
    if (auto table = readTable(m_contentDir / "materials.json", shown, m_contentProblems)) {
        if (table->is_object() && table->contains("materials") &&
            (*table)["materials"].is_object()) {
            for (const auto& [name, def] : (*table)["materials"].items()) {
                m_materials.insert(name);
            }
            // Moved only after the loop has copied the names out, since the loop reads from the
            // same table.
            m_materialsTable = std::move(table);
        } else {
            m_contentProblems.push_back(shown +
                                        "#/materials: expected an object of materials by name");
        }
    }
}

// Gives the first match if a name is listed twice, and -1 if it is not listed.
int SceneLoader::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_buildOrder.size(); ++i) {
        if (m_buildOrder[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<Scene> SceneLoader::load(
    const std::string& name, const std::vector<std::shared_ptr<engine::Object>>& survivors) {
    int index = buildIndexOf(name);
    // The file path is formed only from a name found in the build order. A scene file that exists
    // but is not listed cannot be loaded this way.
    if (index < 0) {
        throw SceneError({"content/scenes/index.json: expected a scene named \"" + name +
                          "\" in the build order"});
    }
    return loadFile(m_contentDir / "scenes" / (name + ".json"), name, index, survivors);
}

std::unique_ptr<Scene> SceneLoader::loadFile(
    const std::filesystem::path& file, const std::string& name, int buildIndex,
    const std::vector<std::shared_ptr<engine::Object>>& survivors) {
    // Problems found by the constructor are thrown again on each load, before any scene file is
    // opened.
    if (!m_contentProblems.empty()) {
        throw SceneError(m_contentProblems);
    }
    // Files are named from the content folder's parent: "content/scenes/GamePlayed.json".
    std::string shown = file.lexically_relative(m_contentDir.parent_path()).string();
    // A file outside that parent folder gives a path starting with ".." and is shown by its full
    // path instead. The relative path is empty when one path is absolute and the other is not.
    if (shown.empty() || shown.rfind("..", 0) == 0) {
        shown = file.string();
    }
    return engine::namingOutOfMemory(
        shown, [&] { return build(file, shown, name, buildIndex, survivors); });
}

std::unique_ptr<Scene> SceneLoader::build(
    const std::filesystem::path& file, const std::string& shown, const std::string& name,
    int buildIndex, const std::vector<std::shared_ptr<engine::Object>>& survivors) {
    LoadContext ctx{m_registry, m_contentDir, m_materials, survivors, {}, {}, {}, {}, {}};
    ctx.leftOutKinds = &m_leftOutKinds;
    ctx.echo = m_echo;
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->buildIndex = buildIndex;
    scene->file = shown;

    auto doc = readJson(ctx, file, shown);
    if (doc) {
        if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
            ctx.problem(shown, "", "expected a scene: an object with a list \"objects\"");
        } else {
            const json& objects = (*doc)["objects"];
            // Gets the scene's object list before building starts, so included files can be on
            // hand when buildInclude asks. It must not outlive `doc`, which owns the list.
            IncludePrefetch prefetch(m_contentDir, objects);
            ctx.prefetch = &prefetch;
            ObjectBuilder builder(ctx);
            SiblingNames names(ctx);
            for (size_t i = 0; i < objects.size(); ++i) {
                std::string at = "/objects/" + std::to_string(i);
                // A root that could not be built has left its problem in the context, and the loop
                // goes on so that one failed load reports on the other roots too.
                if (auto root = builder.build(objects[i], shown, at)) {
                    names.check(*root, shown, at);
                    ctx.roots.push_back(root);
                }
            }
            bindFields(ctx);
            // The prefetch ends with this block while the context lives on, so the pointer is
            // cleared first.
            ctx.prefetch = nullptr;
        }
    }
    // The objects built so far are dropped with the context here, and the caller never sees a
    // half-built scene.
    if (!ctx.problems.empty()) {
        throw SceneError(std::move(ctx.problems));
    }
    for (auto& root : ctx.roots) {
        scene->addRoot(root);
    }
    ctx.pending.clear();  // it points into the documents
    disposeLater(std::move(ctx.includeCache), std::move(doc));
    return scene;
}

namespace {

// Loaders also run outside a game (tools, tests), with no log to write to.
void logError(const std::string& text) {
    if (engine::Engine::installed()) {
        engine::log().error(text);
    }
}

}  // namespace

// Frees the parsed documents away from the loading thread. They are taken by value, so whichever
// way the function ends they are freed: by the started task, or here when the arguments go.
void SceneLoader::disposeLater(
    std::map<std::string, loading::LoadContext::IncludedFile, std::less<>> includes,
    std::optional<json> scene) {
    if (m_disposal.valid() && !engine::kMainThreadMayWait && !m_disposal.ready()) {
        return;  // the page must not wait for the last disposal: this one is freed here
    }
    // Waits out the previous disposal, so at most one runs at a time.
    if (m_disposal.valid()) {
        m_disposal.wait();
    }
    // hardware_concurrency may return 0 when the count is unknown, which also counts as fewer than
    // two.
    if (std::thread::hardware_concurrency() < 2) {
        return;  // freed here, as the arguments go
    }
    // Moving the documents in hands over their contents without a copy. The lambda is mutable
    // because it empties its own captures.
    auto dispose = [includes = std::move(includes), scene = std::move(scene)]() mutable {
        includes.clear();
        scene.reset();
    };
    try {
        m_disposal = engine::startAsync("scene disposal", std::move(dispose));
    } catch (const std::system_error& e) {
        // Freed here instead, as `dispose` goes.
        logError(std::string("scene loader: could not start a thread to free the "
                             "last load (") +
                 e.what() + "); freeing it on the loading thread");
    }
}

std::shared_ptr<engine::Object> SceneLoader::instantiate(
    const std::string& includePath,
    const std::vector<std::shared_ptr<engine::Object>>& survivors) const {
    if (!m_contentProblems.empty()) {
        throw SceneError(m_contentProblems);
    }
    LoadContext ctx{m_registry, m_contentDir, m_materials, survivors, {}, {}, {}, {}, {}};
    ctx.leftOutKinds = &m_leftOutKinds;
    ObjectBuilder builder(ctx);
    // Bindings point into the definitions, so these live until the fields are bound.
    const json def{{"include", includePath}};
    const std::string shown = "(instantiate)";
    auto obj = builder.build(def, shown, "");
    if (obj) {
        // Listed before binding, as in a scene load, so that the fields are bound with the new
        // object among the context's roots.
        ctx.roots.push_back(obj);
        bindFields(ctx);
    }
    if (!ctx.problems.empty()) {
        throw SceneError(std::move(ctx.problems));
    }
    return obj;
}

}  // namespace runtime
