// Listener registration of UI events: identity, order, changes during a call,
// destroyed targets, authored calls and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/reactive/AddTo.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

using namespace engine;

namespace {

// Exercises UiEvent with member-function listeners, plain callables and authored calls that reach
// a component by method name. Most tests register on the fixture's event, invoke it and read
// counters that show who was called and how often. The last two go through a Button's OnClick, to
// see what a copied object keeps and how observable subscriptions map to listeners. Destroying the
// listener's object is also used to check that registrations and subscriptions tied to it stop
// having effect.
class Listener : public Component, public UiMethodTarget {
    ENGINE_COMPONENT(Listener)
public:
    int next = 0;
    int replay = 0;
    void OnNext() { ++next; }
    void OnReplay() { ++replay; }
    // Only OnNext can be reached by name. Any other name is refused with false, which the
    // authored-call test relies on for its warning.
    bool InvokeUiMethod(const std::string& method) override {
        if (method == "OnNext") {
            OnNext();
            return true;
        }
        return false;
    }
};

// Not a Component, so it shows that ordinary objects can be listeners too.
struct Plain {
    int calls = 0;
    void Hit() { ++calls; }
};
// Hit is inherited, so &DerivedPlain::Hit and &Plain::Hit are the same member pointer, of type
// void (Plain::*)().
struct DerivedPlain : Plain {};

class UiEventTest : public ::testing::Test {
protected:
    Engine engine;
    // Initialised from the engine, so it has to stay declared after it.
    Listener& listener = engine.CreateGameObject("Screen").AddComponent<Listener>();
    UiEvent event;
};

TEST_F(UiEventTest, AddingTwiceCallsTwiceAndOneRemoveTakesEveryRegistration) {
    event.AddListener(&listener, &Listener::OnNext);
    event.AddListener(&listener, &Listener::OnNext);
    event.AddListener(&listener, &Listener::OnReplay);
    event.Invoke();
    EXPECT_EQ(listener.next, 2);
    EXPECT_EQ(listener.replay, 1);

    event.RemoveListener(&listener, &Listener::OnNext);
    event.Invoke();
    // Stays at 2 because the single removal took both OnNext registrations; only OnReplay ran
    // again.
    EXPECT_EQ(listener.next, 2);
    EXPECT_EQ(listener.replay, 2);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(UiEventTest, IdentityIsObjectAndMethodTogether) {
    Listener& other = engine.CreateGameObject("Other").AddComponent<Listener>();
    Plain plain;
    DerivedPlain derived;
    event.AddListener(&listener, &Listener::OnNext);
    event.AddListener(&other, &Listener::OnNext);
    event.AddListener(&plain, &Plain::Hit);
    event.AddListener(&derived, &DerivedPlain::Hit);  // an inherited method
    event.AddListener(&derived, &DerivedPlain::Hit);
    event.RemoveListener(&derived, &Plain::Hit);           // the same method, named through the base
    event.RemoveListener(&other, &Listener::OnNext);       // only other's registration
    event.RemoveListener(&listener, &Listener::OnReplay);  // never added: nothing
    // Two registrations are left: OnNext on the fixture's listener and Hit on plain. Both
    // registrations on derived went with one removal.
    event.Invoke();
    EXPECT_EQ(listener.next, 1);
    EXPECT_EQ(other.next, 0);
    EXPECT_EQ(plain.calls, 1);
    EXPECT_EQ(derived.calls, 0);
}

TEST_F(UiEventTest, CallableListenersAreRemovedByTheirOwnId) {
    std::vector<int> calls;
    const UiListenerId first = event.AddListener([&] { calls.push_back(1); });
    event.AddListener([&] { calls.push_back(2); });
    event.AddListener(&listener, &Listener::OnNext);
    event.Invoke();
    event.RemoveListener(first);
    event.Invoke();
    // The first Invoke adds 1 and 2. After the first callable is removed by id, the second Invoke
    // adds only 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(listener.next, 2);
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(UiEventTest, ChangesDuringAnInvokeApplyAsDocumented) {
    std::vector<std::string> calls;
    // Captured by reference, because the first callback needs an id that exists only after the
    // second listener is registered. It is assigned before Invoke runs.
    UiListenerId second = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(second);                          // not reached yet: skipped
        event.AddListener([&] { calls.push_back("added"); });  // from the next Invoke
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    // Neither the removed listener nor the one added during the call ran, so one entry is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(UiEventTest, DestroyedTargetIsSkipped) {
    event.AddListener(&listener, &Listener::OnNext);
    int after = 0;
    event.AddListener([&] { ++after; });
    // The registration is deliberately not removed, so the event itself has to notice that its
    // target is gone and still go on to the next listener.
    Engine::Destroy(listener.GetGameObject());
    event.Invoke();  // must not touch the destroyed listener
    EXPECT_EQ(after, 1);
}

TEST_F(UiEventTest, AuthoredCallsRunFirstAndUnknownMethodsAreLogged) {
    std::vector<std::string> order;
    // Registered before the authored calls are added, yet expected to run after them. It reads the
    // counter when called, and 1 means the authored OnNext has already run.
    event.AddListener(
        [&] { order.push_back(listener.next == 1 ? "runtime after authored" : "runtime first"); });
    event.PersistentCalls().push_back({Ref<Component>(&listener), "OnNext"});
    event.PersistentCalls().push_back({Ref<Component>(&listener), "Missing"});
    // Has to exist before Invoke, so that the warning is captured.
    LogCapture capture;
    event.Invoke();
    EXPECT_EQ(listener.next, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"runtime after authored"}));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "UI event: Listener on 'Screen' has no method 'Missing'"));
}

