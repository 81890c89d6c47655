#include "frontend/loading_bar.hpp"

#include <algorithm>
#include <cmath>

// A loading bar that shrinks reads as loading undone, so the fill only ever grows: it follows
// the count and holds where it is whenever the count is not ahead of it.
void LoadingBar::update() {
    float share = std::clamp(counter.part().progress() / 100.0f, 0.0f, 1.0f);
    engine::Image& bar = fill.part();
    bar.fillAmount = std::max(std::isfinite(bar.fillAmount) ? bar.fillAmount : 0.0f, share);
}
