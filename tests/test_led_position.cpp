// The hand-off of a bar's position from any thread to the painting thread.
#include "TLedPosition.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(LedPosition, AsksForOneRepaintPerBatchOfChanges) {
    TLedPosition position;
    EXPECT_FALSE(position.Publish(0.0)) << "equal value";
    EXPECT_TRUE(position.Publish(5.0));
    EXPECT_FALSE(position.Publish(6.0)) << "a request is already outstanding";
    EXPECT_FALSE(position.Publish(6.0));
    EXPECT_EQ(position.Take(), 6.0);
    EXPECT_FALSE(position.Publish(6.0)) << "equal value after Take";
    EXPECT_TRUE(position.Publish(7.0)) << "a change after Take needs a new repaint";
}

TEST(LedPosition, LastValuePublishedIsTheOneTaken) {
    // A producer at full speed; the consumer answers each request like the
    // painting thread would. No value may be stranded without a request.
    TLedPosition position;
    std::atomic<int> requests{0};
    std::atomic<bool> done{false};
    constexpr int Values = 200000;
    std::thread producer([&] {
        for (int i = 1; i <= Values; ++i) {
            if (position.Publish(static_cast<double>(i % 256 + (i == Values ? 1000 : 0))))
                requests.fetch_add(1);
        }
        done = true;
    });
    double last = 0;
    int answered = 0;
    while (!done || answered < requests.load()) {
        if (answered < requests.load()) {
            last = position.Take();
            ++answered;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_EQ(last, Values % 256 + 1000.0);
}
