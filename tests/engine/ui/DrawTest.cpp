// What the UI puts into the draw list: order, fills, texts, outlines,
// progress bars and image files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "UiFixture.h"
#include "common/TempDir.h"
#include "engine/assets/Assets.h"
#include "engine/render/DrawList.h"

using namespace engine;
using namespace engine::test;

namespace {

/// Bounds of the vertices of all triangle commands of `list`.
UiRect TriangleBounds(const DrawList& list) {
    // The bounds start inverted, so the first vertex replaces both corners. A list without
    // triangle commands returns them still inverted, which fails a comparison with any rectangle
    // on the screen.
    UiRect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const DrawCommand& command : list.Commands()) {
        // Text and texture commands are skipped, so a test that expects triangles cannot pass on
        // the bounds of something else.
        if (command.kind != DrawKind::Triangles) continue;
        for (std::size_t i = 0; i < command.vertexCount; ++i) {
            const glm::vec2 p = list.Vertices()[command.firstVertex + i].position;
            bounds.Min = glm::min(bounds.Min, p);
            bounds.Max = glm::max(bounds.Max, p);
        }
    }
    return bounds;
}

// Triangles are stored unindexed, three vertices each, so a command of 6 vertices counts as 2
// triangles.
std::size_t TriangleCount(const DrawList& list) {
    std::size_t count = 0;
    for (const DrawCommand& command : list.Commands())
        if (command.kind == DrawKind::Triangles) count += command.vertexCount / 3;
    return count;
}

/// Every character is `advance` pixels per pixel of font size wide, one size tall.
class MonospaceMeasurer final : public TextMeasurer {
public:
    explicit MonospaceMeasurer(float advance) : _advance(advance) {}
    glm::vec2 Measure(const std::string& text, float fontSize) override {
        // The width counts bytes, which equals characters for ASCII text: with an advance of 1,
        // "0123456789" at size 40 measures 400 × 40.
        return {_advance * fontSize * static_cast<float>(text.size()), fontSize};
    }

private:
    float _advance;
};

// Calls the UI's drawing directly, without running a frame, so a property set on a component shows
// in the next Draw(). A test needs engine frames only where pointer input or component start-up
// matters.
class DrawTest : public UiFixture {
protected:
    // Each call fills a new list for the current screen size, so results of earlier calls stay
    // comparable. Keep the returned list in a variable while holding references to its commands or
    // vertices.
    DrawList Draw() {
        DrawList list(Screen::Size());
        ui.Draw(list);
        return list;
    }
    /// A 400×200 element in the middle: screen x 170–370, y 430–530.
    GameObject& Box(const std::string& name = "Box") {
        // The parent nullptr puts the element under the fixture's canvas, whose scale of 0.5 turns
        // 400×200 units into 200×100 pixels.
        return Element(name, nullptr, {0.5f, 0.5f}, {400, 200});
    }
};

TEST_F(DrawTest, SolidImageFillsItsRectangleAndFillAmountCutsIt) {
    auto& image = Box().AddComponent<Image>();
    struct Case {
        float fill;
        FillMethod method;
        FillOrigin origin;
        glm::vec2 min, max;
    };
    // The box is 200 pixels wide and 100 tall. A fill of 0.25 keeps 50 pixels of the width, x
    // 170–220 from the start or 320–370 from the end; a vertical fill of 0.5 keeps the lower 50
    // pixels, y 430–480.
    const Case cases[] = {
        {1.0f, FillMethod::Horizontal, FillOrigin::Start, {170, 430}, {370, 530}},
        {0.25f, FillMethod::Horizontal, FillOrigin::Start, {170, 430}, {220, 530}},
        {0.25f, FillMethod::Horizontal, FillOrigin::End, {320, 430}, {370, 530}},
        {0.5f, FillMethod::Vertical, FillOrigin::Start, {170, 430}, {370, 480}},
        {7.0f, FillMethod::Horizontal, FillOrigin::Start, {170, 430}, {370, 530}},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        image.SetFillAmount(c.fill);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        const DrawList list = Draw();
        const UiRect bounds = TriangleBounds(list);
        EXPECT_EQ(bounds.Min, c.min);
        EXPECT_EQ(bounds.Max, c.max);
    }
    // NaN compares false with every bound, so a clamp built on comparisons alone could let it
    // through. It has to be stored as 0 like the negative value, and an empty fill adds no command
    // at all.
    for (const float empty : {0.0f, -1.0f, std::nanf("")}) {
        image.SetFillAmount(empty);
        EXPECT_EQ(image.FillAmount(), 0.0f);
        EXPECT_TRUE(Draw().Commands().empty());
    }
}

