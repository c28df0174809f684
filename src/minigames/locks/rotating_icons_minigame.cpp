// The rotating icons minigame: the icons' pictures, the stop points' placing, the buttons' turn of four
// places, the game's solved test, finish and skip, with the binding blocks.
#include "minigames/locks/rotating_icons_minigame.h"

#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

namespace RotatingIconsMinigame {
namespace {
// Runs a puzzle in which buttons pass icons round groups of four stop points until each point
// holds its correct icon. A click makes the stop points take over their neighbours' icons: each
// starts a flight and tells its icon whether it now belongs there. The icon picks its picture once
// it has landed, while the game waits until no icon flies and then tests the stop points. InitGame
// must run before the buttons work, since it gives them the game they ask about flights. A skip
// bypasses the flights and puts the correct icons in place directly.
constexpr char kIconImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
    "image formats (*.dds *.jpg *.jpeg *.png)";
// One time for every flight, whatever its distance, so the icons sent off by one click travel
// equally long.
constexpr float kFlightTime = 1.0f;
} // namespace
} // namespace RotatingIconsMinigame

// ---- CRotatingIcon ------------------------------------------------------------------------------------

CRotatingIcon::CRotatingIcon() = default;
CRotatingIcon::~CRotatingIcon() = default;

void CRotatingIcon::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_refreshPending)
        return;
    // In flight the icon shows the bad picture even when its target is the correct place. The
    // refresh stays pending, so each update looks again until the landing.
    if (HasActiveFlight()) {
        SetTextureName(m_BadTexture);
        return;
    }
    SetTextureName(m_onCorrectPlace ? m_GoodTexture : m_BadTexture);
    m_refreshPending = false;
}

void CRotatingIcon::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    // A changed picture shows at once, without waiting for a pending refresh.
    if (field && (field->GetName() == "Good Texture" || field->GetName() == "Bad Texture"))
        SetTextureName(m_onCorrectPlace ? m_GoodTexture : m_BadTexture);
}

// ---- CRotationStopPoint -------------------------------------------------------------------------------

CRotationStopPoint::CRotationStopPoint() = default;
CRotationStopPoint::~CRotationStopPoint() = default;

// Compares the objects, not the names. A point with neither icon set compares null with null and
// counts as correct; one that only lacks its current icon does not.
bool CRotationStopPoint::IsCorrect()
{
    return m_RotatingIcon.Lock() == m_CorrectIcon.Lock();
}

void CRotationStopPoint::PostLoad()
{
    CPathpoint::PostLoad();
    // The icon is moved onto its point without a flight, so its own position in the map does not
    // matter.
    if (std::shared_ptr<CRotatingIcon> icon = m_RotatingIcon.Lock()) {
        icon->SetOnCorrectPlace(IsCorrect());
        icon->SetWorldPosition(GetWorldPosition());
    }
}

void CRotationStopPoint::PlaceIcon(const std::shared_ptr<CRotatingIcon>& icon)
{
    // A null icon changes nothing: the point keeps the one it had.
    if (!icon)
        return;
    // Set before IsCorrect is asked below, which reads this reference.
    m_RotatingIcon = reference_ptr<CRotatingIcon>(icon);
    icon->StartFlight(icon->GetWorldPosition(), GetWorldPosition(), RotatingIconsMinigame::kFlightTime, true,
                      0);
    icon->SetOnCorrectPlace(IsCorrect());
}

void CRotationStopPoint::PlaceCorrectIcon()
{
    m_RotatingIcon = m_CorrectIcon;
    if (std::shared_ptr<CRotatingIcon> icon = m_RotatingIcon.Lock()) {
        icon->SetWorldPosition(GetWorldPosition());
        icon->SetOnCorrectPlace(true);
    }
}

// ---- CRotateButton ------------------------------------------------------------------------------------

CRotateButton::CRotateButton() = default;
CRotateButton::~CRotateButton() = default;

// Clicks are ignored while any of the game's icons flies, not just this button's, so a turn always
// starts from landed icons.
void CRotateButton::HandleMouseClick(int32_t kind, const vec2* /*position*/)
{
    // A touch clicks through the end of the press gesture, which comes here as a left click.
    if (kind != kClickLeft || !m_game || m_game->IsAnyIconFlying())
        return;
    // All four points are looked up before an icon moves: if one is missing, the click does
    // nothing instead of turning part of the group.
    std::array<std::shared_ptr<CRotationStopPoint>, 4> points;
    for (size_t i = 0; i < points.size(); ++i)
        if (!(points[i] = m_StopPoints[i].Lock()))
            return;
    std::shared_ptr<CRttiClass> keep = GetSelf();
    // Kept aside because the loop overwrites point 3 first. With A, B, C, D on points 0 to 3, the
    // loop puts C on 3, B on 2 and A on 1, then D goes to 0: D, A, B, C. Going upwards instead
    // would copy A onto every point.
    const std::shared_ptr<CRotatingIcon> last = points[3]->GetIcon();
    for (size_t i = 3; i > 0; --i)
        points[i]->PlaceIcon(points[i - 1]->GetIcon());
    points[0]->PlaceIcon(last);
}

