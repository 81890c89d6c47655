// Screenshots of the game's world: the chase view shows the cab and the load in the bed, the
// level 4 intro keeps its camera clear of the barn, and each drop site looks like itself.
// Skipped when no window can be opened.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>

#include "support/scratch_content.hpp"
#include "support/window_shot.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Picture;
using testing_support::Pixel;
using testing_support::ShotSetup;
using testing_support::WindowShot;

// Half the summed difference of two histograms: 0 for the same colours, 1 for none shared.
float distance(const std::array<float, 64>& a, const std::array<float, 64>& b) {
    float sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += std::fabs(a[i] - b[i]);
    }
    return sum / 2;
}

// Runs the game for one picture, on `content` when given (else the game's own content).
WindowShot take(const std::string& args, const fs::path& content = {}) {
    return testing_support::takeWindowShot("--no-ads " + args, ShotSetup().withContent(content));
}

bool cabRed(Pixel p) {
    return p.r > 0.18f && p.r > 2.5f * p.g && p.r > 2.5f * p.b;  // lit or in shade
}
bool white(Pixel p) {
    return p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
}
bool black(Pixel p) {
    return p.r < 0.12f && p.g < 0.12f && p.b < 0.12f;
}
// The barn's planks: a dark, strong red (the truck's cab is small in these shots).
bool barnRed(Pixel p) {
    return p.r > 0.3f && p.r > 2.2f * p.g && p.r > 2.2f * p.b;
}

bool craneYellow(Pixel p) {
    return p.r > 0.6f && p.g > 0.45f && p.b < 0.25f && p.r > p.g;
}

// Level 10 carries a zebra: after its intro the autopilot drives under the chase camera.
TEST(WorldScreenshot, TheChaseViewShowsTheCabAndTheZebraInTheBed) {
    WindowShot shot = take("--scene GamePlayed --level 9 --autoplay --until 33");
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_TRUE(shot.picture) << shot.output;
    const Picture& pic = *shot.picture;
    // The cab's left side, ahead of the cargo box and left of it from the camera's side.
    EXPECT_GT(pic.share(0.483f, 0.55f, 0.497f, 0.72f, cabRed), 0.08f) << "the cab's red paint";
    // The bed, seen from above: the zebra's white and black stripes between the side rails.
    // The rounded zebra is slimmer than the boxy one was: its white rings fill less of the box.
    EXPECT_GT(pic.share(0.51f, 0.55f, 0.54f, 0.64f, white), 0.01f) << "the zebra's white";
    EXPECT_GT(pic.share(0.51f, 0.55f, 0.54f, 0.64f, black), 0.02f) << "the zebra's stripes";
}

TEST(WorldScreenshot, TheCageIntroKeepsItsCameraOutOfTheBarn) {
    for (const char* until : {"15", "34"}) {
        WindowShot shot =
            take(std::string("--scene GamePlayed --level 3 --autoplay --until ") + until);
        SKIP_WITHOUT_WINDOW(shot);
        ASSERT_TRUE(shot.picture) << shot.output;
        EXPECT_LT(shot.picture->share(0, 0, 1, 1, barnRed), 0.1f) << "at " << until << " s";
        EXPECT_GT(shot.picture->share(0, 0, 1, 1, craneYellow), 0.005f)
            << "the quay's crane in view at " << until << " s";
    }
}

// A content folder that is the game's own plus one scene per drop site: the world, the site's
// dressing and a camera at the dressing's view point.
void addSiteViews(testing_support::ScratchContent& views, const std::vector<std::string>& sites) {
    for (const char* entry : {"materials.json", "prefabs", "levels", "vehicles"}) {
        views.linkGameContent(entry);
    }
    for (const std::string& site : sites) {
        std::ifstream in(views.gameContent() / "levels" / "sites" / (site + ".json"));
        nlohmann::json root = nlohmann::json::parse(in);
        nlohmann::json view;
        for (const nlohmann::json& child : root["children"]) {
            if (child["name"] == "ViewPoint") {
                view = child;
            }
        }
        nlohmann::json eye = {
            {"name", "Eye"},
            {"position", view["position"]},
            {"rotation", view["rotation"]},
            {"parts",
             {{{"kind", "Camera"}, {"depth", 1}, {"fieldOfView", 55}, {"farClip", 1200}}}}};
        nlohmann::json scene = {{"objects",
                                 {{{"include", "levels/world.json"}},
                                  {{"include", "levels/sites/" + site + ".json"}},
                                  eye}}};
        views.addScene("Site_" + site, scene.dump());
    }
}

TEST(WorldScreenshot, EachDropSiteLooksUnlikeTheOthers) {
    const std::vector<std::string> sites = {"market",  "farmyard", "dairy",   "safari", "forest",
                                            "reserve", "ranch",    "pasture", "zoo"};
    testing_support::ScratchContent views("site_views");
    addSiteViews(views, sites);
    std::vector<std::array<float, 64>> looks;
    for (const std::string& site : sites) {
        WindowShot shot = take("--scene Site_" + site + " --until 1", views.dir());
        SKIP_WITHOUT_WINDOW(shot);
        ASSERT_TRUE(shot.picture) << shot.output;
        looks.push_back(shot.picture->histogram(0.3f));
    }
    for (size_t a = 0; a < sites.size(); ++a) {
        for (size_t b = a + 1; b < sites.size(); ++b) {
            float d = distance(looks[a], looks[b]);
            EXPECT_GT(d, 0.06f) << sites[a] << " and " << sites[b] << " look alike (" << d << ")";
        }
    }
}

}  // namespace
