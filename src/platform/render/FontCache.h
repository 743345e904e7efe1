#pragma once
// DejaVu Sans (regular and bold) opened with SDL2_ttf at pixel sizes, shared
// by the drawer and the text measurer. The font files come from the
// fonts-dejavu-core package and are found at run time, never committed.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace platform {

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at `pixelSize` (rounded, at least 1), bold or regular, with an
    /// outline of `outline` pixels (0: none); null when no font file is found.
    TTF_Font* Get(float pixelSize, bool bold, int outline = 0);
    /// True when the font files were found.
    bool Available() const { return !_regularPath.empty(); }

    /// Path of the first existing font file among the usual places ("" when none).
    static std::string FindFont(bool bold);

private:
    std::string _regularPath;
    std::string _boldPath;
    std::map<std::tuple<int, bool, int>, TTF_Font*> _fonts;
    bool _ttfStarted = false;
};

}  // namespace platform