TEST_F(DrawTest, RoundedShapesStayInsideTheirRectangleWithASoftEdge) {
    auto& image = Box().AddComponent<Image>();
    for (const char* name : {Sprite::ROUNDED, Sprite::PILL, Sprite::CIRCLE}) {
        SCOPED_TRACE(name);
        image.SetSprite(BuiltInSprite(name));
        // Back to full, because the previous shape left the loop body with half a fill.
        image.SetFillAmount(1.0f);
        DrawList list = Draw();
        const UiRect bounds = TriangleBounds(list);
        // One pixel of fading edge around the shape, nothing further.
        EXPECT_NEAR(bounds.Min.x, 169.0f, 0.6f);
        EXPECT_NEAR(bounds.Max.y, 531.0f, 0.6f);
        bool corner = false;  // a rounded shape leaves the very corner empty
        // Only a visible vertex counts: the fading edge may place fully transparent ones anywhere
        // around the shape.
        for (const DrawVertex& v : list.Vertices())
            corner |= v.color.a > 0.0f && v.position == glm::vec2(170, 530);
        EXPECT_FALSE(corner);

        // Half of the 200 pixels ends at x 270, and the soft edge may add one more pixel, hence
        // 271.
        image.SetFillAmount(0.5f);
        EXPECT_NEAR(TriangleBounds(Draw()).Max.x, 271.0f, 0.6f);
    }
}

TEST_F(DrawTest, TreeOrderWithinACanvasAndSortOrderAcrossCanvases) {
    // This canvas exists before anything is put on the fixture's canvas, so drawing by creation
    // order would put the blue popup first and fail the check.
    GameObject& top = engine.CreateGameObject("TopCanvas");
    top.AddComponent<Canvas>().SetSortOrder(5);  // created first, drawn last
    GameObject& popup = Element("Popup", &top, {0.5f, 0.5f}, {100, 100});
    popup.AddComponent<Image>().SetColor({0, 0, 1, 1});
    GameObject& back = Box("Back");
    back.AddComponent<Image>().SetColor({1, 0, 0, 1});
    Element("Front", &back, {0.5f, 0.5f}, {50, 50}).AddComponent<Image>().SetColor({0, 1, 0, 1});

    const DrawList list = Draw();
    std::vector<glm::vec4> order;
    // A plain image is two triangles, six vertices of one colour, so every sixth vertex yields one
    // entry per image in drawing order. Rounded sprites or outlines here would break that step.
    for (std::size_t i = 0; i < list.Vertices().size(); i += 6) order.push_back(list.Vertices()[i].color);
    EXPECT_EQ(order, (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));

    // Hiding the parent takes the green child with it, which leaves only the popup to deal with.
    back.SetActive(false);
    popup.GetComponent<Image>()->SetColor({0, 0, 1, 0});  // transparent: nothing drawn
    EXPECT_TRUE(Draw().Commands().empty());
}

