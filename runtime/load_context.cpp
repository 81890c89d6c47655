#include "runtime/load_context.hpp"

#include <fstream>
#include <sstream>

namespace runtime::loading {

std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "the string \"" + value.get<std::string>().substr(0, 40) + "\"";
        case json::value_t::array:
            return "a list of " + std::to_string(value.size());
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

std::string escapePointerToken(const std::string& token) {
    std::string out;
    for (char c : token) {
        out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return out;
}

std::optional<json> readJson(LoadContext& ctx, const std::filesystem::path& path,
                             const std::string& shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ctx.problem(shownName, "", "cannot read the file");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return json::parse(buffer.str());
    } catch (const json::exception& e) {  // parse errors, and numbers too large for a double
        std::string message = e.what();
        size_t at = message.find("] ");
        at = at == std::string::npos ? at : at + 2;
        ctx.problem(shownName, "",
                    "not valid JSON: " + (at == std::string::npos ? message : message.substr(at)));
        return std::nullopt;
    }
}

// Binds one value of a scene file to one field.
}  // namespace runtime::loading
