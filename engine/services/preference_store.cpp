#include "engine/services/preference_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/services/file_reading.hpp"
#include "engine/services/file_writing.hpp"
#include "engine/services/thread_start.hpp"

namespace engine {

namespace {

using Values = std::map<std::string, std::variant<int, std::string>>;

constexpr int kFormatVersion = 1;
// Far above what the game stores (a name, coins, a flag per level); anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxDepth = 16;

struct Loaded {
    // OutOfReach: the file is there but a call on it failed (EACCES, EMFILE, EIO…); it may be
    // perfectly good, so it is neither moved aside nor saved over.
    enum class Status { Ok, Missing, Bad, OutOfReach };
    Status status = Status::Missing;
    Values values;
    std::string problem;  // "is corrupt (...)" or "cannot be read (...)", when Bad or OutOfReach
};

// Keys come from disk or from game code; quote them so a log line stays one readable line.
std::string quoted(const std::string& key) {
    return quotedExcerpt(key);
}

std::string describe(const nlohmann::json& value) {
    if (value.is_string()) {
        return quotedExcerpt(value.get_ref<const std::string&>());
    }
    if (value.is_array() || value.is_object()) {
        return value.is_array() ? "a list" : "an object";
    }
    return value.dump();
}

// Returns what is wrong with the document, or nothing if it has the expected shape.
std::optional<std::string> decode(const nlohmann::json& doc, Values& out) {
    if (!doc.is_object()) {
        return "top level is not an object";
    }
    auto version = doc.find("version");
    if (version == doc.end()) {
        return "no version";
    }
    if (!version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion) {
        return "unsupported version " + describe(*version);
    }
    // A file we wrote always has both sections; tolerate their absence in hand-edited files.
    if (auto ints = doc.find("ints"); ints != doc.end()) {
        if (!ints->is_object()) {
            return "ints is not an object";
        }
        for (const auto& [key, value] : ints->items()) {
            if (!value.is_number_integer()) {
                return "ints[" + quoted(key) + "] is not an integer";
            }
            // Non-negative numbers parse as unsigned, negative ones as signed; check each form so
            // that neither wraps before the range test.
            bool inRange =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                    : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!inRange) {
                return "ints[" + quoted(key) + "] is out of range";
            }
            out[key] = static_cast<int>(value.get<std::int64_t>());
        }
    }
    if (auto strings = doc.find("strings"); strings != doc.end()) {
        if (!strings->is_object()) {
            return "strings is not an object";
        }
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) {
                return "strings[" + quoted(key) + "] is not a string";
            }
            // A key holds one type; which of two would win is anyone's guess, so refuse.
            if (out.count(key) != 0) {
                return "key " + quoted(key) + " is both an int and a string";
            }
            out[key] = value.get<std::string>();
        }
    }
    return std::nullopt;
}

Loaded loadFile(const std::filesystem::path& path) {
    Loaded result;
    FileText file = readTextFile(path, {.maxBytes = kMaxFileBytes, .followLinks = false});
    if (file.status == FileText::Status::Missing) {
        return result;
    }
    result.status = file.outOfReach() ? Loaded::Status::OutOfReach : Loaded::Status::Bad;
    if (!file) {
        result.problem = file.error;
        return result;
    }
    if (file.text.empty()) {
        result.problem = "is corrupt (empty file)";
        return result;
    }
    ParsedJson parsed = parseJson(file.text, {kMaxDepth, true});
    if (!parsed) {
        result.problem = "is corrupt (" + (parsed.pointer.empty() ? "" : parsed.pointer + ": ") +
                         parsed.error + ")";
        return result;
    }
    const nlohmann::json& doc = *parsed.value;
    if (auto wrong = decode(doc, result.values)) {
        result.values.clear();
        result.problem = "is corrupt (" + *wrong + ")";
        return result;
    }
    result.status = Loaded::Status::Ok;
    return result;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, ErrorHook onError)
    : m_file(std::move(file)), m_onError(std::move(onError)) {
    load();
    if (kMainThreadMayWait) {
        m_writer = startThread("save writer", [this] { runWriter(); });
    }
}

