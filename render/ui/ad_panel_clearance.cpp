#include "render/ui/ad_panel_clearance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/parts/button.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/input_field.hpp"
#include "engine/parts/text_label.hpp"
#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/hud_widgets.hpp"

namespace render {

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();

bool fillsScreen(const UiBox& box, float width, float height) {
    return box.w >= width * 0.95f && box.h >= height * 0.95f;
}

bool overlapsAny(const UiBox& box, const std::vector<UiBox>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const UiBox& o) { return box.overlaps(o); });
}

UiBox grown(const UiBox& b, float by) {
    return {b.x - by, b.y - by, b.w + 2 * by, b.h + 2 * by};
}

UiBox joined(const UiBox& a, const UiBox& b) {
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, x1 - x, y1 - y};
}

// A backdrop hides (or dims) what was drawn before it: what lies under it is another layer.
bool isBackdrop(const engine::Object& obj) {
    const auto* img = obj.get<engine::Image>();
    return img != nullptr && img->shownAlpha() > 0;
}

struct Block {
    size_t first = 0, count = 0;  // its pieces in PanelMover::m_blockPieces
    int layer = 0;
    UiBox box;
    bool settled = false;  // an obstacle for the blocks that move after it
    bool split = false;    // found no room: its parts move as blocks of their own
};

struct HudObstacle {
    UiBox box;
    int layer = 0;
};

// One pass over a frame's layout. Its lists keep their storage from frame to frame.
class PanelMover {
  public:
    void run(std::vector<UiElement>& layout, const std::vector<UiBox>& banners,
             engine::ControlScheme scheme, float width, float height);

  private:
    void linkTree();
    void collect(size_t container);
    void formBlocks(size_t from);
    void addBlock(size_t first, size_t count);
    bool covered(const Block& block) const;
    void clear(size_t index);
    void split(size_t index);
    void gatherObstacles(const Block& block);
    float legibleScale(size_t first, size_t count) const;
    bool findPlace(const UiBox& from, float smallest, UiBox& to) const;
    bool nearestAt(const UiBox& from, float scale, UiBox& to) const;
    void centreInRoom(const UiBox& from, UiBox& to) const;
    void moveBlock(const Block& block, const UiBox& to);

    std::vector<UiElement>* m_layout = nullptr;
    const std::vector<UiBox>* m_banners = nullptr;
    engine::ControlScheme m_scheme{};
    float m_width = 0, m_height = 0, m_gap = 0, m_nearby = 0;
    int m_layer = 0;

    std::vector<size_t> m_end;  // one past the last element of each element's subtree
    std::vector<size_t> m_stack;
    std::vector<size_t> m_pieces;  // pieces waiting to be grouped, container by container
    std::vector<int> m_pieceLayer;
    std::vector<size_t> m_blockPieces;
    std::vector<UiBox> m_pieceBox;  // the box round each piece and everything inside it
    std::vector<size_t> m_group;
    std::vector<Block> m_blocks;
    std::vector<HudObstacle> m_hud;
    std::vector<UiBox> m_obstacles;
};

void PanelMover::run(std::vector<UiElement>& layout, const std::vector<UiBox>& banners,
                     engine::ControlScheme scheme, float width, float height) {
    m_layout = &layout;
    m_banners = &banners;
    m_scheme = scheme;
    m_width = width;
    m_height = height;
    const float dp = AdBannerLayout::dpScale(width, height);
    m_gap = 4 * dp;
    m_nearby = 16 * dp;
    m_layer = 0;
    m_pieces.clear();
    m_pieceLayer.clear();
    m_blockPieces.clear();
    m_pieceBox.clear();
    m_blocks.clear();
    m_hud.clear();
    linkTree();
    for (size_t i = 0; i < layout.size(); i = m_end[i]) {
        // A canvas covers the screen; one that paints a backdrop hides the canvases under it.
        if (isBackdrop(*layout[i].object)) {
            ++m_layer;
        }
        collect(i);
    }
    // Under the topmost backdrop nothing takes a press and little shows: such blocks stay
    // where they are rather than scatter round the dialog that covers them.
    const int top = m_layer;
    for (Block& block : m_blocks) {
        block.settled = block.layer < top || !covered(block);
    }
    // Splitting a block adds its two parts at the end, to be placed in turn.
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        if (!m_blocks[b].settled && !m_blocks[b].split) {
            clear(b);
        }
    }
}

