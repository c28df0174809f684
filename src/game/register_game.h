// The game folder's registration.
#pragma once

#include <span>

namespace Tovik {

// One room of the game folder and the function that touches its classes.
struct SGameRoomRegistration {
    const char* name;
    void (*registerClasses)();
};

// The rooms in registration order.
std::span<const SGameRoomRegistration> GameRoomRegistrations();

// Touches every class of the game folder, room by room.
void RegisterGameClasses();

} // namespace Tovik
