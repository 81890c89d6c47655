#include "runtime/include_prefetch.hpp"

#include <algorithm>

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

}  // namespace

IncludePrefetch::IncludePrefetch(const std::filesystem::path& contentDir, const json& objects) {
    unsigned spare = std::min(std::thread::hardware_concurrency(), kMaxWorkers + 1);
    if (spare < 2) {
        return;
    }
    collect(objects);
    size_t workers = std::min<size_t>(spare - 1, m_entries.size());
    for (Entry& entry : m_entries) {
        entry.result = entry.promise.get_future();
    }
    for (size_t w = 0; w < workers; ++w) {
        m_workers.emplace_back([this, contentDir, w, workers] { work(contentDir, w, workers); });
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
