// The gears and story minigame: the story parts' pictures and roll, the gears' turns and looks, the gear
// buttons' switch, the game's win test and skip, with the binding blocks.
#include "minigames/locks/gears_and_story_minigame.h"

#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/picture_roll.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>

namespace Tovik {

namespace GearsAndStoryMinigame {
namespace {
constexpr char kImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
    "image formats (*.dds *.jpg *.jpeg *.png)";
// Used to convert "Rotation angle" from degrees to radians.
constexpr float kPi = 3.1415927f;
// HandleMouseEnter sets the cursor under this state and HandleMouseLeave resets the same one, so
// both have to use the one constant.
constexpr int32_t kCursorState = 8;

// Null when there is no engine, so callers test the result before using it.
std::shared_ptr<CCursor> GearCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// For edited values, which go to the nearest end: -2 becomes 0 and 9 becomes 3. PostLoad treats
// loaded values differently and sends anything outside 0 to 3 to 0.
int32_t ClampPicture(int32_t number)
{
    return std::clamp(number, 0, 3);
}

// The picture after the number on the drum of four (after 3 comes 0).
int32_t NextPicture(int32_t number)
{
    return number >= 3 ? 0 : number + 1;
}
} // namespace
} // namespace GearsAndStoryMinigame

// ---- CStoryPartGAS ------------------------------------------------------------------------------------

CStoryPartGAS::CStoryPartGAS() = default;
CStoryPartGAS::~CStoryPartGAS() = default;

const std::string& CStoryPartGAS::TextureOf(int32_t number) const
{
    // Static because the method returns a reference: a local string would be gone by the time the
    // caller read it.
    static const std::string none;
    switch (number) {
    case 0:
        return m_Texture0;
    case 1:
        return m_Texture1;
    case 2:
        return m_Texture2;
    case 3:
        return m_Texture3;
    default:
        return none;
    }
}

// The resting look: both roll images carry the same picture, so no neighbour shows while nothing
// rolls. The number itself is not stored here; callers set m_StartTextureNumber themselves.
void CStoryPartGAS::ShowPicture(int32_t number)
{
    SetRollImageTexture(*this, m_currentImage, TextureOf(number), m_AlphaBlendMode, m_ImageColor);
    SetRollImageTexture(*this, m_nextImage, TextureOf(number), m_AlphaBlendMode, m_ImageColor);
    DrawPictureRoll(*this, m_currentImage, m_nextImage, 1.0f);
}

// A start number out of range is put to 0 silently, while a bad correct number is also reported
// before it is replaced.
void CStoryPartGAS::PostLoad()
{
    CWidget::PostLoad();
    if (m_StartTextureNumber < 0 || m_StartTextureNumber > 3)
        m_StartTextureNumber = 0;
    if (m_CorrectTextureNumber < 0 || m_CorrectTextureNumber > 3) {
        WarnFieldOutOfBounds(*this, "CStoryPartGAS::PostLoad", "Correct texture number",
                             m_CorrectTextureNumber, 0, 3, 0);
        m_CorrectTextureNumber = 0;
    }
    ShowPicture(m_StartTextureNumber);
}

void CStoryPartGAS::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // Fields are recognised by their bound names, so these literals have to match the binding
    // block at the end. Despite its name, m_StartTextureNumber also holds the current picture
    // during play: Update, FinishFlight and ShowCorrectPicture all write it.
    if (name == "Start texture number") {
        const int32_t clamped = GearsAndStoryMinigame::ClampPicture(m_StartTextureNumber);
        // The notice goes out only when clamping changed something. Should it lead back into this
        // method, the value is already in range and no further notice follows.
        if (clamped != m_StartTextureNumber) {
            m_StartTextureNumber = clamped;
            NotifyPropertyChangedEx(field, false);
        }
        ShowPicture(m_StartTextureNumber);
    } else if (name == "Correct texture number") {
        // No redraw here, because this number is not the one on show.
        const int32_t clamped = GearsAndStoryMinigame::ClampPicture(m_CorrectTextureNumber);
        if (clamped != m_CorrectTextureNumber) {
            m_CorrectTextureNumber = clamped;
            NotifyPropertyChangedEx(field, false);
        }
    }
}

// A roll under way is not restarted or queued, so two gears that drive the same part in one turn
// move it on by one picture, not two.
void CStoryPartGAS::StartRoll()
{
    if (m_progress <= 0.0f)
        m_progress = 1.0f;
}

// A roll needs both the picture leaving and the one arriving. With "Texture 3" empty, a part on
// picture 2 stays there, and its m_progress keeps the 1 that StartRoll gave it.
bool CStoryPartGAS::Rolls() const
{
    const int32_t c = m_StartTextureNumber;
    return m_progress > 0.0f && !TextureOf(c).empty() &&
           !TextureOf(GearsAndStoryMinigame::NextPicture(c)).empty();
}

