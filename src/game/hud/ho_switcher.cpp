// The hidden-object switcher: the games it collects from its target map and mini zoom, the input and
// particle that follow them, its click and cursor default; and the two views of a hidden-object game.
#include "game/hud/ho_switcher.h"

#include "effects/particle_effect.h"
#include "game/hud/zoom_content.h"
#include "game/items/item_ho_game.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/type_info.h"

#include <algorithm>

namespace Tovik {

namespace {

// The particle effects of the switcher, found by class name while their subsystem is not built.

bool IsHoSwitcherProfileHard()
{
    // A missing profile manager or a missing current profile counts as not hard, so the particle
    // stays allowed then. Only the exact value 3 matches; the test is for equality, not for "3 or
    // above".
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile && profile->GetDifficulty() == CHOSwitcher::kNoParticleDifficulty;
}

} // namespace

// ---- the views of a game -------------------------------------------------------------------------------

bool cSimpleHoInstanceWrapper::IsStarted() const
{
    // The view stores no state of its own. Whether the game has started, its order and whether it
    // is complete are asked anew of the HUD's hidden-object service at each call, and a missing
    // service answers just like a vanished instance.
    std::shared_ptr<CHierarchyObject> instance = GetInstance();
    std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects();
    return instance && scenes && scenes->HasStarted(*instance);
}

int cSimpleHoInstanceWrapper::GetOrderNumber() const
{
    std::shared_ptr<CHierarchyObject> instance = GetInstance();
    std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects();
    // The fallback 0 is also what item games report, so in CollectInstances such a view sorts
    // level with them.
    return instance && scenes ? scenes->GetOrderNumber(*instance) : 0;
}

bool cSimpleHoInstanceWrapper::IsFinished() const
{
    std::shared_ptr<CHierarchyObject> instance = GetInstance();
    std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects();
    return instance && scenes && scenes->IsComplete(*instance);
}

void cSimpleHoInstanceWrapper::Start()
{
    std::shared_ptr<CHierarchyObject> instance = GetInstance();
    std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects();
    if (instance && scenes)
        scenes->StartHoGame(*instance);
}

cIHOSInstanceWrapper::cIHOSInstanceWrapper(const std::shared_ptr<CIHOSInstance>& instance)
    : m_instance(instance)
{
}

std::shared_ptr<CHierarchyObject> cIHOSInstanceWrapper::GetInstance() const
{
    return m_instance.lock();
}

bool cIHOSInstanceWrapper::IsStarted() const
{
    // While the item game lives, IsStarted and IsFinished are exact opposites; once it is gone
    // both are false, so a dead game can't keep the switcher taking input.
    std::shared_ptr<CIHOSInstance> game = m_instance.lock();
    return game && !game->IsFinished();
}

bool cIHOSInstanceWrapper::IsFinished() const
{
    std::shared_ptr<CIHOSInstance> game = m_instance.lock();
    return game && game->IsFinished();
}

void cIHOSInstanceWrapper::Start()
{
    if (std::shared_ptr<CIHOSInstance> game = m_instance.lock())
        game->Start();
}

// ---- the switcher --------------------------------------------------------------------------------------

CHOSwitcher::CHOSwitcher() = default;
CHOSwitcher::~CHOSwitcher() = default;

void CHOSwitcher::CollectFrom(const std::shared_ptr<CHierarchy>& map,
                              const std::shared_ptr<CHierarchyObject>& subtree)
{
    // One of the two places is enough. With a map given, the map is searched and the subtree is
    // ignored.
    if (!map && !subtree)
        return;
    // When the class name isn't registered, only the classic part is skipped; the item games below
    // are still collected.
    if (std::shared_ptr<CClassTypeInfo> classic = FindClassByName(kClassicInstanceClass)) {
        std::shared_ptr<CHierarchyObjectCollection> found =
            map ? map->FindObjectsOfClass(classic) : subtree->FindObjectsOfClass(classic);
        std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
        // Content type 2 keeps only the instances marked as extras, while other types keep only
        // the unmarked ones. For example, with type 2 an unmarked instance compares false with
        // true and is left out. A missing project or service makes its side false.
        const bool extras = project && project->GetGameContentType() == 2;
        std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects();
        for (unsigned i = 0; found && i < found->Count(); ++i) {
            HierarchyObjectPtr instance = found->GetObjectAt(i);
            if (instance && (scenes && scenes->IsExtrasInstance(*instance)) == extras)
                m_instances.push_back(std::make_shared<cSimpleHoInstanceWrapper>(instance));
        }
    }
    // Item games come from one global registry and are matched by their owning map. A subtree
    // offers no map to compare with, so the mini zoom adds classic instances only.
    if (!map)
        return;
    for (const std::shared_ptr<CIHOSInstance>& game : CIHOSInstance::GetRegisteredGames())
        if (game->GetOwner() == map)
            m_instances.push_back(std::make_shared<cIHOSInstanceWrapper>(game));
}

void CHOSwitcher::CollectInstances()
{
    if (m_collected)
        return;
    // The flag goes up before the search and isn't cleared again here, so even an empty result is
    // final. Games that appear later have to come in through AddHoInstance.
    m_collected = true;
    CollectFrom(GetTargetHierarchy(), nullptr);
    if (std::shared_ptr<CZoomContent> mini = m_MiniHoZoom.Lock())
        CollectFrom(nullptr, mini);
    // An instance added before this first collection is sorted along with the rest. std::sort is
    // not stable, so games with equal numbers, such as several item games at 0, have no guaranteed
    // order among themselves.
    std::sort(m_instances.begin(), m_instances.end(),
              [](const std::shared_ptr<cHoInstanceWrapper>& a, const std::shared_ptr<cHoInstanceWrapper>& b) {
                  return a->GetOrderNumber() < b->GetOrderNumber();
              });
}

void CHOSwitcher::AddHoInstance(const std::shared_ptr<CHierarchyObject>& instance)
{
    m_instances.push_back(std::make_shared<cSimpleHoInstanceWrapper>(instance));
}

std::shared_ptr<CParticleEffect2D> CHOSwitcher::GetParticle()
{
    return m_Particle.Lock();
}

void CHOSwitcher::SetParticleActive(bool active)
{
    std::shared_ptr<CParticleEffect2D> particle = GetParticle();
    // The particle is optional, so callers needn't test for it.
    if (!particle)
        return;
    if (active) {
        particle->Play();
        particle->ResumeEmitting();
    } else {
        particle->StopEmitters();
    }
}

void CHOSwitcher::RefreshState()
{
    CollectInstances();
    // One started game is enough. An empty list gives false, so a switcher without games ends up
    // taking no input.
    const bool started =
        std::any_of(m_instances.begin(), m_instances.end(),
                    [](const std::shared_ptr<cHoInstanceWrapper>& wrapper) { return wrapper->IsStarted(); });
    bool allowParticle = true;
    // Stopped at each refresh, so a particle already playing when the profile changes to this
    // difficulty goes quiet too. The cleared flag then keeps both branches below from starting it
    // again.
    if (IsHoSwitcherProfileHard()) {
        allowParticle = false;
        SetParticleActive(false);
    }
    const bool inputOn = IsInputEnabled();
    // The input flag doubles as the memory of the last result: particle and input are switched
    // only when the games' state differs from it. If a game starts while input is off, true
    // differs from false, so the particle plays and input comes on.
    if (started != inputOn) {
        if (allowParticle)
            SetParticleActive(started);
        SetNoInput(!started);
        return;
    }
    // A particle that plays while the games say otherwise is brought in line.
    if (std::shared_ptr<CParticleEffect2D> particle = GetParticle())
        if (allowParticle && particle->IsEmitting() != started)
            SetParticleActive(started);
}

bool CHOSwitcher::IsInteractive()
{
    // Refreshing first makes the answer follow the games as they are now, even if no update has
    // run since one started or ended. The question therefore has side effects on input and
    // particle.
    RefreshState();
    return IsVisibleInTree() && !GetNoInput() && IsEnabled();
}

void CHOSwitcher::OpenMiniHoZoom()
{
    if (std::shared_ptr<CZoomContent> mini = m_MiniHoZoom.Lock())
        mini->ShowFrom(GetSelfObject());
}

void CHOSwitcher::Update(float dt)
{
    CHierarchySwitcher::Update(dt);
    if (dt > 0.0f)
        RefreshState();
}

void CHOSwitcher::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Held across the click: the switch may take the map away.
    HierarchyObjectPtr self = GetSelfObject();
    CHierarchySwitcher::HandleMouseClick(kind, position);
    OpenMiniHoZoom();
}

