// The game's services behind the application shell as the executable makes them (the engine, the desktop
// input source, the frame timer and the startup project), for tests that play the game through the real
// shell (Application). Part of tovik_test_engine; names no header of src/engine/.
#pragma once

#include "platform/application.h"

#include <cstdint>
#include <memory>

namespace Tovik {
class CGameServices;
class CProject;
struct SEngineStartParams;
} // namespace Tovik

namespace TovikTest {

class GameServices {
public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The interface the shell is made over: Application(services.Game()).
    Tovik::IApplicationGame& Game();
    // Start parameters beyond the shell's fixed ones; the host is always the shell's.
    void SetStartOverrides(const Tovik::SEngineStartParams& params);
    // Replaces the frame timer's clock (the test drives the frame delta).
    void SetTimerClock(std::int64_t (*counter)(), std::int64_t frequency);
    void ResetTimer();
    // The project the shell loaded; empty before that.
    std::shared_ptr<Tovik::CProject> GetProject() const;

private:
    std::unique_ptr<Tovik::CGameServices> m_game;
};

} // namespace TovikTest
