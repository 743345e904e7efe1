#pragma once
// Particle effect: bursts and a steady rate of small camera-facing squares
// that fly out along the emitter's up axis, fall under gravity, change colour
// and size over their life and vanish when it ends (blood, confetti, sparks).
//
//   blood.Play();                                    // and every child system
//   confetti.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);  // gone at once
//   if (!smoke.IsPlaying()) ...
//
// Simulation runs in LateUpdate with the frame's scaled delta, in world space
// (a particle keeps flying when the emitter moves). Each system has its own
// random generator (seeded from `randomSeed`, or from the order of creation
// when 0), so effects never disturb the game's random numbers.

#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleBurst {
    /// Seconds after the start of each cycle.
    float time = 0.0f;
    int count = 10;

    void VisitFields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("count", count);
    }
};

/// One live particle, world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    /// Seconds lived and seconds to live.
    float age = 0.0f;
    float lifetime = 1.0f;
    /// World units across at birth.
    float size = 0.1f;
    /// Degrees and degrees per second, about the view axis.
    float rotation = 0.0f;
    float spin = 0.0f;
};

class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    /// Seconds of one emission cycle.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    /// Ranges (min, max) picked per particle: seconds, world units per second, world units.
    glm::vec2 startLifetime{0.8f, 1.2f};
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.1f, 0.2f};
    /// Each particle's colour is picked between these two.
    glm::vec4 startColor{1.0f};
    glm::vec4 startColorAlt{1.0f};
    /// Colour factor reached at the end of life (alpha 0 fades out).
    glm::vec4 colorOverLifetime{1.0f, 1.0f, 1.0f, 0.0f};
    /// Size factor at the start and at the end of life.
    glm::vec2 sizeOverLifetime{1.0f, 0.5f};
    /// Multiple of 9.81 world units per second² pulling down along world −y.
    float gravityModifier = 1.0f;
    /// Fraction of the velocity lost per second (0: none).
    float drag = 0.0f;
    /// Half-angle of the emission cone around the up axis, degrees (180: every direction).
    float spread = 30.0f;
    /// Particles start within this radius of the emitter, world units.
    float shapeRadius = 0.0f;
    /// Particles per second while emitting.
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    /// Spin range (min, max), degrees per second.
    glm::vec2 spinSpeed{0.0f, 0.0f};
    int maxParticles = 500;
    int randomSeed = 0;

    /// Starts emitting (this system and, with `withChildren`, every system below it).
    /// A system that is already playing goes on.
    void Play(bool withChildren = true);
    /// Stops emitting; with StopEmittingAndClear also removes every live particle at once.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    /// Removes every live particle at once; emission goes on if playing.
    void Clear(bool withChildren = true);
    /// Spawns `count` particles now.
    void Emit(int count);

    /// True from Play until Stop, or until a non-looping system has finished its
    /// cycle and its last particle has died.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    std::size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    /// Advances the simulation by `dt` seconds (LateUpdate does this every frame).
    void Simulate(float dt);

    void VisitFields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    template <class Action>
    void ForTree(bool withChildren, Action action);
    float Pick(glm::vec2 range);
    void Spawn();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _rateCarry = 0.0f;
    std::mt19937 _random;
};

}  // namespace engine
