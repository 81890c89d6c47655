#pragma once
// Reads a parsed data file (vehicle tuning, ads configuration, materials) value by value,
// reporting each problem the way every loader does: "FILE#/json/pointer: expected WHAT", one
// line. A cursor knows its value and its place; the file decides where problems go (a list, or
// an exception for a reader that stops at the first).

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A key as one token of a JSON pointer: "~" as "~0", "/" as "~1".
std::string escapePointerToken(std::string_view token);
// How a message names a value it did not expect: "the number 3", "the string \"…\"", "a list
// of 2", "an object", "a boolean", "null".
std::string describeJson(const nlohmann::json& value);
// Whether a JSON value is a number a float holds (finite, at most about 3.4e38 in size).
bool isFloatNumber(const nlohmann::json& value);

class JsonFile {
  public:
    // How the document itself is shown after the '#': "/" by default, or nothing.
    enum class Root { Slash, Empty };
    using Report = std::function<void(const std::string& message)>;

    JsonFile(std::string label, std::vector<std::string>& problems, Root root = Root::Slash);
    JsonFile(std::string label, Report report, Root root = Root::Slash);

    const std::string& label() const { return m_label; }
    // "LABEL#POINTER: TEXT" as one line; a very long pointer keeps its two ends.
    std::string message(const std::string& pointer, std::string_view text) const;
    void report(const std::string& pointer, std::string_view text) const;

  private:
    std::string m_label;
    Report m_report;
    Root m_root;
};

class JsonCursor {
  public:
    JsonCursor(const nlohmann::json& value, const JsonFile& file) : m_value(value), m_file(file) {}

    const nlohmann::json& value() const { return m_value; }
    const nlohmann::json* operator->() const { return &m_value; }
    const JsonFile& file() const { return m_file; }
    const std::string& pointer() const { return m_pointer; }

    bool has(std::string_view key) const { return m_value.is_object() && m_value.contains(key); }
    // A member (which must exist) or an element, one token further down.
    JsonCursor at(std::string_view key) const;
    JsonCursor at(std::size_t index) const;

    // "expected WHAT" at this value.
    void fail(std::string_view expected) const;
    // fail() unless `ok`; returns `ok`.
    bool expect(bool ok, std::string_view expected) const;
    // "LABEL#POINTER: expected WHAT", for readers that throw it.
    std::string failure(std::string_view expected) const;

  private:
    JsonCursor(const nlohmann::json& value, const JsonFile& file, std::string pointer)
        : m_value(value), m_file(file), m_pointer(std::move(pointer)) {}

    const nlohmann::json& m_value;
    const JsonFile& m_file;
    std::string m_pointer;
};

}  // namespace engine
