#pragma once
// Keyframe animation of a model's child transforms: each curve names a child
// by its path below the animated object ("Body/ArmL"; "" is the object
// itself), a property (local position, rotation as Euler degrees, or scale)
// and keys interpolated linearly. Rotation keys are interpolated per Euler
// component, so a key may swing by more than 180°.
//
// Asset file (assets/animations/Walk.json):
//   { "length": 0.8, "loop": true,
//     "curves": [ { "path": "LegL", "property": "rotation",
//                   "keys": [ [0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [30, 0, 0]] ] } ] }

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetRef.h"

namespace engine {

enum class ClipProperty { Position, Rotation, Scale };

struct ClipKey {
    /// Seconds from the start of the clip.
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    /// Sorted by time.
    std::vector<ClipKey> keys;

    /// Value at `time` seconds (held before the first key and after the last).
    glm::vec3 Evaluate(float time) const;
};

class AnimationClip {
public:
    std::string name;
    /// Seconds; at least a small positive value.
    float length = 1.0f;
    bool loop = true;
    std::vector<ClipCurve> curves;

    /// Clip-local time in seconds for a state that has played `elapsed`
    /// seconds: wrapped for looping clips, held at the end otherwise.
    float LocalTime(float elapsed) const;

    /// The clip of an asset path, parsed once per run ("Walk" reads
    /// assets/animations/Walk.json). Null with `error` filled when it cannot.
    static std::shared_ptr<AnimationClip> Load(const std::string& path, std::string& error);
};

template <>
struct AssetLoader<AnimationClip> {
    static std::shared_ptr<AnimationClip> Load(const std::string& path, std::string& error) {
        return AnimationClip::Load(path, error);
    }
};

}  // namespace engine
