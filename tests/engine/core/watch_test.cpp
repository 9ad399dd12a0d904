#include "engine/core/Watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace qv {
namespace {

struct Thing : Object {
    int value = 7;
};

// Records what a watch reads while the watched object's own destructor runs.
struct Dying : Object {
    const Watch<Object>* watch = nullptr;
    bool* sawItself = nullptr;
    ~Dying() override { *sawItself = watch->Get() == this; }
};

TEST(Watch, ReadsTheObjectUntilItsDestructorThenNull) {
    auto thing = std::make_unique<Thing>();
    Watch<Thing> w = thing.get();
    ASSERT_EQ(w.Get(), thing.get());
    EXPECT_EQ(w->value, 7);
    thing.reset();
    EXPECT_EQ(w.Get(), nullptr);
    EXPECT_FALSE(w);

    // The derived part of the object ends first and still sees it; the base's destructor clears it.
    Watch<Object> watch;
    bool sawItself = false;
    auto* dying = new Dying;
    dying->watch = &watch;
    dying->sawItself = &sawItself;
    watch = dying;
    delete dying;
    EXPECT_TRUE(sawItself);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST(Watch, CopiesMovesAndRetargetsKeepTheirOwnObject) {
    auto a = std::make_unique<Thing>();
    auto b = std::make_unique<Thing>();
    Watch<Thing> first = a.get();
    Watch<Thing> copy = first;              // a second watcher of a
    Watch<Thing> moved = std::move(first);  // takes first's place; first reads null
    Watch<Thing> retargeted = a.get();
    retargeted = b.get();
    Watch<Thing> assigned;
    assigned = copy;
    Watch<Thing> moveAssigned = b.get();
    moveAssigned = std::move(assigned);  // leaves b, watches a
    const Watch<Thing>& itself = moveAssigned;
    moveAssigned = itself;  // self-assignment keeps it
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(assigned.Get(), nullptr);
    for (const Watch<Thing>* w : {&copy, &moved, &moveAssigned}) EXPECT_EQ(w->Get(), a.get());
    EXPECT_EQ(retargeted.Get(), b.get());

    a.reset();
    for (const Watch<Thing>* w : {&copy, &moved, &moveAssigned}) EXPECT_EQ(w->Get(), nullptr);
    EXPECT_EQ(retargeted.Get(), b.get());  // another object's watchers are left alone

    // A watch pointed at nothing, then back at a living object, is in its list again.
    retargeted = nullptr;
    retargeted = b.get();
    copy = retargeted;
    b.reset();
    EXPECT_EQ(retargeted.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
}

// Watchers leave in every order, some before and some after the object: the object's destructor and
// each watcher's must only touch links that still exist (the address sanitizer checks that too).
TEST(Watch, ManyWatchersLeaveInAnyOrderAroundTheObject) {
    constexpr int N = 5;
    std::vector<int> order(N);
    for (int i = 0; i < N; ++i) order[static_cast<size_t>(i)] = i;
    do {
        for (int objectAt = 0; objectAt <= N; ++objectAt) {
            auto thing = std::make_unique<Thing>();
            std::vector<std::unique_ptr<Watch<Thing>>> watches;
            for (int i = 0; i < N; ++i) watches.push_back(std::make_unique<Watch<Thing>>(thing.get()));
            for (int step = 0; step <= N; ++step) {
                if (step == objectAt) thing.reset();
                if (step == N) break;
                watches[static_cast<size_t>(order[static_cast<size_t>(step)])].reset();
                for (const auto& w : watches) {
                    if (w) {
                        ASSERT_EQ(w->Get(), thing.get());
                    }
                }
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Watch, WatchesInAGrowingVectorFollowTheirMoves) {
    auto thing = std::make_unique<Thing>();
    std::vector<Watch<Thing>> watches;
    for (int i = 0; i < 40; ++i) watches.emplace_back(thing.get());  // reallocates several times
    watches.erase(watches.begin() + 3, watches.begin() + 17);
    for (const Watch<Thing>& w : watches) ASSERT_EQ(w.Get(), thing.get());
    thing.reset();
    for (const Watch<Thing>& w : watches) EXPECT_EQ(w.Get(), nullptr);
}

}  // namespace
}  // namespace qv
