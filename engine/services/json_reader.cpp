#include "engine/services/json_reader.hpp"

#include <cmath>
#include <limits>

#include "engine/services/file_reading.hpp"

namespace engine {

using nlohmann::json;

std::string escapePointerToken(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string describeJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "the string " + quotedExcerpt(value.get_ref<const std::string&>());
        case json::value_t::array:
            return "a list of " + std::to_string(value.size());
        case json::value_t::object:
            return "an object";
        default:
            return "the number " + value.dump();
    }
}

bool isFloatNumber(const json& value) {
    if (!value.is_number()) {
        return false;
    }
    double v = value.get<double>();
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

JsonFile::JsonFile(std::string label, std::vector<std::string>& problems, Root root)
    : JsonFile(
          std::move(label), [&problems](const std::string& m) { problems.push_back(m); }, root) {}

JsonFile::JsonFile(std::string label, Report report, Root root)
    : m_label(std::move(label)), m_report(std::move(report)), m_root(root) {}

std::string JsonFile::message(const std::string& pointer, std::string_view text) const {
    std::string place = pointer.empty() && m_root == Root::Slash ? "/" : pointer;
    // A pointer into a deeply nested document keeps both ends, the message its end.
    if (place.size() > 200) {
        place = place.substr(0, 100) + "…" + place.substr(place.size() - 100);
    }
    return oneLine(m_label, 200) + "#" + oneLine(place, 300) + ": " + oneLine(text, 300);
}

void JsonFile::report(const std::string& pointer, std::string_view text) const {
    m_report(message(pointer, text));
}

JsonCursor JsonCursor::at(std::string_view key) const {
    return JsonCursor(*m_value.find(key), m_file, m_pointer + "/" + escapePointerToken(key));
}

JsonCursor JsonCursor::at(std::size_t index) const {
    return JsonCursor(m_value[index], m_file, m_pointer + "/" + std::to_string(index));
}

void JsonCursor::fail(std::string_view expected) const {
    m_file.report(m_pointer, "expected " + std::string(expected));
}

bool JsonCursor::expect(bool ok, std::string_view expected) const {
    if (!ok) {
        fail(expected);
    }
    return ok;
}

std::string JsonCursor::failure(std::string_view expected) const {
    return m_file.message(m_pointer, "expected " + std::string(expected));
}

}  // namespace engine
