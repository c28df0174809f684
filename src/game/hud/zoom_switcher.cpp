// The zoom switchers: conditions and the open gate, opening a zoom or a pop-up (with the pop-up's part of
// the open record), the picture pop-up's texture name, the hover cursor and highlight, the switch-off of
// an expired target, and the binding blocks of the three classes.
#include "game/hud/zoom_switcher.h"

#include "core/zull.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/items/item.h"
#include "game/scene/object_highlight_settings.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"

#include <algorithm>

namespace Tovik {

namespace {

std::shared_ptr<CCursor> ZoomSwitcherCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

const SHighlightGroup* ZoomSwitcherHighlightGroup()
{
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    return settings ? &settings->m_ZoomSwitcher : nullptr;
}

} // namespace

// ---- CZoomSwitcher ---------------------------------------------------------------------------------------

CZoomSwitcher::CZoomSwitcher() = default;
CZoomSwitcher::~CZoomSwitcher() = default;

std::shared_ptr<CZoomContent> CZoomSwitcher::GetZoomContent()
{
    return m_Target.Lock();
}

bool CZoomSwitcher::CheckConditions()
{
    return CHierarchyObject::CheckConditions("Conditions", true);
}

bool CZoomSwitcher::IsInteractive()
{
    if (!CGameObject::IsActive() || !CheckConditions())
        return false;
    std::shared_ptr<CZoomContent> target = m_Target.Lock();
    return target && !target->IsExpired();
}

bool CZoomSwitcher::PassesOpenGate()
{
    if (!CheckConditions() || !IsInteractive())
        return false;
    return !CZoomScene::IsAnyZoomOpen() || IsInCurrentScene();
}

void CZoomSwitcher::ShowTarget(const std::shared_ptr<CZoomContent>& target)
{
    const auto self = GetSelfObject();
    if (TurnsOffGlimmeringAfterVisit())
        EnableGlimmering(false);
    target->ShowFrom(self);
    FireEvent("OnCloseUp");
}

void CZoomSwitcher::OpenZoom()
{
    std::shared_ptr<CZoomContent> target = m_Target.Lock();
    if (!target || target->IsVisibleInTree())
        return;
    ShowTarget(target);
}

void CZoomSwitcher::HandleMouseClick(int32_t kind, const vec2* position)
{
    const auto self = GetSelfObject();
    CGameObject::HandleMouseClick(kind, position);
    if ((kind == kClickLeft || kind == kClickTouch) && PassesOpenGate())
        OpenZoom();
}

void CZoomSwitcher::UseOnObject(const std::shared_ptr<CHierarchyObject>& item)
{
    if (item && PassesOpenGate())
        OpenZoom();
}

void CZoomSwitcher::UseItemOnObject(const std::shared_ptr<CItem>& item)
{
    UseOnObject(item);
}

bool CZoomSwitcher::TriggerUse(const std::shared_ptr<CHierarchyObject>& context)
{
    if (!context || !PassesOpenGate())
        return false;
    OpenZoom();
    return true;
}

void CZoomSwitcher::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CGameObject::HandleMouseEnter(from, position);
    if (IsInteractive())
        if (std::shared_ptr<CCursor> cursor = ZoomSwitcherCursor())
            cursor->SetCursorType(kHoverCursorLayer, uint32_t(GetHoverCursorType()));
    const SHighlightGroup* group = ZoomSwitcherHighlightGroup();
    if (!group || !group->enabled || GetTextureName().empty())
        return;
    if (!m_highlight) {
        m_highlight = CreateGfxImage();
        if (!m_highlight)
            return;
        m_highlight->SetBlendMode(kHighlightBlend);
        m_highlight->SetTextureName(GetTextureName());
        m_highlight->SetSize(GetWidth(), GetHeight());
        m_highlight->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        m_highlight->SetVisible(true);
    }
    m_highlightFade = kFadingIn;
}

void CZoomSwitcher::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CGameObject::HandleMouseLeave(to, position);
    if (std::shared_ptr<CCursor> cursor = ZoomSwitcherCursor())
        cursor->SetImageByName(kHoverCursorLayer, "");
    if (m_highlight)
        m_highlightFade = kFadingOut;
}

void CZoomSwitcher::ApplyHighlightColor()
{
    const SHighlightGroup* group = ZoomSwitcherHighlightGroup();
    if (!m_highlight || !group)
        return;
    color value = GetEffectiveColor();
    value.a *= m_highlightAlpha * group->intensity;
    m_highlight->SetColor(value);
}

void CZoomSwitcher::Update(float dt)
{
    CGameObject::Update(dt);
    // An expired target switches the switcher's input off for good.
    if (CGameObject::IsActive() && CheckConditions())
        if (std::shared_ptr<CZoomContent> target = m_Target.Lock(); target && target->IsExpired())
            DisableInput();
    const SHighlightGroup* group = ZoomSwitcherHighlightGroup();
    if (!group)
        return;
    if (m_highlightFade == kFadingIn) {
        m_highlightAlpha += dt / std::max(group->fadeInTime, kMinFadeTime);
        if (m_highlightAlpha >= 1.0f) {
            m_highlightAlpha = 1.0f;
            m_highlightFade = kIdle;
        }
    } else if (m_highlightFade == kFadingOut) {
        m_highlightAlpha -= dt / std::max(group->fadeOutTime, kMinFadeTime);
        if (m_highlightAlpha <= 0.0f) {
            m_highlightAlpha = 0.0f;
            m_highlightFade = kIdle;
        }
    }
    ApplyHighlightColor();
}