TEST_F(DrawTest, TextBecomesATextCommandInScreenPixels) {
    GameObject& object = Box("Level");
    auto& text = object.AddComponent<Text>();
    text.SetText("Level 12");
    text.SetFontSize(80);
    text.SetColor({1, 1, 1, 1});
    text.SetAlignment(TextAnchor::MiddleLeft);
    auto& outline = object.AddComponent<Outline>();
    outline.SetEffectColor({0, 0, 0, 0.8f});
    outline.SetEffectDistance({6, -6});

    // The outline travels inside the text command, so text and outline together still make one
    // command. All sizes are halved by the canvas scale: font 80 becomes 40, and the distance {6,
    // -6} becomes a width of 3 whatever its sign.
    DrawList list = Draw();
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& command = list.Commands()[0];
    EXPECT_EQ(command.kind, DrawKind::Text);
    EXPECT_EQ(command.text, "Level 12");
    EXPECT_EQ(command.fontSize, 40.0f);
    // The rectangle is x, y, width and height, not two corners.
    EXPECT_EQ(command.rect, glm::vec4(170, 430, 200, 100));
    EXPECT_EQ(command.align, TextAlign::Left);
    EXPECT_EQ(command.outlineWidth, 3.0f);
    EXPECT_EQ(command.outlineColor, glm::vec4(0, 0, 0, 0.8f));

    // Top alignment: a box one line tall at the top edge (estimated 1.17 em).
    outline.SetEnabled(false);
    text.SetAlignment(TextAnchor::UpperRight);
    // This replaces the commands that `command` refers to, so only `top`, taken afterwards, may be
    // read from here on.
    list = Draw();
    const DrawCommand& top = list.Commands()[0];
    EXPECT_EQ(top.align, TextAlign::Right);
    // 40 × 1.17 gives a box 46.8 pixels tall, which runs from y 483.2 up to the top edge at 530.
    EXPECT_NEAR(top.rect.w, 40.0f * Text::ESTIMATED_LINE_HEIGHT, 1e-3f);
    EXPECT_NEAR(top.rect.y + top.rect.w, 530.0f, 1e-3f);
    EXPECT_EQ(top.outlineWidth, 0.0f);
}

TEST_F(DrawTest, BestFitShrinksTextThatIsTooWide) {
    auto& text = Box().AddComponent<Text>();
    text.SetText("0123456789");  // 10 characters in a 200-pixel box
    text.SetFontSize(80);        // 40 pixels on this screen
    MonospaceMeasurer measurer(1.0f);
    ui.SetTextMeasurer(&measurer);
    // Best fit has not been switched on here, so this also pins it as the default. At 40 pixels
    // the text would be 400 wide, twice the box, so the size halves.
    EXPECT_EQ(Draw().Commands()[0].fontSize, 20.0f);  // 10 × 20 = 200 fits

    text.SetBestFit(false);
    // Without best fit the size stays at 40 even though the text overflows its box.
    EXPECT_EQ(Draw().Commands()[0].fontSize, 40.0f);

    text.SetBestFit(true);
    // This also detaches the local measurer, which the UI knows only by pointer, before it goes
    // out of scope.
    ui.SetTextMeasurer(nullptr);  // estimate: 0.55 em per character
    // Ten characters at 0.55 em are 5.5 em wide; 200 / 5.5 is 36.36, and the fitted size is
    // rounded down to 36 so that the text cannot exceed the box.
    EXPECT_NEAR(Draw().Commands()[0].fontSize, std::floor(200.0f / 5.5f), 1e-3f);
}

TEST_F(DrawTest, OutlineOfAnImageLiesBehindItAndAroundIt) {
    GameObject& object = Box();
    auto& image = object.AddComponent<Image>();
    image.SetSprite(BuiltInSprite(Sprite::ROUNDED));
    // Counted before the outline is added, as the baseline that the outlined drawing has to
    // exceed.
    const std::size_t plain = TriangleCount(Draw());
    object.AddComponent<Outline>().SetEffectDistance({10, 10});  // 5 pixels on this screen

    const DrawList list = Draw();
    EXPECT_GT(TriangleCount(list), plain);
    const UiRect bounds = TriangleBounds(list);
    // The border reaches 5 pixels past the box, from 170 to 165 and from 530 to 535, and its soft
    // edge adds one more.
    EXPECT_NEAR(bounds.Min.x, 165.0f - 1.0f, 0.6f);
    EXPECT_NEAR(bounds.Max.y, 535.0f + 1.0f, 0.6f);
    // No effect colour is set in this test, so half-transparent black is the outline's default.
    EXPECT_EQ(list.Vertices().front().color, glm::vec4(0, 0, 0, 0.5f));  // border first, in its colour
    EXPECT_EQ(list.Vertices().back().color.r, 1.0f);                     // the image last
}

