#include "engine/preference_store.hpp"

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

#include "engine/file_reading.hpp"

namespace engine {

namespace {

using Values = std::map<std::string, std::variant<int, std::string>>;

constexpr int kFormatVersion = 1;
// Far above what the game stores (a name, coins, a flag per level); anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxDepth = 16;

struct Loaded {
    enum class Status { Ok, Missing, Bad };
    Status status = Status::Missing;
    Values values;
    std::string problem;  // "is corrupt (...)" or "cannot be read (...)", when Bad
};

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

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
    FileText file = readTextFile(path, {kMaxFileBytes});
    if (file.status == FileText::Status::Missing) {
        return result;
    }
    result.status = Loaded::Status::Bad;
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

// Each step returns "" on success or what failed, for the one error line.
std::string writeAll(int fd, const std::string& name, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return "writing " + name + ": " + errnoText(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        return "syncing " + name + ": " + errnoText(errno);
    }
    return {};
}

// Creates `path` afresh and writes `text` durably. The file is created exclusively and never
// through a symlink, so a stale or planted prefs.json.tmp cannot redirect the write; a stale one
// is unlinked first (unlink removes a link itself, never what it points at). When the name stays
// taken (a directory), a unique name beside it is used; `path` then holds that name.
std::string writeFresh(std::filesystem::path& path, const std::string& text) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR && errno != EISDIR &&
        errno != EPERM) {
        return "removing a stale " + path.filename().string() + ": " + errnoText(errno);
    }
    int fd = ::open(path.c_str(), kFlags, 0644);
    if (fd < 0 && (errno == EEXIST || errno == EISDIR)) {
        std::string pattern = path.string() + "-XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            path = pattern;
            ::fchmod(fd, 0644);
        }
    }
    if (fd < 0) {
        return "creating " + path.filename().string() + ": " + errnoText(errno);
    }
    std::string failure = writeAll(fd, path.filename().string(), text);
    if (::close(fd) != 0 && failure.empty()) {
        failure = "closing " + path.filename().string() + ": " + errnoText(errno);
    }
    return failure;
}

// Makes the renames and links in `dir` durable; without it a power cut can undo them.
std::string syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "opening directory: " + errnoText(errno);
    }
    // Some filesystems cannot sync a directory (EINVAL); nothing more can be done there.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        int err = errno;
        ::close(fd);
        return "syncing directory: " + errnoText(err);
    }
    ::close(fd);
    return {};
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, ErrorHook onError)
    : m_file(std::move(file)), m_onError(std::move(onError)) {
    load();
    m_writer = std::thread([this] { runWriter(); });
}

PreferenceStore::~PreferenceStore() {
    flush();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeWriter.notify_one();
    m_writer.join();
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

    Loaded main = loadFile(m_file);
    if (main.status == Loaded::Status::Ok) {
        m_values = std::move(main.values);
        m_mainGood = true;
        return;
    }

    std::string message = "prefs: " + m_file.string();
    if (main.status == Loaded::Status::Missing) {
        message += " is missing";
    } else {
        message += " " + main.problem + "; ";
        // Keep the bad file for a post-mortem, out of the way of the next save.
        if (::rename(m_file.c_str(), sibling(".corrupt").c_str()) == 0) {
            message += "moved to " + corruptName;
        } else {
            message += "could not move it to " + corruptName + " (" + errnoText(errno) + ")";
        }
    }

    Loaded bak = loadFile(sibling(".bak"));
    switch (bak.status) {
        case Loaded::Status::Ok:
            m_values = std::move(bak.values);
            // Write the recovered values back soon so prefs.json is good again.
            m_generation = 1;
            message += ", using " + bakName;
            break;
        case Loaded::Status::Missing:
            if (main.status == Loaded::Status::Missing) {
                return;  // First run: nothing saved yet, nothing to report.
            }
            message += ", no " + bakName + ", starting empty";
            break;
        case Loaded::Status::Bad:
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
    m_wakeWriter.notify_one();
    return request;
}

void PreferenceStore::beginFlush() {
    reportWriterFailures();
    if (dirty()) {
        handOver();
    }
}

bool PreferenceStore::flush() {
    reportWriterFailures();
    if (!dirty()) {
        return true;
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
    for (;;) {
        Snapshot snapshot;
        std::uint64_t request = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wakeWriter.wait(lock, [&] { return m_pending.has_value() || m_stopping; });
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
}

// Runs on the writer thread. Returns "" once the values are durable, else what failed.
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

    const std::filesystem::path tmp = sibling(".tmp");
    const std::filesystem::path bak = sibling(".bak");
    std::filesystem::path dir = m_file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }

    std::filesystem::path written = tmp;
    std::string failure = writeFresh(written, text);
    if (failure.empty() && m_mainGood) {
        // Unlink-then-link rather than rename so prefs.json itself is never absent. A backup that
        // cannot be kept (something else holds its name) must not cost the save itself.
        std::string kept;
        if (::unlink(bak.c_str()) != 0 && errno != ENOENT) {
            kept = "removing " + bak.filename().string() + ": " + errnoText(errno);
        } else if (::link(m_file.c_str(), bak.c_str()) != 0 && errno != ENOENT) {
            kept = "linking " + bak.filename().string() + ": " + errnoText(errno);
        }
        if (!kept.empty() && !m_backupFailing) {
            std::lock_guard lock(m_mutex);
            m_failures.push_back("prefs: cannot keep a backup of " + m_file.string() + " (" + kept +
                                 "); saving without one");
        }
        m_backupFailing = !kept.empty();
    }
    if (failure.empty()) {
        if (::rename(written.c_str(), m_file.c_str()) != 0) {
            failure = "renaming " + written.filename().string() + ": " + errnoText(errno);
        } else {
            m_mainGood = true;
            failure = syncDirectory(dir);
        }
    }
    if (!failure.empty()) {
        ::unlink(written.c_str());
    }
    return failure;
}

}  // namespace engine