// The layout lists each canvas's elements parents first, so every subtree is a run of it.
void PanelMover::linkTree() {
    const std::vector<UiElement>& layout = *m_layout;
    m_end.assign(layout.size(), layout.size());
    m_stack.clear();
    for (size_t i = 0; i < layout.size(); ++i) {
        const engine::Object* parent = layout[i].object->parent();
        while (!m_stack.empty() && layout[m_stack.back()].object != parent) {
            m_end[m_stack.back()] = i;
            m_stack.pop_back();
        }
        m_stack.push_back(i);
    }
}

// Sorts the children of a screen-sized element into groups to recurse into, HUD controls
// (AdHudClearance's) and pieces of blocks.
void PanelMover::collect(size_t container) {
    std::vector<UiElement>& layout = *m_layout;
    const size_t waiting = m_pieces.size();
    for (size_t i = container + 1; i < m_end[container]; i = m_end[i]) {
        const engine::Object& obj = *layout[i].object;
        if (fillsScreen(layout[i].box, m_width, m_height)) {
            if (isBackdrop(obj)) {
                ++m_layer;
            }
            collect(i);
            continue;
        }
        HudRole role = HudWidgets::roleOf(obj);
        if (HudWidgets::paintedByHud(role)) {
            bool shown = !HudWidgets::isDriveControl(role) ||
                         HudWidgets::controlIn(role, m_scheme) != DriveControl::None;
            if (shown) {
                m_hud.push_back({layout[i].box, m_layer});
            }
            continue;
        }
        m_pieces.push_back(i);
        m_pieceLayer.push_back(m_layer);
    }
    formBlocks(waiting);
    m_pieces.resize(waiting);
    m_pieceLayer.resize(waiting);
}

// Sibling pieces of one layer within reach of each other form a block.
void PanelMover::formBlocks(size_t from) {
    const std::vector<UiElement>& layout = *m_layout;
    for (size_t seed = from; seed < m_pieces.size(); ++seed) {
        if (m_pieces[seed] == kNone) {
            continue;
        }
        m_group.clear();
        m_group.push_back(m_pieces[seed]);
        const int layer = m_pieceLayer[seed];
        m_pieces[seed] = kNone;
        for (size_t k = 0; k < m_group.size(); ++k) {
            UiBox reach = grown(layout[m_group[k]].box, m_nearby);
            for (size_t j = seed + 1; j < m_pieces.size(); ++j) {
                if (m_pieces[j] != kNone && m_pieceLayer[j] == layer &&
                    layout[m_pieces[j]].box.overlaps(reach)) {
                    m_group.push_back(m_pieces[j]);
                    m_pieces[j] = kNone;
                }
            }
        }
        // Drawing order, so that a block's pieces are moved as they were laid out.
        std::sort(m_group.begin(), m_group.end());
        const size_t first = m_blockPieces.size();
        for (size_t piece : m_group) {
            m_blockPieces.push_back(piece);
            UiBox box = layout[piece].box;
            for (size_t i = piece + 1; i < m_end[piece]; ++i) {
                box = joined(box, layout[i].box);
            }
            m_pieceBox.push_back(box);
        }
        addBlock(first, m_group.size());
        m_blocks.back().layer = layer;
    }
}

void PanelMover::addBlock(size_t first, size_t count) {
    Block block;
    block.first = first;
    block.count = count;
    block.box = m_pieceBox[first];
    for (size_t p = first + 1; p < first + count; ++p) {
        block.box = joined(block.box, m_pieceBox[p]);
    }
    m_blocks.push_back(block);
}

// Whether a banner covers any of the block's elements: the room between them (a row's gaps,
// the corner an L-shaped block leaves free) may hold a banner.
bool PanelMover::covered(const Block& block) const {
    const std::vector<UiElement>& layout = *m_layout;
    for (size_t p = block.first; p < block.first + block.count; ++p) {
        if (!overlapsAny(m_pieceBox[p], *m_banners)) {
            continue;
        }
        for (size_t i = m_blockPieces[p]; i < m_end[m_blockPieces[p]]; ++i) {
            if (overlapsAny(layout[i].box, *m_banners)) {
                return true;
            }
        }
    }
    return false;
}

