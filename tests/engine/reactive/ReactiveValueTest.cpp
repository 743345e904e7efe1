/*
 * Checks a value that can be observed: a subscriber gets the current value at once and after that
 * only real changes, until completion. Plain values are compared by value and collections by the
 * address of the shared object. The remaining tests cover handlers that set the value again while
 * it is being delivered, the lifetime of a delivered collection, and read-only views that share
 * the source's state.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/reactive/ReactiveValue.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;
using Dict = std::map<int, bool>;

TEST(ReactiveValue, DeliversCurrentValueOnSubscribeThenOnlyChanges) {
    struct Case {
        const char* name;
        int initial;
        std::vector<int> sets;
        std::vector<int> expected;
    };
    // Example, start 0 and sets 1, 2, 2, 1: 0 arrives on subscribing, the second 2 equals the
    // stored value and is dropped, and the last 1 counts as a change because only the previous
    // value is compared.
    const std::vector<Case> cases = {
        {"no sets: current value only", 0, {}, {0}},
        {"same value is no change", 3, {3, 3}, {3}},
        {"each different value", 0, {1, 2, 2, 1}, {0, 1, 2, 1}},
        {"back and forth", 5, {6, 5, 5, 6}, {5, 6, 5, 6}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ReactiveValue<int> value(tc.initial);
        std::vector<int> seen;
        Subscription s = value.Subscribe([&](int v) { seen.push_back(v); });
        for (int v : tc.sets) value.SetValue(v);
        EXPECT_EQ(seen, tc.expected);
        // With no sets the initial value must still be there; calling back() on an empty vector
        // would be undefined behaviour.
        EXPECT_EQ(value.Value(), tc.sets.empty() ? tc.initial : tc.sets.back());
    }
}

TEST(ReactiveValue, BoolChangesByValue) {
    ReactiveValue<bool> isDead(false);
    std::vector<bool> seen;
    Subscription s = isDead.Subscribe([&](bool v) { seen.push_back(v); });
    isDead.SetValue(false);
    isDead.SetValue(true);
    isDead.SetValue(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(ReactiveValue, CollectionsChangeByIdentityNotContent) {
    ReactiveCollection<Dict> states;  // holds no collection at first
    // Comparing bare addresses works because first and equalCopy stay alive to the end of the
    // test, so no address can be reused.
    std::vector<const Dict*> seen;
    Subscription s = states.Subscribe([&](const std::shared_ptr<const Dict>& d) { seen.push_back(d.get()); });

    auto first = std::make_shared<const Dict>(Dict{{1, true}, {2, false}});
    states.SetValue(first);
    states.SetValue(first);  // the same object: no change
    auto equalCopy = std::make_shared<const Dict>(*first);
    states.SetValue(equalCopy);  // equal content, new object: a change

    ASSERT_EQ(seen.size(), 3u);
    // Subscribing before a collection is set delivers a null pointer, so handlers of a collection
    // have to be ready for it.
    EXPECT_EQ(seen[0], nullptr);
    EXPECT_EQ(seen[1], first.get());
    EXPECT_EQ(seen[2], equalCopy.get());
    EXPECT_EQ(*states.Value(), *first);
}

TEST(ReactiveValue, EachSubscriberGetsTheCurrentValueWhenItSubscribes) {
    test::Recorder rec;
    ReactiveValue<int> selected(0);
    Subscription a = selected.Subscribe(rec.As<int>("a"));
    selected.SetValue(4);
    // b starts from the current 4 and gets no replay of the earlier 0; a is not told again when b
    // joins.
    Subscription b = selected.Subscribe(rec.As<int>("b"));
    selected.SetValue(5);
    EXPECT_EQ(rec.log, (Log{"a:0", "a:4", "b:4", "a:5", "b:5"}));
}

TEST(ReactiveValue, ValueSetFromAHandlerSupersedesTheDeliveryUnderWay) {
    test::Recorder rec;
    ReactiveValue<int> value(0);
    Subscription a = value.Subscribe([&](int v) {
        rec.log.push_back("a:" + std::to_string(v));
        if (v == 1) value.SetValue(2);
    });
    Subscription b = value.Subscribe(rec.As<int>("b"));
    // Removes "a:0" and "b:0", logged on subscribing, so that only the nested delivery is
    // compared.
    rec.log.clear();
    value.SetValue(1);
    // b never sees 1: it was replaced before b's turn, and b ends with the current value.
    EXPECT_EQ(rec.log, (Log{"a:1", "a:2", "b:2"}));
    EXPECT_EQ(value.Value(), 2);
}

TEST(ReactiveValue, ChangeMadeByANewSubscribersFirstCallReachesIt) {
    std::vector<int> seen;
    ReactiveValue<int> value(0);
    Subscription s = value.Subscribe([&](int v) {
        seen.push_back(v);
        // This runs while Subscribe is still delivering the first value. The change must not be
        // lost just because the subscriber's own Subscribe call has not returned.
        if (v == 0) value.SetValue(1);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

// The handler replaces the collection it was given, whose only other owner is
// the reactive value, then reads it again: on subscribe and on a change.
TEST(ReactiveValue, HandlerKeepsTheDeliveredCollectionWhileTheValueIsReplaced) {
    for (bool onSubscribe : {true, false}) {
        SCOPED_TRACE(onSubscribe ? "delivered on subscribe" : "delivered as a change");
        ReactiveCollection<Dict> states;
        // The temporary pointer is gone after this statement, which leaves states as the only
        // owner. Replacing the value would then free the map unless the delivery holds a reference
        // of its own.
        if (onSubscribe) states.SetValue(std::make_shared<const Dict>(Dict{{1, true}}));
        bool stillReadable = false;
        Subscription s = states.Subscribe([&](const std::shared_ptr<const Dict>& d) {
            // Skips the null delivered on subscribing, and the two-entry map set below, which
            // would otherwise make the nested call replace the collection again without end.
            if (!d || d->size() != 1) return;
            // Refers to the map without sharing ownership. Copying d here would keep the map alive
            // and leave the test with nothing to prove.
            const Dict& given = *d;
            states.SetValue(std::make_shared<const Dict>(Dict{{1, true}, {2, true}}));
            stillReadable = given.at(1);
        });
        if (!onSubscribe) states.SetValue(std::make_shared<const Dict>(Dict{{1, true}}));
        EXPECT_TRUE(stillReadable);
        EXPECT_EQ(states.Value()->size(), 2u);
    }
}

TEST(ReactiveValue, CompletionEndsDeliveryButKeepsTheValue) {
    test::Recorder rec;
    ReactiveValue<int> value(1);
    Subscription a = value.Subscribe(rec.As<int>("a"));
    value.OnCompleted();
    // The value is still stored after completion, but nobody is told.
    value.SetValue(2);
    // Subscribing after completion gives only the completion, not the current 2.
    Subscription late = value.Subscribe(rec.As<int>("late"));
    EXPECT_EQ(rec.log, (Log{"a:1", "a:done", "late:done"}));
    EXPECT_EQ(value.Value(), 2);
    EXPECT_FALSE(value.HasObservers());
}

TEST(ReactiveValue, ReadOnlyViewReadsAndStreamsTheSource) {
    test::Recorder rec;
    ReactiveValue<int> selected(3);
    ReadOnlyReactiveValue<int> view = selected.AsReadOnly();
    Subscription s = view.Subscribe(rec.As<int>("view"));
    selected.SetValue(4);
    EXPECT_EQ(view.Value(), 4);
    EXPECT_EQ(rec.log, (Log{"view:3", "view:4"}));
}

TEST(ReactiveValue, ReadOnlyViewOutlivingItsSourceKeepsTheLastValue) {
    std::optional<ReadOnlyReactiveValue<int>> view;
    {
        ReactiveValue<int> selected(3);
        // The view shares the stored state instead of copying the 3, so it sees the 7 set next and
        // keeps it after selected is destroyed.
        view = selected;
        selected.SetValue(7);
    }
    EXPECT_EQ(view->Value(), 7);
    std::vector<int> seen;
    Subscription s = view->Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{7}));
}

}  // namespace
}  // namespace engine
