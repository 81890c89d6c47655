#include "frontend/countingprogress.hpp"

#include <algorithm>
#include <string>

#include "engine/access/clock.hpp"
#include "engine/services/browser_page.hpp"

// The test comes before the addition, so the last counting frame may read a little over 100.
void countingprogress::update() {
    if (currentValue <= 100) {
        currentValue += speed * static_cast<float>(engine::time().deltaSeconds());
        // Data still being fetched (a browser's levels) holds the count where it has come to.
        if (float fetched = engine::browser_page::levelDataShare(); fetched < 1) {
            currentValue = std::min(currentValue, fetched * 100);
        }
        ProgressIndicator->setText(std::to_string(static_cast<int>(currentValue)) + "%");
    } else {
        ProgressIndicator->setText("Done");
    }
}
