#pragma once
// When a run saves its screenshots: for each time of `--screenshot-at`, the
// first frame at least that many game seconds in; without times, the run's
// last frame. One time (or none) writes exactly the `--screenshot` file;
// several times write one numbered file per time, in the order given:
// "shot.png" at "1,2.5,4" gives shot-1.png, shot-2.png and shot-3.png.
//
//   host::ScreenshotPlan plan("shot.png", {1.0f, 2.5f});
//   for (const auto& file : plan.TakeDue(time, last)) drawer.SavePng(file);

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

class ScreenshotPlan {
public:
    struct Shot {
        /// Game seconds; ignored when the plan saves the last frame.
        float At = 0.0f;
        std::filesystem::path File;
        bool Taken = false;
    };

    /// No screenshot.
    ScreenshotPlan() = default;
    /// Screenshots into `file` at `times` (game seconds); no times: the last frame.
    ScreenshotPlan(std::filesystem::path file, std::vector<float> times);

    /// True while a screenshot is still to be taken.
    bool Wanted() const;
    /// True once every screenshot has been taken (and at least one was asked for).
    bool AllTaken() const { return !_shots.empty() && !Wanted(); }
    /// Marks and returns the files due at the frame of game time `time` (`last`: the run ends with it).
    std::vector<std::filesystem::path> TakeDue(float time, bool last);
    /// Game time of the earliest screenshot still to take; nothing when the
    /// plan saves the last frame (or nothing is left to take).
    std::optional<float> NextAt() const;
    /// Every planned screenshot, in the order given.
    const std::vector<Shot>& Shots() const { return _shots; }

    /// "shot.png", 2 → "shot-2.png".
    static std::filesystem::path Numbered(const std::filesystem::path& file, int number);

private:
    std::vector<Shot> _shots;
    bool _atEnd = false;
};

}  // namespace host
