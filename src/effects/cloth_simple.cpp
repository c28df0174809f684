// CSimpleCloth: the rest grid, the sway of its inner lines over the vertex image, and the class bindings.
#include "effects/cloth_simple.h"

#include "effects/vertex_image.h"
#include "gfx/gfx_custom_2d.h"
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

// Displaces a regular grid of points over time and passes it to a vertex image that deforms the
// texture. PostLoad creates the drawable and the vertex image, and Rebuild then computes
// m_restGrid and the mesh from the widget's size and the clamped counts. Update reads the
// hierarchy's time and calls Animate, which starts from m_restGrid and leaves it unchanged. When
// no regular mesh results, both objects are released, and Rebuild, Animate and PrepareRender take
// a null m_vertexImage as the sign to skip their drawing work.
constexpr float kSimpleClothPi = 3.1415927f;
constexpr int kSimpleClothMinCount = 1;
constexpr int kSimpleClothMaxCount = 8;

// The clamp runs on the signed value: 0 becomes 1, 12 becomes 8, and 4294967295 turns into -1 and
// so also becomes 1.
uint32_t SimpleClothClampCount(uint32_t count)
{
    return uint32_t(std::clamp(int32_t(count), kSimpleClothMinCount, kSimpleClothMaxCount));
}

// A field with a prefix does not match, even when its own name is the same.
bool SimpleClothNameIs(const std::shared_ptr<CClassField>& field, const char* name)
{
    return field->GetPrefix().empty() && field->GetName() == name;
}

} // namespace

CSimpleCloth::CSimpleCloth() = default;
CSimpleCloth::~CSimpleCloth() = default;

// At least 1, so the cell width divides by this without a zero check.
uint32_t CSimpleCloth::Columns() const
{
    return SimpleClothClampCount(m_ColumnsCount);
}

uint32_t CSimpleCloth::Rows() const
{
    return SimpleClothClampCount(m_RowsCount);
}

void CSimpleCloth::Rebuild()
{
    if (!m_vertexImage)
        return;
    if (m_vertexImage->GetDrawable()) {
        m_drawable->SetTextureName(m_TextureName);
        m_drawable->SetBlendMode(m_AlphaBlendMode);
        m_drawable->SetVisible(IsVisibleInTree());
    }
    const uint32_t columns = Columns();
    const uint32_t rows = Rows();
    const float cellWidth = m_Width / float(columns);
    const float cellHeight = m_Height / float(rows);
    // Points are stored row by row, (columns + 1) * (rows + 1) of them: 3 columns and 1 row give
    // 8. At width 300 the x values are 0, 100, 200 and 300; the last one is m_Width itself, so
    // rounding cannot leave the edge short. Animate relies on this order.
    m_restGrid.clear();
    for (uint32_t r = 0; r <= rows; ++r)
        for (uint32_t c = 0; c <= columns; ++c)
            m_restGrid.push_back({c == columns ? m_Width : cellWidth * float(c),
                                  r == rows ? m_Height : cellHeight * float(r)});
    if (m_vertexImage->GetDrawable() && !m_restGrid.empty()) {
        m_vertexImage->Build(m_restGrid, m_Width, m_Height);
        if (m_vertexImage->IsRegular()) {
            m_vertexImage->SetTexCoords(m_Width, m_Height);
            m_vertexImage->EmitMesh(true);
            return;
        }
    }
    // Reached when the mesh could not be built as a regular one; the widget then goes on without a
    // drawable.
    ReleaseDrawable();
}

void CSimpleCloth::Animate(float t)
{
    if (!m_vertexImage)
        return;
    const uint32_t columns = Columns();
    const uint32_t rows = Rows();
    const float cellWidth = m_Width / float(columns);
    const float cellHeight = m_Height / float(rows);
    // Each frame displaces a fresh copy of the rest grid, so no error adds up from frame to frame.
    std::vector<vec2> points = m_restGrid;
    for (size_t i = 0; i < points.size(); ++i) {
        // The inverse of the order used in Rebuild: with 3 columns, point 6 is column 6 % 4 = 2 in
        // row 6 / 4 = 1.
        const uint32_t c = uint32_t(i % (columns + 1));
        const uint32_t r = uint32_t(i / (columns + 1));
        if (c > 0 && c < columns) {
            // Only the shift per column is in degrees; speed and start phase are in radians. By
            // default column 2 is shifted by 274 degrees, so at time 0 its sine is about -0.998,
            // and with cells 100 wide it moves by about -10.
            const float phase = m_ColumnSpeed * t + m_ColumnStartPhase +
                                m_ColumnPhaseShift * float(c) * kSimpleClothPi / 180.0f;
            points[i].x += std::sin(phase) * (m_ColumnAmplitude * cellWidth);
        }
        // With a single row no r lies strictly between 0 and 1, so the default cloth sways along x
        // only.
        if (r > 0 && r < rows) {
            const float phase =
                m_RowSpeed * t + m_RowStartPhase + m_RowPhaseShift * float(r) * kSimpleClothPi / 180.0f;
            points[i].y += std::sin(phase) * (m_RowAmplitude * cellHeight);
        }
    }
    m_vertexImage->UpdatePositions(points);
}

