/*
 * Checks the basic stream source: delivery in subscription order, completion, forwarding to
 * another subject, and lifetimes. Many tests change the subject from inside a handler, by
 * subscribing, disposing, emitting, completing or even destroying it, and compare the exact order
 * of the log. The rules they fix are that a disposal counts at once, a new subscriber waits for
 * the next value, and a nested emit is delivered in full before the outer one goes on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/reactive/Subject.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

TEST(Subject, DeliversToSubscribersInSubscriptionOrder) {
    test::Recorder rec;
    Subject<int> subject;
    Subscription c = subject.Subscribe(rec.As<int>("c"));
    Subscription a = subject.Subscribe(rec.As<int>("a"));
    Subscription b = subject.Subscribe(rec.As<int>("b"));
    subject.OnNext(1);
    a.Dispose();
    // A new subscription goes to the back of the order and does not take over the place a held
    // before, so "b:2" comes ahead of "a:2".
    Subscription a2 = subject.Subscribe(rec.As<int>("a"));
    subject.OnNext(2);
    EXPECT_EQ(rec.log, (Log{"c:1", "a:1", "b:1", "c:2", "b:2", "a:2"}));
}

TEST(Subject, DeliversOnlyWhatIsEmittedAfterSubscribing) {
    test::Recorder rec;
    Subject<int> subject;
    subject.OnNext(1);
    Subscription s = subject.Subscribe(rec.As<int>("s"));
    subject.OnNext(2);
    EXPECT_EQ(rec.log, (Log{"s:2"}));
}

TEST(Subject, SubscriberAddedDuringDeliveryGetsOnlyLaterValues) {
    test::Recorder rec;
    Subject<int> subject;
    std::optional<Subscription> late;
    Subscription first = subject.Subscribe([&](int v) {
        rec.log.push_back("first:" + std::to_string(v));
        // Subscribes on the first value only, since the optional is filled after that. The new
        // observer joins while 1 is being delivered, but that delivery does not reach it.
        if (!late) late = subject.Subscribe(rec.As<int>("late"));
    });
    Subscription second = subject.Subscribe(rec.As<int>("second"));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(rec.log, (Log{"first:1", "second:1", "first:2", "second:2", "late:2"}));
}

// Who disposes what in the middle of delivering 1 to a, b, c (a runs first).
TEST(Subject, DisposingDuringDeliveryStopsItAtOnce) {
    struct Case {
        const char* name;
        char disposer;  // whose handler disposes
        char target;    // whose subscription
        Log expected;
    };
    const std::vector<Case> cases = {
        {"a disposes b before b is reached", 'a', 'b', {"a:1", "c:1", "a:2", "c:2"}},
        {"b disposes itself", 'b', 'b', {"a:1", "b:1", "c:1", "a:2", "c:2"}},
        {"c disposes a, already reached", 'c', 'a', {"a:1", "b:1", "c:1", "b:2", "c:2"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        test::Recorder rec;
        Subject<int> subject;
        // Filled with empty handles first so that each handler can find any of them by letter, 'a'
        // being index 0. All three are assigned before the first value is emitted.
        std::vector<Subscription> subs(3);
        for (char who : {'a', 'b', 'c'}) {
            subs[who - 'a'] = subject.Subscribe([&, who](int v) {
                rec.log.push_back(std::string(1, who) + ":" + std::to_string(v));
                // Acts on value 1 only, so value 2 shows the lasting result. When c disposes a,
                // "a:1" is already logged and stays, while "a:2" never comes.
                if (who == tc.disposer && v == 1) subs[tc.target - 'a'].Dispose();
            });
        }
        subject.OnNext(1);
        subject.OnNext(2);
        EXPECT_EQ(rec.log, tc.expected);
    }
}

TEST(Subject, HandlerThatDropsItsOwnSubscriptionKeepsRunningSafely) {
    Subject<int> subject;
    // The handler captures the pointer to the very subscription that keeps the handler, a cycle
    // that would hold both in memory. The reset inside the handler breaks it.
    auto owned = std::make_shared<std::optional<Subscription>>();
    std::vector<int> seen;
    auto payload = std::make_shared<std::vector<int>>(std::vector<int>{7});
    *owned = subject.Subscribe([owned, payload, &seen](int v) {
        owned->reset();                     // destroys the Subscription that runs this handler
        seen.push_back((*payload)[0] + v);  // captures still alive for the rest of the call
    });
    // The payload 7 plus 1 gives the single 8; the next value finds no observer.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{8}));
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, ValueEmittedFromAHandlerIsDeliveredAtOnceToEveryone) {
    test::Recorder rec;
    Subject<int> subject;
    Subscription a = subject.Subscribe([&](int v) {
        rec.log.push_back("a:" + std::to_string(v));
        if (v == 1) subject.OnNext(2);
    });
    Subscription b = subject.Subscribe(rec.As<int>("b"));
    // a logs 1 and emits 2, which goes to a and b before the outer call reaches b. So b sees 2
    // first and 1 after it: unlike a ReactiveValue, a subject does not drop the older value.
    subject.OnNext(1);
    EXPECT_EQ(rec.log, (Log{"a:1", "a:2", "b:2", "b:1"}));
}

TEST(Subject, CompletesOnceAndDropsEveryone) {
    test::Recorder rec;
    Subject<int> subject;
    Subscription a = subject.Subscribe(rec.As<int>("a"));
    Subscription b = subject.Subscribe(rec.As<int>("b"));
    subject.OnNext(1);
    subject.OnCompleted();
    EXPECT_TRUE(subject.IsCompleted());
    EXPECT_FALSE(subject.HasObservers());
    subject.OnNext(2);
    subject.OnCompleted();
    // Subscribing to a completed subject gives the completion at once, and the observer is not
    // kept.
    Subscription late = subject.Subscribe(rec.As<int>("late"));
    EXPECT_EQ(rec.log, (Log{"a:1", "b:1", "a:done", "b:done", "late:done"}));
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, CompletingFromAHandlerEndsTheDeliveryUnderWay) {
    test::Recorder rec;
    Subject<int> subject;
    Subscription a = subject.Subscribe(
        [&](int v) {
            rec.log.push_back("a:" + std::to_string(v));
            // Completes before b has had its turn. Both get "done", and b's delivery of 1 is
            // dropped, since no value may follow completion.
            subject.OnCompleted();
        },
        [&] { rec.log.push_back("a:done"); });
    Subscription b = subject.Subscribe(rec.As<int>("b"));
    subject.OnNext(1);
    EXPECT_EQ(rec.log, (Log{"a:1", "a:done", "b:done"}));
}

TEST(Subject, ForwardsValuesAndCompletionToASubjectThatObservesIt) {
    test::Recorder rec;
    Subject<Unit> playerDead;
    Subject<Unit> stageDead;
    // A subject can stand in for an observer. Both the unit event and the completion pass through,
    // so the listener on stageDead never needs to know of playerDead.
    Subscription forward = playerDead.Subscribe(stageDead);
    Subscription listener = stageDead.Subscribe(rec.As<Unit>("stage"));
    playerDead.OnNext();
    playerDead.OnCompleted();
    EXPECT_EQ(rec.log, (Log{"stage:unit", "stage:done"}));
    EXPECT_TRUE(stageDead.IsCompleted());
}

TEST(Subject, ForwardingToADestroyedSubjectDoesNothing) {
    Subject<int> source;
    auto target = std::make_unique<Subject<int>>();
    Subscription forward = source.Subscribe(*target);
    // The subscription to the source is still held, so the forwarding observer outlives its target
    // and has to notice that the target is gone.
    target.reset();
    source.OnNext(1);
    source.OnCompleted();
    SUCCEED();  // nothing reached freed memory (checked by the sanitizer build)
}

TEST(Subject, DestroyedByAHandlerStopsDeliveringWithoutCompleting) {
    test::Recorder rec;
    auto subject = std::make_unique<Subject<int>>();
    Subscription a = subject->Subscribe([&](int v) {
        rec.log.push_back("a:" + std::to_string(v));
        // Frees the subject while its own OnNext is still running, so the rest of the delivery may
        // not touch the subject's members. b gets neither the 1 nor a completion.
        subject.reset();
    });
    Subscription b = subject->Subscribe(rec.As<int>("b"));
    subject->OnNext(1);
    EXPECT_EQ(rec.log, (Log{"a:1"}));
    a.Dispose();  // the subject is gone: disposing is a no-op
    b.Dispose();
}

TEST(Subject, ObservableViewOutlivingTheSubjectNeverEmits) {
    test::Recorder rec;
    Observable<int> view;
    {
        Subject<int> subject;
        view = subject.AsObservable();
    }
    // Subscribing to a view whose subject is gone logs nothing at all, not even "done": being
    // destroyed is not the same as completing.
    Subscription s = view.Subscribe(rec.As<int>("s"));
    EXPECT_TRUE(rec.log.empty());
}

TEST(Subject, HandlersMayIgnoreTheValue) {
    int calls = 0;
    Subject<Unit> subject;
    // A handler without parameters is accepted, and a Unit subject can be emitted to with or
    // without an explicit value; both forms count as one event.
    Subscription s = subject.Subscribe([&] { ++calls; });
    subject.OnNext();
    subject.OnNext(Unit{});
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
