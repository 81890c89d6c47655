#include "frontend/countingprogress.hpp"

#include <string>

#include "engine/engine.hpp"

// The test comes before the addition, so the last counting frame may read a little over 100.
void countingprogress::update() {
    if (currentValue <= 100) {
        currentValue += speed * static_cast<float>(engine::time().deltaSeconds());
        ProgressIndicator->setText(std::to_string(static_cast<int>(currentValue)) + "%");
    } else {
        ProgressIndicator->setText("Done");
    }
}
