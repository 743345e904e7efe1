#pragma once
// Ties a subscription to a scene object: it ends when the object is destroyed
// (at the Destroy call, not at the end of the frame), or at once if the
// object is destroyed already.
//
//   _skinCollection->OnSelectedIdChanged()
//       .Subscribe([this](int id) { SelectItem(id); })
//       .AddTo(GetGameObject());
//
// `Subscription::AddTo(GameObject&) &&` is declared in Subscription.h and
// defined in AddTo.cpp; include this header where it is used.

#include "engine/core/GameObject.h"
#include "engine/reactive/Subscription.h"
