// The rotating fields minigame: the drum animation of a field's turn, the lock of its button while it turns,
// the check of every field against its correct picture, the skip, and the binding block of the three classes.
#include "minigames/rotating/rotating_fields_minigame.h"

#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/picture_roll.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "renderer/renderer_types.h"

namespace Tovik {

// ---- CLockButton --------------------------------------------------------------------------------------

CLockButton::CLockButton() = default;
CLockButton::~CLockButton() = default;

void CLockButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CButton::HandleMouseClick(kind, position);
}

// Only the skins are replaced; m_TextureUp and m_TextureOver keep their values, and Unlock
// restores the look from them.
void CLockButton::Lock()
{
    SetNoInput(true);
    // The pressed look whether or not the pointer is over the button.
    SetSkinImage(SKIN_UP, m_TextureDown);
    SetSkinImage(SKIN_OVER, m_TextureDown);
}

// Works on a button that was never locked too, since it sets the normal skins rather than undoing
// a recorded change. InitGame relies on this when it releases every button.
void CLockButton::Unlock()
{
    SetSkinImage(SKIN_UP, m_TextureUp);
    SetSkinImage(SKIN_OVER, m_TextureOver);
    SetNoInput(false);
}

// ---- CRotatingField -----------------------------------------------------------------------------------

CRotatingField::CRotatingField() = default;

CRotatingField::~CRotatingField() = default;

// The next index wraps to the first: with 4 pictures, 3 is followed by 0. With no pictures both
// range tests fail; with a single one the field rolls from that picture to itself.
bool CRotatingField::CanTurn() const
{
    const size_t n = m_Textures.size();
    const size_t i = m_StartTextureNumber;
    const size_t j = i + 1 >= n ? 0 : i + 1;
    return i < n && j < n && !m_Textures[i].empty() && !m_Textures[j].empty();
}

void CRotatingField::EndTurnOnBadPictures()
{
    // A turn that cannot be drawn would never end and keep its button locked: it ends at once instead.
    if (!m_badPicturesReported) {
        m_badPicturesReported = true;
        TOVIK_LOG(
            this, LOG_ERROR, "CRotatingField::Update",
            "'%s': cannot turn: \"Start texture number\" %u with %zu \"Textures\" (an index past the end "
            "or an empty name)",
            GetName().c_str(), m_StartTextureNumber, m_Textures.size());
    }
    // The picture number is not advanced: the field stays on the picture it had.
    m_progress = 0.0f;
    if (std::shared_ptr<CLockButton> button = m_ButtonToLock.Lock())
        button->Unlock();
}

// Plays a turn by running m_progress from 1 down to 0; zero means at rest. The picture number
// moves on only when the turn is complete.
void CRotatingField::Update(float dt)
{
    CWidget::Update(dt);
    if (m_progress <= 0.0f)
        return;
    // Tested on every frame of a turn and before the names are read, as the indexing below has no
    // range check of its own.
    if (!CanTurn()) {
        EndTurnOnBadPictures();
        return;
    }
    const size_t n = m_Textures.size();
    const uint32_t i = m_StartTextureNumber;
    const uint32_t j = size_t(i) + 1 >= n ? 0 : i + 1;

    // A field without a minigame above it turns at normal speed, one second a turn. A multiplier
    // of 2 makes that half a second, and the floor of 0.01 makes it 100 seconds.
    float speed = 1.0f;
    if (std::shared_ptr<CRotatingFieldsMinigame> game = GetMinigame())
        speed = game->GetTurnSpeed();
    float step = dt * speed;
    // Brings the last step to exactly zero, so a long frame still draws the end of the roll before
    // the turn is closed.
    if (step > m_progress)
        step = m_progress;
    m_progress -= step;

    // Both names are set during the turn because ShowStartPicture and SetCorrectTexture leave the
    // same picture in both images.
    SetImageTexture(m_currentImage, m_Textures[i]);
    SetImageTexture(m_nextImage, m_Textures[j]);
    DrawPictureRoll(*this, m_currentImage, m_nextImage, m_progress);

    if (m_progress <= 0.0f) {
        // Advanced before the button is released, so the next turn starts from the picture just
        // reached.
        m_StartTextureNumber = j;
        if (std::shared_ptr<CLockButton> button = m_ButtonToLock.Lock())
            button->Unlock();
    }
}

