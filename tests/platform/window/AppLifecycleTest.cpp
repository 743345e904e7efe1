/*
 * Feeds hand-made SDL events to an AppLifecycle and checks the state it derives from them, without
 * a window or an event queue. Handle updates the state, and the Take calls report a change once
 * and then clear it, so where a test places them matters. Minimised and QuitRequested read the
 * current state instead.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/AppLifecycle.h"

namespace platform {
namespace {

// The event is zeroed first, so fields a test does not set have known values.
SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

SDL_Event Type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(AppLifecycle, FocusLossAndMinimisePauseOnceAndReturnResumesOnce) {
    AppLifecycle life;
    EXPECT_FALSE(life.TakePauseChange()) << "starts running";

    life.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The result is an optional: true means pause, false means resume, and empty means no change.
    // Comparing with a value tells a resume from no change.
    EXPECT_EQ(life.TakePauseChange(), true);
    EXPECT_FALSE(life.Minimised()) << "still drawn while only unfocused";
    life.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(life.TakePauseChange()) << "already paused";
    EXPECT_TRUE(life.Minimised());

    life.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(life.TakePauseChange()) << "restored but not focused yet";
    EXPECT_FALSE(life.Minimised());
    life.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(life.TakePauseChange(), false);
    EXPECT_FALSE(life.TakePauseChange());
}

TEST(AppLifecycle, BackgroundQuitFullscreenAndResize) {
    AppLifecycle life;
    life.Handle(Type(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_TRUE(life.Minimised());
    EXPECT_EQ(life.TakePauseChange(), true);
    life.Handle(Type(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_EQ(life.TakePauseChange(), false);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    life.Handle(key);
    // Had the repeat toggled as well, the two presses could cancel out and the toggle below would
    // be missing.
    key.key.repeat = 1;  // held down: no second toggle
    life.Handle(key);
    EXPECT_TRUE(life.TakeFullscreenToggle());
    EXPECT_FALSE(life.TakeFullscreenToggle());

    life.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(life.TakeResized());
    EXPECT_FALSE(life.TakeResized());

    EXPECT_FALSE(life.QuitRequested());
    life.Handle(Type(SDL_QUIT));
    EXPECT_TRUE(life.QuitRequested());
}

}  // namespace
}  // namespace platform
