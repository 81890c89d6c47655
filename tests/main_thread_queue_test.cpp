/*
 * Drives MainThreadQueue from worker threads and from the test's own thread, checking which
 * callbacks run and in what order. A callback enters through post, or through deliver on a ticket
 * that promise issued earlier for a due time. Callbacks run inside runDue on the calling thread,
 * so they can write plain locals without a lock.
 */
#include "engine/services/main_thread_queue.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;

TEST(MainThreadQueue, PromisedDeliveriesRunInDueOrderOnTheCallingThread) {
    MainThreadQueue queue;
    std::vector<int> order;
    std::thread::id mainId = std::this_thread::get_id();
    auto late = queue.promise(200);
    auto early = queue.promise(100);
    // Delivers in the reverse of due order, so the final 1, 2 must come from the due times.
    std::thread worker([&] {
        queue.deliver(late, [&] { order.push_back(2); });
        queue.deliver(early, [&] {
            EXPECT_EQ(std::this_thread::get_id(), mainId);
            order.push_back(1);
        });
    });
    // Both tickets are due after 99, so nothing runs, however far the worker has got.
    queue.runDue(99);
    EXPECT_TRUE(order.empty());
    queue.runDue(150);  // waits for the worker's delivery due at 100
    EXPECT_EQ(order, (std::vector<int>{1}));
    queue.runDue(200);
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(MainThreadQueue, ManyWorkersLoseNothingAndKeepEachWorkersOrder) {
    MainThreadQueue queue;
    constexpr int kWorkers = 8, kEach = 1250;
    std::vector<std::vector<int>> seen(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                // w and i are copied because the callback runs after both loops have ended.
                queue.post([&, w, i] { seen[w].push_back(i); });
            }
        });
    }
    // Posts carry no promise to wait for, so all 10000 must be in before runDue.
    for (auto& t : workers) {
        t.join();
    }
    queue.runDue(0);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            EXPECT_EQ(list[i], i);
        }
    }
}

TEST(MainThreadQueue, ASecondDeliveryOfOneTicketIsIgnored) {
    MainThreadQueue queue;
    int runs = 0;
    auto ticket = queue.promise(0);
    queue.deliver(ticket, [&] { ++runs; });
    // Adding 10 tells the failures apart: 11 if both ran, 10 if the second replaced the first.
    queue.deliver(ticket, [&] { runs += 10; });
    queue.runDue(0);
    EXPECT_EQ(runs, 1);
}

// A withdrawn promise is not waited for (the frame would hang); one delivered already still runs,
// and a delivery after the withdrawal is dropped.
TEST(MainThreadQueue, AWithdrawnPromiseIsNotWaitedForAndADeliveredOneStillRuns) {
    MainThreadQueue queue;
    std::vector<int> ran;
    auto never = queue.promise(0);
    auto delivered = queue.promise(0);
    queue.deliver(delivered, [&] { ran.push_back(1); });
    queue.withdraw(never);
    queue.withdraw(delivered);
    queue.deliver(never, [&] { ran.push_back(2); });
    queue.runDue(0);
    EXPECT_EQ(ran, std::vector<int>{1});
    // The withdrawn ticket must not linger as pending either.
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
