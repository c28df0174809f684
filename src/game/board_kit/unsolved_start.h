// The one rule of every board whose start is drawn at random: a start that already meets the board's win
// rule would finish (or wait for a move) before it is played, so it is drawn again a bounded number of
// times, then one forced move takes it away from solved.
#pragma once

namespace Tovik {

// How many times a solved start is drawn again before the forced move.
constexpr int kUnsolvedStartDraws = 50;

// Called after the start was drawn: while solved() holds, redraw() draws it again, at most maxDraws times;
// a start still solved then gets nudge(), one move away from solved. Answers whether the start is now
// unsolved (false for a board that no move takes out of its solved state, such as one of a single colour:
// the caller logs it).
template <class Redraw, class Solved, class Nudge>
bool KeepRandomStartUnsolved(Redraw&& redraw, Solved&& solved, Nudge&& nudge,
                             int maxDraws = kUnsolvedStartDraws)
{
    bool still = solved();
    for (int round = 0; round < maxDraws && still; ++round) {
        redraw();
        still = solved();
    }
    if (still) {
        nudge();
        still = solved();
    }
    return !still;
}

} // namespace Tovik
