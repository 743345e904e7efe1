#pragma once
// When a run saves its screenshot: the first frame at least `At` game seconds
// in, or, without `At`, the run's last frame.

#include <filesystem>
#include <optional>

namespace app {

struct ScreenshotPlan {
    std::filesystem::path File;
    std::optional<float> At;
    bool Taken = false;

    bool Wanted() const { return !File.empty() && !Taken; }
    /// True when the frame at game time `time` is the one to save (`last`: the run ends with it).
    bool Due(float time, bool last) const {
        if (!Wanted()) return false;
        return At ? time >= *At - 1e-4f : last;
    }
};

}  // namespace app
