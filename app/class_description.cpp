#include "app/class_description.hpp"

namespace app {

namespace {

const char* argName(engine::ArgKind arg) {
    switch (arg) {
        case engine::ArgKind::Int:
            return "int";
        case engine::ArgKind::String:
            return "string";
        case engine::ArgKind::None:
            break;
    }
    return "none";
}

nlohmann::ordered_json describeClass(const engine::ClassInfo& info) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    for (const engine::FieldInfo& f : info.fields) {
        fields.push_back({{"name", f.name},
                          {"required", f.required},
                          {"minSize", f.minSize},
                          {"value", f.value}});
    }
    nlohmann::ordered_json operations = nlohmann::ordered_json::array();
    for (const engine::OperationInfo& op : info.operations) {
        operations.push_back({{"name", op.name}, {"arg", argName(op.arg)}});
    }
    nlohmann::ordered_json facts = nlohmann::ordered_json::object();
    for (const engine::ClassFact& fact : info.facts) {
        facts[fact.name] = fact.values;
    }
    return {{"name", info.name},
            {"behaviour", info.isBehaviour},
            {"fields", fields},
            {"operations", operations},
            {"facts", facts}};
}

}  // namespace

nlohmann::ordered_json describeClasses(const engine::ClassRegistry& registry) {
    nlohmann::ordered_json classes = nlohmann::ordered_json::array();
    for (const std::string& name : registry.names()) {
        classes.push_back(describeClass(*registry.find(name)));
    }
    return {{"classes", classes}};
}

}  // namespace app
