// The mahjong pieces' looks, moves, removal, lock and clicks; the piece types' texture cycle and hit-map
// writing; the shuffle button; and their binding blocks.
#include "minigames/match_many/mahjong_piece.h"

#include "core/stream.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "filesystem/file_system.h"
#include "game/board_kit/board_random.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/mahjong_minigame.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "renderer/image_data.h"
#include "renderer/picture_saving.h"
#include "scenario/scenario.h"
#include "widgets/hitmap_image.h"

#include <algorithm>
#include <cctype>

namespace Tovik {

namespace mahjong_piece {

// The eased progress of a move: the uniform Catmull-Rom curve through -0.1, 0, 1, 0.1 at p.
float MoveEase(float p)
{
    // The four weights are the curve's basis values at p. With these control values the sum
    // reduces to -1.4p^3 + 1.85p^2 + 0.55p: 0 at p = 0, 0.5625 at p = 0.5 and 1 at p = 1. It rises
    // throughout that range, so a piece does not overshoot its target, and its slope falls to 0.05
    // at the end, so it arrives slowly.
    const float p2 = p * p, p3 = p2 * p;
    const float w0 = (-p3 + 2.0f * p2 - p) * 0.5f;
    const float w1 = (3.0f * p3 - 5.0f * p2 + 2.0f) * 0.5f;
    const float w2 = (-3.0f * p3 + 4.0f * p2 + p) * 0.5f;
    const float w3 = (p3 - p2) * 0.5f;
    return w0 * -0.1f + w1 * 0.0f + w2 * 1.0f + w3 * 0.1f;
}

// HasLookFor compares a piece's colour with this value exactly, alpha included, so the normal
// looks must set this same constant.
constexpr color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace mahjong_piece

// ---- CMahjongPiece -------------------------------------------------------------------------------------

CMahjongPiece::CMahjongPiece()
{
    // Idle animations start at a random moment of the first 15 to 40 seconds.
    m_idleTimer = 15.0f + 25.0f * BoardRandomFraction();
}

CMahjongPiece::~CMahjongPiece() = default;

// The ancestor search runs until it finds a game. The result is then held weakly and reused while
// that game lives; a miss is not remembered, so a piece without a game searches again at the next
// call.
std::shared_ptr<CMahjongMinigame> CMahjongPiece::FindOwnerMinigame()
{
    if (std::shared_ptr<CMahjongMinigame> owner = m_owner.lock())
        return owner;
    std::shared_ptr<CMahjongMinigame> owner = FindAncestorOfClass<CMahjongMinigame>(*this);
    m_owner = owner;
    return owner;
}

void CMahjongPiece::KeepOnBoard(const std::shared_ptr<const CMahjongMinigame>& board)
{
    // Ownership is compared in both directions, which tells whether the two pointers share a
    // control block without locking either. The weak pointer is rewritten just when the board
    // differs, and a board that has died still counts as different from a new one.
    if (m_keptBy.owner_before(board) || board.owner_before(m_keptBy))
        m_keptBy = board;
}

// Callers change the piece's state first and tell the board afterwards, since the board is handed
// the piece as it stands now. Without a living board the call does nothing.
void CMahjongPiece::TellBoard() const
{
    if (std::shared_ptr<const CMahjongMinigame> board = m_keptBy.lock())
        board->OnPieceChanged(*this);
}

// Answers whether the look last recorded by RefreshLook would still come out the same, so that a
// refresh can be spared. A hovered or selected piece fails the test, and so does one whose colour
// was changed since, for instance by a fade's alpha.
bool CMahjongPiece::HasLookFor(const CMahjongMinigame& owner, bool blocked) const
{
    if (m_lookOwner != &owner || m_highlighted || m_selected || m_lookBlocked != blocked ||
        m_lookAdditive != owner.m_UseAdditiveSelection || (m_lookAdditive && !m_overlay))
        return false;
    return GetColor() == (blocked ? owner.m_NotCollectableColor : mahjong_piece::kWhite);
}

void CMahjongPiece::SetCell(int layer, int row, int column)
{
    // Writing the same cell again costs the board nothing. A real change drops its kept free tests
    // but not its match classes, because the picture stays the same.
    if (layer != m_MahjongLayer || row != m_MahjongRow || column != m_MahjongColumn)
        if (std::shared_ptr<const CMahjongMinigame> board = m_keptBy.lock())
            board->DropKeptCells();
    m_MahjongLayer = layer;
    m_MahjongRow = row;
    m_MahjongColumn = column;
}

// Just notes the destination. StartMove reads it when the flight begins, so this has to be called
// before it.
void CMahjongPiece::SetTargetCell(int layer, int row, int column)
{
    m_targetLayer = layer;
    m_targetRow = row;
    m_targetColumn = column;
}

bool CMahjongPiece::UsesOverlay()
{
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    return owner && owner->m_UseAdditiveSelection;
}

// The overlay image is made at first need and takes the piece's picture at that moment. Later
// calls change its colour alone; DropOverlay makes the next call build it again with the picture
// then current.
void CMahjongPiece::SetOverlayColor(const color& value)
{
    if (!m_overlay) {
        m_overlay = CreateGfxImage();
        // If the image cannot be created this colour is lost, and the next call tries the creation
        // again.
        if (!m_overlay)
            return;
        m_overlay->SetBlendMode(2);
        m_overlay->SetTextureName(GetTextureName());
        m_overlay->SetSize(GetWidth(), GetHeight());
        m_overlay->SetVisible(true);
    }
    m_overlay->SetColor(value);
}

// The overlay lit: the piece's world colour with its alpha scaled by the owner's intensity.
void CMahjongPiece::LightOverlay()
{
    // With an effective alpha of 1 and the default intensity of 0.5 the overlay gets alpha 0.5.
    // Without an owner the alpha is left unscaled.
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    color lit = GetEffectiveColor();
    lit.a *= owner ? owner->m_AdditiveLayerIntensity : 1.0f;
    SetOverlayColor(lit);
}

void CMahjongPiece::DropOverlay()
{
    ForgetLook();
    // The image has to be taken out of the piece's graphics while the pointer still names it, so
    // the reset comes after.
    if (m_overlay)
        RemoveGfxObject(m_overlay);
    m_overlay.reset();
}

void CMahjongPiece::ApplySelectedLook()
{
    // The tint is set before the overlay is lit, because LightOverlay starts from the piece's
    // effective colour and would otherwise work from the former one.
    ForgetLook();
    if (std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame())
        SetColor(owner->m_SelectionColor);
    if (UsesOverlay())
        LightOverlay();
}

// The overlay is made transparent rather than dropped, so the next hover or selection can reuse
// it. The white tint has alpha 1, so this also undoes any fade of the piece.
void CMahjongPiece::ApplyNormalLook()
{
    ForgetLook();
    SetColor(mahjong_piece::kWhite);
    if (UsesOverlay())
        SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
}

void CMahjongPiece::HighlightOn()
{
    ForgetLook();
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    // With the additive selection the hover lights the overlay and leaves the tint alone.
    if (owner && !m_selected) {
        if (owner->m_UseAdditiveSelection)
            LightOverlay();
        else
            SetColor(owner->m_HighlightColor);
    }
    // Set even when the piece is selected or has no owner and nothing was drawn: HandleMouseLeave
    // goes by this flag to decide whether HighlightOff is due.
    m_highlighted = true;
}

void CMahjongPiece::HighlightOff()
{
    ForgetLook();
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    // A selected piece keeps its selected look when the cursor leaves; just the hover flag is
    // cleared.
    if (owner && !m_selected) {
        if (owner->m_UseAdditiveSelection)
            SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        else
            SetColor(mahjong_piece::kWhite);
    }
    m_highlighted = false;
}

void CMahjongPiece::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field)
        return;
    // The overlay is a separate image and copies the size at its creation, so a later resize has
    // to be passed on to it.
    if (m_overlay && (field->GetName() == "Width" || field->GetName() == "Height"))
        m_overlay->SetSize(GetWidth(), GetHeight());
    // A new picture, cell or lock changes what the board keeps of its pieces (nothing to tell while the
    // piece is on no kept board, as when it is dealt).
    if (m_keptBy.expired())
        return;
    static const struct {
        FieldName texture{kPropTextureName}, layer{"mahjong_layer"}, row{"mahjong_row"},
            column{"mahjong_column"}, locked{"is_locked"};
    } names;
    const CClassField& f = *field;
    // Any of these five drops everything the board keeps, match classes included, since a new
    // picture can change which pieces match. The names must agree with the ones bound for this
    // class.
    if (names.texture.Names(f) || names.layer.Names(f) || names.row.Names(f) || names.column.Names(f) ||
        names.locked.Names(f))
        if (std::shared_ptr<const CMahjongMinigame> board = m_keptBy.lock())
            board->DropKeptBoard();
}

