// The skin icons are the game's own drawing of the skin templates: a
// transparent background around the figure, and the committed PNGs are what
// `zorvell render-icons` draws from the templates now.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/assets/Assets.h"
#include "tools/icons/IconRenderer.h"

namespace {

// An image as rows from top to bottom without padding, so pixel (x, y) is at y * w + x. At() does
// not check its range. A width and height of 0 mean that the file could not be loaded.
struct Pixels {
    int w = 0, h = 0;
    std::vector<SDL_Color> rgba;
    SDL_Color At(int x, int y) const { return rgba[static_cast<std::size_t>(y * w + x)]; }
};

// Every image is converted to one format first, so PNGs stored with different channel layouts
// compare equal when their colours do. On a little-endian machine ABGR8888 lies in memory as r, g,
// b, a, the field order of SDL_Color.
Pixels Read(const std::filesystem::path& file) {
    Pixels out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return out;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    out.w = surface->w;
    out.h = surface->h;
    out.rgba.resize(static_cast<std::size_t>(out.w * out.h));
    // Copied row by row because a surface's pitch can be larger than w * 4 bytes.
    for (int y = 0; y < out.h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y * out.w)],
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                    static_cast<std::size_t>(out.w) * 4);
    SDL_FreeSurface(surface);
    return out;
}

TEST(IconRenderer, TheCommittedSkinIconsAreTheTemplatesDrawnNow) {
    engine::Assets::SetRoot(engine::test::AssetsDir());
    tools::RegisterIconComponents();
    engine::test::TempDir dir("zorvell-icons");
    for (const char* skin : {"Skins/Skin_01", "Skins/Skin_05", "Skins/Skin_12"}) {
        SCOPED_TRACE(skin);
        // Each skin is drawn over the previous one's file, so it has to be read back before the
        // next round.
        tools::IconDef def{skin, dir / "icon.png"};
        std::string error;
        ASSERT_TRUE(tools::RenderIcon(def, error)) << error;
        const Pixels drawn = Read(def.Output);
        const Pixels committed = Read(engine::test::AssetsDir() / "icons" / (std::string(skin) + ".png"));
        // An icon that could not be read has width 0 and stops the test here, before a pixel is
        // looked up.
        ASSERT_EQ(drawn.w, def.Size);
        ASSERT_EQ(drawn.h, def.Size);
        EXPECT_EQ(drawn.At(0, 0).a, 0) << "transparent around the figure";
        EXPECT_EQ(drawn.At(def.Size / 2, def.Size / 2).a, 255) << "the figure in the middle";
        ASSERT_EQ(committed.w, drawn.w) << "run zorvell render-icons";
        // Counts pixels, not channels, and has no tolerance: one different byte, alpha included,
        // is enough to fail.
        int differ = 0;
        for (std::size_t i = 0; i < drawn.rgba.size(); ++i)
            differ += std::memcmp(&drawn.rgba[i], &committed.rgba[i], 4) != 0;
        EXPECT_EQ(differ, 0) << "the committed icon is out of date: run zorvell render-icons";
    }
    const Pixels classic = Read(engine::test::AssetsDir() / "icons/Skins/Skin_01.png");
    const Pixels king = Read(engine::test::AssetsDir() / "icons/Skins/Skin_05.png");
    EXPECT_NE(std::memcmp(classic.rgba.data(), king.rgba.data(), classic.rgba.size() * 4), 0)
        << "each its own look";
}

}  // namespace
