// Banners on screen: their sizes in dp scaled to the window the way the canvases scale, their
// seven positions at the screen shapes of phones and tablets, and where the full-screen ad's
// close button and the consent form's buttons sit.

#include <gtest/gtest.h>

#include "render/ui/ad_banner_layout.hpp"
#include "render/ui/ad_overlay_layout.hpp"

namespace {

using engine::AdBannerSize;
using engine::AdScreenPosition;
using render::AdBannerLayout;
using render::UiBox;

// Checks the geometry of banners and overlays as pure functions of the display state and the
// screen size. One table pins exact banner sizes, then a sweep crosses the shapes, sizes and
// positions listed here and tests each box against the screen edges. The overlay tests reuse the
// same shapes, but check relations between boxes rather than exact coordinates, so spacing can
// change without breaking them. A new shape added to the list is picked up by both the sweep and
// the overlay test.
struct Shape {
    const char* name;
    float width, height;
};
// These come to 2, 3 and 1.6 units a dp. The expected sizes fit the smaller of long side / 640 and
// short side / 360: for 2340 × 1080 that is min(3.66, 3) = 3.
const Shape kShapes[] = {{"16:9", 1280, 720}, {"19.5:9", 2340, 1080}, {"4:3", 1024, 768}};

// The sweep covers just what this list and the next one name, so a new enum value must be added by
// hand to be tested.
const AdBannerSize kSizes[] = {AdBannerSize::Standard320x50, AdBannerSize::MediumRectangle300x250,
                               AdBannerSize::AdaptiveFullWidth, AdBannerSize::Adaptive500};
const AdScreenPosition kPositions[] = {AdScreenPosition::Top,        AdScreenPosition::Bottom,
                                       AdScreenPosition::TopLeft,    AdScreenPosition::TopRight,
                                       AdScreenPosition::BottomLeft, AdScreenPosition::BottomRight,
                                       AdScreenPosition::Center};

engine::BannerOnScreen bannerOf(AdBannerSize size, AdScreenPosition position) {
    engine::BannerOnScreen b;
    b.size = size;
    b.position = position;
    return b;
}

struct SizeCase {
    const char* what;
    AdBannerSize size;
    float width, height;     // the screen
    float expectW, expectH;  // the banner, in screen units
};

// 16:9 at 1280 × 720 is 640 × 360 dp: 2 units a dp. 4:3 at 1024 × 768 is 640 × 480 dp.
TEST(AdBannerLayout, SizesAreDpScaledWithTheAnchoredAdaptiveHeight) {
    // Adaptive heights are 15% of the width in dp, at most 90. A 640 dp width gives 96, capped to
    // 90, or 180 units at 2 a dp; 500 dp gives 75, or 150 units. On the 360 dp wide portrait
    // screen the width is cut first and the height follows from it: 54 dp, or 108 units.
    const SizeCase cases[] = {
        {"standard at 16:9", AdBannerSize::Standard320x50, 1280, 720, 640, 100},
        {"rectangle at 16:9", AdBannerSize::MediumRectangle300x250, 1280, 720, 600, 500},
        {"standard at 19.5:9, 3 units a dp", AdBannerSize::Standard320x50, 2340, 1080, 960, 150},
        {"standard at 4:3, 1.6 units a dp", AdBannerSize::Standard320x50, 1024, 768, 512, 80},
        {"full width at 16:9: 640 dp wide, 15% capped at 90 dp", AdBannerSize::AdaptiveFullWidth,
         1280, 720, 1280, 180},
        {"full width at 19.5:9: 780 dp wide", AdBannerSize::AdaptiveFullWidth, 2340, 1080, 2340,
         270},
        {"width 500: 75 dp high", AdBannerSize::Adaptive500, 1280, 720, 1000, 150},
        {"width 500 on a portrait phone shrinks to its 360 dp", AdBannerSize::Adaptive500, 720,
         1280, 720, 108},
        {"full width on a portrait phone: 54 dp high", AdBannerSize::AdaptiveFullWidth, 720, 1280,
         720, 108},
    };
    for (const SizeCase& c : cases) {
        UiBox box = AdBannerLayout::box(bannerOf(c.size, AdScreenPosition::Top), c.width, c.height);
        // The float comparison allows a few rounding steps, needed because a scale such as 1.6 has
        // no exact binary form.
        EXPECT_FLOAT_EQ(box.w, c.expectW) << c.what;
        EXPECT_FLOAT_EQ(box.h, c.expectH) << c.what;
    }
}

// Every size at every position lies on the screen, against the edges its position names.
TEST(AdBannerLayout, EveryBannerSitsAtItsPositionOnEveryShape) {
    for (const Shape& s : kShapes) {
        for (AdBannerSize size : kSizes) {
            for (AdScreenPosition pos : kPositions) {
                // Three shapes, four sizes and seven positions give 84 boxes.
                UiBox b = AdBannerLayout::box(bannerOf(size, pos), s.width, s.height);
                // The numbers in the message are the enum values, not indexes into the lists
                // above.
                std::string where = std::string(s.name) + " size " +
                                    std::to_string(static_cast<int>(size)) + " position " +
                                    std::to_string(static_cast<int>(pos));
                // Touching an edge has to count as inside, since a top banner starts at y = 0 and
                // a full-width one spans the whole screen.
                EXPECT_TRUE(b.inside({0, 0, s.width, s.height})) << where;
                // An empty box could pass the edge checks, so the area is tested separately.
                EXPECT_GT(b.w * b.h, 0) << where;
                // The flags split a position into two independent axes. Top sets only the vertical
                // one and is therefore centred across; Center sets none and is centred both ways.
                bool top = pos == AdScreenPosition::Top || pos == AdScreenPosition::TopLeft ||
                           pos == AdScreenPosition::TopRight;
                bool bottom = pos == AdScreenPosition::Bottom ||
                              pos == AdScreenPosition::BottomLeft ||
                              pos == AdScreenPosition::BottomRight;
                bool left = pos == AdScreenPosition::TopLeft || pos == AdScreenPosition::BottomLeft;
                bool right =
                    pos == AdScreenPosition::TopRight || pos == AdScreenPosition::BottomRight;
                if (top) {
                    EXPECT_FLOAT_EQ(b.y, 0) << where;
                } else if (bottom) {
                    EXPECT_FLOAT_EQ(b.y + b.h, s.height) << where;
                } else {
                    EXPECT_FLOAT_EQ(b.centreY(), s.height / 2) << where;
                }
                if (left) {
                    // A full-width banner meets the left, right and centred conditions alike, so
                    // the narrower sizes are what tell these branches apart.
                    EXPECT_FLOAT_EQ(b.x, 0) << where;
                } else if (right) {
                    EXPECT_FLOAT_EQ(b.x + b.w, s.width) << where;
                } else {
                    EXPECT_FLOAT_EQ(b.centreX(), s.width / 2) << where;
                }
            }
        }
    }
}

TEST(AdOverlayLayout, ABannerTakesThePressesOnItAndNoOthers) {
    engine::AdDisplay d;
    // At 2 units a dp the banner covers x from 0 to 640 and y from 620 to 720; the points below
    // probe just either side of those limits.
    d.banners.push_back(bannerOf(AdBannerSize::Standard320x50, AdScreenPosition::BottomLeft));
    // 640 × 100 at the bottom left of 1280 × 720.
    EXPECT_TRUE(render::AdOverlayLayout::onBanner(d, 10, 715, 1280, 720));
    // One unit inside both the right and the top edge.
    EXPECT_TRUE(render::AdOverlayLayout::onBanner(d, 639, 621, 1280, 720));
    // One unit past the right edge, at a height the banner does cover.
    EXPECT_FALSE(render::AdOverlayLayout::onBanner(d, 641, 700, 1280, 720));
    // One unit above the top edge, at an x the banner does cover.
    EXPECT_FALSE(render::AdOverlayLayout::onBanner(d, 10, 619, 1280, 720));
    EXPECT_FALSE(render::AdOverlayLayout::modal(d)) << "a banner leaves the rest of the game";
}

TEST(AdOverlayLayout, OverlayButtonsLieOnTheScreenAndApart) {
    for (const Shape& s : kShapes) {
        const UiBox screen{0, 0, s.width, s.height};
        render::FullScreenAdBoxes ad = render::AdOverlayLayout::fullScreen(s.width, s.height);
        EXPECT_TRUE(ad.corner.inside(screen)) << s.name;
        // At 1280 × 720 the button must start right of x = 1024 and, by the next check, end above
        // y = 144. This keeps it clear of the screen's centre, where the input tests expect a tap
        // to do nothing.
        EXPECT_GT(ad.corner.x, s.width * 0.8f) << s.name << ": the close button's corner";
        EXPECT_LT(ad.corner.y + ad.corner.h, s.height * 0.2f) << s.name;
        EXPECT_FALSE(ad.corner.overlaps(ad.card)) << s.name;
        render::ConsentDialogBoxes form = render::AdOverlayLayout::consent(s.width, s.height);
        EXPECT_TRUE(form.card.inside(screen)) << s.name;
        // The card was just shown to lie on the screen, so a button inside the card is on the
        // screen too.
        EXPECT_TRUE(form.accept.inside(form.card)) << s.name;
        EXPECT_TRUE(form.decline.inside(form.card)) << s.name;
        // If the two buttons shared any area, one press there could mean either answer.
        EXPECT_FALSE(form.accept.overlaps(form.decline)) << s.name;
        EXPECT_FALSE(form.text.overlaps(form.accept)) << s.name;
    }
}

}  // namespace