// A lit overlay is derived from the piece's effective colour, so it is worked out again whenever
// that colour is applied. SetOverlayColor colours the overlay image and not the piece, so this
// does not start another round.
void CMahjongPiece::ApplyColorToGfx()
{
    CPanel::ApplyColorToGfx();
    // Only the overlay changes here (with the additive selection the hover never tints the piece).
    if (!m_overlay || !UsesOverlay() || m_selected)
        return;
    if (m_highlighted)
        LightOverlay();
    else
        SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
}

void CMahjongPiece::RefreshLook()
{
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    const auto self = std::static_pointer_cast<CMahjongPiece>(GetSelfObject());
    // A piece in flight or being removed takes the branch below even when it is not selectable, so
    // it is not tinted as blocked halfway; EndMove refreshes the look again on arrival.
    if (owner && !owner->IsPieceSelectable(self) && !IsAnimating()) {
        // The hover's and the normal look's overlay as HighlightOff and ApplyNormalLook leave it, then
        // straight to the not-collectable tint: their white in between would announce two colour changes
        // of every blocked piece at every move.
        if (owner->m_UseAdditiveSelection)
            SetOverlayColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        m_highlighted = false;
        SetColor(owner->m_NotCollectableColor);
        m_lookOwner = owner.get();
        m_lookBlocked = true;
        m_lookAdditive = owner->m_UseAdditiveSelection;
        return;
    }
    SetColor(mahjong_piece::kWhite);
    if (m_highlighted)
        HighlightOn();
    else
        HighlightOff();
    if (m_selected)
        ApplySelectedLook();
    else
        ApplyNormalLook();
    // Recorded last, because each of the look methods called above begins with ForgetLook.
    m_lookOwner = owner.get();
    m_lookBlocked = false;
    m_lookAdditive = owner && owner->m_UseAdditiveSelection;
}

