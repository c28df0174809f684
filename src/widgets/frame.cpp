// CFrame: the nine images built from the fields, their layout for the frame's size, content fitting and
// the decorators' update; CFrameDecorator: the placement of its target; the two class registrations.
#include "widgets/frame.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"
#include "reflection/type_info.h"

#include <algorithm>

namespace Tovik {

namespace {

// Draws a frame as one background image and eight border images, and pins decorator targets to its
// corners. Texture names and sizes live in reflected fields; creating, loading or editing first
// brings the images in line with the fields and then runs the layout, which skips an image that
// does not exist. The layout ends by handing the frame to the decorators found in its reflected
// list, and each moves its own target. Slice names, textures, sizes, images and places share one
// index, so the tables must all keep the order of ESlice.
constexpr char kFrameDecoratorsList[] = "Frame Decorators";
constexpr char kTextureDescription[] = "Name of the image file to be used as a texture.";

// Filled during class registration, one handle per slice; OnPropertyChanged compares a changed
// field with them to find the slice index without taking names apart.
FieldHandle s_sliceTextureFields[CFrame::kSliceCount];

// The editor's choice of decorator classes: "...", then "CFrameDecorator" itself (the decorator in use)
// and every class derived from it.
void MakeFrameDecoratorClassList(std::vector<std::string>& values, CRttiClass*)
{
    // Rebuilt from scratch, so a repeated call adds no duplicates. Without the base class or the
    // type system the list holds just "...".
    values.clear();
    values.push_back("...");
    auto base = FindClassByName("CFrameDecorator");
    CRTTISystem* rtti = CRTTISystem::Get();
    if (!base || !rtti)
        return;
    values.push_back(base->GetName());
    for (unsigned i = 0; i < rtti->GetTypeCount(); ++i) {
        const auto& type = rtti->GetTypeAt(i);
        // The base is already listed above, so it is skipped here to keep it from appearing twice.
        if (type && type != base && type->IsClassRecord() && type->IsKindOf(base))
            values.push_back(type->GetName());
    }
}

// A pure translation by (x, y).
matrix4 Translation(float x, float y)
{
    return TranslationMatrix(x, y, 0.0f);
}

} // namespace

// Pointers to members let one loop serve eight separately named fields: this->*kSliceTextures[2]
// is m_LeftEdgeTexture.
std::string CFrame::*const CFrame::kSliceTextures[kSliceCount] = {
    &CFrame::m_TopEdgeTexture,          &CFrame::m_BottomEdgeTexture,        &CFrame::m_LeftEdgeTexture,
    &CFrame::m_RightEdgeTexture,        &CFrame::m_TopLeftCornerTexture,     &CFrame::m_TopRightCornerTexture,
    &CFrame::m_BottomLeftCornerTexture, &CFrame::m_BottomRightCornerTexture,
};

vec2 CFrame::*const CFrame::kSliceSizes[kSliceCount] = {
    &CFrame::m_TopEdgeSize,          &CFrame::m_BottomEdgeSize,        &CFrame::m_LeftEdgeSize,
    &CFrame::m_RightEdgeSize,        &CFrame::m_TopLeftCornerSize,     &CFrame::m_TopRightCornerSize,
    &CFrame::m_BottomLeftCornerSize, &CFrame::m_BottomRightCornerSize,
};

// Returns a reference, so both the names and the empty string given for an index outside 0 to 7
// are function statics that outlive the call.
const std::string& CFrame::GetSliceName(int slice)
{
    static const std::string names[kSliceCount] = {
        "Top Edge",        "Bottom Edge",      "Left Edge",          "Right Edge",
        "Top Left Corner", "Top Right Corner", "Bottom Left Corner", "Bottom Right Corner",
    };
    static const std::string none;
    return slice >= 0 && slice < kSliceCount ? names[slice] : none;
}

CFrame::CFrame() = default;
CFrame::~CFrame() = default;

void CFrame::ApplyClassDefaults()
{
    if (GetClassName() != "CFrame")
        return;
    if (std::shared_ptr<IProperty> noInput = FindProperty(kPropNoInput, ""))
        noInput->SetBool(true);
}

// Brings one slice's image in line with its fields: created on first need, removed when the
// texture name is empty. The size set here is the stored one; Layout replaces it with the size for
// the slice's place, so callers run Layout afterwards.
void CFrame::UpdateSlice(int slice, bool measure)
{
    std::shared_ptr<IGfxImage2D>& image = m_SliceImages[slice];
    const std::string& texture = this->*kSliceTextures[slice];
    if (texture.empty()) {
        if (image) {
            // The member is emptied before RemoveGfxObject runs, so GetSliceImage already returns
            // null during that call. The stored size is kept and Layout still counts it: a corner
            // without a texture keeps its room.
            std::shared_ptr<IGfxImage2D> old = std::move(image);
            image.reset();
            RemoveGfxObject(old);
        }
        return;
    }
    if (!image)
        image = CreateGfxImage();
    std::shared_ptr<IGfxImage2D> held = image;
    if (!held)
        return;
    held->SetTextureName(texture);
    vec2& size = this->*kSliceSizes[slice];
    // Must follow SetTextureName, since the dimensions read here are those of the named texture.
    // Only an edited texture field asks for this; creation and loading keep the sizes held in the
    // fields.
    if (measure)
        size = vec2{held->GetTextureWidth(), held->GetTextureHeight()};
    held->SetBlendMode(1);
    held->SetColor(GetEffectiveColor());
    held->SetSize(size.x, size.y);
    held->SetVisible(IsVisibleInTree());
}

void CFrame::UpdateSlices()
{
    for (int i = 0; i < kSliceCount; ++i)
        UpdateSlice(i, false);
}

// Follows the same steps as a slice, but sets no size: the background has no size field and gets
// its extent from the frame's size and margin in Layout.
void CFrame::UpdateBackground()
{
    if (m_BackgroundTexture.empty()) {
        if (m_BackgroundImage) {
            std::shared_ptr<IGfxImage2D> old = std::move(m_BackgroundImage);
            m_BackgroundImage.reset();
            RemoveGfxObject(old);
        }
        return;
    }
    if (!m_BackgroundImage)
        m_BackgroundImage = CreateGfxImage();
    std::shared_ptr<IGfxImage2D> image = m_BackgroundImage;
    if (!image)
        return;
    image->SetTextureName(m_BackgroundTexture);
    image->SetBlendMode(0);
    image->SetColor(GetEffectiveColor());
    image->SetVisible(IsVisibleInTree());
}

// Positions count from the frame's top left corner, y growing towards the bottom edge. Corners
// keep their stored size, edges stretch along one axis. With W = 200 and both top corners 16 wide,
// the top edge starts at 14 and is 200 - 16 - 16 + 4 = 172 wide, so it ends at 186, 2 units past
// the start of the right corner at 184.
void CFrame::Layout()
{
    const float W = m_Width;
    const float H = m_Height;
    const vec2& T = m_TopEdgeSize;
    const vec2& B = m_BottomEdgeSize;
    const vec2& L = m_LeftEdgeSize;
    const vec2& R = m_RightEdgeSize;
    const vec2& TL = m_TopLeftCornerSize;
    const vec2& TR = m_TopRightCornerSize;
    const vec2& BL = m_BottomLeftCornerSize;
    const vec2& BR = m_BottomRightCornerSize;
    // x, y, width, height of each slice; the edges reach 2 units under the corners at each end.
    const float place[kSliceCount][4] = {
        {TL.x - 2.0f, 0.0f, W - TL.x - TR.x + 4.0f, T.y},
        {BL.x - 2.0f, H - B.y, W - BL.x - BR.x + 4.0f, B.y},
        {0.0f, TL.y - 2.0f, L.x, H - TL.y - BL.y + 4.0f},
        {W - R.x, TR.y - 2.0f, R.x, H - TR.y - BR.y + 4.0f},
        {0.0f, 0.0f, TL.x, TL.y},
        {W - TR.x, 0.0f, TR.x, TR.y},
        {0.0f, H - BL.y, BL.x, BL.y},
        {W - BR.x, H - BR.y, BR.x, BR.y},
    };
    for (int i = 0; i < kSliceCount; ++i) {
        std::shared_ptr<IGfxImage2D> image = m_SliceImages[i];
        if (!image)
            continue;
        image->SetMatrix(Translation(place[i][0], place[i][1]));
        image->SetSize(place[i][2], place[i][3]);
    }
    // Margins that together exceed the frame would give a negative extent, so it is held at 0: W =
    // 20 with a margin of 15 gives max(0, -10) = 0.
    if (std::shared_ptr<IGfxImage2D> background = m_BackgroundImage) {
        background->SetMatrix(Translation(m_Margin.x, m_Margin.y));
        background->SetSize(std::max(0.0f, W - 2.0f * m_Margin.x), std::max(0.0f, H - 2.0f * m_Margin.y));
    }
    UpdateDecorators();
}

// Finds the list through its reflected field, so the name must stay the one used at registration.
// Apply needs a shared pointer, hence the cast from the frame's own object handle instead of this.
// Listed objects of other classes are skipped.
void CFrame::UpdateDecorators()
{
    std::shared_ptr<CClassTypeInfo> cls = GetClass();
    std::shared_ptr<CClassField> field = cls ? cls->FindFieldByName(kFrameDecoratorsList, "") : nullptr;
    HierarchyObjectPtr self = GetSelfObject();
    std::shared_ptr<CFrame> frame = CastByClassDescriptor<CFrame>(self);
    if (!field || !frame)
        return;
    std::shared_ptr<CHierarchyObjectCollection> list = CollectFieldObjects(self, field);
    for (uint32_t i = 0; i < list->Count(); ++i)
        if (auto decorator = CastByClassDescriptor<CFrameDecorator>(list->GetObjectAt(i)))
            decorator->Apply(frame);
}

bool CFrame::FitToContent(const std::shared_ptr<CHierarchyObject2D>& content)
{
    if (!content)
        return false;
    return SetContentSize(content->GetWidth(), content->GetHeight());
}

// With a margin of 8 on both axes, content of 100 x 50 makes the frame 116 x 66; a margin of -60
// would make the width 100 - 120 = -20, which becomes 0.
bool CFrame::SetContentSize(float width, float height)
{
    // Copied before the setters run, so that the value written back is surely the old position.
    const vec2 position = GetPosition();
    SetWidth(std::max(0.0f, width + 2.0f * m_Margin.x));
    SetHeight(std::max(0.0f, height + 2.0f * m_Margin.y));
    SetPosition(position);
    return true;
}

void CFrame::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // During loading the build is left to PostLoad, which runs the same three steps in the same
    // order: images first, because Layout can only place images that exist.
    if (loading)
        return;
    UpdateSlices();
    UpdateBackground();
    Layout();
}

