#include "frontend/loading_bar.hpp"

#include <algorithm>

void LoadingBar::update() {
    fill.part().fillAmount = std::clamp(counter.part().progress() / 100.0f, 0.0f, 1.0f);
}