bool CStoryPartGAS::IsInFlight(float& remaining) const
{
    if (!Rolls())
        return CWidget::IsInFlight(remaining);
    // m_progress falls by dt from 1 to 0, so it is also the time left in seconds: 0.4 means 0.4
    // seconds to go.
    remaining = m_progress;
    return true;
}

// Leaves the part where Update would have at the end of the roll. Rolls has to be asked before
// m_progress is cleared, since it answers false at 0.
void CStoryPartGAS::FinishFlight()
{
    CWidget::FinishFlight();
    if (!Rolls())
        return;
    m_progress = 0.0f;
    m_StartTextureNumber = GearsAndStoryMinigame::NextPicture(m_StartTextureNumber);
    ShowPicture(m_StartTextureNumber);
}

void CStoryPartGAS::Update(float dt)
{
    CWidget::Update(dt);
    if (!Rolls())
        return;
    const int32_t c = m_StartTextureNumber;
    const int32_t n = GearsAndStoryMinigame::NextPicture(c);
    // Taking at most what is left lands exactly on 0: with 0.1 left and a dt of 0.25 only 0.1 is
    // taken off, and the end test below fires in this same frame.
    m_progress -= std::min(dt, m_progress);
    // Both images are set again because the last roll left its outgoing picture in m_currentImage,
    // and this roll starts from the one that arrived.
    SetRollImageTexture(*this, m_currentImage, TextureOf(c), m_AlphaBlendMode, m_ImageColor);
    SetRollImageTexture(*this, m_nextImage, TextureOf(n), m_AlphaBlendMode, m_ImageColor);
    DrawPictureRoll(*this, m_currentImage, m_nextImage, m_progress);
    // The number moves on only when the roll has ended; until then it still names the outgoing
    // picture, which the next frame needs to work out the same pair.
    if (m_progress <= 0.0f)
        m_StartTextureNumber = n;
}

void CStoryPartGAS::ShowCorrectPicture()
{
    // The roll is stopped first; otherwise Update would carry it on and move the part one past its
    // correct picture.
    m_progress = 0.0f;
    m_StartTextureNumber = m_CorrectTextureNumber;
    ShowPicture(m_StartTextureNumber);
}

// ---- CGearGAS -----------------------------------------------------------------------------------------

CGearGAS::CGearGAS() = default;
CGearGAS::~CGearGAS() = default;

// Sets the flag and the picture together so that they agree. It leaves m_remainingTurn alone, so
// switching a gear off does not cut short a turn under way.
void CGearGAS::SetActiveState(bool active)
{
    m_ActiveState = active;
    SetTextureName(active ? m_ActiveTexture : m_NotActiveTexture);
}

void CGearGAS::PostLoad()
{
    CPanel::PostLoad();
    SetTextureName(std::string());
    SetActiveState(m_ActiveState);
}

// Radians per second, and also the size of a whole turn, as TurnOnce copies it into
// m_remainingTurn. A turn therefore lasts one second at any positive angle, as long as a story
// part's roll: 90 degrees gives 1.5708 radians at 1.5708 per second.
float CGearGAS::TurnSpeed() const
{
    return m_RotationAngle * GearsAndStoryMinigame::kPi / 180.0f;
}

void CGearGAS::Update(float dt)
{
    CPanel::Update(dt);
    if (!IsTurning())
        return;
    // The last step is cut to what is left, so frame times do not make the gear overshoot: at 90
    // degrees a dt of 0.1 asks for 0.157, but with 0.1 left it turns 0.1.
    const float step = std::min(TurnSpeed() * dt, m_remainingTurn);
    m_remainingTurn -= step;
    Rotate(step);
}

bool CGearGAS::IsInFlight(float& remaining) const
{
    if (!IsTurning())
        return CPanel::IsInFlight(remaining);
    const float speed = TurnSpeed();
    // Angle left over speed gives seconds: 0.7854 at 1.5708 per second is 0.5. The test avoids a
    // division by zero if the angle is set to 0 during a turn.
    remaining = speed > 0.0f ? m_remainingTurn / speed : 0.0f;
    return true;
}

void CGearGAS::FinishFlight()
{
    CPanel::FinishFlight();
    if (!IsTurning())
        return;
    // The whole rest in one rotation, so the gear stands at the same angle as after a turn played
    // to its end.
    Rotate(m_remainingTurn);
    m_remainingTurn = 0.0f;
}