// Starts the flight to the cell given by SetTargetCell; a piece that is already animating ignores
// the call. The piece belongs to the target cell from the first moment, while its picture is still
// travelling, so the board reasons with the final layout.
void CMahjongPiece::StartMove()
{
    if (IsAnimating())
        return;
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    m_anim = EAnim::Moving;
    m_time = 0.0f;
    m_duration = kMoveTime;
    m_start = GetPosition();
    // Without an owner no position can be worked out, so the piece stays where it is; the flight
    // still runs its time and the cell still changes.
    m_target = owner
                   ? owner->CellPosition(m_targetLayer, m_targetRow, m_targetColumn, GetWidth(), GetHeight())
                   : m_start;
    SetNoInput(true);
    SetCell(m_targetLayer, m_targetRow, m_targetColumn);
    TellBoard();
}

// Removal runs in one of two ways. With a scenario copy, Update waits for it to stop playing;
// without one, the piece fades and shrinks for kFadeTime, and the effect copy is not used. Both
// copies are tracked without keeping them alive, so something else must own them until the removal
// is over.
void CMahjongPiece::StartCollect(const std::shared_ptr<CScenario>& scenarioCopy,
                                 const std::shared_ptr<CParticleEffect2D>& effectCopy)
{
    if (IsAnimating())
        return;
    m_time = 0.0f;
    if (scenarioCopy) {
        m_scenarioCopy = scenarioCopy;
        scenarioCopy->Play();
        // A negative duration marks a removal that the scenario times; Update tells the two ways
        // apart by this sign.
        m_duration = -1.0f;
        if (effectCopy) {
            effectCopy->Play();
            m_effectCopy = effectCopy;
        }
    } else {
        m_duration = kFadeTime;
    }
    // The state is set before TellBoard, so that the board finds the piece already leaving when it
    // makes its free tests again.
    m_anim = EAnim::Removing;
    SetNoInput(true);
    TellBoard();
}