// The room for a covered block: clear of the banners and of what shows beside it, at a
// legible size; failing that without the piece that can shrink least, down to single pieces;
// failing that smaller; failing that over its neighbours, which is still better than under a
// banner that takes its presses.
void PanelMover::clear(size_t index) {
    gatherObstacles(m_blocks[index]);
    const UiBox from = m_blocks[index].box;
    UiBox to;
    const size_t first = m_blocks[index].first, count = m_blocks[index].count;
    bool found = findPlace(from, legibleScale(first, count), to);
    if (!found && count > 1) {
        split(index);
        return;
    }
    found = found || findPlace(from, AdPanelClearance::kSmallestScale, to);
    if (!found) {
        m_obstacles.assign(m_banners->begin(), m_banners->end());
        found = findPlace(from, AdPanelClearance::kSmallestScale, to);
    }
    Block& block = m_blocks[index];
    if (found) {
        centreInRoom(from, to);
        moveBlock(block, to);
        block.box = to;
    }
    block.settled = true;
}

// The piece that can shrink least (a button beside a grid of pictures) leaves the block, and
// the rest tries again as a block of its own.
void PanelMover::split(size_t index) {
    m_blocks[index].split = true;
    const Block whole = m_blocks[index];
    size_t stiffest = whole.first;
    for (size_t p = whole.first + 1; p < whole.first + whole.count; ++p) {
        if (legibleScale(p, 1) > legibleScale(stiffest, 1)) {
            stiffest = p;
        }
    }
    const size_t last = whole.first + whole.count - 1;
    std::swap(m_blockPieces[stiffest], m_blockPieces[last]);
    std::swap(m_pieceBox[stiffest], m_pieceBox[last]);
    for (auto [first, count] :
         {std::pair{whole.first, whole.count - 1}, std::pair{last, size_t{1}}}) {
        addBlock(first, count);
        m_blocks.back().layer = whole.layer;
        m_blocks.back().settled = !covered(m_blocks.back());
    }
}

void PanelMover::gatherObstacles(const Block& block) {
    m_obstacles.assign(m_banners->begin(), m_banners->end());
    for (const HudObstacle& h : m_hud) {
        if (h.layer == block.layer) {
            m_obstacles.push_back(h.box);
        }
    }
    for (const Block& other : m_blocks) {
        if (&other != &block && other.settled && !other.split && other.layer == block.layer) {
            m_obstacles.insert(m_obstacles.end(), m_pieceBox.begin() + other.first,
                               m_pieceBox.begin() + other.first + other.count);
        }
    }
}

// The scale below which the block's smallest text or touch target would be too small.
float PanelMover::legibleScale(size_t first, size_t count) const {
    const std::vector<UiElement>& layout = *m_layout;
    float scale = AdPanelClearance::kSmallestScale;
    for (size_t p = first; p < first + count; ++p) {
        for (size_t i = m_blockPieces[p]; i < m_end[m_blockPieces[p]]; ++i) {
            const UiElement& e = layout[i];
            if (const auto* label = e.object->get<engine::TextLabel>();
                label != nullptr && label->fontSize > 0) {
                scale = std::max(
                    scale, AdPanelClearance::kLegibleTextPixels / (label->fontSize * e.scale));
            }
            if (e.object->get<engine::Button>() != nullptr ||
                e.object->get<engine::InputField>() != nullptr) {
                float side = std::min(e.box.w, e.box.h);
                scale =
                    std::max(scale, AdPanelClearance::kTouchTargetPixels / std::max(side, 1.0f));
            }
        }
    }
    // A hair over, so that rounding never leaves a target a fraction of a pixel short.
    return std::min(scale * 1.001f, 1.0f);
}

// The largest scale from `smallest` up to 1 at which the block finds room, and that room.
bool PanelMover::findPlace(const UiBox& from, float smallest, UiBox& to) const {
    if (nearestAt(from, 1, to)) {
        return true;
    }
    if (smallest >= 1 || !nearestAt(from, smallest, to)) {
        return false;
    }
    float fits = smallest, fails = 1;
    for (int step = 0; step < 8; ++step) {
        float mid = (fits + fails) / 2;
        UiBox at;
        if (nearestAt(from, mid, at)) {
            fits = mid;
            to = at;
        } else {
            fails = mid;
        }
    }
    return true;
}

