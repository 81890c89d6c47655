#pragma once
// The player's consent answer as kept in the data directory: consent.json, {"answer": "accept" or
// "decline", "revision": N}. Read under the reading rule (a small regular file, unique keys) and
// written under the writing rule (a new file, synced, renamed into place), so a crash, a full
// disk or anything planted beside it leaves the old answer or the new one, never an empty file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

struct StoredConsent {
    bool accepted = false;
    int revision = 1;
    bool operator==(const StoredConsent&) const = default;
};

struct ConsentReading {
    std::optional<StoredConsent> answer;
    // Why a file that is there gave no answer, ready to follow the file's name; "" otherwise.
    std::string problem;
};

// The answer in a consent.json's text. A file written before revisions were kept answers the
// first form.
ConsentReading parseStoredConsent(std::string_view text);

class ConsentStore {
  public:
    static constexpr std::size_t kMaxBytes = 4096;

    explicit ConsentStore(std::filesystem::path file) : m_file(std::move(file)) {}

    // No answer and no problem when the file does not exist.
    ConsentReading read() const;
    // Returns "" once the answer is durable, else one message naming the file.
    std::string write(const StoredConsent& answer) const;
    const std::filesystem::path& file() const { return m_file; }

  private:
    std::filesystem::path m_file;
};

}  // namespace sdk