// Puts the piece in the state the fade reaches at its end: alpha 0 and scale 1 - 0.4 = 0.6. The
// animation state is left to the caller: Update keeps it at Removing, while FinishFlight clears
// it.
void CMahjongPiece::EndRemoval()
{
    m_time = m_duration;
    SetAlpha(0.0f);
    SetScale(vec2{0.6f, 0.6f});
    SetVisible(false);
    m_removed = true;
}

// The exact target replaces the last eased position. The state must be None before the board is
// told and the look refreshed, because RefreshLook does not give an animating piece the
// not-collectable tint.
void CMahjongPiece::EndMove()
{
    m_time = m_duration;
    SetPosition(m_target);
    m_anim = EAnim::None;
    TellBoard();
    RefreshLook();
    SetNoInput(false);
}

void CMahjongPiece::Update(float dt)
{
    CPanel::Update(dt);
    if (std::shared_ptr<CPanel> lock = m_LockObj.Lock();
        !m_IsLocked && lock && lock->IsVisibleInTree() && !lock->IsPlaying())
        lock->SetVisible(false);

    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    m_idleTimer -= dt;
    if (m_idleTimer < 0.0f) {
        Play();
        // The next idle animation comes after half to one and a half intervals: 20 to 60 seconds
        // with the default of 40. The random share keeps the pieces from playing in step.
        const float interval = owner ? owner->m_IdleAnimationInterval : 40.0f;
        m_idleTimer = BoardRandomFraction() * interval + interval * 0.5f;
    }

    // The state stays at Removing after the end, so the alpha test is what keeps the finishing
    // steps from running again at later updates.
    if (m_anim == EAnim::Removing && GetColor().a > 0.0f) {
        if (m_duration > 0.0f) {
            m_time += dt;
            if (m_time > m_duration) {
                EndRemoval();
            } else {
                // Halfway through, f is 0.5, which gives alpha 0.5 and scale 0.8.
                const float f = m_time / m_duration;
                SetAlpha(1.0f - f);
                SetScale(vec2{1.0f - 0.4f * f, 1.0f - 0.4f * f});
            }
        } else {
            std::shared_ptr<CScenario> scenario = m_scenarioCopy.lock();
            // A scenario copy that no longer exists counts as finished, so the piece cannot wait
            // for it forever. This way of removal leaves scale and visibility alone and ends with
            // alpha 0.
            if (!scenario || !scenario->IsPlaying()) {
                if (std::shared_ptr<CParticleEffect2D> effect = m_effectCopy.lock())
                    effect->StopEmitters();
                m_scenarioCopy.reset();
                SetAlpha(0.0f);
                m_removed = true;
            }
        }
    }
    if (m_anim == EAnim::Moving) {
        m_time += dt;
        // A step longer than the time left lands on the target here, so MoveEase is not asked for
        // a progress above 1.
        if (m_time > m_duration) {
            EndMove();
        } else {
            const float k = mahjong_piece::MoveEase(m_time / m_duration);
            SetPosition(
                vec2{m_start.x + (m_target.x - m_start.x) * k, m_start.y + (m_target.y - m_start.y) * k});
        }
    }
}

bool CMahjongPiece::IsInFlight(float& remaining) const
{
    if (m_anim == EAnim::Moving || (m_anim == EAnim::Removing && !m_removed)) {
        // A removal timed by a scenario has a duration of -1, so it reports 0 seconds remaining
        // while still counting as in flight.
        remaining = std::max(0.0f, m_duration - m_time);
        return true;
    }
    return CPanel::IsInFlight(remaining);
}

// Jumps to the end state of whatever runs, by the same methods Update uses, so a skipped animation
// leaves the piece with the same cell, position and flags as one that was watched.
void CMahjongPiece::FinishFlight()
{
    CPanel::FinishFlight();
    if (m_anim == EAnim::Removing) {
        EndRemoval();
        m_anim = EAnim::None;
    } else if (m_anim == EAnim::Moving) {
        EndMove();
    }
}

// The removed flag is read from the saved visibility and alpha before any look is applied, because
// ApplyNormalLook sets alpha 1 and would erase the evidence. HighlightOff then clears the hover
// flag, and RefreshLook picks the blocked or normal look.
void CMahjongPiece::PostLoad()
{
    CPanel::PostLoad();
    // A piece saved after its removal stays removed until the board drops it.
    if (!IsVisible() || GetColor().a <= 0.0f)
        m_removed = true;
    TellBoard();
    ApplyNormalLook();
    HighlightOff();
    RefreshLook();
}

