/*
 * Reads keyframe clips from JSON assets and samples them. Load parses an asset once and shares the
 * result through a cache; a malformed curve or key is logged and dropped, while an unreadable
 * asset or a `curves` field that is not a list fails the whole load. Playback turns elapsed
 * seconds into clip time with LocalTime, then samples each curve with Evaluate. Evaluate relies on
 * keys sorted by time, which Load sees to before it keeps a curve.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/RenderAssetFile.h"

namespace engine {

namespace {

// Lower bound for the length LocalTime wraps by: fmod with a length of 0 would give NaN.
constexpr float MIN_LENGTH = 1e-3f;

bool ReadProperty(const std::string& text, ClipProperty& out) {
    if (text == "position")
        out = ClipProperty::Position;
    else if (text == "rotation")
        out = ClipProperty::Rotation;
    else if (text == "scale")
        out = ClipProperty::Scale;
    else
        return false;
    return true;
}

}  // namespace

glm::vec3 ClipCurve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Both ends are handled above, so `next` is neither the first key nor the end. Keys at 0 s and
    // 0.4 s sampled at 0.1 s give f = 0.25. Where two inner keys share a time, the later one
    // counts from that instant on, which makes a step.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& key) { return t < key.time; });
    auto previous = next - 1;
    const float span = next->time - previous->time;
    const float f = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return glm::mix(previous->value, next->value, f);
}

float AnimationClip::LocalTime(float elapsed) const {
    const float len = std::max(length, MIN_LENGTH);
    if (!loop) return std::clamp(elapsed, 0.0f, len);
    float wrapped = std::fmod(elapsed, len);
    // fmod keeps the sign of `elapsed`, which is negative when a state runs backwards: -0.2 s in a
    // 0.8 s clip becomes 0.6 s.
    if (wrapped < 0.0f) wrapped += len;
    return wrapped;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path, std::string& error) {
    static std::map<std::string, std::shared_ptr<AnimationClip>> loaded;
    const std::string cacheKey = RenderAssetFile("animations", path);
    // Callers share one clip object, so a change made through one pointer shows in all of them.
    if (auto it = loaded.find(cacheKey); it != loaded.end()) return it->second;
    auto json = ReadRenderAsset("animations", path, error);
    if (!json) return nullptr;
    const std::string where = "animation clip '" + path + "'";
    auto clip = std::make_shared<AnimationClip>();
    clip->name = json->value("name", path);
    if (json->contains("length")) {
        const auto& length = (*json)["length"];
        if (length.is_number() && length.get<float>() > 0.0f)
            clip->length = length.get<float>();
        else
            Log::Error(where + ": field 'length' must be a positive number; using 1");
    }
    if (json->contains("loop")) {
        if ((*json)["loop"].is_boolean())
            clip->loop = (*json)["loop"].get<bool>();
        else
            Log::Error(where + ": field 'loop' is not true or false; looping");
    }
    const auto curves = json->value("curves", nlohmann::json::array());
    if (!curves.is_array()) {
        error = where + ": field 'curves' is not a list";
        return nullptr;
    }
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const auto& item = curves[c];
        const std::string at = where + ", curve " + std::to_string(c);
        ClipCurve curve;
        if (!item.is_object() || !item.contains("path") || !item["path"].is_string()) {
            Log::Error(at + ": needs a 'path' text; curve skipped");
            continue;
        }
        curve.path = item["path"].get<std::string>();
        if (!item.contains("property") || !item["property"].is_string() ||
            !ReadProperty(item["property"].get<std::string>(), curve.property)) {
            Log::Error(at + ": 'property' must be position, rotation or scale; curve skipped");
            continue;
        }
        const auto keys = item.value("keys", nlohmann::json::array());
        for (const auto& key : keys) {
            ClipKey parsed;
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                !ReadVec3(key[1], parsed.value)) {
                Log::Error(at + ": a key is not [time, [x, y, z]]; key skipped");
                continue;
            }
            parsed.time = key[0].get<float>();
            curve.keys.push_back(parsed);
        }
        // Stable, so keys with equal times stay in file order and a step goes the way it was
        // written.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
        // An empty curve would evaluate to zero and, for a scale, flatten its target.
        if (curve.keys.empty()) {
            Log::Error(at + ": has no keys; curve skipped");
            continue;
        }
        clip->curves.push_back(std::move(curve));
    }
    // Failed loads return before this, so the next call tries the asset again.
    loaded[cacheKey] = clip;
    return clip;
}

}  // namespace engine