void CGearGAS::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    // A "Cursor" of 0 switches off the whole hover look, the cursor-over picture as well as the
    // cursor.
    if (!m_ActiveState || m_Cursor == 0)
        return;
    if (std::shared_ptr<CCursor> cursor = GearsAndStoryMinigame::GearCursor())
        cursor->SetCursorType(GearsAndStoryMinigame::kCursorState, uint32_t(m_Cursor));
    SetTextureName(m_ActiveAndCursorOverTexture);
}

void CGearGAS::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    // The active state is not asked here, because the gear may have been switched off since the
    // mouse entered and the cursor still has to be reset. The picture below follows the state as
    // it is now.
    if (m_Cursor != 0)
        if (std::shared_ptr<CCursor> cursor = GearsAndStoryMinigame::GearCursor())
            cursor->SetImageByName(GearsAndStoryMinigame::kCursorState, std::string());
    SetTextureName(m_ActiveState ? m_ActiveTexture : m_NotActiveTexture);
}

void CGearGAS::HandleMouseClick(int32_t kind, const vec2* position)
{
    // An inactive gear drops the click before the panel's own handling.
    if (!m_ActiveState)
        return;
    // Holds the gear alive through the base's click handling, since Turn uses its members
    // afterwards.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    CPanel::HandleMouseClick(kind, position);
    if (kind == kClickLeft || kind == kClickTouch)
        Turn();
}

void CGearGAS::HandleGestureEnd(SGestureEventRecord* record)
{
    CPanel::HandleGestureEnd(record);
    if (record && record->kind == GESTURE_PRESS && record->id == GESTURE_PRESS) {
        const vec2 at{record->x, record->y};
        // A tap takes the click's path and so meets the same active test.
        HandleMouseClick(kClickTouch, &at);
    }
}

void CGearGAS::Turn()
{
    // A new set for each turn: kept between clicks, it would block every gear that had turned
    // once.
    std::set<const CGearGAS*> reached;
    TurnOnce(reached);
}

// Walks the connected gears depth first. An inactive gear, or one still turning, ends its branch,
// so gears behind it move only if another path reaches them. In a ring of A and B, A turns B, and
// B's call back to A stops at the set.
void CGearGAS::TurnOnce(std::set<const CGearGAS*>& reached)
{
    // Each gear is entered once a turn, so a ring of gears that never counts as turning (an angle of 0 or
    // less) still ends.
    if (!reached.insert(this).second || !m_ActiveState || m_remainingTurn > 0.0f)
        return;
    m_remainingTurn = TurnSpeed();
    // Comes after the checks above, so only a gear that accepts the turn moves its story part.
    if (std::shared_ptr<CStoryPartGAS> part = m_ConnectedStoryPart.Lock())
        part->StartRoll();
    for (reference_ptr<CGearGAS>& entry : m_ConnectedGears)
        if (std::shared_ptr<CGearGAS> gear = entry.Lock())
            gear->TurnOnce(reached);
}

// ---- CGearButtonGAS -----------------------------------------------------------------------------------

CGearButtonGAS::CGearButtonGAS() = default;
CGearButtonGAS::~CGearButtonGAS() = default;

void CGearButtonGAS::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Keeps the button alive through the base's click handling, as m_ConnectedGear is read after
    // it.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    CButton::HandleMouseClick(kind, position);
    std::shared_ptr<CGearGAS> own = m_ConnectedGear.Lock();
    if (kind != kClickLeft || !own)
        return;
    // Read before the loop, which switches every gear on, this one included; read later it would
    // always be true and the button could only switch its gear off.
    const bool wasActive = own->m_ActiveState;
    std::vector<std::weak_ptr<CGearGAS>> gears;
    CollectInMapOfClass(*this, gears);
    for (const std::weak_ptr<CGearGAS>& entry : gears)
        if (std::shared_ptr<CGearGAS> gear = entry.lock())
            gear->SetActiveState(true);
    // The button toggles its own gear and leaves the other collected gears on. Pressing A's button
    // and then B's, with all gears on at first, leaves A on and B off; pressing B's again leaves
    // all on.
    own->SetActiveState(!wasActive);
}

// ---- CGearsAndStoryMinigame ---------------------------------------------------------------------------

CGearsAndStoryMinigame::CGearsAndStoryMinigame() = default;
CGearsAndStoryMinigame::~CGearsAndStoryMinigame() = default;

void CGearsAndStoryMinigame::InitGame()
{
    // Emptied first so that a repeated call does not list a part twice.
    m_storyParts.clear();
    CollectInMapOfClass(*this, m_storyParts);
}

