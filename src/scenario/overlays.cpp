// Text and texture overlays, the dock object and the link, with their registrations.
#include "scenario/overlays.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/text_drawable.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "scenario/base_scene_2d.h"

#include <cmath>

namespace Tovik {

namespace {

// A null field matches no name, so the text overlay's OnPropertyChanged can test its cases without
// a null check first.
bool Named(const std::shared_ptr<CClassField>& field, const char* name)
{
    return field && field->GetName() == name;
}

// The pulse phase that every texture overlay's FadeTest advances.
float s_fadeTestPhase = 0.0f;

} // namespace

// ---- CTextOverlay --------------------------------------------------------------------------------------

CTextOverlay::CTextOverlay() = default;
CTextOverlay::~CTextOverlay() = default;

// Without an engine or a locale system the raw caption is returned, so the overlay shows its
// dictionary key instead of nothing.
std::string CTextOverlay::GetLocalisedCaption() const
{
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    return locale ? locale->GetText(m_Caption.c_str()) : m_Caption;
}

void CTextOverlay::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::SetHierarchy(hierarchy);
    // Created only once: moving to another hierarchy keeps the existing object. After DetachAll
    // has dropped it, the next call makes a new one, which gets its caption, font and colour in
    // RefreshText.
    if (!m_text)
        m_text = CreateGfxText();
}

void CTextOverlay::DetachAll()
{
    CHierarchyObject2D::DetachAll();
    m_text.reset();
}

void CTextOverlay::OnCreated(bool loading)
{
    CHierarchyObject2D::OnCreated(loading);
    // During loading the refresh waits for PostLoad, when the stored caption and font are in
    // place.
    if (!loading)
        RefreshText();
}

void CTextOverlay::OnGfxResourcesLoaded()
{
    CHierarchyObject2D::OnGfxResourcesLoaded();
    RefreshText();
}

void CTextOverlay::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    RefreshText();
}

// Replaces only the translated text. The new size is picked up by the next Update.
void CTextOverlay::RefreshTexts()
{
    if (std::shared_ptr<IGfxText2D> text = m_text)
        text->SetText(GetLocalisedCaption());
}

void CTextOverlay::RefreshText()
{
    // The local pointer keeps the text object alive for the whole function, even if one of the
    // calls below clears m_text.
    std::shared_ptr<IGfxText2D> text = m_text;
    if (!text)
        return;
    text->SetText(GetLocalisedCaption());
    text->SetFont(m_FontName);
    // The size is measured after text and font are set, since both affect it. Measuring earlier
    // would give the size of the previous content.
    SetWidth(text->GetTextWidth());
    SetHeight(text->GetTextHeight());
    text->SetColor(GetEffectiveColor());
    text->SetVisible(IsVisibleInTree());
}

void CTextOverlay::Update(float dt)
{
    CHierarchyObject2D::Update(dt);
    if (std::shared_ptr<IGfxText2D> text = m_text) {
        // OnPropertyChanged changes text or font without measuring, so the size is brought up to
        // date here. A width or height set by hand therefore lasts only until the next update
        // while a text object exists.
        SetWidth(text->GetTextWidth());
        SetHeight(text->GetTextHeight());
    }
}

void CTextOverlay::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject2D::OnPropertyChanged(field);
    std::shared_ptr<IGfxText2D> text = m_text;
    if (!text)
        return;
    if (Named(field, "Font Name"))
        text->SetFont(m_FontName);
    else if (Named(field, "Caption"))
        text->SetText(GetLocalisedCaption());
    else if (Named(field, kPropColor))
        text->SetColor(GetEffectiveColor());
}

TOVIK_IMPLEMENT_CLASS(CTextOverlay, 0)
{
    bind.Group("");
    bind.Field("Space Width", &CTextOverlay::m_SpaceWidth)
        .Description("Specifies the spacing between characters.");
    bind.Field("Font Name", &CTextOverlay::m_FontName, FIELD_FONT_NAME)
        .Description("Specifies font name to use for rendering, as defined in the font script.");
    bind.Field("Caption", &CTextOverlay::m_Caption, FIELD_TEXT)
        .Description("Select a key from the dictionary to allow this object to display localized text.");
}

