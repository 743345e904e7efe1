// SDL events in, engine pointer samples out (no display needed: the
// translator only reads the event structures).

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/PointerTranslator.h"

namespace platform {
namespace {

using engine::PointerPhase;

// Used as the window size throughout, and as the default drawable size, where the scale is 1.
constexpr glm::ivec2 WINDOW{540, 960};

// Coordinates are window pixels counted from the top left, as SDL reports them. The zeroed event
// leaves every other field at 0.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button mask in motion.state stays 0, so a translator can know of a held button only from the
// events before this one.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Everything a translator makes of a sequence of events.
std::vector<engine::PointerSample> Feed(PointerTranslator& t, std::initializer_list<SDL_Event> events,
                                        glm::ivec2 drawable = WINDOW) {
    std::vector<engine::PointerSample> all;
    // The events go through the same translator in order, so a press in one call to Feed is still
    // held in the next. An event may add no samples at all.
    for (const SDL_Event& e : events)
        for (const auto& s : t.Translate(e, WINDOW, drawable)) all.push_back(s);
    return all;
}

TEST(PointerTranslator, ATouchIsDeliveredOnceAsATouch) {
    // SDL reports a finger twice: as finger events and as mouse events with
    // which == SDL_TOUCH_MOUSEID. Only the finger events may come through.
    PointerTranslator t;
    const auto samples = Feed(t, {
                                     Finger(SDL_FINGERDOWN, 0.25f, 0.75f),
                                     MouseButton(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID),
                                     Finger(SDL_FINGERMOTION, 0.5f, 0.5f),
                                     MouseMotion(270, 480, SDL_TOUCH_MOUSEID),
                                     Finger(SDL_FINGERUP, 0.5f, 0.5f),
                                     MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID),
                                 });
    // Six events go in and three samples come out; a mouse copy let through would raise the count.
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].Phase, PointerPhase::Down);
    EXPECT_EQ(samples[1].Phase, PointerPhase::Move);
    EXPECT_EQ(samples[2].Phase, PointerPhase::Up);
    for (const auto& s : samples) EXPECT_TRUE(s.IsTouch);
    // x is 0.25 * 540 = 135 and y is (1 - 0.75) * 960 = 240. Unlike the mouse, a finger gets no
    // half-pixel offset, as its position is already continuous.
    EXPECT_EQ(samples[0].Position, glm::vec2(135.0f, 240.0f)) << "fractions of the drawable, y flipped";
    EXPECT_EQ(samples[1].Position, glm::vec2(270.0f, 480.0f));
}

TEST(PointerTranslator, MouseGivesPixelCentresFromTheBottomLeftScaledToTheDrawable) {
    PointerTranslator t;
    const auto samples = Feed(t,
                              {MouseMotion(0, 0), MouseButton(SDL_MOUSEBUTTONDOWN, 0, 959),
                               MouseMotion(100, 500), MouseButton(SDL_MOUSEBUTTONUP, 539, 0)},
                              {1080, 1920});
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[0].Phase, PointerPhase::Move) << "a hover";
    EXPECT_FALSE(samples[0].IsTouch);
    // Half a pixel is added before scaling: x is (0 + 0.5) * 2 = 1, and y is (960 - 0.5) * 2 =
    // 1919. Without the half, the top row would land on 1920, the very edge of the drawable.
    EXPECT_EQ(samples[0].Position, glm::vec2(1.0f, 1919.0f)) << "top left pixel, at twice the density";
    EXPECT_EQ(samples[1].Phase, PointerPhase::Down);
    EXPECT_EQ(samples[1].Position, glm::vec2(1.0f, 1.0f)) << "bottom left pixel";
    // x is 100.5 * 2 = 201 and y is (960 - 500.5) * 2 = 919.
    EXPECT_EQ(samples[2].Position, glm::vec2(201.0f, 919.0f));
    EXPECT_EQ(samples[3].Phase, PointerPhase::Up);
    EXPECT_EQ(samples[3].Position, glm::vec2(1079.0f, 1919.0f));
}

// The first finger owns the pointer from its down to its own up. What other fingers and the mouse
// do in between is dropped, and so is the mouse release that comes later, since its press was
// dropped too.
TEST(PointerTranslator, OnePointerAtATime) {
    PointerTranslator t;
    const auto samples = Feed(t, {
                                     Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1),
                                     Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2),     // a second finger
                                     Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2),   // ignored
                                     MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10),  // a real mouse meanwhile
                                     MouseMotion(20, 20),
                                     Finger(SDL_FINGERUP, 0.9f, 0.9f, 2),
                                     Finger(SDL_FINGERUP, 0.2f, 0.2f, 1),
                                     MouseButton(SDL_MOUSEBUTTONUP, 20, 20),  // its press was never taken
                                     MouseButton(SDL_MOUSEBUTTONDOWN, 30, 30, 0, SDL_BUTTON_RIGHT),
                                 });
    // Only the first finger's down and up remain of nine events. The right button yields nothing
    // even though no pointer is down by then.
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].Phase, PointerPhase::Down);
    EXPECT_EQ(samples[1].Phase, PointerPhase::Up);
    // 0.2 * 540 = 108; the second finger's up would have given 486.
    EXPECT_NEAR(samples[1].Position.x, 108.0f, 1e-3f) << "the first finger's own up";
    EXPECT_FALSE(t.IsDown());
}

// Release ends a press without an SDL event, and has nothing to report when no pointer is down.
TEST(PointerTranslator, ReleaseLiftsAPressedPointerWhereItWas) {
    PointerTranslator t;
    EXPECT_TRUE(t.Release().empty());
    Feed(t, {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), MouseMotion(200, 300)});
    const auto released = t.Release();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].Phase, PointerPhase::Up);
    // The last position seen, not that of the press: x is 200 + 0.5 and y is 960 - 300.5 = 659.5.
    EXPECT_EQ(released[0].Position, glm::vec2(200.5f, 659.5f));
    EXPECT_FALSE(t.IsDown());
    // The button's own up still arrives after a Release. Passing it on would end the same press
    // twice.
    EXPECT_TRUE(Feed(t, {MouseButton(SDL_MOUSEBUTTONUP, 200, 300)}).empty())
        << "the real up comes to nothing";
}

}  // namespace
}  // namespace platform
