// The window on SDL's dummy video driver: remembered size, quit requests, fullscreen and the event hook.
#include "engine/render/Window.h"
#include "tests/support/RenderFixture.h"

namespace {

class WindowTest : public ::testing::Test {
  protected:
    // SDL reads this hint when its video subsystem starts, so it has to be in place before a test
    // calls Window::Open. With it, the tests need no display.
    void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    void TearDown() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, ""); }

    // Builds the event by hand, so a test can report a size to HandleEvent without resizing
    // anything. The id comes from w, which makes the event name that very window.
    static SDL_Event Resized(const engine::Window& w, int width, int height) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(w.sdl());
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = width;
        e.window.data2 = height;
        return e;
    }
    testsupport::TempFolder temp;
};

TEST_F(WindowTest, ItOpensAtTheRememberedSizeAndRemembersTheNewOne) {
    const auto file = temp.Path() / "window.json";
    ASSERT_TRUE((engine::WindowState{800, 600, false}.Save(file)));
    {
        // The inner scope destroys the window before the file is loaded again below, so the last
        // check reads what the window left on disk.
        engine::Window::Settings settings;
        settings.stateFile = file;
        settings.hidden = true;
        auto window = engine::Window::Open(settings);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), glm::ivec2(800, 600));
        int seen = 0;
        window->onEvent = [&](const SDL_Event&) { ++seen; };
        window->HandleEvent(Resized(*window, 1024, 640));
        EXPECT_EQ(window->state(), (engine::WindowState{1024, 640, false}));
        // Checked before the quit event is sent, because that event would go through the hook as
        // well and raise the count.
        EXPECT_EQ(seen, 1) << "every event reaches the hook";
        EXPECT_FALSE(window->quitRequested());
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        window->HandleEvent(quit);
        EXPECT_TRUE(window->quitRequested());
    }
    EXPECT_EQ(engine::WindowState::Load(file), (engine::WindowState{1024, 640, false}));
}

TEST_F(WindowTest, FullscreenTogglesAreRememberedAndKeysAreLeftToTheBindings) {
    engine::Window::Settings settings;
    settings.stateFile = temp.Path() / "window.json";
    settings.hidden = true;
    auto window = engine::Window::Open(settings);
    ASSERT_NE(window, nullptr);
    // The fullscreen key is the player's binding, read by the input: the window ignores raw keys.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Both the key symbol and the scancode are filled in, so the key would be recognised whichever
    // of the two a handler looked at.
    key.key.keysym.sym = SDLK_F11;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    window->HandleEvent(key);
    EXPECT_FALSE(window->fullscreen());
    window->ToggleFullscreen();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(window->state().fullscreen);
    // A size reported during fullscreen must not replace the windowed one, or leaving fullscreen
    // would have no proper size to return to.
    window->HandleEvent(Resized(*window, 3000, 2000));
    EXPECT_NE(window->state().width, 3000) << "the fullscreen size is not the one remembered";
    window->ToggleFullscreen();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(window->state().fullscreen);
}

TEST_F(WindowTest, AFullscreenChoiceOverridesTheRememberedFlagAndIsRememberedInTurn) {
    const auto file = temp.Path() / "window.json";
    struct Case {
        bool remembered;
        std::optional<bool> chosen;
        bool expected;
    };
    // The rows cover a choice that turns fullscreen on, one that turns it off, and no choice. In
    // the second the file says true and the setting false: the window opens windowed and the file
    // then holds false. With nullopt the remembered true stands.
    const Case cases[] = {{false, true, true}, {true, false, false}, {true, std::nullopt, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE((engine::WindowState{900, 700, c.remembered}.Save(file)));
        {
            engine::Window::Settings settings;
            settings.stateFile = file;
            settings.hidden = true;
            settings.fullscreen = c.chosen;
            auto window = engine::Window::Open(settings);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->fullscreen(), c.expected) << c.remembered;
        }
        EXPECT_EQ(engine::WindowState::Load(file), (engine::WindowState{900, 700, c.expected}))
            << "the windowed size stays; the flag is the one played with";
    }
}

}  // namespace
