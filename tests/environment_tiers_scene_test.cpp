// The device tiers in the shipped gameplay scene: the truck's cameras get their view distances
// and the current level's traffic is switched from the first frames, read back from the trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "support/trace_queries.hpp"

using testing_support::TestRuntime;

namespace {

struct TierCase {
    int mb;
    int level;
    double cabClip;    // camfar's distance, which the cab view keeps
    double chaseClip;  // Qualityadjusting's, the chase camera's one owner
    bool traffic;
};

const TierCase kTierCases[] = {
    {2048, 4, 100, 110, false}, {2049, 4, 150, 110, false}, {3072, 7, 150, 110, false},
    {3073, 7, 150, 200, true},  {2048, 0, 100, 110, false}, {3073, 9, 150, 200, true},
};

struct TierRun {
    TestRuntime test;

    explicit TierRun(const TierCase& c) {
        LevelSelection::Level_No = c.level;
        test.rt().engine().device.setMemoryMB(c.mb);
        test.start("GamePlayed");
        test.runUntil(1);
    }

    // The last far clip the trace gives `obj`, or -1.
    double farClip(const std::string& obj) const {
        double clip = -1;
        for (const auto& line : test.trace("render")) {
            if (line["prop"] == "far_clip" && line.value("obj", "") == obj) {
                clip = line["value"];
            }
        }
        return clip;
    }
    // The `on` of every active line of `ref`, in order.
    std::vector<bool> switches(const std::string& ref) const {
        return testing_support::fieldOf<bool>(
            testing_support::where(test.trace("active"), "ref", ref), "on");
    }
};

class DeviceTiers : public testing::TestWithParam<TierCase> {};

}  // namespace

TEST_P(DeviceTiers, TruckCamerasAndLevelTrafficFollowTheMemorySize) {
    const TierCase c = GetParam();
    TierRun run(c);
    EXPECT_EQ(run.farClip("Truck/DriveCamera/CabView"), c.cabClip);
    EXPECT_EQ(run.farClip("Truck/DriveCamera"), c.chaseClip);
    const std::string ref = "GamePlayVorn.traffic[" + std::to_string(c.level) + "]";
    EXPECT_EQ(run.switches(ref), std::vector<bool>{c.traffic});
    // Only the current level's traffic is touched.
    const std::string other = "GamePlayVorn.traffic[" + std::to_string((c.level + 1) % 10) + "]";
    EXPECT_TRUE(run.switches(other).empty());
}

INSTANTIATE_TEST_SUITE_P(ShippedScene, DeviceTiers, testing::ValuesIn(kTierCases),
                         [](const auto& p) {
                             return std::to_string(p.param.mb) + "MBLevel" +
                                    std::to_string(p.param.level);
                         });
