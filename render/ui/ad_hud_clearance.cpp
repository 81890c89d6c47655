#include "render/ui/ad_hud_clearance.hpp"

#include <algorithm>
#include <limits>

#include "engine/parts/image.hpp"
#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/hud_widgets.hpp"

namespace render {

namespace {

bool coveredBy(const UiBox& box, const std::vector<UiBox>& banners) {
    return std::any_of(banners.begin(), banners.end(),
                       [&](const UiBox& b) { return box.overlaps(b); });
}

bool fillsScreen(const UiBox& box, float width, float height) {
    return box.w >= width * 0.95f && box.h >= height * 0.95f;
}

// Where the topmost backdrop ends: the controls drawn before it lie under a dialog, where they
// take no press and barely show, so they stay where they are rather than jump round it.
size_t topLayerStart(const std::vector<UiElement>& layout, float width, float height) {
    size_t start = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto* image = layout[i].object->get<engine::Image>();
        if (image != nullptr && image->shownAlpha() > 0 &&
            fillsScreen(layout[i].box, width, height)) {
            start = i + 1;
        }
    }
    return start;
}

}  // namespace

bool AdHudClearance::movable(const engine::Object& obj, engine::ControlScheme scheme) {
    HudRole role = HudWidgets::roleOf(obj);
    if (!HudWidgets::paintedByHud(role)) {
        return false;
    }
    return !HudWidgets::isDriveControl(role) ||
           HudWidgets::controlIn(role, scheme) != DriveControl::None;
}

