// The audio folder's registration: the music node classes, and the sound hooks it gives the hierarchy.
#pragma once

namespace Tovik {

void RegisterAudioClasses();

} // namespace Tovik
