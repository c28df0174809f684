// What a process forked from the game keeps of it, and the end a signal asks for. SDL draws a system message
// box in a forked child that never execs: without care it keeps the game's descriptors (the folder lock's
// among them, so the lock outlives the game), its handlers of SIGTERM and SIGINT (so it ignores them) and
// lives on when the game is killed. Here every forked child lets the registered descriptors go and takes
// the default actions of the two signals back; a box's child also ends with the game, and is ended when the
// game is asked to end while it waits for the box.
#pragma once

namespace Tovik {

// A descriptor no forked child keeps (closed in the child as it starts); Forget when it is closed.
void KeepFromForkedChildren(int descriptor);
void ForgetForForkedChildren(int descriptor);

// SIGTERM and SIGINT ask the game to end: the window layer turns each into a quit as the system's own quit
// (it saves and ends in its own way), and a system box up at the time is taken down at once. A signal
// ignored when this is installed stays ignored. Installed once; more calls do nothing.
void InstallEndRequestHandler();
// Whether an end was asked since the process started.
bool IsEndRequested();
// True once for each end asked and not taken yet.
bool TakeEndRequest();
// Asks the end as the signal does (a test's stand-in for a kill).
void RequestEnd();

// Around a system box shown in a forked child: the child ends with the game (even a killed one) and, while
// it is up, with an end asked. True when the box may be shown, false when an end was asked already.
// SDL's child takes its locale from the environment, and Xlib draws the box's UTF-8 text in the locale's
// character set: in a locale that is not UTF-8 (the C locale of a session without LANG) the text stops at
// its first letter outside ASCII. A box's child of such a game runs in C.UTF-8 instead.
bool BeginBoxInChild();
void EndBoxInChild();

} // namespace Tovik