TEST_F(DrawTest, ProgressBarFillsItsTrackAndNeverPastFull) {
    auto& bar = Box("Bar").AddComponent<ProgressBar>();
    bar.SetSprite(BuiltInSprite(Sprite::SOLID));
    bar.SetPadding(20);  // 10 pixels: the fill runs over x 180–360
    struct Case {
        float fill;
        float maxX;
    };
    // The padding leaves a track of 180 pixels from x 180: half a fill ends at 180 + 90 = 270, a
    // full one at 360, and 1.7 is held at 360.
    for (const Case c : {Case{0.5f, 270.0f}, Case{1.0f, 360.0f}, Case{1.7f, 360.0f}}) {
        SCOPED_TRACE(c.fill);
        bar.SetFillAmount(c.fill);
        DrawList list = Draw();
        // The track comes first, the fill after it in the bar's colour.
        float fillMax = 0.0f;
        // The fill is told from the track by its exact colour, so the two defaults must differ. If
        // no fill is drawn, fillMax stays 0 and the check fails.
        for (const DrawVertex& v : list.Vertices())
            if (v.color == bar.Color()) fillMax = std::max(fillMax, v.position.x);
        EXPECT_EQ(fillMax, c.maxX);
        EXPECT_EQ(list.Vertices().front().color, bar.BackgroundColor());
    }
    bar.SetFillAmount(0.0f);
    EXPECT_EQ(TriangleCount(Draw()), 2u);  // the track alone

    // A rounded fill narrower than its ends is cut, never wider than its share.
    bar.SetSprite(BuiltInSprite(Sprite::PILL));
    // The full round ends would need 80 pixels of width, so the shape must be cut at 180 + 9 = 189
    // rather than widened. The upper bound allows one pixel of soft edge, and the lower one makes
    // sure that a sliver is still drawn.
    bar.SetFillAmount(0.05f);  // 9 pixels of a 180-pixel track 80 pixels tall
    float fillMax = 0.0f;
    DrawList list = Draw();
    for (const DrawVertex& v : list.Vertices())
        if (v.color == bar.Color()) fillMax = std::max(fillMax, v.position.x);
    EXPECT_LE(fillMax, 189.0f + 1.0f + 1e-3f);
    EXPECT_GT(fillMax, 185.0f);
}

TEST_F(DrawTest, PressedButtonDrawsDarker) {
    GameObject& object = Box("Play");
    auto& image = object.AddComponent<Image>();
    image.SetColor({0.9f, 0.5f, 0.1f, 1});
    object.AddComponent<Button>();
    // A component gets no pointer events before its first frame, so the button needs this one
    // ahead of the press.
    engine.Frame(FRAME);
    const glm::vec4 normal = Draw().Vertices().front().color;
    // The centre of the box. No release follows, so the button is still pressed when it is drawn
    // again.
    Frame({Down({270, 480})});
    const glm::vec4 pressed = Draw().Vertices().front().color;
    EXPECT_EQ(normal, image.Color());
    EXPECT_LT(pressed.r, normal.r);
    EXPECT_LT(pressed.g, normal.g);
}

TEST_F(DrawTest, ImageFilesBecomeTextureCommands) {
    TempDir dir("zorvell-ui");
    std::filesystem::create_directories(dir / "sprites");
    // The content is no real image: neither loading the reference nor building the draw list needs
    // to decode it.
    std::ofstream(dir / "sprites/icon.png") << "png";
    // The asset root is static state shared with other tests, so it is saved here and put back at
    // the end.
    const auto previousRoot = Assets::Root();
    Assets::SetRoot(dir.Path());

    AssetRef<Sprite> icon;
    std::string error;
    ASSERT_TRUE(icon.Load("sprites/icon.png", error)) << error;
    auto& image = Box().AddComponent<Image>();
    image.SetSprite(icon);
    image.SetFillAmount(0.5f);
    const DrawList list = Draw();
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& command = list.Commands()[0];
    EXPECT_EQ(command.kind, DrawKind::Texture);
    EXPECT_EQ(command.texture, "sprites/icon.png");
    // The second vertex is the lower right corner of the quad. Half a fill moves it to x 270 and u
    // to 0.5 together, so the picture is cut off, not squeezed.
    EXPECT_EQ(list.Vertices()[command.firstVertex + 1].position, glm::vec2(270, 430));
    EXPECT_EQ(list.Vertices()[command.firstVertex + 1].uv, glm::vec2(0.5f, 0.0f));  // half the image

    for (const char* bad :
         {"sprites/missing.png", "ui/star", "../outside.png", "/etc/icon.png", "sprites/notes.txt"}) {
        SCOPED_TRACE(bad);
        AssetRef<Sprite> sprite;
        // Cleared so that a message left by the previous path cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(sprite.Load(bad, error));
        EXPECT_FALSE(error.empty());
    }
    Assets::SetRoot(previousRoot);
}

}  // namespace
