#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine {

// Persisted key-value store of ints and strings (coins, level flags, profile name). Writes land in
// memory at once; flush() saves them so that a save it reported done survives a kill at any
// instant. Not thread-safe: the frame loop owns it.
class PreferenceStore {
  public:
    using WriteHook = std::function<void(const std::string& key, const nlohmann::json& value)>;
    using ErrorHook = std::function<void(const std::string& message)>;

    // Opens (or starts empty) the store kept in `file` (e.g. DIR/prefs.json); creates the directory
    // if needed. Bad contents never throw: they are reported through `onError` in one line.
    explicit PreferenceStore(std::filesystem::path file, ErrorHook onError = {});

    int getInt(const std::string& key) const;             // 0 when absent or holding a string
    std::string getString(const std::string& key) const;  // "" when absent or holding an int
    bool hasKey(const std::string& key) const;

    // A key holds one type: setting an int over a string (or back) replaces it.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void setWriteHook(WriteHook hook);

    bool dirty() const;
    // Saves to disk if anything changed since the last save; cheap when nothing did. Returns false
    // if the write failed; the values stay in memory and the next flush retries. A run of failures
    // is reported once, not every frame.
    bool flush();

    const std::filesystem::path& file() const;

  private:
    using Value = std::variant<int, std::string>;

    void load();
    void set(const std::string& key, Value value);
    void report(const std::string& message) const;
    std::filesystem::path sibling(const char* suffix) const;

    std::filesystem::path m_file;
    ErrorHook m_onError;
    WriteHook m_onWrite;
    std::map<std::string, Value> m_values;
    bool m_dirty = false;
    // Only a prefs.json known to be good may be rotated into the .bak; after a recovery the .bak is
    // the only good copy and must survive the next save.
    bool m_mainGood = false;
    bool m_flushFailing = false;
};

}  // namespace engine