// The place for `from` scaled by `scale` nearest its centre that lies on the screen and
// touches no obstacle: each edge either keeps the centre or lines up just beyond an
// obstacle's edge or just inside the screen's.
bool PanelMover::nearestAt(const UiBox& from, float scale, UiBox& to) const {
    const float w = from.w * scale, h = from.h * scale;
    const float cx = from.centreX(), cy = from.centreY();
    float best = std::numeric_limits<float>::max();
    auto tryAt = [&](float x, float y) {
        if (x < 0 || y < 0 || x + w > m_width || y + h > m_height) {
            return;
        }
        float dx = x + w / 2 - cx, dy = y + h / 2 - cy;
        float cost = dx * dx + dy * dy;
        UiBox c{x, y, w, h};
        // Half the gap of slack, so that rounding never lets a box touch a banner.
        if (cost < best && !overlapsAny(grown(c, m_gap / 2), m_obstacles)) {
            best = cost;
            to = c;
        }
    };
    auto eachY = [&](float x) {
        tryAt(x, cy - h / 2);
        tryAt(x, m_gap / 2);
        tryAt(x, m_height - h - m_gap / 2);
        for (const UiBox& o : m_obstacles) {
            tryAt(x, o.y + o.h + m_gap);
            tryAt(x, o.y - h - m_gap);
        }
    };
    eachY(cx - w / 2);
    eachY(m_gap / 2);
    eachY(m_width - w - m_gap / 2);
    for (const UiBox& o : m_obstacles) {
        eachY(o.x + o.w + m_gap);
        eachY(o.x - w - m_gap);
    }
    return best < std::numeric_limits<float>::max();
}

// A block centred on the screen (a dialog, a title) that has moved across is centred again in
// the free stretch it landed in, from the obstacles on its either side to the screen's edges.
void PanelMover::centreInRoom(const UiBox& from, UiBox& to) const {
    auto centreAlong = [&](float UiBox::*pos, float UiBox::*size, float UiBox::*crossPos,
                           float UiBox::*crossSize, float screen) {
        float centre = from.*pos + from.*size / 2;
        bool moved = std::abs(to.*pos + to.*size / 2 - centre) > m_gap;
        if (std::abs(centre - screen / 2) > screen * 0.01f || !moved) {
            return;
        }
        float low = m_gap / 2, high = screen - m_gap / 2;
        for (const UiBox& o : m_obstacles) {
            bool beside = o.*crossPos < to.*crossPos + to.*crossSize + m_gap &&
                          to.*crossPos < o.*crossPos + o.*crossSize + m_gap;
            if (!beside) {
                continue;
            }
            if (o.*pos + o.*size <= to.*pos) {
                low = std::max(low, o.*pos + o.*size + m_gap);
            } else if (o.*pos >= to.*pos + to.*size) {
                high = std::min(high, o.*pos - m_gap);
            }
        }
        if (high - low >= to.*size) {
            to.*pos = (low + high - to.*size) / 2;
        }
    };
    centreAlong(&UiBox::x, &UiBox::w, &UiBox::y, &UiBox::h, m_width);
    centreAlong(&UiBox::y, &UiBox::h, &UiBox::x, &UiBox::w, m_height);
}

void PanelMover::moveBlock(const Block& block, const UiBox& to) {
    std::vector<UiElement>& layout = *m_layout;
    const UiBox& from = block.box;
    const float scale = from.w > 0 ? to.w / from.w : 1;
    auto moved = [&](const UiBox& b) {
        return UiBox{to.x + (b.x - from.x) * scale, to.y + (b.y - from.y) * scale, b.w * scale,
                     b.h * scale};
    };
    for (size_t p = block.first; p < block.first + block.count; ++p) {
        m_pieceBox[p] = moved(m_pieceBox[p]);
        for (size_t i = m_blockPieces[p]; i < m_end[m_blockPieces[p]]; ++i) {
            layout[i].box = moved(layout[i].box);
            layout[i].scale *= scale;
        }
    }
}

}  // namespace

void AdPanelClearance::makeRoom(std::vector<UiElement>& layout, const std::vector<UiBox>& banners,
                                engine::ControlScheme scheme, float width, float height) {
    if (banners.empty()) {
        return;
    }
    thread_local PanelMover mover;
    mover.run(layout, banners, scheme, width, height);
}

}  // namespace render
