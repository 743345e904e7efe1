/*
 * Keeps a list of shots and hands out each file once, when its game time or the run's end is
 * reached. The constructor fixes the mode: timed shots, or a single one at the end. Callers ask
 * NextAt and Wanted whether a frame matters, then TakeDue after it.
 */
#include "host/ScreenshotPlan.h"

namespace host {

ScreenshotPlan::ScreenshotPlan(std::filesystem::path file, std::vector<float> times) {
    if (file.empty()) return;
    if (times.empty()) {
        _atEnd = true;
        _shots.push_back({0.0f, std::move(file)});
        return;
    }
    if (times.size() == 1) {
        _shots.push_back({times.front(), std::move(file)});
        return;
    }
    for (std::size_t i = 0; i < times.size(); ++i)
        _shots.push_back({times[i], Numbered(file, static_cast<int>(i + 1))});
}

bool ScreenshotPlan::Wanted() const {
    for (const Shot& shot : _shots)
        if (!shot.Taken) return true;
    return false;
}

std::vector<std::filesystem::path> ScreenshotPlan::TakeDue(float time, bool last) {
    std::vector<std::filesystem::path> due;
    for (Shot& shot : _shots) {
        if (shot.Taken) continue;
        // A frame time a hair under the asked time (float sums of 1/fps) still counts.
        if (_atEnd ? last : time >= shot.At - 1e-4f) {
            // Marked before the caller saves, so a failed save is not retried. Times closer
            // together than one frame fall due in the same call.
            shot.Taken = true;
            due.push_back(shot.File);
        }
    }
    return due;
}

std::filesystem::path ScreenshotPlan::Numbered(const std::filesystem::path& file, int number) {
    std::filesystem::path numbered = file;
    numbered.replace_filename(file.stem().string() + "-" + std::to_string(number) +
                              file.extension().string());
    return numbered;
}

std::optional<float> ScreenshotPlan::NextAt() const {
    if (_atEnd) return std::nullopt;
    std::optional<float> next;
    // Times may come in any order: 4 and 1 give 1 first, then 4.
    for (const Shot& shot : _shots)
        if (!shot.Taken && (!next || shot.At < *next)) next = shot.At;
    return next;
}

}  // namespace host