// A request during a turn is dropped, not queued. The pictures are not checked here: if they
// cannot be drawn, the next Update ends the turn and releases the button.
void CRotatingField::StartRotation()
{
    std::shared_ptr<CRotatingFieldsMinigame> game = GetMinigame();
    if (!game || !game->IsActive() || m_progress > 0.0f)
        return;
    m_progress = 1.0f;
    // Locked only once the turn is accepted, so a refused request leaves the button alone.
    if (std::shared_ptr<CLockButton> button = m_ButtonToLock.Lock())
        button->Lock();
}

void CRotatingField::SetCorrectTexture()
{
    m_progress = 0.0f;
    m_StartTextureNumber = m_CorrectTextureNumber;
    // With a correct number past the end of the list the number is still taken over, but the
    // images keep what they show.
    if (m_StartTextureNumber < m_Textures.size()) {
        SetImageTexture(m_currentImage, m_Textures[m_StartTextureNumber]);
        SetImageTexture(m_nextImage, m_Textures[m_StartTextureNumber]);
    }
}

// Called on each frame of a turn, so the weak cache saves the climb through the parents; it is
// looked up again once it has expired.
std::shared_ptr<CRotatingFieldsMinigame> CRotatingField::GetMinigame()
{
    if (std::shared_ptr<CRotatingFieldsMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CRotatingFieldsMinigame> found = FindAncestorOfClass<CRotatingFieldsMinigame>(*this);
    m_minigame = found;
    return found;
}

void CRotatingField::SetImageTexture(std::shared_ptr<IGfxImage2D>& image, const std::string& name)
{
    SetRollImageTexture(*this, image, name, m_AlphaBlendMode, m_ImageColor);
}

void CRotatingField::ShowStartPicture()
{
    if (m_StartTextureNumber < m_Textures.size()) {
        // The current-picture image first, so it is always the first drawable.
        SetImageTexture(m_currentImage, m_Textures[m_StartTextureNumber]);
        // At rest both images hold the same picture; a turn gives them different ones.
        SetImageTexture(m_nextImage, m_Textures[m_StartTextureNumber]);
    }
}

void CRotatingField::PostLoad()
{
    CWidget::PostLoad();
    // The images are not bound fields, so they are made here from the picture number and the
    // names.
    ShowStartPicture();
}

void CRotatingField::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    // The string must equal the name the field is bound under at the end of this file, or a
    // changed number would not show.
    if (field && field->GetName() == "Start texture number")
        ShowStartPicture();
}

void CRotatingField::DetachAll()
{
    SetImageTexture(m_currentImage, std::string());
    SetImageTexture(m_nextImage, std::string());
    CHierarchyObject2D::DetachAll();
}

// ---- CRotatingFieldsMinigame --------------------------------------------------------------------------

CRotatingFieldsMinigame::CRotatingFieldsMinigame() = default;
CRotatingFieldsMinigame::~CRotatingFieldsMinigame() = default;

void CRotatingFieldsMinigame::DetachAll()
{
    m_fields.clear();
    m_lockButtons.clear();
    CBaseMinigame::DetachAll();
}

// Builds both lists anew, so a second call leaves no duplicates. They are a snapshot of the
// subtree: a field or button added later is not checked, skipped or released until the next call.
void CRotatingFieldsMinigame::InitGame()
{
    const HierarchyObjectPtr self = std::static_pointer_cast<CHierarchyObject>(GetSelf());
    m_fields.clear();
    CollectInSubtreeOfClass(self, m_fields);
    m_lockButtons.clear();
    CollectInSubtreeOfClass(self, m_lockButtons);
    // The flag is a bound field that the first run sets before leaving. Finding it true therefore
    // means that an earlier run took place, and just then are the buttons released below.
    if (!m_LoadedFromSave) {
        m_LoadedFromSave = true;
        return;
    }
    // Turns are not saved: a button locked by a turn running when the game was saved is released here.
    for (const std::weak_ptr<CLockButton>& entry : m_lockButtons)
        if (std::shared_ptr<CLockButton> button = entry.lock())
            button->Unlock();
    if (std::shared_ptr<CWidget> check = m_CheckButton.Lock())
        check->SetNoInput(false);
}

