// The engine slot, the start-up failure reason and the shutdown callbacks. They change only while the
// composition root creates or destroys the engine, so the readers take no lock.
#include "core/engine_instance.h"

#include "core/zull.h"

#include <string>

namespace Tovik {

namespace {

struct SEngineSlot {
    IZull* engine = nullptr;
    std::string startupError;
    std::vector<void (*)()> shutdownCallbacks;
};

SEngineSlot& Slot()
{
    static SEngineSlot slot;
    return slot;
}

} // namespace

void SetEngineInstance(IZull* engine)
{
    Slot().engine = engine;
}

std::vector<void (*)()> TakeShutdownCallbacks()
{
    std::vector<void (*)()> callbacks;
    callbacks.swap(Slot().shutdownCallbacks);
    return callbacks;
}

IZull* GetEngine()
{
    return Slot().engine;
}

std::string GetStartupError()
{
    return Slot().startupError;
}

void SetStartupError(const std::string& reason)
{
    Slot().startupError = reason;
}

void RegisterShutdownCallback(void (*callback)())
{
    Slot().shutdownCallbacks.push_back(callback);
}

} // namespace Tovik
