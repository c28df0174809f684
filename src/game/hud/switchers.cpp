// The location, back, full-screen zoom, minigame and new-game switchers: their class defaults, the back
// switcher's targets and cursor, the glimmering of the two close-up switchers, and their binding blocks.
#include "game/hud/switchers.h"

#include "core/zull.h"
#include "input/cursor.h"
#include "reflection/class_binder.h"
#include "reflection/type_info.h"

namespace Tovik {

namespace {

// Gives each kind of switcher its defaults and its small additions to the base behaviour.
// Constructors set plain flags, while the two close-up switchers take their cursor in OnCreated,
// and the minigame one also in PostLoad, with the kFixedSwitcher bit recording that this was done.
// Their glimmering is kept as bits of the object word, which shared helpers test and change, and
// DoSwitchTarget turns it off after a visit if the switcher is marked so. The back switcher
// filters its targets and changes the cursor as the mouse enters and leaves.
constexpr const char* kSwitcherCloseUpCursor = "Close Up";

// The game objects' active test: shown in the tree, taking input and enabled.
bool IsSwitcherInteractive(const CHierarchySwitcher& switcher)
{
    return switcher.IsVisibleInTree() && !switcher.GetNoInput() && switcher.IsEnabled();
}

bool CanSwitcherGlimmer(const CHierarchySwitcher& switcher)
{
    // The bit is a negative one: while it is clear, an interactive switcher may glimmer.
    return IsSwitcherInteractive(switcher) &&
           (switcher.GetObjectWord() & SSwitcherGlimmerBits::kNoGlimmering) == 0;
}

void SetSwitcherGlimmering(CHierarchySwitcher& switcher, bool enable)
{
    const uint32_t word = switcher.GetObjectWord();
    // Enabling clears the bit and disabling sets it; the other bits of the word, which hold
    // unrelated flags, are kept.
    switcher.SetObjectWord(enable ? (word & ~SSwitcherGlimmerBits::kNoGlimmering)
                                  : (word | SSwitcherGlimmerBits::kNoGlimmering));
}

bool IsGlimmerOffAfterVisit(const CHierarchySwitcher& switcher)
{
    // This mark alone does not stop the glimmering; it makes DoSwitchTarget set the kNoGlimmering
    // bit.
    return (switcher.GetObjectWord() & SSwitcherGlimmerBits::kGlimmerOffAfterVisit) != 0;
}

} // namespace

// ---- location switcher ---------------------------------------------------------------------------------

CLocationSwitcher::CLocationSwitcher()
{
    m_ShowsCursorContext = true;
    m_HighlightOnFirstTap = 1;
    // Added to the word with an OR, so bits set by the base constructor survive.
    SetObjectWord(GetObjectWord() | kOnDiaryMap);
}

CLocationSwitcher::~CLocationSwitcher() = default;

// ---- back switcher -------------------------------------------------------------------------------------

CBackSwitcher::CBackSwitcher()
{
    m_BackSwitch = true;
}

CBackSwitcher::~CBackSwitcher() = default;

void CBackSwitcher::SetTarget(const std::shared_ptr<CHierarchyObject>& node)
{
    // A refused target, null or a hidden-object game, leaves the earlier target in place.
    if (!node)
        return;
    // The class is compared by its exact name, so a class derived from it would not be refused.
    if (!m_CanBackToHO && node->GetClassName() == "CProject_HOGame")
        return;
    CLocationSwitcher::SetTarget(node);
}

void CBackSwitcher::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    // Keeps the object alive until the end of the method, even if something run by the base
    // handler drops the last other reference.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CLocationSwitcher::HandleMouseEnter(from, position);
    // Tested after the base handler, so a switcher that was hidden or disabled during it does not
    // set the back cursor.
    if (!IsSwitcherInteractive(*this))
        return;
    IZull* engine = GetEngine();
    if (std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr)
        cursor->SetImageByName(kCursorPriority, kNavBackCursor);
}

void CBackSwitcher::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CLocationSwitcher::HandleMouseLeave(to, position);
    // Unlike on entering, there is no interactivity test, so a switcher disabled under the mouse
    // still updates the cursor when the mouse leaves.
    IZull* engine = GetEngine();
    if (std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr)
        cursor->SetImageByName(kCursorPriority, "");
}

// ---- full-screen zoom switcher -------------------------------------------------------------------------

CFullscreenZoomSwitcher::CFullscreenZoomSwitcher() = default;
CFullscreenZoomSwitcher::~CFullscreenZoomSwitcher() = default;

void CFullscreenZoomSwitcher::OnCreated(bool loading)
{
    CLocationSwitcher::OnCreated(loading);
    // Loaded switchers keep the cursor and flags they were stored with; the defaults below are for
    // newly created ones.
    if (loading)
        return;
    SetObjectWord(GetObjectWord() | kFixedSwitcher);
    m_Cursor = kSwitcherCloseUpCursor;
    m_ShowsCursorContext = false;
}

