#pragma once
// Index of the outside services the game calls, one interface header each in
// this folder. The game reaches them through the engine's Services registry
// (engine/core/Services.h) and skips a service that is absent; platform/
// implements each with a desktop stand-in (platform/services/StandIns.h),
// which the app registers at start; tests register fakes.
//
//   if (auto* haptics = engine::Engine::Current().GetServices().Get<engine::IHaptics>())
//       haptics->Impact(engine::HapticStrength::Light);
//
// Interfaces:
//   IHaptics.h        one impact of light, medium or heavy strength
//   IAdNetwork.h      the ad-mediation SDK: start-up, interstitial, rewarded, banner, MREC
//   IRemoteConfig.h   defaults, asynchronous fetch, activation, active values
//   IAnalytics.h      event analytics and progression analytics
//   IAttribution.h    an instance per API key, connected at start and on resume
//   INotifications.h  channels, reminders for a wall time, cancelling, the opening intent
//   IReview.h         the in-app review flow: request, then launch
//   IBrowser.h        open an http or https address in the system's browser