void CFrame::PostLoad()
{
    CWidget::PostLoad();
    UpdateSlices();
    UpdateBackground();
    Layout();
}

void CFrame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // These fields affect placement only, so no image is created or removed. "Margin" and
    // "Background Texture" must match the names given at registration.
    if (name == kPropWidth || name == kPropHeight || name == "Margin") {
        Layout();
        return;
    }
    if (name == "Background Texture") {
        UpdateBackground();
        Layout();
        return;
    }
    for (int i = 0; i < kSliceCount; ++i) {
        // The handles are weak. The field is known to be non-null here, so an unset or expired
        // handle, which locks to null, cannot match it.
        if (s_sliceTextureFields[i].field.lock() == field) {
            // A new texture brings its own dimensions, so the stored size is measured again and
            // the neighbouring slices move with it.
            UpdateSlice(i, true);
            Layout();
            return;
        }
    }
}

void CFrame::RefreshDrawOrder(bool changed)
{
    CHierarchyObject2D::RefreshDrawOrder(changed);
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    // Numbers are requested from back to front. A missing image takes none, which leaves the
    // relative order of the others as it is.
    if (m_BackgroundImage)
        m_BackgroundImage->SetOrder(uint32_t(renderer->NextDrawOrder()));
    for (const std::shared_ptr<IGfxImage2D>& image : m_SliceImages)
        if (image)
            image->SetOrder(uint32_t(renderer->NextDrawOrder()));
}

