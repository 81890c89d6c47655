#include "runtime/runtime.hpp"

#include "engine/parts/builtin_parts.hpp"
#include "runtime/script_commands.hpp"

namespace runtime {

namespace {
// A preference's value as the trace shows it; preferences hold only whole numbers, decimals and
// texts.
engine::TraceValue prefTraceValue(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    return value.dump();
}
}  // namespace

Runtime::Runtime(const engine::ClassRegistry& registry, RuntimeConfig config)
    : m_registry(registry),
      m_config(std::move(config)),
      m_loader(registry, m_config.contentDir),
      m_scripts(m_engine.log),
      m_behaviours(m_tree, m_engine.log, m_engine.clock),
      m_loop({m_engine, *this, m_scripts, m_behaviours, m_scenes, m_trace}, m_config.fps),
      m_scenes(m_tree, m_loader, m_behaviours, m_engine, *this, m_loop.systems()) {
    m_engine.traceSink = &m_trace;
    if (!m_config.tracePath.empty()) {
        m_trace.open(m_config.tracePath, m_engine.clock);
    }
    m_engine.scenes = &m_scenes;
    m_engine.tree = &m_tree;
    m_engine.log.setEcho(m_config.echoLog);
    m_engine.random.seed(m_config.seed);
    m_engine.app.setHeadless(m_config.headless);
    m_engine.device.setMemoryMB(m_config.memoryMB.value_or(engine::Device::systemMemoryMB()));
    m_engine.device.setNetworkReachable(!m_config.offline);
    m_engine.session.levelIndex = m_config.levelIndex;
    std::error_code ec;
    std::filesystem::create_directories(m_config.dataDir, ec);
    if (ec) {
        m_engine.log.error("cannot create the data directory " + m_config.dataDir.string() + ": " +
                           ec.message());
    }
    m_engine.log.openFile((m_config.dataDir / "log.txt").string());
    m_prefs = std::make_unique<engine::PreferenceStore>(
        m_config.dataDir / "prefs.json",
        [this](const std::string& message) { m_engine.log.error(message); });
    m_prefs->setWriteHook([](const std::string& key, const nlohmann::json& value) {
        engine::trace("pref", {{"key", key}, {"value", prefTraceValue(value)}});
    });
    m_engine.prefs = m_prefs.get();
    installCommands();
}

Runtime::~Runtime() {
    m_scenes.tearDown();
    m_prefs->flush();
    m_trace.close();
}

void Runtime::installCommands() {
    for (auto& [kind, handler] : builtinCommands(*this)) {
        m_scripts.setHandler(kind, std::move(handler));
    }
}

engine::Object* Runtime::player() const {
    return m_config.playerTag.empty() ? nullptr : m_tree.findByTag(m_config.playerTag);
}

void Runtime::dispatchContact(engine::Object& a, engine::Object& b, bool begin) {
    engine::Object* self = player();
    if (begin && (self == &a || self == &b)) {
        engine::Object& other = self == &a ? b : a;
        if (engine::tracing()) {
            engine::trace("contact", {{"tag", other.tag()}, {"obj", other.path()}});
        }
        for (const auto& observer : m_contactObservers) {
            observer(*self, other);
        }
    }
    // Keep both alive while their handlers run: a handler may destroy either.
    auto keepA = a.shared_from_this();
    auto keepB = b.shared_from_this();
    m_behaviours.deliverContact(a, b, begin);
    m_behaviours.deliverContact(b, a, begin);
}

bool Runtime::click(const std::string& path) {
    engine::Object* obj = find(path);
    auto* button = obj != nullptr ? obj->get<engine::Button>() : nullptr;
    if (button == nullptr) {
        m_engine.log.error("click: no button at " + path);
        return false;
    }
    // A refused press is logged as information, since the button exists, while a missing button is
    // an error.
    if (!button->press()) {
        m_engine.log.info("click: " + path + " is inactive or not interactable");
        return false;
    }
    return true;
}

// The save starts at once but is not waited for: every full-screen ad sends the app to the
// background, and waiting for the disk there stalled the frame the ad came up in. The writer
// thread makes it durable in the background, and quitting still waits for it.
void Runtime::setBackground(bool background) {
    m_engine.app.setInBackground(background);
    m_prefs->beginFlush();
    m_behaviours.applicationPaused(background);
}

}  // namespace runtime
