// CUVPanel: hands its texture rectangle and tiling to the drawable when they change, and its registration.
#include "widgets/uv_panel.h"

#include "gfx/gfx_image_2d.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"

namespace Tovik {

namespace {
// The editor names of the four coordinates: "Coords" and the side.
const std::string& CoordName(int side)
{
    // Passes the texture coordinates and the tiling flag on to the drawable when one of these
    // fields changes. CoordName gives the registration and the change test the same names, so the
    // two cannot drift apart. Its table is built on the first call, and side must be 0 to 3, as it
    // is not checked.
    static const std::string names[4] = {
        std::string(kPropCoords) + " (Top)",
        std::string(kPropCoords) + " (Bottom)",
        std::string(kPropCoords) + " (Left)",
        std::string(kPropCoords) + " (Right)",
    };
    return names[side];
}
} // namespace

CUVPanel::CUVPanel() = default;
CUVPanel::~CUVPanel() = default;

void CUVPanel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    // Without a drawable the new values just stay in the fields, where GetTextureRect and
    // IsTextureTiled read them.
    if (!field || !m_Image)
        return;
    const std::string& name = field->GetName();
    // One changed side sends the whole rectangle, in the order left, top, right, bottom, which is
    // not the order of the names.
    if (name == CoordName(0) || name == CoordName(1) || name == CoordName(2) || name == CoordName(3))
        m_Image->SetUVRect(m_Left, m_Top, m_Right, m_Bottom);
    else if (name == kPropNoTextureClamp)
        m_Image->SetWrap(m_NoTextureClamp);
}

TOVIK_IMPLEMENT_CLASS(CUVPanel, 0)
{
    bind.Field(CoordName(0), &CUVPanel::m_Top)
        .Step(0.05f)
        .CharParam(4)
        .Description("The coordinates of the texture on the top of the frame.");
    bind.Field(CoordName(1), &CUVPanel::m_Bottom)
        .Step(0.05f)
        .CharParam(4)
        .Description("The coordinates of the texture on the bottom of the frame.");
    bind.Field(CoordName(2), &CUVPanel::m_Left)
        .Step(0.05f)
        .CharParam(4)
        .Description("The coordinates of the texture on the left of the frame.");
    bind.Field(CoordName(3), &CUVPanel::m_Right)
        .Step(0.05f)
        .CharParam(4)
        .Description("The coordinates of the texture on the right of the frame.");
    // With the flag set, Left 0 and Right 2 differ by 2, so the texture repeats across the panel.
    bind.Field(kPropNoTextureClamp, &CUVPanel::m_NoTextureClamp)
        .Description(
            "When this flag is set, the texture will be tiled if the coordinates difference in a pair "
            "is greater than 1.");
}

} // namespace Tovik