// Finishes directly, without CheckSolution, so a skip never raises "OnWrongSolution".
void CRotatingFieldsMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CRotatingField>& entry : m_fields)
        if (std::shared_ptr<CRotatingField> field = entry.lock())
            field->SetCorrectTexture();
    FinishGame();
}

void CRotatingFieldsMinigame::CheckSolution()
{
    if (!IsActive())
        return;
    // With no fields the loop below would find nothing wrong and finish the game.
    if (m_fields.empty()) {
        FireWrongSolution();
        return;
    }
    for (const std::weak_ptr<CRotatingField>& entry : m_fields) {
        std::shared_ptr<CRotatingField> field = entry.lock();
        // The number alone is not enough: a field rolling from picture 2 to 3 still has number 2,
        // so with 2 as the correct one it would pass in mid-turn. Entries whose field is gone are
        // passed over.
        if (field && (field->IsTurning() || field->m_StartTextureNumber != field->m_CorrectTextureNumber)) {
            // Leaves at the first wrong field, so one check raises the event once, however many
            // are wrong.
            FireWrongSolution();
            return;
        }
    }
    FinishGame();
}

void CRotatingFieldsMinigame::FireWrongSolution()
{
    FireEvent("OnWrongSolution");
}

// Changes the input alone, not the skins, so these buttons do not take the pressed look that Lock
// gives. The check button is reached only if it is itself one of the collected lock buttons.
void CRotatingFieldsMinigame::SetButtonsNoInput(bool on)
{
    for (const std::weak_ptr<CLockButton>& entry : m_lockButtons)
        if (std::shared_ptr<CLockButton> button = entry.lock())
            button->SetNoInput(on);
}

void CRotatingFieldsMinigame::DisableAllButtons()
{
    SetButtonsNoInput(true);
}

void CRotatingFieldsMinigame::EnableAllButtons()
{
    SetButtonsNoInput(false);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLockButton, 0) {}

TOVIK_IMPLEMENT_CLASS(CRotatingField, 0)
{
    bind.Field("Alpha Blend Mode", &CRotatingField::m_AlphaBlendMode)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Image Color", &CRotatingField::m_ImageColor)
        .Description(
            "The color value which the texture pixels will be multiplied by. White skips multiplication.");
    // Despite its name this is the picture shown now: each completed turn writes it.
    bind.Field("Start texture number", &CRotatingField::m_StartTextureNumber);
    bind.Field("Correct texture number", &CRotatingField::m_CorrectTextureNumber);
    bind.Field("Button to lock", &CRotatingField::m_ButtonToLock);
    bind.Field("Textures", &CRotatingField::m_Textures)
        .Description("Name of the image files to be used as textures.")
        .FileFilter(
            "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image formats "
            "(*.dds *.jpg *.jpeg *.png)");
    bind.Function(MakeFunctionDef("StartRotation", &CRotatingField::StartRotation));
}

TOVIK_IMPLEMENT_CLASS(CRotatingFieldsMinigame, 0)
{
    bind.Function(MakeFunctionDef("CheckSolution", &CRotatingFieldsMinigame::CheckSolution));
    bind.Function(MakeFunctionDef("DisableAllButtons", &CRotatingFieldsMinigame::DisableAllButtons));
    bind.Function(MakeFunctionDef("EnableAllButtons", &CRotatingFieldsMinigame::EnableAllButtons));
    bind.Field("Check Button", &CRotatingFieldsMinigame::m_CheckButton);
    bind.Field("Speed multiplier", &CRotatingFieldsMinigame::m_SpeedMultiplier);
    bind.Field("loadedfromsave", &CRotatingFieldsMinigame::m_LoadedFromSave);
    bind.Group("Events");
    // The slot name must match the string in FireWrongSolution.
    bind.EventSlot("OnWrongSolution").Values(&MakeActionClassList);
    bind.Group(std::string());
}

} // namespace Tovik
