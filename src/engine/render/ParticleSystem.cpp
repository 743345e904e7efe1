/*
 * Simulates particle effects in world space. Play, Emit and Simulate create particles through
 * Spawn, which draws its random values from the system's own generator, and Simulate ages, moves
 * and removes them. Two flags carry the state: _emitting says that new particles are due, while
 * _playing outlasts it until the last particle has died, unless Stop clears both. Awake has to
 * seed the generator before the first spawn for the seed to shape the effect.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/EnabledSet.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
std::uint32_t g_createdSystems = 0;
}  // namespace

void ParticleSystem::VisitFields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("startColorAlt", startColorAlt);
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("gravityModifier", gravityModifier);
    v.Field("drag", drag);
    v.Field("spread", spread);
    v.Field("shapeRadius", shapeRadius);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("spinSpeed", spinSpeed);
    v.Field("maxParticles", maxParticles);
    v.Field("randomSeed", randomSeed);
}

void ParticleSystem::Awake() {
    // The counter advances only for systems whose randomSeed is 0, so giving one system a fixed
    // seed also shifts the seeds of unseeded systems created after it.
    const std::uint32_t seed =
        randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : 0x9e3779b9u + ++g_createdSystems;
    _random.seed(seed);
}

void ParticleSystem::OnEnable() {
    EnabledSet<ParticleSystem>::Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    EnabledSet<ParticleSystem>::Remove(this);
}

void ParticleSystem::LateUpdate() {
    Simulate(GetEngine().Time().deltaTime);
}

template <class Action>
void ParticleSystem::ForTree(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        action(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        // Only a system that still emits is left alone. One that has finished its cycle but has
        // particles in flight starts a new cycle and keeps those particles.
        if (s._playing && s._emitting) return;
        s._playing = true;
        s._emitting = true;
        s._cycleTime = 0.0f;
        s._rateCarry = 0.0f;
        // Bursts at time 0 leave at once, so a Play is visible in the same frame.
        for (const ParticleBurst& burst : s.bursts)
            if (burst.time <= 0.0f)
                for (int i = 0; i < burst.count; ++i) s.Spawn();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForTree(withChildren, [stopBehavior](ParticleSystem& s) {
        // Simulate does not look at _playing before moving particles, so after a plain Stop the
        // live ones fly on and die at their normal age.
        s._playing = false;
        s._emitting = false;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) s._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

float ParticleSystem::Pick(glm::vec2 range) {
    const float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
    return range.x + (range.y - range.x) * t;
}

void ParticleSystem::Spawn() {
    // A full system drops the new particle before any random number is drawn; a negative
    // maxParticles counts as 0.
    if (static_cast<int>(_particles.size()) >= std::max(0, maxParticles)) return;
    const Transform& t = GetTransform();
    Particle p;
    // A direction within the cone around the up axis, uniformly over its solid angle.
    const float halfAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // The cosine, not the angle, is picked evenly, since equal steps of cosine cover equal areas
    // of the sphere; an even angle would crowd particles around the axis. With spread 90 the
    // cosine runs from 1 to 0, with 180 from 1 to -1.
    const float cosTheta = 1.0f - Pick({0.0f, 1.0f}) * (1.0f - std::cos(halfAngle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Pick({0.0f, glm::two_pi<float>()});
    const glm::vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    const glm::vec3 direction = glm::normalize(t.Rotation() * local);
    p.position = t.Position() + direction * (shapeRadius * Pick({0.0f, 1.0f}));
    p.velocity = direction * Pick(startSpeed);
    p.color = glm::mix(startColor, startColorAlt, Pick({0.0f, 1.0f}));
    // The minimum keeps the lifetime above zero, so age divided by lifetime stays defined.
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = std::max(0.0f, Pick(startSize));
    p.rotation = Pick({0.0f, 360.0f});
    p.spin = Pick(spinSpeed);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) return;
    // Age and move the live particles first, so particles born below have age 0.
    const glm::vec3 gravity{0.0f, -GRAVITY * gravityModifier, 0.0f};
    // The clamp stops strong drag or a long frame from reversing the velocity: drag 2 with dt 0.1
    // keeps 0.8 of it, drag 20 keeps 0 rather than -1.
    const float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        const float cycle = std::max(duration, 1e-3f);
        // A step may cross the end of one or more cycles, and each pass handles the stretch inside
        // one cycle. With a cycle of 1, _cycleTime 0.75 and dt 0.5, the first pass covers 0.75 to
        // 1, the second 0 to 0.25.
        float from = _cycleTime, to = _cycleTime + dt;
        while (true) {
            const float end = std::min(to, cycle);
            // The start is excluded and the end included, so a burst on the border of two steps
            // fires once. Bursts at time 0 are left to Play and to the cycle change below.
            for (const ParticleBurst& burst : bursts)
                if (burst.time > from && burst.time <= end)
                    for (int i = 0; i < burst.count; ++i) Spawn();
            // The fraction carries over between steps: rate 20 over 0.125 s adds 2.5, which spawns
            // two particles and leaves 0.5.
            _rateCarry += std::max(0.0f, rateOverTime) * (end - from);
            while (_rateCarry >= 1.0f) {
                _rateCarry -= 1.0f;
                Spawn();
            }
            if (to < cycle) {
                _cycleTime = to;
                break;
            }
            if (!looping) {
                _emitting = false;
                _cycleTime = cycle;
                break;
            }
            // Next cycle: bursts at time 0 fire at its start.
            to -= cycle;
            from = 0.0f;
            for (const ParticleBurst& burst : bursts)
                if (burst.time <= 0.0f)
                    for (int i = 0; i < burst.count; ++i) Spawn();
            if (to <= 0.0f) {
                _cycleTime = 0.0f;
                break;
            }
        }
    }
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

}  // namespace engine