// ---- CTextureOverlay -----------------------------------------------------------------------------------

CTextureOverlay::CTextureOverlay() = default;
CTextureOverlay::~CTextureOverlay() = default;

void CTextureOverlay::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::SetHierarchy(hierarchy);
    if (!m_image)
        m_image = CreateGfxImage();
}

void CTextureOverlay::DetachAll()
{
    CHierarchyObject2D::DetachAll();
    m_image.reset();
}

void CTextureOverlay::OnCreated(bool loading)
{
    CHierarchyObject2D::OnCreated(loading);
    // As with the text overlay, a loading object is refreshed from PostLoad instead.
    if (!loading)
        RefreshImage();
}

void CTextureOverlay::OnGfxResourcesLoaded()
{
    CHierarchyObject2D::OnGfxResourcesLoaded();
    RefreshImage();
}

void CTextureOverlay::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    RefreshImage();
}

// Needs m_image to be set. Both callers, RefreshImage and OnPropertyChanged, return early when it
// is not, and a new caller has to do the same.
void CTextureOverlay::ApplyCoords()
{
    m_image->SetUVRect(m_CoordsLeft, m_CoordsTop, m_CoordsRight, m_CoordsBottom);
}

// Pushes the overlay's state to the image in one go, which a newly created image needs. Later
// edits go through OnPropertyChanged, which sends only the part that changed.
void CTextureOverlay::RefreshImage()
{
    std::shared_ptr<IGfxImage2D> image = m_image;
    if (!image)
        return;
    image->SetSize(m_Width, m_Height);
    image->SetTextureName(m_TextureName);
    image->SetVisible(IsVisibleInTree());
    image->SetBlendMode(m_AlphaBlendMode);
    ApplyCoords();
    image->SetColor(GetEffectiveColor());
}

void CTextureOverlay::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject2D::OnPropertyChanged(field);
    std::shared_ptr<IGfxImage2D> image = m_image;
    if (!image || !field)
        return;
    const std::string& name = field->GetName();
    if (name == kPropWidth || name == kPropHeight)
        image->SetSize(m_Width, m_Height);
    else if (name == "Texture Name")
        image->SetTextureName(m_TextureName);
    else if (name == "Alpha Blend Mode")
        image->SetBlendMode(m_AlphaBlendMode);
    else if (name == kPropColor)
        image->SetColor(GetEffectiveColor());
    else if (name.rfind("Coords (", 0) == 0)
        ApplyCoords();
}

void CTextureOverlay::FadeTest()
{
    // The first call gives a phase of 0.05 and a value of about 0.05. The value peaks near 1 after
    // some 31 calls and is back near 0 after about 63, as the absolute sine repeats every pi.
    // Calls on different overlays add to the same phase.
    s_fadeTestPhase += 0.05f;
    const float v = std::fabs(std::sin(s_fadeTestPhase));
    if (std::shared_ptr<IProperty> property = FindProperty(kPropColor, ""))
        property->SetColor({v, v, v, v});
}

TOVIK_IMPLEMENT_CLASS(CTextureOverlay, 0)
{
    bind.Group("");
    bind.Field("Texture Name", &CTextureOverlay::m_TextureName, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for this object.");
    bind.Field("Alpha Blend Mode", &CTextureOverlay::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Color texture", &CTextureOverlay::m_ColorTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a color texture for this object.");
    // Pairs each name suffix with its member, so one loop can bind the four fields with the same
    // settings. "Coords" plus a suffix must keep starting with "Coords (", or OnPropertyChanged
    // will no longer recognise the edit.
    const struct {
        const char* side;
        float CTextureOverlay::*member;
    } coords[] = {{" (Top)", &CTextureOverlay::m_CoordsTop},
                  {" (Bottom)", &CTextureOverlay::m_CoordsBottom},
                  {" (Left)", &CTextureOverlay::m_CoordsLeft},
                  {" (Right)", &CTextureOverlay::m_CoordsRight}};
    for (const auto& c : coords)
        bind.Field(std::string("Coords") + c.side, c.member)
            .Step(0.05f)
            .CharParam(4)
            .Description("Texture coordinates");
    bind.Function(MakeFunctionDef("FadeTest", &CTextureOverlay::FadeTest));
}

// ---- CDockObject2D -------------------------------------------------------------------------------------

CDockObject2D::CDockObject2D() = default;
CDockObject2D::~CDockObject2D() = default;

void CDockObject2D::OnCreated(bool loading)
{
    CHierarchyObject2D::OnCreated(loading);
    if (!loading)
        Dock();
}

void CDockObject2D::OnGfxResourcesLoaded()
{
    CHierarchyObject2D::OnGfxResourcesLoaded();
    Dock();
}

void CDockObject2D::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    Dock();
}