void CZoomSwitcher::ApplyColorToGfx()
{
    CGameObject::ApplyColorToGfx();
    ApplyHighlightColor();
}

void CZoomSwitcher::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (field && m_highlight && (field->GetName() == "Width" || field->GetName() == "Height"))
        m_highlight->SetSize(GetWidth(), GetHeight());
}

void CZoomSwitcher::DetachAll()
{
    CHierarchyObject2D::DetachAll();
    m_Target.Reset();
}

TOVIK_IMPLEMENT_CLASS(CZoomSwitcher, 0)
{
    bind.Add(MakeEventField("", "Conditions"), FIELD_EVENT_SLOT).Values(MakeConditionClassList);
    bind.EventSlot("OnCloseUp").Values(&MakeActionClassList).Group("Events");
    bind.Field("Target", &CZoomSwitcher::m_Target)
        .Description("Select the ZoomContent object which this switcher should open.");
    bind.Flag("Turn off glimmering after visit", CZoomSwitcher::kTurnOffGlimmeringAfterVisit);
    bind.Function(MakeFunctionDef("UseOnObject", &CZoomSwitcher::UseItemOnObject));
}

// ---- CPopupSwitcher --------------------------------------------------------------------------------------

CPopupSwitcher::CPopupSwitcher() = default;
CPopupSwitcher::~CPopupSwitcher() = default;

void CPopupSwitcher::OnCreated(bool loading)
{
    CZoomSwitcher::OnCreated(loading);
    if (!loading)
        SetObjectWord(GetObjectWord() | kTurnOffGlimmeringAfterVisit);
    if (IsInEditorMap())
        RegisterMechanicsSound(kFindingSound);
}

void CPopupSwitcher::FillZoomOpenInfo(SZoomOpenInfo& info)
{
    if (std::shared_ptr<CWidget> hideTarget = m_HideTarget.Lock()) {
        info.HasEndPosition = true;
        info.EndPosition = hideTarget->GetWorldPosition();
    }
    info.HideSourceWhileOpen = false;
    info.ScaleFromSourceOnOpen = true;
    if (m_UseCustomSize) {
        info.UseCustomSourceSize = true;
        info.CustomSourceSize = vec2{m_StartWidth, m_StartHeight};
    }
    info.HasRotation = true;
    info.Rotation = m_StartRotation;
    info.ShowPopUpParticles = true;
    info.ScaleToSourceOnClose = true;
}

void CPopupSwitcher::TryClick()
{
    if (m_Target.Lock())
        FireEvent("OnCloseUp");
}

void CPopupSwitcher::OpenZoom()
{
    const auto self = GetSelfObject();
    if (std::shared_ptr<CZoomContent> target = m_Target.Lock())
        ShowTarget(target);
    if (m_FadeOnPick)
        FadeOutDefault();
}

TOVIK_IMPLEMENT_CLASS(CPopupSwitcher, 0)
{
    bind.Group("Logic");
    bind.Field("Hide Target", &CPopupSwitcher::m_HideTarget).Group("Zoom Params");
    bind.Field("Start Rotation", &CPopupSwitcher::m_StartRotation, FIELD_ANGLE)
        .Group("Zoom Params")
        .CharParam(2)
        .Step(0.01f);
    bind.Field("Start Width", &CPopupSwitcher::m_StartWidth).Group("Zoom Params");
    bind.Field("Start Height", &CPopupSwitcher::m_StartHeight).Group("Zoom Params");
    bind.Field("Use Custom Size", &CPopupSwitcher::m_UseCustomSize).Group("Zoom Params");
    bind.Field("Fade On Pick", &CPopupSwitcher::m_FadeOnPick);
    bind.Field("Cursor", &CPopupSwitcher::m_Cursor, FIELD_EDITOR_40);
}

// ---- CSGPopupSwitcher ------------------------------------------------------------------------------------

CSGPopupSwitcher::CSGPopupSwitcher() = default;
CSGPopupSwitcher::~CSGPopupSwitcher() = default;

std::string CSGPopupSwitcher::StripThumbSuffix(const std::string& textureName)
{
    static const std::string thumb = "_thumb";
    const size_t at = textureName.rfind(thumb);
    if (at == std::string::npos)
        return textureName;
    return textureName.substr(0, at) + textureName.substr(at + thumb.size());
}

void CSGPopupSwitcher::PostLoad()
{
    CPopupSwitcher::PostLoad();
    if (m_PopupTextureName.empty() || IsInEditorMap())
        m_PopupTextureName = StripThumbSuffix(GetTextureName());
    LoadTexture();
}

void CSGPopupSwitcher::OpenZoom()
{
    if (std::shared_ptr<CZoomContent> target = m_Target.Lock())
        target->SetTextureName(m_PopupTextureName);
    CPopupSwitcher::OpenZoom();
}

TOVIK_IMPLEMENT_CLASS(CSGPopupSwitcher, 0)
{
    bind.Field("Popup Texture Name", &CSGPopupSwitcher::m_PopupTextureName, FIELD_FILE_NAME)
        .Description("Name of the image file to be used as a texture for this popUp.")
        .FileFilter(kFilterImages);
}

} // namespace Tovik
