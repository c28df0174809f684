// The minigames object library: its one instance and the fixed list of classes it touches.
#include "minigames/framework/minigames_library.h"

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_actions.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/stage_minigame.h"

namespace Tovik {

namespace {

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

std::shared_ptr<TovikMinigamesObjectsLibrary> TovikMinigamesObjectsLibrary::Create(IZull* core)
{
    if (GetInstance())
        return nullptr;
    auto library = std::make_shared<TovikMinigamesObjectsLibrary>("Minigames", core);
    OnCreated(library);
    return library;
}

void TovikMinigamesObjectsLibrary::OnCreated(const std::shared_ptr<TovikMinigamesObjectsLibrary>& library)
{
    MinigamesLibraryInstance() = library;
    TouchMinigameClasses();
}

std::shared_ptr<TovikMinigamesObjectsLibrary> TovikMinigamesObjectsLibrary::GetInstance()
{
    return MinigamesLibraryInstance().lock();
}

IZull* TovikMinigamesObjectsLibrary::GetCore()
{
    std::shared_ptr<TovikMinigamesObjectsLibrary> library = GetInstance();
    return library ? library->m_core : nullptr;
}

void TovikMinigamesObjectsLibrary::TouchMinigameClasses()
{
    // The framework's own classes; each collection appends its minigames, pieces and elements here.
    CBaseMinigame::GetStaticClass();
    CMinigameObject::GetStaticClass();
    CStageMinigame::GetStaticClass();
    CMultiMinigame::GetStaticClass();
    CStartMGAction::GetStaticClass();
    CResetMGAction::GetStaticClass();
    CFinishMinigameAction::GetStaticClass();
    CStartNextMgStageAction::GetStaticClass();
}

} // namespace Tovik