bool AdHudClearance::inside(const engine::Object& obj, const engine::Object& ancestor) {
    for (const engine::Object* at = obj.parent(); at != nullptr; at = at->parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

bool AdHudClearance::related(const engine::Object& a, const engine::Object& b) {
    return &a == &b || inside(a, b) || inside(b, a);
}

// A control that a banner covers moves together with the controls beside it under the same
// parent (the two steering arrows, the two pedals), so they keep their arrangement.
std::vector<size_t> AdHudClearance::groupOf(const std::vector<UiElement>& layout, size_t first,
                                            engine::ControlScheme scheme, float nearby) {
    std::vector<size_t> group = {first};
    const engine::Object* parent = layout[first].object->parent();
    for (size_t k = 0; k < group.size(); ++k) {
        UiBox reach = layout[group[k]].box;
        reach = {reach.x - nearby, reach.y - nearby, reach.w + 2 * nearby, reach.h + 2 * nearby};
        for (size_t i = 0; i < layout.size(); ++i) {
            const engine::Object& obj = *layout[i].object;
            bool member = std::find(group.begin(), group.end(), i) != group.end();
            if (!member && obj.parent() == parent && movable(obj, scheme) &&
                layout[i].box.overlaps(reach)) {
                group.push_back(i);
            }
        }
    }
    return group;
}

UiBox AdHudClearance::bounds(const std::vector<UiElement>& layout,
                             const std::vector<size_t>& group) {
    UiBox b = layout[group.front()].box;
    for (size_t i : group) {
        const UiBox& e = layout[i].box;
        float x1 = std::max(b.x + b.w, e.x + e.w), y1 = std::max(b.y + b.h, e.y + e.h);
        b.x = std::min(b.x, e.x);
        b.y = std::min(b.y, e.y);
        b.w = x1 - b.x;
        b.h = y1 - b.y;
    }
    return b;
}

// What a moved group must stay clear of: the other HUD controls shown and the other buttons,
// where they are now. A control that overlapped the group before any banner came is drawn
// with it by design (the tilt level in the wheel's place) and is no obstacle.
std::vector<UiBox> AdHudClearance::obstaclesFor(const std::vector<UiElement>& layout,
                                                const std::vector<size_t>& group,
                                                const UiBox& originalBox,
                                                engine::ControlScheme scheme, float width,
                                                float height) {
    std::vector<UiBox> out;
    for (size_t i = 0; i < layout.size(); ++i) {
        const engine::Object& other = *layout[i].object;
        bool ours = std::any_of(group.begin(), group.end(),
                                [&](size_t g) { return related(other, *layout[g].object); });
        if (ours) {
            continue;
        }
        bool control = movable(other, scheme);
        bool button = !control && other.get<engine::Button>() != nullptr;
        if ((!control && !button) || fillsScreen(layout[i].box, width, height) ||
            (control && layout[i].box.overlaps(originalBox))) {
            continue;
        }
        out.push_back(layout[i].box);
    }
    return out;
}

// The place for `from` nearest its own that lies on the screen and touches no obstacle: each
// edge either stays or lines up just beyond an obstacle's edge. Moving up or down counts
// double, so controls stay at thumb height and side by side where there is room.
bool AdHudClearance::nearestFree(const UiBox& from, const std::vector<UiBox>& obstacles, float gap,
                                 float width, float height, UiBox& found) {
    std::vector<float> xs = {from.x, 0, width - from.w};
    std::vector<float> ys = {from.y, 0, height - from.h};
    for (const UiBox& o : obstacles) {
        xs.push_back(o.x + o.w + gap);
        xs.push_back(o.x - from.w - gap);
        ys.push_back(o.y + o.h + gap);
        ys.push_back(o.y - from.h - gap);
    }
    float best = std::numeric_limits<float>::max();
    for (float x : xs) {
        for (float y : ys) {
            UiBox c{x, y, from.w, from.h};
            if (x < 0 || y < 0 || x + from.w > width || y + from.h > height) {
                continue;
            }
            float cost = (x - from.x) * (x - from.x) + 4 * (y - from.y) * (y - from.y);
            if (cost < best && !coveredBy(c, obstacles)) {
                best = cost;
                found = c;
            }
        }
    }
    return best < std::numeric_limits<float>::max();
}

void AdHudClearance::shift(std::vector<UiElement>& layout, const std::vector<size_t>& group,
                           float dx, float dy) {
    for (UiElement& e : layout) {
        bool ours = std::any_of(group.begin(), group.end(), [&](size_t g) {
            return e.object == layout[g].object || inside(*e.object, *layout[g].object);
        });
        if (ours) {
            e.box.x += dx;
            e.box.y += dy;
        }
    }
}

bool AdHudClearance::moveClear(std::vector<UiElement>& layout, const std::vector<size_t>& group,
                               const std::vector<UiBox>& banners, engine::ControlScheme scheme,
                               bool bannersOnly, float width, float height) {
    const float gap = 4 * AdBannerLayout::dpScale(width, height);
    UiBox box = bounds(layout, group);
    std::vector<UiBox> obstacles;
    if (!bannersOnly) {
        obstacles = obstaclesFor(layout, group, box, scheme, width, height);
    }
    obstacles.insert(obstacles.end(), banners.begin(), banners.end());
    UiBox to;
    if (!nearestFree(box, obstacles, gap, width, height, to)) {
        return false;
    }
    shift(layout, group, to.x - box.x, to.y - box.y);
    return true;
}

void AdHudClearance::makeRoom(std::vector<UiElement>& layout, const std::vector<UiBox>& banners,
                              engine::ControlScheme scheme, float width, float height) {
    if (banners.empty()) {
        return;
    }
    const float dp = AdBannerLayout::dpScale(width, height);
    // Kept between calls, so that a steady frame with banners allocates nothing here.
    thread_local std::vector<bool> placed;
    placed.assign(layout.size(), false);
    for (size_t i = topLayerStart(layout, width, height); i < layout.size(); ++i) {
        if (placed[i] || !movable(*layout[i].object, scheme) ||
            !coveredBy(layout[i].box, banners)) {
            continue;
        }
        std::vector<size_t> group = groupOf(layout, i, scheme, 16 * dp);
        // Crowded screens may leave no place for the whole group: then the covered control
        // alone, and failing that at least clear of the banners, which would otherwise take
        // its presses.
        if (!moveClear(layout, group, banners, scheme, false, width, height)) {
            group = {i};
            if (!moveClear(layout, group, banners, scheme, false, width, height)) {
                moveClear(layout, group, banners, scheme, true, width, height);
            }
        }
        for (size_t g : group) {
            placed[g] = true;
        }
    }
}

}  // namespace render
