// The shared hierarchy locks, the record of the managers the engine hands over and the slots of the folders'
// and rooms' answers, made on first use.
#include "hierarchy/hierarchy_locks.h"

#include "hierarchy/hierarchy_services.h"
#include "platform/thread.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovik {

// The locks live as long as the process: engine threads are never joined, so a worker can still take one
// (while it lets go of a hierarchy, say) after the exit handlers have destroyed the static objects.
CCriticalSection& GetHierarchyChildListLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyLoadLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyRenderLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyUpdateLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

SHierarchyServices& GetHierarchyServices()
{
    static SHierarchyServices services;
    return services;
}

namespace {

template <class Room> std::shared_ptr<Room>& HierarchyRoomSlot()
{
    static std::shared_ptr<Room> room;
    return room;
}

template <class Room> std::shared_ptr<Room> SwapHierarchyRoom(std::shared_ptr<Room> room)
{
    std::swap(HierarchyRoomSlot<Room>(), room);
    return room;
}

} // namespace

void ListWaitingHierarchyServices(std::vector<std::string>& names)
{
    const std::pair<bool, const char*> folders[] = {
        {HierarchyInput() != nullptr, "IHierarchyInput (input)"},
        {HierarchyWidgets() != nullptr, "IHierarchyWidgets (widgets)"},
        {HierarchyProject() != nullptr, "IHierarchyProject (project)"},
        {HierarchyScenario() != nullptr, "IHierarchyScenario (scenario)"},
        {HierarchyAudio() != nullptr, "IHierarchyAudio (audio)"},
        {HierarchyTexts() != nullptr, "IHierarchyTexts (engine)"},
    };
    for (const auto& [installed, name] : folders)
        if (!installed)
            names.emplace_back(name);
}

std::shared_ptr<IHierarchyInput> InstallHierarchyInput(std::shared_ptr<IHierarchyInput> input)
{
    return SwapHierarchyRoom(std::move(input));
}

std::shared_ptr<IHierarchyWidgets> InstallHierarchyWidgets(std::shared_ptr<IHierarchyWidgets> widgets)
{
    return SwapHierarchyRoom(std::move(widgets));
}

std::shared_ptr<IHierarchyProject> InstallHierarchyProject(std::shared_ptr<IHierarchyProject> project)
{
    return SwapHierarchyRoom(std::move(project));
}

std::shared_ptr<IHierarchyScenario> InstallHierarchyScenario(std::shared_ptr<IHierarchyScenario> scenario)
{
    return SwapHierarchyRoom(std::move(scenario));
}

std::shared_ptr<IHierarchyAudio> InstallHierarchyAudio(std::shared_ptr<IHierarchyAudio> audio)
{
    return SwapHierarchyRoom(std::move(audio));
}

std::shared_ptr<IHierarchyTexts> InstallHierarchyTexts(std::shared_ptr<IHierarchyTexts> texts)
{
    return SwapHierarchyRoom(std::move(texts));
}

IHierarchyInput* HierarchyInput()
{
    return HierarchyRoomSlot<IHierarchyInput>().get();
}

IHierarchyWidgets* HierarchyWidgets()
{
    return HierarchyRoomSlot<IHierarchyWidgets>().get();
}

IHierarchyProject* HierarchyProject()
{
    return HierarchyRoomSlot<IHierarchyProject>().get();
}

IHierarchyScenario* HierarchyScenario()
{
    return HierarchyRoomSlot<IHierarchyScenario>().get();
}

IHierarchyAudio* HierarchyAudio()
{
    return HierarchyRoomSlot<IHierarchyAudio>().get();
}

IHierarchyTexts* HierarchyTexts()
{
    return HierarchyRoomSlot<IHierarchyTexts>().get();
}

std::shared_ptr<IHierarchyLogic> InstallHierarchyLogic(std::shared_ptr<IHierarchyLogic> logic)
{
    return SwapHierarchyRoom(std::move(logic));
}

IHierarchyLogic* HierarchyLogic()
{
    return HierarchyRoomSlot<IHierarchyLogic>().get();
}

std::shared_ptr<IHierarchyScene> InstallHierarchyScene(std::shared_ptr<IHierarchyScene> scene)
{
    return SwapHierarchyRoom(std::move(scene));
}

std::shared_ptr<IHierarchyHud> InstallHierarchyHud(std::shared_ptr<IHierarchyHud> hud)
{
    return SwapHierarchyRoom(std::move(hud));
}

std::shared_ptr<IHierarchyDialogs> InstallHierarchyDialogs(std::shared_ptr<IHierarchyDialogs> dialogs)
{
    return SwapHierarchyRoom(std::move(dialogs));
}

IHierarchyScene* HierarchyScene()
{
    return HierarchyRoomSlot<IHierarchyScene>().get();
}

IHierarchyHud* HierarchyHud()
{
    return HierarchyRoomSlot<IHierarchyHud>().get();
}

IHierarchyDialogs* HierarchyDialogs()
{
    return HierarchyRoomSlot<IHierarchyDialogs>().get();
}

} // namespace Tovik
