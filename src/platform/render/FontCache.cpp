/*
 * Finds the font files once at construction and opens each combination of size, weight and outline
 * on first request. The map owns the opened fonts, so callers only borrow the pointers and must
 * not close them or use them after the cache is gone. When SDL_ttf does not start, both paths stay
 * empty and Get returns null from then on.
 */
#include "platform/render/FontCache.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/log/Log.h"

namespace platform {

std::string FontCache::FindFont(bool bold) {
    const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> folders;
    if (const char* dir = std::getenv("ZORVELL_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    folders.emplace_back("/usr/share/fonts/TTF");
    folders.emplace_back("/usr/share/fonts/dejavu");
    folders.emplace_back("/usr/local/share/fonts");
    for (const auto& folder : folders) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(folder / file, ignored)) return (folder / file).string();
    }
    return "";
}

FontCache::FontCache() {
    // TTF_Init and TTF_Quit are reference counted: each cache holds one reference.
    if (TTF_Init() != 0) {
        engine::Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError() + "; text is not drawn");
        return;
    }
    _ttfStarted = true;
    _regularPath = FindFont(false);
    _boldPath = FindFont(true);
    if (_regularPath.empty())
        engine::Log::Error("font DejaVuSans.ttf not found (package fonts-dejavu-core); text is not drawn");
    // Without a bold file, bold requests use the regular face.
    if (_boldPath.empty()) _boldPath = _regularPath;
}

FontCache::~FontCache() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    _fonts.clear();
    if (_ttfStarted) TTF_Quit();
}

TTF_Font* FontCache::Get(float pixelSize, bool bold, int outline) {
    if (!Available()) return nullptr;
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    // The outline belongs in the key because it is set on the font itself; changing a shared font
    // would alter other text.
    const auto key = std::make_tuple(size, bold, std::max(0, outline));
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    const std::string& path = bold ? _boldPath : _regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font)
        engine::Log::Error("cannot open font " + path + ": " + TTF_GetError());
    else if (outline > 0)
        TTF_SetFontOutline(font, outline);
    // A failed open is stored as null, so it is logged once per key and not retried.
    _fonts[key] = font;
    return font;
}

}  // namespace platform
