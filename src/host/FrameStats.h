#pragma once
// Real-time cost of a frame loop, for the log line at the end of a run
// ("window loop: 600 frames, 2.1 ms work per frame, 16.7 ms per frame").
// Never part of the run report, which holds game time only.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace host {

struct FrameStats {
    std::uint64_t Frames = 0;
    /// Seconds spent in frames (engine frame, drawing), without waits for vsync.
    double WorkSeconds = 0.0;
    /// Longest single frame's work, seconds.
    double MaxWorkSeconds = 0.0;
    /// Seconds from the first frame's start to the last frame's end.
    double WallSeconds = 0.0;

    void Add(double workSeconds) {
        ++Frames;
        WorkSeconds += workSeconds;
        MaxWorkSeconds = std::max(MaxWorkSeconds, workSeconds);
    }
    double MeanWorkMs() const { return Frames ? 1000.0 * WorkSeconds / static_cast<double>(Frames) : 0.0; }
    double MeanFrameMs() const { return Frames ? 1000.0 * WallSeconds / static_cast<double>(Frames) : 0.0; }

    std::string Describe(const char* loop) const {
        return fmt::format("{}: {} frames, {:.3f} ms work per frame (longest {:.3f} ms), {:.3f} ms per frame",
                           loop, Frames, MeanWorkMs(), 1000.0 * MaxWorkSeconds, MeanFrameMs());
    }
};

}  // namespace host