void CGearsAndStoryMinigame::CheckStartingBoard()
{
    std::shared_ptr<CStoryPartGAS> first;
    for (const std::weak_ptr<CStoryPartGAS>& entry : m_storyParts)
        if (std::shared_ptr<CStoryPartGAS> part = entry.lock()) {
            // One part off its correct picture is enough to call the board unsolved. The first
            // part is remembered only to give the warning a widget and a number to show.
            if (!part->IsCorrect())
                return;
            if (!first)
                first = part;
        }
    if (first)
        WarnStartsSolved(*first, "CGearsAndStoryMinigame::CheckStartingBoard", "Correct texture number",
                         std::to_string(first->m_CorrectTextureNumber) +
                             " is the picture it starts on, and every story part stands on its correct one");
}

void CGearsAndStoryMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    // Without the test for an empty list the loop below would find no wrong part and the game
    // would finish at once.
    if ((map && map->IsEditorMode()) || !IsActive() || m_storyParts.empty())
        return;
    for (const std::weak_ptr<CStoryPartGAS>& entry : m_storyParts)
        if (std::shared_ptr<CStoryPartGAS> part = entry.lock(); part && !part->IsCorrect())
            return;
    FinishGame();
}

void CGearsAndStoryMinigame::DetachAll()
{
    // With the list empty, Update's own test stops the win check until InitGame collects the parts
    // again.
    m_storyParts.clear();
    CBaseMinigame::DetachAll();
}

// The parts jump to their correct pictures without rolling, and the gears keep their angles and
// states.
void CGearsAndStoryMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CStoryPartGAS>& entry : m_storyParts)
        if (std::shared_ptr<CStoryPartGAS> part = entry.lock())
            part->ShowCorrectPicture();
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CGearGAS, 0)
{
    using GearsAndStoryMinigame::kImageFilter;
    bind.Field("Active Texture", &CGearGAS::m_ActiveTexture, FIELD_FILE_NAME)
        .FileFilter(kImageFilter)
        .Description("Name of the image file to be used as a texture when gear is active");
    bind.Field("Active and Cursor Over Texture", &CGearGAS::m_ActiveAndCursorOverTexture, FIELD_FILE_NAME)
        .FileFilter(kImageFilter)
        .Description(
            "Name of the image file to be used as a texture when gear is active and mouse cursor is over it");
    bind.Field("Not Active Texture", &CGearGAS::m_NotActiveTexture, FIELD_FILE_NAME)
        .FileFilter(kImageFilter)
        .Description("Name of the image file to be used as a texture when gear is not active");
    bind.Field("Cursor", &CGearGAS::m_Cursor, FIELD_EDITOR_40);
    // Bound in degrees; TurnSpeed does the conversion, so the field itself should not be stored in
    // radians.
    bind.Field("Rotation angle", &CGearGAS::m_RotationAngle)
        .Description("Rotation angle expressed in degrees");
    bind.Field("Connected Gears", &CGearGAS::m_ConnectedGears);
    bind.Field("Connected Story Part", &CGearGAS::m_ConnectedStoryPart);
    bind.Field("Active State", &CGearGAS::m_ActiveState, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CGearButtonGAS, 0)
{
    bind.Field("Connected Gear", &CGearButtonGAS::m_ConnectedGear);
}

TOVIK_IMPLEMENT_CLASS(CStoryPartGAS, 0)
{
    using GearsAndStoryMinigame::kImageFilter;
    bind.Field("Alpha Blend Mode", &CStoryPartGAS::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Image Color", &CStoryPartGAS::m_ImageColor)
        .Description(
            "The color value which the texture pixels will be multiplied by. White skips multiplication.");
    // OnPropertyChanged compares against this name and the next one, so renaming either here alone
    // would end its clamping on edit.
    bind.Field("Start texture number", &CStoryPartGAS::m_StartTextureNumber);
    bind.Field("Correct texture number", &CStoryPartGAS::m_CorrectTextureNumber);
    bind.Field("Texture 0", &CStoryPartGAS::m_Texture0, FIELD_FILE_NAME)
        .FileFilter(kImageFilter)
        .Description("Name of the image file to be used as a texture for slot 0.");
    bind.Field("Texture 1", &CStoryPartGAS::m_Texture1, FIELD_FILE_NAME)
        .FileFilter(kImageFilter)
        .Description("Name of the image file to be used as a texture for slot 1.");
    bind.Field("Texture 2", &CStoryPartGAS::m_Texture2, FIELD_FILE_NAME)
        .FileFilter(kImageFilter)
        .Description("Name of the image file to be used as a texture for slot 2.");
    bind.Field("Texture 3", &CStoryPartGAS::m_Texture3, FIELD_FILE_NAME)
        .FileFilter(kImageFilter)
        .Description("Name of the image file to be used as a texture for slot 3.");
}

TOVIK_IMPLEMENT_CLASS(CGearsAndStoryMinigame, 0) {}

} // namespace Tovik
