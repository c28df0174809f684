// The title's object library: its one instance, its hand-over to the engine core, and the look-up of the
// title's objects through that core.
#include "title/title_library.h"

#include "core/zull.h"
#include "title/register_title.h"

namespace Tovik {

namespace {

std::weak_ptr<ExternalObjectsLibrary>& TitleLibraryInstance()
{
    static std::weak_ptr<ExternalObjectsLibrary> instance;
    return instance;
}

} // namespace

ExternalObjectsLibrary::ExternalObjectsLibrary(const std::string& name, IZull* core)
    : m_name(name), m_core(core)
{
}

ExternalObjectsLibrary::~ExternalObjectsLibrary()
{
    m_core = nullptr;
    m_name.clear();
}

void ExternalObjectsLibrary::Register(IZull* core)
{
    std::shared_ptr<ExternalObjectsLibrary> library = Create(core);
    // A second library comes back empty; the core ignores an empty one.
    if (core && library)
        core->AddObjectLibrary(library);
}

std::shared_ptr<ExternalObjectsLibrary> ExternalObjectsLibrary::Create(IZull* core)
{
    if (GetInstance())
        return nullptr;
    auto library = std::make_shared<ExternalObjectsLibrary>("ExternalObjectsLibrary", core);
    OnCreated(library);
    return library;
}

void ExternalObjectsLibrary::OnCreated(const std::shared_ptr<ExternalObjectsLibrary>& library)
{
    TitleLibraryInstance() = library;
    RegisterTitleClasses();
}

std::shared_ptr<ExternalObjectsLibrary> ExternalObjectsLibrary::GetInstance()
{
    return TitleLibraryInstance().lock();
}

IZull* ExternalObjectsLibrary::GetCore()
{
    std::shared_ptr<ExternalObjectsLibrary> library = GetInstance();
    return library ? library->m_core : nullptr;
}

std::shared_ptr<CRttiClass> FindTitleObjectByGuid(const ZULL_GUID& key)
{
    IZull* core = ExternalObjectsLibrary::GetCore();
    return core ? core->FindObjectByGuid(key) : nullptr;
}

} // namespace Tovik