// ---- CRotatingIconsMinigame ---------------------------------------------------------------------------

CRotatingIconsMinigame::CRotatingIconsMinigame() = default;

CRotatingIconsMinigame::~CRotatingIconsMinigame()
{
    m_buttons.clear();
    m_icons.clear();
    m_stopPoints.clear();
}

void CRotatingIconsMinigame::InitGame()
{
    // Each list is emptied before it is filled, so initialising again does not keep old entries.
    m_stopPoints.clear();
    CollectInMapOfClass(*this, m_stopPoints);
    m_icons.clear();
    CollectInMapOfClass(*this, m_icons);
    m_buttons.clear();
    CollectInMapOfClass(*this, m_buttons);
    std::shared_ptr<CRotatingIconsMinigame> self = CastByClassDescriptor<CRotatingIconsMinigame>(GetSelf());
    for (const std::weak_ptr<CRotateButton>& entry : m_buttons)
        if (std::shared_ptr<CRotateButton> button = entry.lock())
            button->SetGame(self);
}

bool CRotatingIconsMinigame::IsAnyIconFlying() const
{
    for (const std::weak_ptr<CRotatingIcon>& entry : m_icons)
        if (std::shared_ptr<CRotatingIcon> icon = entry.lock(); icon && icon->HasActiveFlight())
            return true;
    return false;
}

void CRotatingIconsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // Icons belong to their new points from the click on, so without this wait the game would
    // finish before the last icon lands.
    if (!IsInitialized() || IsAnyIconFlying())
        return;
    // One wrong point is enough to go on playing; points that no longer exist are passed over.
    for (const std::weak_ptr<CRotationStopPoint>& entry : m_stopPoints)
        if (std::shared_ptr<CRotationStopPoint> point = entry.lock(); point && !point->IsCorrect())
            return;
    FinishGame();
}

void CRotatingIconsMinigame::DetachAll()
{
    m_stopPoints.clear();
    m_icons.clear();
    m_buttons.clear();
    CBaseMinigame::DetachAll();
}

void CRotatingIconsMinigame::FinishGame()
{
    // Buttons stop taking input first, so that no click can turn a solved board.
    for (const std::weak_ptr<CRotateButton>& entry : m_buttons)
        if (std::shared_ptr<CRotateButton> button = entry.lock())
            button->SetNoInput(true);
    CBaseMinigame::FinishGame();
}

void CRotatingIconsMinigame::SolveOnSkip()
{
    // Flights are ended before the icons are placed: one still running could carry an icon away
    // from its point again.
    for (const std::weak_ptr<CRotatingIcon>& entry : m_icons)
        if (std::shared_ptr<CRotatingIcon> icon = entry.lock(); icon && icon->HasActiveFlight())
            icon->FinishFlight();
    for (const std::weak_ptr<CRotationStopPoint>& entry : m_stopPoints)
        if (std::shared_ptr<CRotationStopPoint> point = entry.lock())
            point->PlaceCorrectIcon();
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CRotatingIcon, 0)
{
    bind.Field("Good Texture", &CRotatingIcon::m_GoodTexture, FIELD_FILE_NAME)
        .FileFilter(RotatingIconsMinigame::kIconImageFilter);
    bind.Field("Bad Texture", &CRotatingIcon::m_BadTexture, FIELD_FILE_NAME)
        .FileFilter(RotatingIconsMinigame::kIconImageFilter);
}

TOVIK_IMPLEMENT_CLASS(CRotationStopPoint, 0)
{
    // PlaceIcon writes this field too, so it holds the current icon, not just the starting one.
    bind.Field("Rotating Icon", &CRotationStopPoint::m_RotatingIcon);
    bind.Field("Correct Icon", &CRotationStopPoint::m_CorrectIcon);
}

TOVIK_IMPLEMENT_CLASS(CRotateButton, 0)
{
    BindFieldArray(bind, &CRotateButton::m_StopPoints, "", "Stop Point ", 0);
}

// No fields of its own: InitGame collects the parts.
TOVIK_IMPLEMENT_CLASS(CRotatingIconsMinigame, 0) {}

} // namespace Tovik