TEST_F(UiEventTest, CopiesKeepAuthoredCallsRemappedButNoRuntimeListeners) {
    GameObject& panel = engine.CreateGameObject("Panel");
    auto& target = panel.AddComponent<Listener>();
    auto& button = panel.AddComponent<Button>();
    button.OnClick.PersistentCalls().push_back({Ref<Component>(&target), "OnNext"});
    int runtime = 0;
    button.OnClick.AddListener([&] { ++runtime; });

    GameObject& copy = engine.Instantiate(panel);
    auto* copiedButton = copy.GetComponent<Button>();
    auto* copiedTarget = copy.GetComponent<Listener>();
    ASSERT_EQ(copiedButton->OnClick.PersistentCalls().size(), 1u);
    // The authored reference pointed at the original's Listener and must now point at the copy's,
    // otherwise clicking a copy would act on the original.
    EXPECT_EQ(copiedButton->OnClick.PersistentCalls()[0].Target.Get(), copiedTarget);
    copiedButton->OnClick.Invoke();
    EXPECT_EQ(copiedTarget->next, 1);
    EXPECT_EQ(target.next, 0);
    EXPECT_EQ(runtime, 0);
}

TEST_F(UiEventTest, ClickObservableIsOneListenerPerSubscription) {
    auto& button = engine.CreateGameObject("Reset").AddComponent<Button>();
    int clicks = 0;
    Subscription subscription = button.OnClickAsObservable().Subscribe([&] { ++clicks; });
    // Bound to the listener's object instead of a held Subscription, so destroying that object
    // ends it. It adds 10 so the total shows which subscribers ran: 1 + 10 = 11.
    button.OnClickAsObservable().Subscribe([&] { clicks += 10; }).AddTo(listener.GetGameObject());
    EXPECT_EQ(button.OnClick.ListenerCount(), 2u);
    button.OnClick.Invoke();
    EXPECT_EQ(clicks, 11);

    subscription.Dispose();
    Engine::Destroy(listener.GetGameObject());  // ends the second subscription
    EXPECT_EQ(button.OnClick.ListenerCount(), 0u);
    button.OnClick.Invoke();
    EXPECT_EQ(clicks, 11);
}

}  // namespace