PreferenceStore::~PreferenceStore() {
    flush();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeWriter.notify_one();
    if (m_writer.joinable()) {
        m_writer.join();
    }
    reportWriterFailures();
}

std::filesystem::path PreferenceStore::sibling(const char* suffix) const {
    std::filesystem::path p = m_file;
    p += suffix;
    return p;
}

void PreferenceStore::report(const std::string& message) const {
    if (m_onError) {
        m_onError(message);
    }
}

void PreferenceStore::load() {
    const std::string name = m_file.filename().string();
    const std::string bakName = name + ".bak";
    const std::string corruptName = name + ".corrupt";

    std::filesystem::path dir = m_file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            report("prefs: cannot create directory " + dir.string() + " (" + ec.message() +
                   "); starting empty");
            return;
        }
    }

    // What saves of an earlier run left when it was killed half-way.
    removeStaleTemporaries(m_file);
    removeStaleTemporaries(sibling(".bak"));
    Loaded main = loadFile(m_file);
    if (main.status == Loaded::Status::Ok) {
        m_values = std::move(main.values);
        m_mainGood = true;
        return;
    }

    std::string message = "prefs: " + m_file.string();
    if (main.status == Loaded::Status::Missing) {
        message += " is missing";
    } else if (main.status == Loaded::Status::OutOfReach) {
        // Next start may read it fine: saving over it now would lose whatever it holds.
        m_readOnly = true;
        message += " " + main.problem + "; keeping it and not saving over it this run";
    } else {
        message += " " + main.problem + "; ";
        // Keep the bad file for a post-mortem, out of the way of the next save, and never over
        // one kept from an earlier incident.
        std::string error;
        std::filesystem::path kept = moveAsideUnique(m_file, sibling(".corrupt"), error);
        if (!kept.empty()) {
            message += "moved to " + kept.filename().string();
        } else {
            message += "could not move it to " + corruptName + " (" + error + ")";
        }
    }

    Loaded bak = loadFile(sibling(".bak"));
    switch (bak.status) {
        case Loaded::Status::Ok:
            m_values = std::move(bak.values);
            // Write the recovered values back soon so prefs.json is good again.
            m_generation = m_readOnly ? 0 : 1;
            message += ", using " + bakName;
            break;
        case Loaded::Status::Missing:
            if (main.status == Loaded::Status::Missing) {
                return;  // First run: nothing saved yet, nothing to report.
            }
            message += ", no " + bakName + ", starting empty";
            break;
        case Loaded::Status::Bad:
        case Loaded::Status::OutOfReach:
            message += "; " + bakName + " " + bak.problem + ", starting empty";
            break;
    }
    report(message);
}

int PreferenceStore::getInt(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return 0;
    }
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : 0;
}

std::string PreferenceStore::getString(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return {};
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string();
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return m_values.count(key) != 0;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    set(key, value);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void PreferenceStore::set(const std::string& key, Value value) {
    nlohmann::json traced = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
    m_values[key] = std::move(value);
    ++m_generation;
    if (m_onWrite) {
        m_onWrite(key, traced);
    }
}

void PreferenceStore::setWriteHook(WriteHook hook) {
    m_onWrite = std::move(hook);
}

bool PreferenceStore::dirty() const {
    std::lock_guard lock(m_mutex);
    return m_durableGeneration < m_generation;
}

bool PreferenceStore::saveFailing() const {
    std::lock_guard lock(m_mutex);
    return m_saveFailing;
}

const std::filesystem::path& PreferenceStore::file() const {
    return m_file;
}

void PreferenceStore::reportWriterFailures() {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(m_mutex);
        failures.swap(m_failures);
    }
    for (const std::string& message : failures) {
        report(message);
    }
}

