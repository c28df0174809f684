// The OpenGL surface format shared by the game's windows and the Direct3D 9 stand-in's context, so that the
// context can draw straight into a game window.
#pragma once

namespace Tovik {

// Asks SDL for the format of the next OpenGL window or context: a 3.3 core profile, double-buffered,
// 8 bits for each of red, green and blue.
void RequestGlSurfaceFormat();

} // namespace Tovik