void CFullscreenZoomSwitcher::DoSwitchTarget()
{
    CLocationSwitcher::DoSwitchTarget();
    // Checked after the base has switched, and only a marked switcher stops glimmering; the others
    // go on after a visit.
    if (IsGlimmerOffAfterVisit(*this))
        EnableGlimmering(false);
}

bool CFullscreenZoomSwitcher::CanGlimmer() const
{
    return CanSwitcherGlimmer(*this);
}

void CFullscreenZoomSwitcher::EnableGlimmering(bool enable)
{
    SetSwitcherGlimmering(*this, enable);
}

// ---- minigame switcher ---------------------------------------------------------------------------------

CMinigameSwitcher::CMinigameSwitcher() = default;
CMinigameSwitcher::~CMinigameSwitcher() = default;

void CMinigameSwitcher::OnCreated(bool loading)
{
    CHierarchySwitcher::OnCreated(loading);
    if (loading)
        return;
    SetObjectWord(GetObjectWord() | kFixedSwitcher);
    m_Cursor = kSwitcherCloseUpCursor;
}

void CMinigameSwitcher::PostLoad()
{
    // Read before the base's load step, which marks every loaded switcher fixed.
    const bool fixed = IsFixedSwitcher();
    CHierarchySwitcher::PostLoad();
    // A switcher already fixed keeps its own cursor, which a designer may have changed; one loaded
    // without the bit gets the close-up cursor here.
    if (fixed)
        return;
    m_Cursor = kSwitcherCloseUpCursor;
    // Setting the bit again is harmless if the base has already done so.
    SetObjectWord(GetObjectWord() | kFixedSwitcher);
}

void CMinigameSwitcher::DoSwitchTarget()
{
    CHierarchySwitcher::DoSwitchTarget();
    if (IsGlimmerOffAfterVisit(*this))
        EnableGlimmering(false);
}

bool CMinigameSwitcher::CanGlimmer() const
{
    return CanSwitcherGlimmer(*this);
}

void CMinigameSwitcher::EnableGlimmering(bool enable)
{
    SetSwitcherGlimmering(*this, enable);
}

// ---- new-game switcher ---------------------------------------------------------------------------------

CForceNewGameSwitcher::CForceNewGameSwitcher()
{
    // The flag is the only thing this class sets itself.
    m_ForceNewGameSwitch = true;
}

CForceNewGameSwitcher::~CForceNewGameSwitcher() = default;

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLocationSwitcher, 0)
{
    bind.Group("Logic");
    // The constructor turns this bit on, so location switchers and the classes built on them start
    // with it set.
    bind.Flag("Is On Diary Map", CLocationSwitcher::kOnDiaryMap);
}

// Searches depth first, the node before its children and the children in index order. If child 0
// holds a back switcher deep inside and child 1 is one itself, the one inside child 0 is returned.
// A null node or a tree without one gives null.
std::shared_ptr<CBackSwitcher> FindFirstBackSwitcher(const HierarchyObjectPtr& node)
{
    if (!node)
        return nullptr;
    if (std::shared_ptr<CBackSwitcher> back = CastByClassDescriptor<CBackSwitcher>(node))
        return back;
    for (unsigned i = 0; i < node->GetChildCount(); ++i)
        if (std::shared_ptr<CBackSwitcher> back = FindFirstBackSwitcher(node->GetChildObject(i)))
            return back;
    return nullptr;
}

TOVIK_IMPLEMENT_CLASS(CBackSwitcher, 0)
{
    bind.Field("Can back to HO", &CBackSwitcher::m_CanBackToHO).Description("Allow back to HO");
}

// The glimmer-off mark of a visited close-up is kept with the map like a game object's.
TOVIK_IMPLEMENT_CLASS(CFullscreenZoomSwitcher, 0)
{
    bind.Flag("Turn off glimmering after visit", SSwitcherGlimmerBits::kGlimmerOffAfterVisit);
    // The same bit that EnableGlimmering changes, so a marked switcher has it set after its first
    // visit.
    bind.Flag("No glimmering", SSwitcherGlimmerBits::kNoGlimmering).Group("Logic");
}

TOVIK_IMPLEMENT_CLASS(CMinigameSwitcher, 0)
{
    bind.Flag("Turn off glimmering after visit", SSwitcherGlimmerBits::kGlimmerOffAfterVisit);
    bind.Flag("No glimmering", SSwitcherGlimmerBits::kNoGlimmering).Group("Logic");
}

TOVIK_IMPLEMENT_CLASS(CForceNewGameSwitcher, 0) {}

} // namespace Tovik