std::uint64_t PreferenceStore::handOver() {
    std::unique_lock lock(m_mutex);
    // The writer is already saving exactly these values; a second copy would only write them twice.
    if (m_handedGeneration == m_generation && m_finished < m_requested) {
        return m_requested;
    }
    lock.unlock();
    Snapshot snapshot{m_values, m_generation};
    lock.lock();
    m_pending = std::move(snapshot);
    m_handedGeneration = m_generation;
    const std::uint64_t request = ++m_requested;
    lock.unlock();
    if (!m_writer.joinable()) {
        // A browser page has no writer: its files live in the page, which a worker's writes
        // would wait for anyway, so the save is made here and nothing waits.
        writePending();
        return request;
    }
    m_wakeWriter.notify_one();
    return request;
}

void PreferenceStore::beginFlush() {
    reportWriterFailures();
    if (dirty() && !refuseReadOnly()) {
        handOver();
    }
}

// A store that could not read its file keeps its changes in memory only; saying so once at the
// start was enough, but the player still sees that nothing is being saved.
bool PreferenceStore::refuseReadOnly() {
    if (!m_readOnly) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_saveFailing = true;
    return true;
}

bool PreferenceStore::flush() {
    reportWriterFailures();
    if (!dirty()) {
        return true;
    }
    if (refuseReadOnly()) {
        return false;
    }
    const std::uint64_t request = handOver();
    bool durable = false;
    {
        std::unique_lock lock(m_mutex);
        m_saved.wait(lock, [&] { return m_finished >= request; });
        durable = m_durableGeneration >= m_generation;
    }
    reportWriterFailures();
    return durable;
}

void PreferenceStore::runWriter() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wakeWriter.wait(lock, [&] { return m_pending.has_value() || m_stopping; });
        if (!m_pending) {
            return;
        }
        lock.unlock();
        writePending();
        lock.lock();
    }
}

void PreferenceStore::writePending() {
    Snapshot snapshot;
    std::uint64_t request = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending) {
            return;
        }
        snapshot = std::move(*m_pending);
        m_pending.reset();
        request = m_requested;
    }
    std::string failure;
    try {
        failure = save(snapshot.values);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    std::lock_guard lock(m_mutex);
    if (failure.empty()) {
        m_durableGeneration = std::max(m_durableGeneration, snapshot.generation);
        m_saveFailing = false;
    } else if (!m_saveFailing) {
        // The frame loop retries every frame; one line per outage is enough.
        m_failures.push_back("prefs: cannot save " + m_file.string() + " (" + failure +
                             "); keeping values in memory, will retry");
        m_saveFailing = true;
    }
    m_finished = request;
    m_saved.notify_all();
}

// Runs on the writer thread (or, with none, the owner's). Returns "" once the values are durable,
// else what failed.
std::string PreferenceStore::save(const Values& values) {
    nlohmann::json doc = {{"version", kFormatVersion},
                          {"ints", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc["ints"][key] = *i;
        } else {
            doc["strings"][key] = std::get<std::string>(value);
        }
    }
    // Game code may hand us bytes that are not UTF-8; saving them mangled beats never saving.
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path bak = sibling(".bak");
    if (m_mainGood) {
        // The good prefs.json gets a second name beside it, which then replaces the old backup:
        // rename is atomic, so the backup is always there once there has been one. A backup
        // that cannot be kept (something else holds its name) must not cost the save itself.
        std::string kept;
        std::filesystem::path linked = uniqueSibling(bak, ".tmp");
        if (::link(m_file.c_str(), linked.c_str()) != 0) {
            if (errno != ENOENT) {
                kept = "linking " + bak.filename().string() + ": " + errorText(errno);
            }
        } else {
            if (::rename(linked.c_str(), bak.c_str()) != 0) {
                kept = "replacing " + bak.filename().string() + ": " + errorText(errno);
            }
            // Renaming one name of a file over another of the same file leaves both.
            ::unlink(linked.c_str());
        }
        if (!kept.empty() && !m_backupFailing) {
            std::lock_guard lock(m_mutex);
            m_failures.push_back("prefs: cannot keep a backup of " + m_file.string() + " (" + kept +
                                 "); saving without one");
        }
        m_backupFailing = !kept.empty();
    }
    std::string failure = writeFileAtomically(m_file, text, {.durable = true});
    if (failure.empty()) {
        m_mainGood = true;
    }
    return failure;
}

}  // namespace engine