void CMahjongPiece::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    if (owner && owner->IsPieceSelectable(std::static_pointer_cast<CMahjongPiece>(GetSelfObject())))
        HighlightOn();
}

void CMahjongPiece::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    // Asks for the hover flag and not for selectability, since a piece may have become blocked
    // while the cursor was over it.
    if (m_highlighted)
        HighlightOff();
}

// Clicks count just while the game is active, not busy, not showing its hint screen and the cursor
// is shown. Whether the piece may be picked is not tested here; that is left to OnPieceClicked.
void CMahjongPiece::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CMahjongMinigame> owner = FindOwnerMinigame();
    if (!owner || !owner->IsActive() || owner->IsBusy() || owner->IsHintScreenVisible() ||
        !IsShownCursorVisible())
        return;
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    owner->OnPieceClicked(std::static_pointer_cast<CMahjongPiece>(GetSelfObject()));
}

// Changes the lock flag and tells the board before touching any picture, so the lock holds for
// play even when no texture is given or the lock panel cannot be created. The effect is played for
// unlocking and not for locking.
void CMahjongPiece::SetPieceLocked(const std::shared_ptr<CMahjongPiece>& piece,
                                   const std::string& lockTexture, bool locked,
                                   const std::shared_ptr<CParticleEffect2D>& effect)
{
    if (!piece)
        return;
    piece->m_IsLocked = locked;
    piece->TellBoard();
    if (locked && !lockTexture.empty()) {
        auto lock = CastByClassDescriptor<CPanel>(piece->CreateChild("lock", "CPanel"));
        if (!lock)
            return;
        // Update and a later unlock reach the panel through this reference.
        piece->m_LockObj.SetObject(lock);
        lock->SetTextureName(lockTexture);
        lock->FitSizeToTexture();
        lock->SetPivotInCenter(true);
        lock->SetPosition(vec2{0.0f, 0.0f});
        lock->SetAlphaBlendMode(1);
        lock->SetNoInput(true);
        return;
    }
    if (!locked) {
        // The lock's opening animation plays; the piece's update hides it when it ends.
        if (std::shared_ptr<CPanel> lock = piece->m_LockObj.Lock())
            lock->Play();
        if (effect)
            effect->Play();
    }
}

TOVIK_IMPLEMENT_CLASS(CMahjongPiece, 0)
{
    // These are the fields that OnPropertyChanged tests for: the size for the overlay, the rest
    // for the board. A field added to one list belongs in the other too.
    bind.ReactsTo(
        {"Width", "Height", kPropTextureName, "mahjong_column", "mahjong_layer", "mahjong_row", "is_locked"});
    bind.Field("mahjong_column", &CMahjongPiece::m_MahjongColumn, FIELD_EDITOR_1);
    bind.Field("mahjong_layer", &CMahjongPiece::m_MahjongLayer, FIELD_EDITOR_1);
    bind.Field("mahjong_row", &CMahjongPiece::m_MahjongRow, FIELD_EDITOR_1);
    bind.Field("mahjong_ho_picker", &CMahjongPiece::m_MahjongHoPicker, FIELD_EDITOR_1);
    bind.Field("lock_obj", &CMahjongPiece::m_LockObj, FIELD_EDITOR_1);
    bind.Field("is_locked", &CMahjongPiece::m_IsLocked, FIELD_EDITOR_1);
}

// ---- CMahjongPieceType ---------------------------------------------------------------------------------

CMahjongPieceType::CMahjongPieceType() = default;
CMahjongPieceType::~CMahjongPieceType() = default;

// Hands out the pictures in turn: with three textures the calls give 0, 1, 2, then 0 again. An
// empty list gives an empty name.
std::string CMahjongPieceType::TakeNextTexture()
{
    if (m_Textures.empty())
        return std::string();
    // The list can have been shortened since the last call, for example from three entries to one
    // while the index stood at 2.
    if (m_nextTexture >= m_Textures.size())
        m_nextTexture = 0;
    std::string texture = m_Textures[m_nextTexture];
    m_nextTexture = (m_nextTexture + 1) % m_Textures.size();
    return texture;
}

