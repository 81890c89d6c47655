/*
 * Looks up classes, and the fields and operations within a class, by exact name; an unknown name
 * gives null.
 */
#include "engine/core/class_registry.hpp"

namespace engine {

// The result points into the vector, so adding another field may invalidate it.
const FieldInfo* ClassInfo::field(const std::string& fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const OperationInfo* ClassInfo::operation(const std::string& operationName) const {
    for (const auto& o : operations) {
        if (o.name == operationName) {
            return &o;
        }
    }
    return nullptr;
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second.get();
}

// In alphabetical order, as the map keeps its keys sorted.
std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> all;
    for (const auto& [name, info] : m_classes) {
        all.push_back(name);
    }
    return all;
}

}  // namespace engine