void CHOSwitcher::OnCreated(bool loading)
{
    CHierarchySwitcher::OnCreated(loading);
    // A loaded switcher is handled in PostLoad, where its saved flag can be read.
    if (loading)
        return;
    // OR keeps the word's other bits. The mark tells PostLoad that the default cursor has been
    // given; without it, a load would replace a cursor chosen since.
    SetObjectWord(GetObjectWord() | kFixedSwitcher);
    m_Cursor = kCloseUpCursor;
}

void CHOSwitcher::PostLoad()
{
    // Read before the base's load step, which marks every loaded switcher fixed.
    const bool fixed = IsFixedSwitcher();
    CHierarchySwitcher::PostLoad();
    if (fixed)
        return;
    // Set after the base's load step and only for an unmarked switcher, so a marked one keeps
    // whatever cursor it was saved with.
    m_Cursor = kCloseUpCursor;
    SetObjectWord(GetObjectWord() | kFixedSwitcher);
}

TOVIK_IMPLEMENT_CLASS(CHOSwitcher, 0)
{
    bind.Group("Logic");
    bind.Field("Particle", &CHOSwitcher::m_Particle)
        .Description("The particle effect to be played on the HO Switcher when a HO instance is active.");
    bind.Field("Mini Ho Zoom", &CHOSwitcher::m_MiniHoZoom)
        .Description("A reference to ZoomContent containing a mini HO.");
}

} // namespace Tovik