// Returns a reference into the list, good until the list changes, or to a static empty string that
// outlives the call.
const std::string& CMahjongPieceType::GetFirstTexture() const
{
    static const std::string kNone;
    return m_Textures.empty() ? kNone : m_Textures.front();
}

bool CMahjongPieceType::HasTexture(const std::string& name) const
{
    return std::find(m_Textures.begin(), m_Textures.end(), name) != m_Textures.end();
}

// Derives the hit map's file name from the picture's: "Leaf.PNG" gives "Leaf_hitmap.bmp" with
// isPng true. On failure the output stays empty and the reason is filled in; on success the reason
// is left as it was.
bool MahjongHitmapName(const std::string& base, std::string& output, bool& isPng, std::string& reason)
{
    output.clear();
    static const std::string kForbidden = "\\/:*?\"<>|";
    // Names with a folder or drive part are turned away, so the output is a bare file name that
    // lands in the folder GenerateHitmap picks.
    for (char c : base)
        if (kForbidden.find(c) != std::string::npos) {
            reason = std::string("the name holds '") + c +
                     "' (a folder or drive part, or a character no file name has)";
            return false;
        }
    std::string lower = base;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // plain char may hold for non-ASCII letters.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const size_t dot = 4;
    // Also protects the subtractions below: size_t would wrap around for a name shorter than four
    // characters. A bare ".png" is refused as well.
    if (base.size() <= dot) {
        reason = "the name has no stem before a \".png\" or \".dds\" extension";
        return false;
    }
    const std::string extension = lower.substr(base.size() - dot);
    if (extension != ".png" && extension != ".dds") {
        reason = "the name does not end in \".png\" or \".dds\"";
        return false;
    }
    isPng = extension == ".png";
    output = base.substr(0, base.size() - dot) + "_hitmap.bmp";
    return true;
}

// Works from the generation base, or from the first texture when no base is set. A failure past
// the empty-name test is logged, and m_HitmapFile changes only after the file has been written, so
// a failed attempt leaves the former hit map in use.
bool CMahjongPieceType::GenerateHitmap()
{
    const std::string base = !m_HitmapGenerationBase.empty() ? m_HitmapGenerationBase : GetFirstTexture();
    if (base.empty())
        return false;
    std::string output, reason;
    bool isPng = false;
    if (!MahjongHitmapName(base, output, isPng, reason) || output == base) {
        TOVIK_LOG(this, LOG_ERROR, "CMahjongPieceType::GenerateHitmap", "'%s': \"%s\" makes no hit map: %s",
                  GetName().c_str(), base.c_str(), reason.c_str());
        return false;
    }
    IZull* engine = GetEngine();
    std::shared_ptr<IFileSystem> files = engine ? engine->GetFileSystem() : nullptr;
    std::shared_ptr<SImageData> picture = LoadPictureWithAlpha(files.get(), base);
    if (!picture || picture->width < 1 || picture->height < 1) {
        TOVIK_LOG(this, LOG_ERROR, "CMahjongPieceType::GenerateHitmap", "'%s': \"%s\" could not be decoded",
                  GetName().c_str(), base.c_str());
        return false;
    }
    CHitmapImage hitmap(*picture, m_GenerationQuality == 0 ? 2 : 1);
    if (!hitmap.IsValid()) {
        TOVIK_LOG(this, LOG_ERROR, "CMahjongPieceType::GenerateHitmap", "'%s': \"%s\" gives no hit map",
                  GetName().c_str(), base.c_str());
        return false;
    }
    // Written beside the base picture in its search folder; a picture read from a pack has none, and its hit
    // map goes to the first search folder.
    std::string folder = files->GetSearchFolderOf(base);
    if (folder.empty()) {
        std::vector<std::string> folders;
        if (files->GetSearchFolders(folders) && !folders.empty())
            folder = folders.front();
    }
    std::shared_ptr<IStreamWriter> stream = files->OpenForWrite(output, folder, 0);
    if (!stream || !hitmap.SaveBmp(*stream)) {
        TOVIK_LOG(this, LOG_ERROR, "CMahjongPieceType::GenerateHitmap", "'%s': \"%s\" could not be written",
                  GetName().c_str(), output.c_str());
        return false;
    }
    m_HitmapFile = output;
    return true;
}

