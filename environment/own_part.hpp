#pragma once
// Binds a part field to the part of that kind on the behaviour's own object, as the ambient
// behaviours take their own light, renderer or audio source at start. A missing part leaves the
// field unbound, so its first use reports the field and the object.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_ref.hpp"

namespace environment {

template <class T>
void bindOwnPart(engine::Behaviour& owner, engine::PartRef<T>& field, const std::string& label) {
    engine::Object& own = owner.object();
    field.bind(own.shared_from_this(), own.get<T>(), label);
}

}  // namespace environment
