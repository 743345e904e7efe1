#pragma once
// The ad listener: a callback taking (sender, args). The sender is the
// ad-unit identifier the SDK event names; args is absent, a boxed 32-bit
// integer (an error code or a rewarded slot position) or the reward record.
//
//   manager->AddOnInterstitialDismissedEventListener(
//       [](const AdSender&, const AdArgs&) { ... }, this);   // ends with this component
//
// Listeners are added, never removed. One added with an owner is never
// called once the owner is destroyed: the ad manager survives scene loads,
// the scene objects that listen to it do not.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/services/IAdNetwork.h"

namespace engine {
class Object;
}

namespace zorvell {

using AdSender = std::string;
/// Absent (std::monostate), a boxed integer, or the reward record.
using AdArgs = std::variant<std::monostate, std::int32_t, engine::AdReward>;
using AdListener = std::function<void(const AdSender& sender, const AdArgs& args)>;
/// The args of an event that carries none.
inline const AdArgs NO_ARGS{};

}  // namespace zorvell