void CMahjongPieceType::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    // The game's board keeps which pictures match.
    if (std::shared_ptr<CMahjongMinigame> game = FindAncestorOfClass<CMahjongMinigame>(*this))
        game->DropKeptBoard();
    if (!field || field->GetName() != "Generate hitmap" || !m_GenerateHitmap)
        return;
    // The flag works as a push button: it is cleared before the work starts and whatever the
    // result, so setting it again asks for another run.
    m_GenerateHitmap = false;
    GenerateHitmap();
}

TOVIK_IMPLEMENT_CLASS(CMahjongPieceType, 0)
{
    bind.Field("Textures", &CMahjongPieceType::m_Textures, FIELD_FILE_NAME)
        .FileFilter(
            "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image formats "
            "(*.dds *.jpg *.jpeg *.png)");
    bind.Field("HO item", &CMahjongPieceType::m_HOItem);
    bind.Field("Special final item", &CMahjongPieceType::m_SpecialFinalItem);
    bind.Field("Hitmap file", &CMahjongPieceType::m_HitmapFile, FIELD_FILE_NAME)
        .Description("Provide a filename of a hitmap file.");
    bind.Group("Hitmap Generation");
    // OnPropertyChanged compares against this exact name, so the two strings have to change
    // together.
    bind.Field("Generate hitmap", &CMahjongPieceType::m_GenerateHitmap)
        .Description("When this flag is selected, a hitmap will be generated.");
    bind.Field("Generation quality", &CMahjongPieceType::m_GenerationQuality, FIELD_EDITOR_40)
        .Description("Select the desired hitmap generation quality from the drop-down list.");
    bind.Field("Hitmap generation base", &CMahjongPieceType::m_HitmapGenerationBase, FIELD_FILE_NAME)
        .Description("An image file name to use as a base for hitmap generation.");
    bind.Group(std::string());
}

// ---- CMahjongShuffleButton -----------------------------------------------------------------------------

CMahjongShuffleButton::CMahjongShuffleButton() = default;
CMahjongShuffleButton::~CMahjongShuffleButton() = default;

std::shared_ptr<CMahjongMinigame> CMahjongShuffleButton::FindMahjongMinigame()
{
    std::vector<std::weak_ptr<CMahjongMinigame>> games;
    CollectInMapOfClass(*this, games);
    // The button has no setting for its game, so it serves the one game found in its map. With
    // none or several the choice would be unclear, and null is returned.
    return games.size() == 1 ? games.front().lock() : nullptr;
}

void CMahjongShuffleButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CButton::HandleMouseClick(kind, position);
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    if (std::shared_ptr<CMahjongMinigame> game = FindMahjongMinigame())
        game->Shuffle(false);
    std::shared_ptr<CScenario> recharge = m_RechargeScenario.Lock();
    if (std::shared_ptr<CScenario> use = m_UseScenario.Lock()) {
        use->Play();
        // Input is blocked from the click until Update finds both scenarios stopped. When neither
        // scenario is set this is not reached, and the button stays open for the next click.
        SetNoInput(true);
        if (recharge) {
            recharge->SetDuration(m_RechargeTime);
            // The recharge follows the use animation.
            use->ConnectTriggerOnce("OnEnd", recharge, "Play");
        }
    } else if (recharge) {
        recharge->SetDuration(m_RechargeTime);
        recharge->Play();
        SetNoInput(true);
    }
}

void CMahjongShuffleButton::Update(float dt)
{
    CButton::Update(dt);
    if (!GetNoInput())
        return;
    std::shared_ptr<CScenario> use = m_UseScenario.Lock();
    std::shared_ptr<CScenario> recharge = m_RechargeScenario.Lock();
    // A missing scenario counts as stopped. The recharge must already be playing when the use
    // scenario is seen to have ended, otherwise the button would open between the two; the "OnEnd"
    // connection made at the click provides for that.
    if ((!use || !use->IsPlaying()) && (!recharge || !recharge->IsPlaying()))
        SetNoInput(false);
}

TOVIK_IMPLEMENT_CLASS(CMahjongShuffleButton, 0)
{
    bind.Field("Recharge time", &CMahjongShuffleButton::m_RechargeTime);
    bind.Field("Recharge scenario", &CMahjongShuffleButton::m_RechargeScenario);
    bind.Field("Use scenario", &CMahjongShuffleButton::m_UseScenario);
}

} // namespace Tovik
