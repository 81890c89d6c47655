#include "runtime/include_prefetch.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/engine.hpp"
#include "engine/services/thread_start.hpp"

namespace runtime::loading {

namespace {

// Enough workers to hide the parsing of a few large levels, few enough to leave the machine
// to others; a hostile scene naming thousands of files is read as the builder reaches them.
constexpr unsigned kMaxWorkers = 4;
constexpr size_t kMaxPrefetched = 64;

// Only paths the builder would read: inside the content folder and without a NUL byte.
bool readable(const std::string& include) {
    return include.find('\0') == std::string::npos && insideContent(include);
}

// Loaders also run outside a game (tools, tests), with no log to write to.
void logError(const std::string& text) {
    if (engine::Engine::installed()) {
        engine::log().error(text);
    }
}

}  // namespace

IncludePrefetch::IncludePrefetch(const std::filesystem::path& contentDir, const json& objects) {
    unsigned spare = std::min(std::thread::hardware_concurrency(), kMaxWorkers + 1);
    if (spare < 2 || !engine::kMainThreadMayWait) {
        // The builder takes each result as it reaches it, waiting if need be: not on a page.
        return;
    }
    collect(objects);
    size_t workers = std::min<size_t>(spare - 1, m_entries.size());
    for (Entry& entry : m_entries) {
        entry.result = entry.promise.get_future();
    }
    for (size_t w = 0; w < workers; ++w) {
        try {
            m_workers.push_back(engine::startThread(
                "scene read-ahead",
                [this, contentDir, w, workers] { work(contentDir, w, workers); }));
        } catch (const std::system_error& e) {
            logError(std::string("scene loader: could not start a read-ahead thread (") + e.what() +
                     "); reading those includes on the loading thread");
            giveUpFrom(w, workers);
            return;
        }
    }
}

// The entries of workers `first` and later, which never started, are read by the builder.
void IncludePrefetch::giveUpFrom(size_t first, size_t stride) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (i % stride >= first) {
            m_entries[i].result = {};
        }
    }
}

IncludePrefetch::~IncludePrefetch() {
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

void IncludePrefetch::collect(const json& objects) {
    if (!objects.is_array()) {
        return;
    }
    for (const json& def : objects) {
        if (!def.is_object()) {
            continue;
        }
        auto include = def.find("include");
        if (include != def.end() && include->is_string() && m_entries.size() < kMaxPrefetched) {
            const std::string& path = include->get_ref<const std::string&>();
            bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                     [&](const Entry& e) { return e.include == path; });
            if (!known && readable(path)) {
                m_entries.push_back({path, {}, {}});
            }
        }
        auto children = def.find("children");
        if (children != def.end()) {
            collect(*children);
        }
    }
}

void IncludePrefetch::work(const std::filesystem::path& contentDir, size_t first, size_t stride) {
    for (size_t i = first; i < m_entries.size(); i += stride) {
        Entry& entry = m_entries[i];
        try {
            entry.promise.set_value(loadJson(contentDir / entry.include));
        } catch (...) {
            entry.promise.set_exception(std::current_exception());
        }
    }
}

std::optional<LoadedJson> IncludePrefetch::take(const std::string& include) {
    for (Entry& entry : m_entries) {
        if (entry.include == include && entry.result.valid()) {
            return entry.result.get();
        }
    }
    return std::nullopt;
}

}  // namespace runtime::loading
