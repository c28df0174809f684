// The rotating cipher field: the two faces dealt from the current symbol, the click that starts a turn, the
// folding of the faces while it runs and the report at its end, the hover cursor, the checks of loaded
// counts and indices, and the binding block.
#include "minigames/dials/cipher_rotate_field.h"

#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <algorithm>

namespace Tovik {

namespace CipherRotateField {

std::shared_ptr<CCursor> Cursor()
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    return engine ? engine->GetCursor() : nullptr;
}

} // namespace CipherRotateField

CCipherRotateField::CCipherRotateField() = default;
CCipherRotateField::~CCipherRotateField() = default;

int CCipherRotateField::Wrap(int index) const
{
    return StepWithWrap(index, 0, m_SymbolCount);
}

bool CCipherRotateField::IsInEditor() const
{
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    return map && map->IsEditorMode();
}

color CCipherRotateField::FaceColor()
{
    const color world = GetEffectiveColor();
    return {world.r * m_ImageColor.r, world.g * m_ImageColor.g, world.b * m_ImageColor.b,
            world.a * m_ImageColor.a};
}

void CCipherRotateField::RebuildFaces()
{
    for (int k = 0; k < 2; ++k) {
        std::shared_ptr<IGfxImage2D>& face = m_faces[size_t(k)];
        const std::string& name = m_Textures[size_t(Wrap(m_Current + k))];
        if (name.empty()) {
            if (face) {
                std::shared_ptr<IGfxImage2D> old = std::move(face);
                face.reset();
                RemoveGfxObject(old);
            }
            continue;
        }
        if (face) {
            face->SetTextureName(name);
            continue;
        }
        face = CreateGfxImage();
        if (!face)
            continue;
        face->SetTextureName(name);
        face->SetBlendMode(m_AlphaBlendMode);
        face->SetColor(FaceColor());
        face->SetSize(GetWidth(), k == 0 ? GetHeight() : 0.0f);
        face->SetOrder(GetDrawOrder() + 1 + uint32_t(k));
        face->SetVisible(IsVisibleInTree());
        face->SetMatrix(TranslationMatrix(0.0f, 0.0f, 0.0f));
    }
}

void CCipherRotateField::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    for (const std::shared_ptr<IGfxImage2D>& face : m_faces)
        if (face)
            face->SetVisible(IsVisibleInTree());
}

void CCipherRotateField::DetachAll()
{
    for (std::shared_ptr<IGfxImage2D>& face : m_faces)
        face.reset();
    CWidget::DetachAll();
}

void CCipherRotateField::HandleMouseClick(int32_t kind, const vec2* position)
{
    CWidget::HandleMouseClick(kind, position);
    if ((kind != kClickLeft && kind != kClickTouch) || m_turning)
        return;
    if (m_Current == m_SolutionPosition)
        FireEvent("OnWrongSymbolSet");
    m_Target = Wrap(m_Target + 1);
    if (!m_SwitchSound.empty())
        PlaySound(m_SwitchSound);
    m_turning = true;
    m_turnElapsed = 0.0f;
}

void CCipherRotateField::Update(float dt)
{
    CWidget::Update(dt);
    if (!m_turning)
        return;
    m_turnElapsed += dt;
    const float w = GetWidth(), h = GetHeight();
    const std::shared_ptr<IGfxImage2D>&a = m_faces[0], &b = m_faces[1];
    if (m_turnElapsed <= m_SwitchTime) {
        if (a && b) {
            // Face A folds towards the top edge while face B rises with its bottom edge on the field's.
            const float t = m_SwitchTime > 0.0f ? m_turnElapsed / m_SwitchTime : 1.0f;
            a->SetSize(w, (1.0f - t) * h);
            b->SetSize(w, t * h);
            b->SetMatrix(TranslationMatrix(0.0f, (1.0f - t) * h, 0.0f));
        }
        return;
    }
    LandTurn();
}

bool CCipherRotateField::IsInFlight(float& remaining) const
{
    return m_turning || CWidget::IsInFlight(remaining);
}

void CCipherRotateField::FinishFlight()
{
    CWidget::FinishFlight();
    if (m_turning)
        LandTurn();
}

