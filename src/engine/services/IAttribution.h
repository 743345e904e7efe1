#pragma once
// The attribution service: an instance per API key, connected at start and
// on every return to the foreground.
//
//   if (auto* attribution = services.Get<engine::IAttribution>())
//       if (auto instance = attribution->GetInstance(key)) instance->Connect();
//
// The key is a secret: implementations never log or store it in the clear.

#include <memory>
#include <string>

namespace engine {

class IAttributionInstance {
public:
    virtual ~IAttributionInstance() = default;
    /// Connects (reports a session start); nothing returned.
    virtual void Connect() = 0;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    /// The instance for `apiKey`; null when the key is unusable (logged without the key).
    virtual std::shared_ptr<IAttributionInstance> GetInstance(const std::string& apiKey) = 0;
};

}  // namespace engine