void CFrame::OnTransformChanged()
{
    CWidget::OnTransformChanged();
    UpdateDecorators();
}

TOVIK_IMPLEMENT_CLASS(CFrame, 0)
{
    bind.Group("Graphics");
    bind.Field("Margin", &CFrame::m_Margin);
    // The slice name is the prefix, giving "Top Edge Texture" and "Top Edge Size". Handle stores
    // the texture field in the slot of the same index, on which OnPropertyChanged relies.
    for (int i = 0; i < kSliceCount; ++i) {
        const std::string& position = GetSliceName(i);
        bind.Field(position + " Texture", kSliceTextures[i], FIELD_FILE_NAME)
            .FileFilter(kFilterImages)
            .Description(kTextureDescription)
            .Handle(s_sliceTextureFields[i]);
        bind.Field(position + " Size", kSliceSizes[i], FIELD_EDITOR_1);
    }
    bind.Field("Background Texture", &CFrame::m_BackgroundTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description(kTextureDescription);
    bind.Add(MakeEventField("", kFrameDecoratorsList), FIELD_EVENT_SLOT).Values(MakeFrameDecoratorClassList);
    bind.Group("");
}

// ---- CFrameDecorator ----------------------------------------------------------------------------------

CFrameDecorator::CFrameDecorator() = default;

CFrameDecorator::~CFrameDecorator()
{
    m_TargetObject.Reset();
}

void CFrameDecorator::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    Reposition();
}

