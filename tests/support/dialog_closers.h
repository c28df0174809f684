// The ways a game played through the real shell leaves a dialog open without the player's answer, each
// ending the game closed: its window closed, a SIGTERM, the focus lost and then the window closed, the
// developer's way to the main menu, a suspend and resume. A test of a game's dialogs runs each over its own
// dialog (and adds the closers of its own game, such as a run of the game by itself).
#pragma once

#include "support/test_game_services.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <vector>

namespace TovikTest {

struct SDialogCloser {
    const char* name;
    // Leaves the dialog without answering it; the game ends closed.
    std::function<void(DemoPlayer&)> close;
};

inline void PrintTo(const SDialogCloser& closer, std::ostream* out)
{
    *out << closer.name;
}

inline std::vector<SDialogCloser> DialogClosers()
{
    return {
        {"TheWindowClosed", [](DemoPlayer& game) { ASSERT_NO_FATAL_FAILURE(game.CloseTheWindow()); }},
        {"SIGTERM",
         [](DemoPlayer& game) {
             ASSERT_EQ(std::raise(SIGTERM), 0);
             ASSERT_NO_FATAL_FAILURE(game.RunToTheEnd());
         }},
        {"TheFocusLost",
         [](DemoPlayer& game) {
             // The loop of a game without the focus waits for the next message: the close.
             game.LoseTheFocus();
             ASSERT_NO_FATAL_FAILURE(game.CloseTheWindow());
         }},
        {"TheWayToTheMenu",
         [](DemoPlayer& game) {
             ASSERT_NO_FATAL_FAILURE(game.PressCtrlM());
             game.Play(2.0);
             EXPECT_EQ(game.CurrentNode(), "MainMenu");
             ASSERT_NO_FATAL_FAILURE(game.CloseTheWindow());
         }},
        {"ASuspend",
         [](DemoPlayer& game) {
             ASSERT_NO_FATAL_FAILURE(game.PressCtrlAltB());
             game.Play(1.0);
             ASSERT_NO_FATAL_FAILURE(game.CloseTheWindow());
         }},
    };
}

} // namespace TovikTest
