#include "sdk/consent_store.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/services/file_reading.hpp"
#include "engine/services/file_writing.hpp"

namespace sdk {

ConsentReading parseStoredConsent(std::string_view text) {
    ConsentReading reading;
    engine::ParsedJson doc = engine::parseJson(text, {.maxDepth = 8, .uniqueKeys = true});
    if (!doc) {
        reading.problem = "#" + doc.pointer + ": expected a JSON document (" + doc.error + ")";
        return reading;
    }
    const nlohmann::json& j = *doc.value;
    auto answer = j.is_object() ? j.find("answer") : j.end();
    if (!j.is_object() || answer == j.end() || (*answer != "accept" && *answer != "decline")) {
        reading.problem = "#/answer: expected \"accept\" or \"decline\"";
        return reading;
    }
    StoredConsent stored{*answer == "accept", 1};
    if (auto revision = j.find("revision"); revision != j.end()) {
        if (!revision->is_number_unsigned() || revision->get<std::uint64_t>() < 1) {
            reading.problem = "#/revision: expected a whole number from 1";
            return reading;
        }
        stored.revision =
            static_cast<int>(std::min<std::uint64_t>(revision->get<std::uint64_t>(), INT_MAX));
    }
    reading.answer = stored;
    return reading;
}

ConsentReading ConsentStore::read() const {
    engine::FileText file =
        engine::readTextFile(m_file, {.maxBytes = kMaxBytes, .followLinks = false});
    if (file.status == engine::FileText::Status::Missing) {
        return {};
    }
    if (!file) {
        return {std::nullopt, ": " + file.error};
    }
    return parseStoredConsent(file.text);
}

std::string ConsentStore::write(const StoredConsent& answer) const {
    nlohmann::json doc = {{"answer", answer.accepted ? "accept" : "decline"},
                          {"revision", answer.revision}};
    return engine::writeFileAtomically(m_file, doc.dump() + "\n", {.durable = true});
}

}  // namespace sdk
