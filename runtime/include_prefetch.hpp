#pragma once
// Reads and parses the files that a scene's objects include, on worker threads, while the main
// thread builds the objects: a scene made of large levels then waits for one parse, not ten.
// Problems are still reported where the builder reaches each include. Internal to the loader.
// Includes whose worker could not start are read by the builder itself.

#include <cstddef>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/load_context.hpp"

namespace runtime::loading {

class IncludePrefetch {
  public:
    // Starts on the includes that `objects` (a scene's list) names, in the order they appear,
    // when the machine has a processor to spare.
    IncludePrefetch(const std::filesystem::path& contentDir, const json& objects);
    ~IncludePrefetch();
    IncludePrefetch(const IncludePrefetch&) = delete;
    IncludePrefetch& operator=(const IncludePrefetch&) = delete;

    // The file `include` names, waiting for it if it is still being read; null when it was not
    // prefetched or was handed out already.
    std::optional<LoadedJson> take(const std::string& include);

  private:
    struct Entry {
        std::string include;
        std::promise<LoadedJson> promise;
        std::future<LoadedJson> result;
    };

    void collect(const json& objects);
    void work(const std::filesystem::path& contentDir, size_t first, size_t stride);
    void giveUpFrom(size_t first, size_t stride);

    std::vector<Entry> m_entries;  // fixed once the workers start
    std::vector<std::thread> m_workers;
};

}  // namespace runtime::loading