void CSimpleCloth::Update(float dt)
{
    CWidget::Update(dt);
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    const float t = hierarchy ? hierarchy->GetTime() : 0.0f;
    if (hierarchy && hierarchy->IsEditorMode())
        return;
    if (m_drawable && !m_drawable->IsPlaying())
        m_drawable->Play(true);
    // The sway depends on the absolute time, so a cloth shown again takes the shape of that moment
    // with nothing to catch up.
    if (IsVisibleInTree())
        Animate(t);
}

void CSimpleCloth::PrepareRender()
{
    if (m_vertexImage && m_vertexImage->GetDrawable()) {
        m_drawable->SetVisible(IsVisibleInTree());
        m_drawable->SetColor(GetEffectiveColor());
    }
    CWidget::PrepareRender();
}

void CSimpleCloth::DetachAll()
{
    ReleaseDrawable();
    CWidget::DetachAll();
}

void CSimpleCloth::PostLoad()
{
    CWidget::PostLoad();
    // Only a warning: the fields keep the loaded values, and the clamp is applied wherever the
    // counts are used.
    if (Columns() != m_ColumnsCount || Rows() != m_RowsCount)
        TOVIK_LOG(this, LOG_WARNING, "CSimpleCloth::PostLoad", "%s: %u columns and %u rows, using %u and %u",
                  GetFullName().c_str(), m_ColumnsCount, m_RowsCount, Columns(), Rows());
    CreateDrawable();
}

void CSimpleCloth::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    // An edit writes the clamped counts back, so the field shows what the grid uses. The
    // amplitudes, speeds and phases need no rebuild because Animate reads them directly.
    if (SimpleClothNameIs(field, "Columns Count") || SimpleClothNameIs(field, "Rows Count")) {
        m_ColumnsCount = SimpleClothClampCount(m_ColumnsCount);
        m_RowsCount = SimpleClothClampCount(m_RowsCount);
        Rebuild();
        return;
    }
    for (const char* name : {kPropTextureName, kPropWidth, kPropHeight, kPropAlphaBlendMode})
        if (SimpleClothNameIs(field, name)) {
            Rebuild();
            return;
        }
}

void CSimpleCloth::CreateDrawable()
{
    // Released first, so that a second call does not leave the earlier object behind in the
    // graphics system.
    ReleaseDrawable();
    m_drawable = CreateGfxAnimatedCustom();
    if (m_drawable)
        m_vertexImage = std::make_shared<CVertexImage>(m_drawable);
    Rebuild();
}

// May be called repeatedly, as both pointers are null after the first call. They are reset
// together, which is why a set m_vertexImage implies a set m_drawable.
void CSimpleCloth::ReleaseDrawable()
{
    m_vertexImage.reset();
    if (m_drawable)
        RemoveGfxObject(m_drawable);
    m_drawable.reset();
}

TOVIK_IMPLEMENT_CLASS(CSimpleCloth, 0)
{
    bind.Field(kPropAlphaBlendMode, &CSimpleCloth::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field(kPropTextureName, &CSimpleCloth::m_TextureName, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("");
    bind.Field("Columns Count", &CSimpleCloth::m_ColumnsCount);
    bind.Field("Rows Count", &CSimpleCloth::m_RowsCount);
    // A fraction of the cell width, not a distance.
    bind.Field("Column Amplitude", &CSimpleCloth::m_ColumnAmplitude);
    bind.Field("Column Speed", &CSimpleCloth::m_ColumnSpeed);
    bind.Field("Column Phase shift", &CSimpleCloth::m_ColumnPhaseShift);
    bind.Field("Column Start Phase", &CSimpleCloth::m_ColumnStartPhase);
    bind.Field("Row Amplitude", &CSimpleCloth::m_RowAmplitude);
    bind.Field("Row Speed", &CSimpleCloth::m_RowSpeed);
    bind.Field("Row Phase shift", &CSimpleCloth::m_RowPhaseShift);
    bind.Field("Row Start Phase", &CSimpleCloth::m_RowStartPhase);
}

} // namespace Tovik
