#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Persisted key-value store of ints and strings (coins, level flags, profile name). Writes land in
// memory at once; a save survives a kill at any instant once it is reported done. The disk work
// runs on a writer thread the store owns, so the frame loop only hands over a copy of the values.
// Not thread-safe otherwise: the frame loop owns it, and both hooks run on the owning thread.
class PreferenceStore {
  public:
    using WriteHook = std::function<void(const std::string& key, const nlohmann::json& value)>;
    using ErrorHook = std::function<void(const std::string& message)>;

    // Opens (or starts empty) the store kept in `file` (e.g. DIR/prefs.json); creates the directory
    // if needed. Bad contents never throw: they are reported through `onError` in one line, and
    // the bad file is moved aside. A file that is there but cannot be opened or read (EACCES,
    // EMFILE, EIO) is kept instead, and this store never saves over it: saveFailing() says so.
    explicit PreferenceStore(std::filesystem::path file, ErrorHook onError = {});
    // Saves what is left and waits until it is durable.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(const std::string& key) const;             // 0 when absent or holding a string
    std::string getString(const std::string& key) const;  // "" when absent or holding an int
    bool hasKey(const std::string& key) const;

    // A key holds one type: setting an int over a string (or back) replaces it.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void setWriteHook(WriteHook hook);

    // True until every change made so far is durable on disk.
    bool dirty() const;
    // Hands the current values to the writer thread if anything changed since the last save, and
    // returns at once; snapshots the writer has not picked up yet are replaced by newer ones. Also
    // retries a failed save and reports failures the writer met since the last call.
    void beginFlush();
    // Saves to disk if anything changed since the last save and waits until it is durable; cheap
    // when nothing did. Returns false if the write failed; the values stay in memory and the next
    // flush retries. A run of failures is reported once, not every frame.
    bool flush();
    // True while saves fail: the latest changes exist only in memory. The window shows a notice
    // and a headless run that ends this way exits with its own status.
    bool saveFailing() const;

    const std::filesystem::path& file() const;

  private:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value>;

    struct Snapshot {
        Values values;
        std::uint64_t generation = 0;
    };

    void load();
    void set(const std::string& key, Value value);
    void report(const std::string& message) const;
    void reportWriterFailures();
    bool refuseReadOnly();
    std::filesystem::path sibling(const char* suffix) const;
    // Queues the current values for the writer; returns the request number to wait for.
    std::uint64_t handOver();
    void runWriter();
    // Saves the pending snapshot, if any, and records the outcome.
    void writePending();
    std::string save(const Values& values);

    std::filesystem::path m_file;
    ErrorHook m_onError;
    WriteHook m_onWrite;
    Values m_values;
    // Bumped by every change; a generation is durable once the writer has saved it or a later one.
    std::uint64_t m_generation = 0;
    std::uint64_t m_handedGeneration = 0;
    // Set when prefs.json is there but could not be read: this run never saves over it.
    bool m_readOnly = false;

    // Shared with the writer thread, guarded by m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeWriter;
    std::condition_variable m_saved;
    std::optional<Snapshot> m_pending;
    std::uint64_t m_requested = 0;  // requests handed over so far
    std::uint64_t m_finished = 0;   // the latest request the writer has finished, saved or not
    std::uint64_t m_durableGeneration = 0;
    std::vector<std::string> m_failures;
    bool m_stopping = false;
    bool m_saveFailing = false;

    // Writer thread only, once it runs. Only a prefs.json known to be good may be rotated into the
    // .bak; after a recovery the .bak is the only good copy and must survive the next save.
    bool m_mainGood = false;
    bool m_backupFailing = false;

    std::thread m_writer;  // started once the store has loaded; none in a browser page
};

}  // namespace engine
