// Outbound links start an opener that must not outlive its exit as a zombie.

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/app.hpp"

namespace {

// A reaped child is gone; an unreaped one stays a zombie that kill() still finds.
bool goneWithin(int pid, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(AppSpawn, ChildrenAreReapedWithoutWaitingForThem) {
    int quick = engine::App::spawnReaped("true", "https://example.com/?a=1;b=$(x)");
    int slow = engine::App::spawnReaped("sleep", "0.3");
    ASSERT_GT(quick, 0);
    ASSERT_GT(slow, 0);
    EXPECT_EQ(::kill(slow, 0), 0);  // spawning returned while the child still runs
    EXPECT_TRUE(goneWithin(quick, std::chrono::seconds(5)));
    EXPECT_TRUE(goneWithin(slow, std::chrono::seconds(5)));
}

TEST(AppSpawn, AMissingProgramIsReported) {
    EXPECT_EQ(engine::App::spawnReaped("wildcargo-no-such-opener", "https://example.com"), -1);
}

}  // namespace
