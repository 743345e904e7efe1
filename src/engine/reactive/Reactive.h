#pragma once
// Reactive streams: events and values that others subscribe to.
//
// Pieces:
//   Subject<T>            a stream its owner feeds with OnNext / OnCompleted (Subject.h)
//   ReactiveValue<T>      a value that delivers itself on subscribe, then each change;
//                         ReadOnlyReactiveValue<T> is its published view (ReactiveValue.h)
//   Observable<T>         any stream; operators Where, Select, First, TakeUntil, Skip,
//                         DistinctUntilChanged, AsUnitObservable (Observable.h, Operators.h)
//   Observer<T>           a value handler and a completion handler (Observer.h)
//   Subscription          ends one subscription; CompositeSubscription ends many (Subscription.h)
//   AddTo(gameObject)     ends a subscription when a scene object is destroyed (AddTo.h)
//   Unit                  the value of an event without data (Unit.h)
//
// Usage:
//   class Stage : public Component {
//       Subject<Unit> _goalSbj;
//   public:
//       Observable<Unit> OnGoal() const { return _goalSbj.AsObservable(); }
//   };
//   stage.OnGoal().TakeUntil(stage.OnDead()).First()
//       .Subscribe([this] { OnGoal(index); })
//       .AddTo(stage.GetGameObject());
//   player.OnDead().Subscribe(_deadSbj).AddTo(GetGameObject());   // forwards completion too
//
// Rules:
// - Delivery is synchronous, in subscription order, on the main thread only.
// - A Subscription is move-only and disposes itself when destroyed: give every
//   subscription an owner (a member, a CompositeSubscription, AddTo). Disposing
//   stops delivery at once, also during a delivery; disposing twice is fine.
// - Subscribing, disposing and emitting from inside a handler are safe (see
//   Subject.h and ReactiveValue.h for who gets what).
// - A stream can complete; completion passes through every operator and to
//   forwarding subjects, and ends the subscription. There is no error channel.
// - Collections in a reactive value are std::shared_ptr<const C>, replaced on
//   every update and compared by identity (ReactiveCollection<C>).

#include "engine/reactive/AddTo.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Observer.h"
#include "engine/reactive/Operators.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "engine/reactive/Unit.h"
