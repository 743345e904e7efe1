#pragma once
// A CSV trace of where the characters of the level in play are, written
// after the frames of a headless run (`--trace FILE`, every `--trace-every N`
// frames): one row per traced frame, with the frame, the game time, the level
// and how many boards were cut in that frame, then three columns per
// character: its world x and y (world units) and its state.
//
//   frame,time,level,cuts,Player.x,Player.y,Player.state,Boar.x,Boar.y,Boar.state
//   61,1.016667,1,0,-2.3000,6.0123,walking,3.1000,2.6500,idle
//
// Characters are the player, the gunmen (Agent) and the animals of the
// stage, named by their path under the stage's root as the template names
// them ("Player", "Boar", "Ledge/Wolf"); the columns are those of the first
// level that loads (a later level's characters of other names are left out,
// with a warning). States: "dead" once it died; else "falling" while its
// body drops faster than FALL_SPEED; else the player's "walking" or
// "standing" (its walker), the gunman's "idle" or "fire", the animal's
// "idle", "chase" or "biting". A character that is gone (destroyed) has
// empty cells. Rows start with the frame in which the stage first exists;
// a frame in which a board is cut is always written.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
class RunEvents;
class GameObject;
}  // namespace engine

namespace host {

class CharacterTrace {
public:
    /// Downward speed above which a character counts as falling, world units per second.
    static constexpr float FALL_SPEED = 1.0f;

    /// Writes to `out` every `every` frames (at least 1).
    CharacterTrace(std::ostream& out, int every);

    /// Call after every frame (after the run has seen it).
    void AfterFrame(const engine::Engine& engine, const engine::RunEvents& events);
    /// Rows written so far.
    std::size_t Rows() const { return _rows; }

private:
    struct Sample {
        std::string Name;
        float X = 0.0f, Y = 0.0f;
        std::string State;
    };

    /// Every character of the stage under `root`, in the order Player, Agent, Animal (each pre-order).
    static std::vector<Sample> Characters(const engine::GameObject& root);
    void WriteHeader(const std::vector<Sample>& characters);

    std::ostream& _out;
    int _every;
    std::size_t _eventsSeen = 0;
    std::uint64_t _tracedFrames = 0;
    std::size_t _rows = 0;
    bool _headerWritten = false;
    std::vector<std::string> _columns;
    std::set<std::string> _warned;
};

}  // namespace host
