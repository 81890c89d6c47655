#include "environment/scrollwater.hpp"

#include "engine/access/clock.hpp"
#include "environment/own_part.hpp"

void Scrollwater::start() {
    environment::bindOwnPart(*this, rend, "Scrollwater.rend");
}

// The offset lives on the renderer, which is this object's own copy of the material's state.
void Scrollwater::update() {
    float t = static_cast<float>(engine::time().seconds());
    rend->scrollTextureOffset(0, t * scrollSpeed);
}