void CDockObject2D::OnTransformChanged()
{
    CHierarchyObject2D::OnTransformChanged();
    // Keeps the object at its dock after a move from elsewhere. A position set by hand is replaced
    // as long as a scene is found.
    Dock();
}

void CDockObject2D::Dock()
{
    // Placing the object rebuilds its transform, which asks for the dock again.
    if (m_docking)
        return;
    std::shared_ptr<CBaseScene2D> scene = CastByClassDescriptor<CBaseScene2D>(GetScene());
    if (!scene)
        return;
    // Set only after the scene check, so the early return leaves it clear. A return added further
    // down must reset it, or the object would never dock again.
    m_docking = true;
    const SZoomLimits& limits = scene->GetOwnZoomLimits();
    // The room left over once the object is inside the limits. With limits from (0, 0) to (800,
    // 600) and a size of 200 by 100, freeX is 600 and freeY 500: centred gives an offset of 300
    // across, bottom gives 500 down. An object wider than the area gets a negative value, so
    // centring lets it stick out equally on both sides.
    const float freeX = (limits.bottomRight.x - limits.topLeft.x) - m_Width;
    const float freeY = (limits.bottomRight.y - limits.topLeft.y) - m_Height;
    // An alignment value that is neither centre nor right counts as left; the vertical case falls
    // back to top in the same way.
    const float dx = m_HorizontalAlign == kAlignCentre  ? freeX * 0.5f
                     : m_HorizontalAlign == kAlignRight ? freeX
                                                        : 0.0f;
    const float dy = m_VerticalAlign == kAlignCentre   ? freeY * 0.5f
                     : m_VerticalAlign == kAlignBottom ? freeY
                                                       : 0.0f;
    // Only a real move: placing it again would mark the transform stale at every rebuild.
    const vec2 target = scene->SceneToScreen({limits.topLeft.x + dx, limits.topLeft.y + dy});
    const vec2 now = GetWorldPosition();
    if (std::fabs(now.x - target.x) > 1e-4f || std::fabs(now.y - target.y) > 1e-4f)
        SetWorldPosition(target);
    m_docking = false;
}

TOVIK_IMPLEMENT_CLASS(CDockObject2D, 0)
{
    bind.Group("");
    // Both alignment fields run Dock on a change, so the object moves at once and does not wait
    // for the next transform change.
    bind.Field("Horizontal Align", &CDockObject2D::m_HorizontalAlign, FIELD_EDITOR_40)
        .OnChange(&CDockObject2D::Dock);
    bind.Field("Vertical Align", &CDockObject2D::m_VerticalAlign, FIELD_EDITOR_40)
        .OnChange(&CDockObject2D::Dock);
}

// ---- CLink ---------------------------------------------------------------------------------------------

CLink::CLink() = default;
CLink::~CLink() = default;

TOVIK_IMPLEMENT_CLASS(CLink, 0)
{
    // Neither field has a change handler here, unlike the alignments of CDockObject2D.
    bind.Field("Shared", &CLink::m_Shared)
        .Description("Select this flag to indicate that this object is shared among different locations.");
    bind.Field("Target", &CLink::m_Target).Description("Target object name.");
}

} // namespace Tovik
