/*
 * Checks the handle that ends a subscription and the bag that holds several of them. Each handle
 * runs its callback at most once, whether through Dispose, destruction or being assigned over, and
 * moving passes that duty on. The bag disposes its contents in the order they were added; after
 * Dispose it ends anything added later at once, while Clear leaves it open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"

namespace engine {
namespace {

TEST(Subscription, DisposesOnceWhateverEndsIt) {
    int disposals = 0;
    {
        Subscription s([&] { ++disposals; });
        s.Dispose();
        s.Dispose();
    }
    EXPECT_EQ(disposals, 1);
    {
        Subscription s([&] { ++disposals; });
    }
    EXPECT_EQ(disposals, 2);
    Subscription empty;
    empty.Dispose();
}

TEST(Subscription, MovingHandsOverWithoutDisposing) {
    int disposals = 0;
    Subscription a([&] { ++disposals; });
    Subscription b = std::move(a);
    // The moved-from handle is empty, so disposing it must not run the callback that b now holds.
    a.Dispose();
    EXPECT_EQ(disposals, 0);
    // Adds 10 instead of 1 so that the total tells which callback ran: 10 after the assignment,
    // then 11 once the callback that began in a has run.
    Subscription c([&] { disposals += 10; });
    c = std::move(b);  // c's old subscription ends
    EXPECT_EQ(disposals, 10);
    c.Dispose();
    EXPECT_EQ(disposals, 11);
}

TEST(Subscription, DroppingTheHandleEndsTheSubscription) {
    Subject<int> subject;
    int calls = 0;
    {
        Subscription s = subject.Subscribe([&](int) { ++calls; });
    }
    subject.OnNext(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(CompositeSubscription, DisposesAllInOrderAndLaterAddsAtOnce) {
    std::vector<std::string> log;
    CompositeSubscription bag;
    bag.Add(Subscription([&] { log.push_back("a"); }));
    Subscription([&] { log.push_back("b"); }).AddTo(bag);
    EXPECT_EQ(bag.Count(), 2u);
    bag.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    bag.Add(Subscription([&] { log.push_back("late"); }));
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(bag.Count(), 0u);
    EXPECT_TRUE(bag.IsDisposed());
}

TEST(CompositeSubscription, ClearKeepsTheBagOpen) {
    int disposals = 0;
    CompositeSubscription bag;
    bag.Add(Subscription([&] { ++disposals; }));
    bag.Clear();
    bag.Add(Subscription([&] { ++disposals; }));
    // Only the first callback has run. The second subscription was added after Clear and stays in
    // the open bag until the bag is destroyed.
    EXPECT_EQ(disposals, 1);
    EXPECT_FALSE(bag.IsDisposed());
}

TEST(CompositeSubscription, DisposalThatTouchesTheBagIsSafe) {
    std::vector<std::string> log;
    CompositeSubscription bag;
    bag.Add(Subscription([&] {
        log.push_back("a");
        // The bag already counts as disposed while its callbacks run, so this addition ends at
        // once and is logged between "a" and "b". The loop over the contents must survive an Add
        // from within.
        bag.Add(Subscription([&] { log.push_back("added while disposing"); }));
    }));
    bag.Add(Subscription([&] { log.push_back("b"); }));
    bag.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "added while disposing", "b"}));
}

TEST(CompositeSubscription, DestroyingTheBagEndsItsSubscriptions) {
    Subject<int> subject;
    int calls = 0;
    {
        CompositeSubscription bag;
        // Subscribe returns a temporary handle; moving it into the bag keeps the subscription
        // alive past this statement.
        subject.Subscribe([&](int) { ++calls; }).AddTo(bag);
        subject.OnNext(1);
    }
    subject.OnNext(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