void CFrameDecorator::OnCreated(bool loading)
{
    CHierarchyObject::OnCreated(loading);
    if (!loading)
        Reposition();
}

// Starts at the chosen corner, moves along at most one axis and writes the result as the target's
// position. The direction holds the signs that point into the frame, so a positive offset goes
// inwards from whichever corner is chosen.
void CFrameDecorator::Apply(const std::shared_ptr<CFrame>& frame)
{
    if (!frame)
        return;
    std::shared_ptr<CHierarchyObject2D> target = m_TargetObject.Lock();
    if (!target)
        return;
    const float W = frame->GetWidth();
    const float H = frame->GetHeight();
    vec2 anchor{0.0f, 0.0f};
    vec2 direction{1.0f, 1.0f};
    // A corner value without a case means top left; that includes the 1 in the default 0x31. The
    // axis bits of that default, 0x30, match neither axis below, so it applies no shift.
    switch (m_Positioning & kCornerMask) {
    case kCornerTopRight:
        anchor = {W, 0.0f};
        direction = {-1.0f, 1.0f};
        break;
    case kCornerBottomLeft:
        anchor = {0.0f, H};
        direction = {1.0f, -1.0f};
        break;
    case kCornerBottomRight:
        anchor = {W, H};
        direction = {-1.0f, -1.0f};
        break;
    default:
        break;
    }
    const bool percent = (m_Positioning & kOffsetPercent) != 0;
    // The shift is rounded half up on the signed value and truncated toward zero.
    switch (m_Positioning & kAxisMask) {
    case kAxisHorizontal: {
        // A percentage is taken of the side the offset runs along: W = 200 and an offset of 25
        // give d = 50, and from a left corner int(50.5) moves the anchor by 50.
        const float d = percent ? W * m_Offset / 100.0f : m_Offset;
        anchor.x += float(int(direction.x * d + 0.5f));
        break;
    }
    case kAxisVertical: {
        const float d = percent ? H * m_Offset / 100.0f : m_Offset;
        anchor.y += float(int(direction.y * d + 0.5f));
        break;
    }
    default:
        break;
    }
    // The anchor counts from the frame's top left, the target's position from its pivot. With a
    // frame of 200 x 100, a pivot of (50, 20) and no shift, the bottom right anchor (200, 100)
    // becomes (150, 80).
    const vec2& pivot = frame->GetPivot();
    target->SetPosition(vec2{anchor.x - pivot.x, anchor.y - pivot.y});
}

// The walk starts at the parent and ends at the first frame, so with nested frames the innermost
// one counts, even if Apply then finds no target to move.
void CFrameDecorator::Reposition()
{
    for (HierarchyObjectPtr walk = GetParentObject(); walk; walk = walk->GetParentObject()) {
        if (auto frame = CastByClassDescriptor<CFrame>(walk)) {
            Apply(frame);
            return;
        }
    }
}

TOVIK_IMPLEMENT_CLASS(CFrameDecorator, CLASS_MARK_8)
{
    bind.Field("Target object", &CFrameDecorator::m_TargetObject);
    bind.Field("Positioning", &CFrameDecorator::m_Positioning, FIELD_EDITOR_40);
    bind.Field("Offset", &CFrameDecorator::m_Offset);
}

} // namespace Tovik
