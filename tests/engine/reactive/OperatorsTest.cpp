/*
 * Checks the operators that derive one stream from another: which values come out, when completion
 * is passed on, and when a chain lets go of its sources. Simple chains run through one table of
 * cases; separate tests cover handlers that emit or dispose during a delivery, sources that
 * deliver on subscribing, and subjects that forward to other subjects. Subscriptions are kept in
 * local variables because dropping the handle would itself unsubscribe and hide a chain that fails
 * to release its source.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/reactive/Operators.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subject.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// One source, one operator chain, a few values, maybe completion: what comes
// out, and whether the chain still holds on to the source.
TEST(Operators, TransformValuesAndPassCompletionOn) {
    // The inputs are emitted in order after subscribing, then the source completes if
    // completeSource is set. stillSubscribed is read while the chain's handle is still alive, so
    // false means the chain released the source by itself.
    struct Case {
        const char* name;
        std::function<Observable<int>(const Observable<int>&)> chain;
        std::vector<int> inputs;
        bool completeSource;
        Log expected;
        bool stillSubscribed;
    };
    const auto even = [](int v) { return v % 2 == 0; };
    // Example, "Where then First" with 1, 3, 4, 6: Where drops 1 and 3, 4 passes and makes First
    // emit and complete, and 6 finds no observer because the whole chain has let go.
    const std::vector<Case> cases = {
        {"Where keeps matching values",
         [&](auto s) { return s.Where(even); },
         {1, 2, 3, 4},
         true,
         {"out:2", "out:4", "out:done"},
         false},
        {"Where passes completion with nothing kept",
         [&](auto s) { return s.Where(even); },
         {1, 3},
         true,
         {"out:done"},
         false},
        {"Select maps",
         [](auto s) { return s.Select([](int v) { return v * 10; }); },
         {1, 2},
         false,
         {"out:10", "out:20"},
         true},
        {"Skip drops the first n",
         [](auto s) { return s.Skip(2); },
         {1, 2, 3, 4},
         false,
         {"out:3", "out:4"},
         true},
        {"Skip more than there are", [](auto s) { return s.Skip(5); }, {1, 2}, true, {"out:done"}, false},
        {"DistinctUntilChanged drops repeats",
         [](auto s) { return s.DistinctUntilChanged(); },
         {1, 1, 2, 2, 1},
         false,
         {"out:1", "out:2", "out:1"},
         true},
        {"First takes one and lets go of the source",
         [](auto s) { return s.First(); },
         {5, 6, 7},
         false,
         {"out:5", "out:done"},
         false},
        {"First on a stream that ends empty just ends",
         [](auto s) { return s.First(); },
         {},
         true,
         {"out:done"},
         false},
        {"First waits while nothing comes", [](auto s) { return s.First(); }, {}, false, {}, true},
        {"Where then First",
         [&](auto s) { return s.Where(even).First(); },
         {1, 3, 4, 6},
         false,
         {"out:4", "out:done"},
         false},
        {"First then Select",
         [](auto s) { return s.First().Select([](int v) { return -v; }); },
         {2, 3},
         false,
         {"out:-2", "out:done"},
         false},
        {"TakeUntil a silent stream passes all",
         [](auto s) { return s.TakeUntil(Observable<Unit>()); },
         {1, 2},
         true,
         {"out:1", "out:2", "out:done"},
         false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        test::Recorder rec;
        Subject<int> source;
        Subscription s = tc.chain(source).Subscribe(rec.As<int>("out"));
        for (int v : tc.inputs) source.OnNext(v);
        if (tc.completeSource) source.OnCompleted();
        EXPECT_EQ(rec.log, tc.expected);
        EXPECT_EQ(source.HasObservers(), tc.stillSubscribed);
    }
}

TEST(Operators, FirstOfAReactiveValueTakesTheCurrentValueAndUnsubscribes) {
    test::Recorder rec;
    ReactiveValue<int> value(3);
    // Subscribing delivers 3 at once, so First finishes while the Subscribe call is still running
    // and has to release the value even then. The 4 set afterwards reaches nobody.
    Subscription s = value.First().Subscribe(rec.As<int>("first"));
    value.SetValue(4);
    EXPECT_EQ(rec.log, (Log{"first:3", "first:done"}));
    EXPECT_FALSE(value.HasObservers());
}

TEST(Operators, FirstIgnoresAValueEmittedFromItsOwnHandler) {
    Subject<int> source;
    std::vector<int> seen;
    Subscription s = source.First().Subscribe([&](int v) {
        seen.push_back(v);
        // Emits into the source while First is still handing on 1. First has to count its value as
        // taken before it calls the handler; otherwise 2 would arrive here, emit 3, and so on
        // without end.
        source.OnNext(v + 1);
    });
    source.OnNext(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(Operators, TakeUntilEndsWhenTheOtherEmitsAndLetsGoOfBoth) {
    test::Recorder rec;
    Subject<int> source;
    Subject<Unit> stop;
    Subscription s = source.TakeUntil(stop).Subscribe(rec.As<int>("out"));
    source.OnNext(1);
    stop.OnNext();
    source.OnNext(2);
    EXPECT_EQ(rec.log, (Log{"out:1", "out:done"}));
    // Ending through stop has to release both sides: the source, which would otherwise go on
    // feeding a finished chain, and stop itself.
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST(Operators, TakeUntilIgnoresTheOtherCompletingWithoutAValue) {
    test::Recorder rec;
    Subject<int> source;
    Subject<Unit> stop;
    Subscription s = source.TakeUntil(stop).Subscribe(rec.As<int>("out"));
    // Only a value from stop ends the chain. Its completion leaves the source flowing, so the 1
    // below still arrives.
    stop.OnCompleted();
    source.OnNext(1);
    source.OnCompleted();
    EXPECT_EQ(rec.log, (Log{"out:1", "out:done"}));
}

TEST(Operators, TakeUntilAReactiveValueEndsAtOnce) {
    test::Recorder rec;
    Subject<int> source;
    ReactiveValue<bool> flag(false);
    // Any value of the other stream ends the chain, even false. The flag delivers its current
    // value on subscribing, so the chain is done before the source emits anything.
    Subscription s = source.TakeUntil(flag).Subscribe(rec.As<int>("out"));
    source.OnNext(1);
    EXPECT_EQ(rec.log, (Log{"out:done"}));
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(flag.HasObservers());
}

TEST(Operators, DisposingAChainUnsubscribesTheSource) {
    Subject<int> source;
    Subject<Unit> stop;
    // TakeUntil subscribes to stop as well, so the single handle returned here stands for
    // subscriptions to two subjects, and Dispose has to end both.
    Subscription s = source.Where([](int) { return true; })
                         .Select([](int v) { return v; })
                         .TakeUntil(stop)
                         .Subscribe([](int) {});
    s.Dispose();
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST(Operators, DisposingInsideAChainedHandlerStopsTheRestOfTheDelivery) {
    Subject<int> source;
    std::vector<std::string> log;
    // Declared ahead of the first subscription so that its handler can capture it by reference. It
    // is filled in afterwards, which also makes it the later of the two in delivery order.
    Subscription second;
    Subscription first = source.Select([](int v) { return v * 2; }).Subscribe([&](int v) {
        log.push_back("first:" + std::to_string(v));
        second.Dispose();
    });
    second = source.Where([](int) { return true; }).Subscribe([&](int v) {
        log.push_back("second:" + std::to_string(v));
    });
    // The first chain turns 1 into 2, logs it and disposes the second before the second's turn, so
    // the same 1 must not reach the second handler through its Where.
    source.OnNext(1);
    EXPECT_EQ(log, (Log{"first:2"}));
}

// A player's death as the stage sees it: a reactive bool filtered and mapped to
// unit events, forwarded into the stage's own subject, completion included.
TEST(Operators, CompletionPassesThroughOperatorsAndForwardingSubjects) {
    test::Recorder rec;
    ReactiveValue<bool> isDead(false);
    Observable<Unit> onDead = isDead.Where([](bool dead) { return dead; }).AsUnitObservable();
    Subject<Unit> deadSbj;
    // Passing a subject as the observer forwards completion as well as values, so completing
    // isDead also completes deadSbj.
    Subscription forward = onDead.Subscribe(deadSbj);
    Subscription listener = deadSbj.Subscribe(rec.As<Unit>("stage"));
    isDead.SetValue(true);
    // Setting true again is no change, so the stage hears of one death only. The initial false was
    // already stopped by Where.
    isDead.SetValue(true);
    isDead.OnCompleted();
    EXPECT_EQ(rec.log, (Log{"stage:unit", "stage:done"}));
    EXPECT_TRUE(deadSbj.IsCompleted());
}

// The first goal counts unless the player died before it, and the other way round.
TEST(Operators, FirstOfGoalUntilDeathTakesWhicheverComesFirst) {
    // events are emitted in order, and goals and deaths are the expected counts. In each case
    // exactly one of the two is 1.
    struct Case {
        const char* name;
        std::vector<char> events;  // 'g' goal, 'd' death
        int goals;
        int deaths;
    };
    const std::vector<Case> cases = {
        {"goal only", {'g', 'g'}, 1, 0},
        {"death only", {'d', 'd'}, 0, 1},
        {"goal, then a death", {'g', 'd'}, 1, 0},
        {"death, then a goal", {'d', 'g'}, 0, 1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Subject<Unit> goalSbj;
        Subject<Unit> deadSbj;
        int goals = 0;
        int deaths = 0;
        // Each chain listens to both subjects: one as its source, the other as its stop signal.
        // For 'g', 'd' the goal is counted by g and at the same time ends d, so the later death
        // finds no listener.
        Subscription g = goalSbj.TakeUntil(deadSbj).First().Subscribe([&] { ++goals; });
        Subscription d = deadSbj.TakeUntil(goalSbj).First().Subscribe([&] { ++deaths; });
        for (char e : tc.events) (e == 'g' ? goalSbj : deadSbj).OnNext();
        EXPECT_EQ(goals, tc.goals);
        EXPECT_EQ(deaths, tc.deaths);
        // The first event finishes both chains, so neither subject may keep an observer although g
        // and d are still in scope.
        EXPECT_FALSE(goalSbj.HasObservers());
        EXPECT_FALSE(deadSbj.HasObservers());
    }
}

TEST(Operators, EachSubscriptionKeepsItsOwnOperatorState) {
    Subject<int> source;
    // The observable holds no running count; each Subscribe starts its own. a drops 1 and gets 2
    // and 3, while b joins after 1, drops 2 and gets only 3.
    Observable<int> skipped = source.Skip(1);
    std::vector<int> a;
    std::vector<int> b;
    Subscription sa = skipped.Subscribe([&](int v) { a.push_back(v); });
    source.OnNext(1);
    Subscription sb = skipped.Subscribe([&](int v) { b.push_back(v); });
    source.OnNext(2);
    source.OnNext(3);
    EXPECT_EQ(a, (std::vector<int>{2, 3}));
    EXPECT_EQ(b, (std::vector<int>{3}));
}

}  // namespace
}  // namespace engine
