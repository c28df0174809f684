// The minigames object library: its one instance, and the touch of every collection's class list.
#include "minigames/framework/minigames_library.h"

#include "core/zull.h"

#include <set>

namespace Tovik {

namespace {

// Keeps one process-wide weak handle to the library and a separate set of class records. Create
// publishes the new library first and then runs each collection's registration function, while
// GUID lookups go through the live instance to its core. The handle owns nothing, so the caller of
// Create decides how long the library lives. The noted class records don't depend on it, and
// IsMinigameClass still answers once the library is gone.
std::weak_ptr<TovikMinigamesObjectsLibrary>& MinigamesLibraryInstance()
{
    static std::weak_ptr<TovikMinigamesObjectsLibrary> instance;
    return instance;
}

} // namespace

TovikMinigamesObjectsLibrary::TovikMinigamesObjectsLibrary(const std::string& name, IZull* core)
    : m_name(name), m_core(core)
{
}

TovikMinigamesObjectsLibrary::~TovikMinigamesObjectsLibrary()
{
    m_core = nullptr;
    m_name.clear();
}

std::shared_ptr<TovikMinigamesObjectsLibrary>
TovikMinigamesObjectsLibrary::Create(IZull* core, std::span<const SMinigameCollection> collections)
{
    // Tests for a living instance: once the last owner lets go, the weak handle expires and Create
    // works again.
    if (GetInstance())
        return nullptr;
    auto library = std::make_shared<TovikMinigamesObjectsLibrary>("Minigames", core);
    OnCreated(library, collections);
    return library;
}

void TovikMinigamesObjectsLibrary::OnCreated(const std::shared_ptr<TovikMinigamesObjectsLibrary>& library,
                                             std::span<const SMinigameCollection> collections)
{
    // Must come before the class lists run, so that GetCore already answers during registration.
    MinigamesLibraryInstance() = library;
    TouchMinigameClasses(collections);
}

std::shared_ptr<TovikMinigamesObjectsLibrary> TovikMinigamesObjectsLibrary::GetInstance()
{
    return MinigamesLibraryInstance().lock();
}

IZull* TovikMinigamesObjectsLibrary::GetCore()
{
    // The local shared pointer keeps the library alive while its core is read.
    std::shared_ptr<TovikMinigamesObjectsLibrary> library = GetInstance();
    return library ? library->m_core : nullptr;
}

std::shared_ptr<CRttiClass> FindMinigameObjectByGuid(const ZULL_GUID& key)
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    return core ? core->FindObjectByGuid(key) : nullptr;
}

namespace {

// The class records TouchMinigameClassList was handed, filled at registration on the main thread.
std::set<const CClassTypeInfo*>& NotedMinigameClasses()
{
    static std::set<const CClassTypeInfo*> classes;
    return classes;
}

} // namespace

void TouchMinigameClassList(std::span<const MinigameClassGetter> classes)
{
    // Records are stored as raw addresses and never removed; noting the same class twice changes
    // nothing.
    for (MinigameClassGetter getter : classes)
        NotedMinigameClasses().insert(getter().get());
}

bool IsMinigameClass(const std::shared_ptr<CClassTypeInfo>& cls)
{
    return cls && NotedMinigameClasses().count(cls.get()) > 0;
}

void TovikMinigamesObjectsLibrary::TouchMinigameClasses(std::span<const SMinigameCollection> collections)
{
    for (const SMinigameCollection& collection : collections)
        collection.registerClasses();
}

} // namespace Tovik