void CCipherRotateField::LandTurn()
{
    m_turning = false;
    m_turnElapsed = m_SwitchTime;
    const float w = GetWidth(), h = GetHeight();
    if (const std::shared_ptr<IGfxImage2D>& a = m_faces[0])
        a->SetSize(w, h);
    if (const std::shared_ptr<IGfxImage2D>& b = m_faces[1])
        b->SetSize(w, 0.0f);
    m_Current = m_Target;
    RebuildFaces();
    for (const std::shared_ptr<IGfxImage2D>& face : m_faces)
        if (face)
            face->SetUVs({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f});
    if (IsCorrect()) {
        FireEvent("OnCorrectSymbolSet");
        FireTrigger("OnSolved");
    }
}

void CCipherRotateField::Solve()
{
    m_Target = m_Current = Wrap(m_SolutionPosition);
    RebuildFaces();
    FireEvent("OnCorrectSymbolSet");
    FireTrigger("OnSolved");
}

void CCipherRotateField::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CWidget::HandleMouseEnter(from, position);
    if (m_Cursor != 0)
        if (std::shared_ptr<CCursor> cursor = CipherRotateField::Cursor())
            cursor->SetCursorType(kCursorEntry, uint32_t(m_Cursor));
}

void CCipherRotateField::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CWidget::HandleMouseLeave(to, position);
    if (m_Cursor != 0)
        if (std::shared_ptr<CCursor> cursor = CipherRotateField::Cursor())
            cursor->SetImageByName(kCursorEntry, std::string());
}

void CCipherRotateField::PostLoad()
{
    CWidget::PostLoad();
    KeepLoadedStripOnItself(*this, "CCipherRotateField::PostLoad", m_SymbolCount, kMaxSymbols,
                            m_LoadedFromSave, m_InitialPosition, m_Current, m_Target);
    RebuildFaces();
    if (!IsInEditor())
        m_LoadedFromSave = true;
}

void CCipherRotateField::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height") {
        for (const std::shared_ptr<IGfxImage2D>& face : m_faces)
            if (face) {
                face->SetSize(GetWidth(), GetHeight());
                face->SetMatrix(TranslationMatrix(0.0f, 0.0f, 0.0f));
            }
    } else if (name == kPropAlphaBlendMode) {
        for (const std::shared_ptr<IGfxImage2D>& face : m_faces)
            if (face)
                face->SetBlendMode(m_AlphaBlendMode);
    } else if (name == "Image Color") {
        for (const std::shared_ptr<IGfxImage2D>& face : m_faces)
            if (face)
                face->SetColor(FaceColor());
    } else if (name.size() == 9 && name.compare(0, 8, "Texture ") == 0) {
        RebuildFaces();
    } else if (name == "Initial position" || name == "Symbol count") {
        // Five texture fields name at most five faces; a wrap needs at least one.
        m_SymbolCount = std::clamp<int32_t>(m_SymbolCount, 1, kMaxSymbols);
        if (IsInEditor()) {
            m_Current = Wrap(m_InitialPosition);
            RebuildFaces();
        }
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCipherRotateField, 0)
{
    bind.Field(kPropAlphaBlendMode, &CCipherRotateField::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Image Color", &CCipherRotateField::m_ImageColor)
        .Description(
            "The color value which the texture pixels will be multiplied by. White skips multiplication.");
    BindFieldArray(bind, &CCipherRotateField::m_Textures, "", "Texture ", 0, FIELD_FILE_NAME,
                   [](FieldBuilder& field, int n) {
                       field.FileFilter(kFilterImages)
                           .Description("Name of the image file to be used as a texture for slot " +
                                        std::to_string(n) + ".");
                   });
    bind.Field("Cursor", &CCipherRotateField::m_Cursor, FIELD_EDITOR_40);
    bind.Field("Initial position", &CCipherRotateField::m_InitialPosition);
    bind.Field("Solution position", &CCipherRotateField::m_SolutionPosition);
    bind.Field("Symbol count", &CCipherRotateField::m_SymbolCount);
    bind.Field("current", &CCipherRotateField::m_Current, FIELD_EDITOR_1);
    bind.Field("target", &CCipherRotateField::m_Target, FIELD_EDITOR_1);
    bind.Field("Loaded From Save", &CCipherRotateField::m_LoadedFromSave, FIELD_EDITOR_1);
    bind.Field("Switch time", &CCipherRotateField::m_SwitchTime);
    bind.Field("Switch sound", &CCipherRotateField::m_SwitchSound);
    ActionList(bind, "OnCorrectSymbolSet");
    ActionList(bind, "OnWrongSymbolSet");
    bind.Function(MakeFunctionDef("Solve", &CCipherRotateField::Solve, FUNCTION_STORY_STEP));
    bind.Event(MakeTriggerDef<void()>("OnSolved"));
}

} // namespace Tovik
