#pragma once
// The engine's one random generator, seeded from the settings or --seed, so a
// headless run is reproducible. Mapping to ranges is our own (not the standard
// distributions, whose output differs between library versions).

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : _generator(seed) {}
    void Seed(std::uint64_t seed) { _generator.seed(seed); }
    /// Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Float in [min, max].
    float Range(float min, float max);
    /// Float in [0, 1].
    float Value();

private:
    std::mt19937_64 _generator;
};

}  // namespace engine
