// The end of every timed frame of a drawing benchmark, on every side (ours and each peer): a wait until the
// current OpenGL context has drawn everything it was given. A swap on SDL's offscreen driver, or into a
// window nothing shows, returns before the software rasteriser has drawn the frame, so a frame that ends
// with a swap alone times its submission, not its drawing.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

namespace TovikBench {

// glFinish on the context current on this thread; nothing without one (the null backend's frames). The
// entry point is looked up each time: the OpenGL library SDL loads goes with its video subsystem, and a
// benchmark run may start and quit it several times.
inline void WaitForFrame()
{
    using Finish = void(APIENTRY*)();
    if (!SDL_GL_GetCurrentContext())
        return;
    if (const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish")))
        finish();
}

} // namespace TovikBench
