// The door puzzle minigame: the start's spin and fades, the click's quarter turn and cross-fade, and the
// binding block.
#include "minigames/locks/door_puzzle_minigame.h"

#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/panel.h"

#include <cmath>
#include <memory>

namespace Tovik {

namespace DoorPuzzleMinigame {
namespace {
constexpr float kStartSpin = 9.424778f; // 3π
constexpr float kStartSpinTime = 1.5f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kClickTime = 2.0f;
constexpr float kHalfRootTwo = 0.70710677f;
} // namespace
} // namespace DoorPuzzleMinigame

struct CDoorPuzzleMinigame::SParts {
    std::shared_ptr<CPanel> handle, topLeft, topRight, bottomLeft, bottomRight;
};

CDoorPuzzleMinigame::CDoorPuzzleMinigame() = default;
CDoorPuzzleMinigame::~CDoorPuzzleMinigame() = default;

bool CDoorPuzzleMinigame::Resolve(SParts& parts)
{
    parts.handle = m_HandleImage.Lock();
    parts.topLeft = m_TopLeftPanel.Lock();
    parts.topRight = m_TopRightPanel.Lock();
    parts.bottomLeft = m_BottomLeftPanel.Lock();
    parts.bottomRight = m_BottomRightPanel.Lock();
    return parts.handle && parts.topLeft && parts.topRight && parts.bottomLeft && parts.bottomRight;
}

void CDoorPuzzleMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    SParts p;
    if (!Resolve(p))
        return;
    AddRotator(p.handle, DoorPuzzleMinigame::kStartSpin, DoorPuzzleMinigame::kStartSpinTime, 0.0f);
    // In one frame: each new fade completes the one running on its panel, so each panel ends up running
    // only its last fade, from the end of the one before.
    p.topRight->FadeIn(0.25f);
    p.bottomRight->FadeIn(0.5f);
    p.bottomLeft->FadeIn(0.75f);
    p.topRight->FadeOut(0.75f);
    p.topLeft->FadeIn(1.0f);
    p.bottomRight->FadeOut(1.0f);
    p.topRight->FadeIn(1.25f);
    p.bottomLeft->FadeOut(1.25f);
    p.bottomRight->FadeIn(1.5f);
    p.topLeft->FadeOut(1.5f);
}

void CDoorPuzzleMinigame::HandleClicked()
{
    // The handle is a plain panel whose click the map wires here, past the board's hit test: a finished
    // door turns no more.
    SParts p;
    if (RefusesInputAsFinished() || !Resolve(p))
        return;
    // The pair is chosen by the handle's direction before this quarter turn.
    const float angle = p.handle->GetWorldRotation();
    const float s = std::sin(angle), c = std::cos(angle);
    AddRotator(p.handle, DoorPuzzleMinigame::kQuarterTurn, DoorPuzzleMinigame::kClickTime, 0.0f);
    std::shared_ptr<CPanel> in, out;
    if (s > DoorPuzzleMinigame::kHalfRootTwo) {
        in = p.bottomRight, out = p.topLeft;
    } else if (s <= -DoorPuzzleMinigame::kHalfRootTwo) {
        in = p.topLeft, out = p.bottomRight;
    } else if (c > 0.0f) {
        in = p.topRight, out = p.bottomLeft;
    } else {
        in = p.bottomLeft, out = p.topRight;
    }
    in->FadeIn(DoorPuzzleMinigame::kClickTime);
    out->FadeOut(DoorPuzzleMinigame::kClickTime);
}

TOVIK_IMPLEMENT_CLASS(CDoorPuzzleMinigame, 0)
{
    bind.Field("Handle image", &CDoorPuzzleMinigame::m_HandleImage);
    bind.Field("Top Left panel", &CDoorPuzzleMinigame::m_TopLeftPanel);
    bind.Field("Top Right panel", &CDoorPuzzleMinigame::m_TopRightPanel);
    bind.Field("Bottom Left panel", &CDoorPuzzleMinigame::m_BottomLeftPanel);
    bind.Field("Bottom Right panel", &CDoorPuzzleMinigame::m_BottomRightPanel);
    bind.Function(MakeFunctionDef("HandleClicked", &CDoorPuzzleMinigame::HandleClicked));
}

} // namespace Tovik
