// CCloth2D: the wave-point text parser, the column, row and grid generators, the absolute and incremental
// wave step over the vertex image, and the class bindings.
#include "effects/cloth_waves.h"

#include "core/value_text.h"
#include "effects/vertex_image.h"
#include "gfx/gfx_custom_2d.h"
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/reference_family.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

// Turns a wave description into a list of float records and moves a textured mesh by them. Rebuild
// fills m_wavePoints from text or a generator, pulls each rest position inside the widget and
// builds the mesh from those positions. Update derives two times from the hierarchy's clock for
// Animate, which writes m_current and hands it to the vertex image. Records and positions share
// their index, so entry i of one belongs to entry i of the other. SetRelativePoints switches from
// absolute positions to adding differences to m_current, until Enter switches back.
TOVIK_REFERENCE_FAMILY(CCloth2D);

namespace {

constexpr float kClothTwoPi = 6.2831855f;
// The densities the editor allows; the generators keep to them whatever a map holds.
constexpr int kClothMinDensity = 2;
constexpr int kClothMaxDensity = 20;

const char kClothDefaultPoints[] = "pos_x, pos_y;\tx_amp; x_speed; x_shift;\ty_amp; y_speed; y_shift";
// The line breaks are a backslash followed by the letter n, which ParseWavePoints converts. The
// two points sit at the top corners and swing along x by 20 units, with opposite signs and
// different speeds.
const char kClothDefaultRelativePoints[] =
    "relpos_x, relpos_y;   x_amp; x_speed; x_shift;   y_amp; y_speed; y_shift\\n0,0; \t20; 1.5; 0; \t0; 0; "
    "0\\n1,0; \t-20; 1; 60; \t0; 0; 0";

// Position, then one full wave term. The eight values guarantee that the position can be indexed
// unchecked and that GetWaveTerm finds term 0; a text line giving only a position therefore waves
// with amplitude 1 and speed 1 on both axes.
std::vector<float> ClothDefaultRecord()
{
    return {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
}

// Clamped as a signed number: 0 becomes 2, 50 becomes 20, and a value above the signed range turns
// negative and becomes 2.
uint32_t ClothClampDensity(uint32_t density)
{
    return uint32_t(std::clamp(int32_t(density), kClothMinDensity, kClothMaxDensity));
}

// A density as the generators use it: one outside the editor's range (a damaged or hand-written map) is
// brought into it, so that no generator divides by zero or allocates without bound.
uint32_t ClothGeneratorDensity(const CCloth2D& cloth, uint32_t density, const char* name)
{
    const uint32_t used = ClothClampDensity(density);
    if (used != density)
        TOVIK_LOG(&cloth, LOG_WARNING, "CCloth2D::GenerateWavePoints",
                  "%s: \"%s\" %u is outside 2..20, using %u", cloth.GetFullName().c_str(), name, density,
                  used);
    return used;
}

// The prefix must be empty, so a prefixed field of the same name is not taken for the cloth's own.
bool ClothNameIs(const std::shared_ptr<CClassField>& field, const char* name)
{
    return field->GetPrefix().empty() && field->GetName() == name;
}

// Into 0 .. limit; a value that is not a number becomes 0.
float ClothClampInto(float value, float limit)
{
    // The argument order matters: std::min returns its first argument when the comparison is
    // false, so a NaN reaches the test below, fails it and becomes 0.
    value = std::min(value, limit);
    return value >= 0.0f ? value : 0.0f;
}

} // namespace

bool GetWaveTerm(const std::vector<float>& record, size_t j, SClothWaveTerm& term)
{
    // Term j starts behind the position and j full terms: term 0 at index 2, term 1 at index 8. A
    // record of 8 values thus ends after term 0.
    const size_t at = 2 + 6 * j;
    if (at >= record.size())
        return false;
    const float* r = record.data() + at;
    const size_t given = record.size() - at;
    SClothWaveTerm t;
    if (given >= 6) {
        t = {r[0], r[1], r[2], r[3], r[4], r[5]};
    } else {
        // The pointers follow the order of the values in a record. With 10 values, term 1 gets its
        // x amplitude and x speed from the record, while its y amplitude stays at 1 and its phases
        // at 0.
        float* values[6] = {&t.xAmplitude, &t.xSpeed, &t.xPhase, &t.yAmplitude, &t.ySpeed, &t.yPhase};
        for (size_t k = 0; k < given; ++k)
            *values[k] = r[k];
    }
    term = t;
    return true;
}

CCloth2D::CCloth2D()
    : m_PointsDescription(kClothDefaultPoints), m_PointsDescriptionRelative(kClothDefaultRelativePoints)
{
}

CCloth2D::~CCloth2D() = default;

// Does not clear the list, which lets LoadTextPoints join two texts. Real line breaks and the
// two-character form both end a record.
void CCloth2D::ParseWavePoints(const std::string& text)
{
    std::string copy = text;
    for (size_t i = 0; i + 1 < copy.size(); ++i)
        if (copy[i] == '\\' && copy[i + 1] == 'n') {
            // Two characters replace two, so the length and the later indices stay valid; the
            // space ends up at the end of the line.
            copy[i] = ' ';
            copy[i + 1] = '\n';
        }
    size_t lineStart = 0;
    while (lineStart <= copy.size()) {
        size_t lineEnd = copy.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = copy.size();
        const std::string line = copy.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        // Values overwrite the defaults from the left, so a short line keeps the defaults for the
        // rest.
        std::vector<float> record = ClothDefaultRecord();
        bool any = false;
        size_t k = 0;
        size_t at = 0;
        while (at < line.size()) {
            // A run of separators counts as one, so "1,,2" fills places 0 and 1. A field holding
            // only a space still takes a place.
            const size_t start = line.find_first_not_of(";,", at);
            if (start == std::string::npos)
                break;
            size_t end = line.find_first_of(";,", start);
            if (end == std::string::npos)
                end = line.size();
            const float value = StringToFloat(line.substr(start, end - start));
            // Beyond the eighth value the record grows by one element at a time, which is how
            // further wave terms come in.
            if (k >= record.size())
                record.resize(k + 1, 0.0f);
            record[k] = value;
            if (value != 0.0f)
                any = true;
            ++k;
            at = end;
        }
        // A line whose values all come out as 0 adds no point, and neither does an empty line. A
        // still point in the corner at 0, 0 therefore cannot be given by zeros alone.
        if (any)
            m_wavePoints.push_back(std::move(record));
    }
}

void CCloth2D::LoadTextPoints()
{
    // The relative text must come first: the scaling below runs over the whole list, which at that
    // moment holds only relative points. At width 200 a relative x of 0.5 becomes 100. Only the
    // position is scaled; amplitudes stay in widget units.
    ParseWavePoints(m_PointsDescriptionRelative);
    for (std::vector<float>& record : m_wavePoints) {
        record[0] *= m_Width;
        record[1] *= m_Height;
    }
    ParseWavePoints(m_PointsDescription);
}

// The sign of the incremental part picks the edge that moves most. With a constant of 0 and an
// increment of -20 the result is 20 at x = 0, 10 in the middle and 0 at the right edge; with +20
// it rises from 0 to 20 instead. The width must not be 0, which Rebuild checks before generating.
float CCloth2D::AmplitudeA(float x) const
{
    if (m_XIncrementalAmplitude >= 0.0f)
        return m_XConstAmplitude + (x / m_Width) * m_XIncrementalAmplitude;
    return m_XConstAmplitude - ((m_Width - x) / m_Width) * m_XIncrementalAmplitude;
}

// Works as AmplitudeA does, from top to bottom: a negative increment is strongest at y = 0, a
// positive one at the lower edge.
float CCloth2D::AmplitudeB(float y) const
{
    if (m_YIncrementalAmplitude >= 0.0f)
        return m_YConstAmplitude + (y / m_Height) * m_YIncrementalAmplitude;
    return m_YConstAmplitude - ((m_Height - y) / m_Height) * m_YIncrementalAmplitude;
}

void CCloth2D::MakeColumnWaves()
{
    const uint32_t n = ClothGeneratorDensity(*this, m_XDensity, "X density");
    // At least 1, since the density is at least 2. Ten columns have nine steps between them, so
    // the first and last points lie exactly on the edges.
    const float steps = float(n - 1);
    m_wavePoints.assign(size_t(2) * n, ClothDefaultRecord());
    for (uint32_t i = 0; i < n; ++i) {
        const float f = m_Width * (float(i) / steps);
        std::vector<float>& r = m_wavePoints[2 * i];
        r[0] = f;
        r[1] = 0.0f;
        // Columns move along y only, so the x amplitude is set to 0 below. The phase runs from 0
        // to a full turn, which spreads one wave over the width: with 10 columns, column 3 stands
        // at a third of the width with a phase of a third of a turn.
        r[5] = AmplitudeA(f);
        r[6] = m_XSpeed;
        r[7] = kClothTwoPi * float(i) / steps;
        r[2] = 0.0f;
        r[3] = 0.0f;
        // The lower point copies the finished record and differs only in y, so both ends of a
        // column move in step.
        m_wavePoints[2 * i + 1] = r;
        m_wavePoints[2 * i + 1][1] = m_Height;
    }
}

void CCloth2D::MakeRowWaves()
{
    const uint32_t n = ClothGeneratorDensity(*this, m_YDensity, "Y density");
    const float steps = float(n - 1);
    m_wavePoints.assign(size_t(2) * n, ClothDefaultRecord());
    for (uint32_t i = 0; i < n; ++i) {
        const float f = m_Height * (float(i) / steps);
        std::vector<float>& r = m_wavePoints[2 * i];
        r[0] = 0.0f;
        r[1] = f;
        // Rows move along x only, with one wave spread over the height; the right-hand copy made
        // below keeps each row moving as a whole.
        r[2] = AmplitudeB(f);
        r[3] = m_YSpeed;
        r[4] = kClothTwoPi * float(i) / steps;
        r[5] = 0.0f;
        r[6] = 0.0f;
        m_wavePoints[2 * i + 1] = r;
        m_wavePoints[2 * i + 1][0] = m_Width;
    }
}

void CCloth2D::MakeGridWaves()
{
    const uint32_t columns = ClothGeneratorDensity(*this, m_XDensity, "X density");
    const uint32_t rows = ClothGeneratorDensity(*this, m_YDensity, "Y density");
    const float columnSteps = float(columns - 1);
    const float rowSteps = float(rows - 1);
    m_wavePoints.assign(size_t(columns) * rows, ClothDefaultRecord());
    for (uint32_t i = 0; i < rows; ++i)
        for (uint32_t j = 0; j < columns; ++j) {
            // Stored row by row. Each point takes its y movement from its column and its x
            // movement from its row, which combines the two other generators.
            std::vector<float>& r = m_wavePoints[j + size_t(i) * columns];
            r[0] = m_Width * float(j) / columnSteps;
            r[1] = m_Height * float(i) / rowSteps;
            r[5] = AmplitudeA(r[0]);
            r[6] = m_XSpeed;
            r[7] = kClothTwoPi * float(j) / columnSteps;
            r[2] = AmplitudeB(r[1]);
            r[3] = m_YSpeed;
            r[4] = kClothTwoPi * float(i) / rowSteps;
        }
}

void CCloth2D::GenerateWavePoints()
{
    // Cleared first because the text loader appends; an unknown type leaves the list empty.
    m_wavePoints.clear();
    switch (m_ClothType) {
    case kTypeText:
        LoadTextPoints();
        break;
    case kTypeColumns:
        MakeColumnWaves();
        break;
    case kTypeRows:
        MakeRowWaves();
        break;
    case kTypeGrid:
        MakeGridWaves();
        break;
    default:
        break;
    }
}

void CCloth2D::Rebuild()
{
    // A zero size would make the amplitude formulas divide by zero. The mesh and the records from
    // before stay in place.
    if (!m_vertexImage || m_Width == 0.0f || m_Height == 0.0f)
        return;
    if (m_vertexImage->GetDrawable()) {
        m_drawable->SetTextureName(m_TextureName);
        m_drawable->SetBlendMode(m_AlphaBlendMode);
        m_drawable->SetVisible(IsVisibleInTree());
    }
    GenerateWavePoints();
    std::vector<vec2> positions;
    positions.reserve(m_wavePoints.size());
    for (std::vector<float>& record : m_wavePoints) {
        // The clamped position is written back into the record, so Animate moves each point from
        // the same place the mesh was built with.
        record[0] = ClothClampInto(record[0], m_Width);
        record[1] = ClothClampInto(record[1], m_Height);
        positions.push_back({record[0], record[1]});
    }
    if (!m_vertexImage->BuildFromPoints(positions, m_Width, m_Height))
        ReleaseDrawable();
}

void CCloth2D::Animate(float t, float p)
{
    if (!m_vertexImage)
        return;
    // A point new to the list (after a new text in the incremental mode) starts from its rest position.
    const size_t known = m_current.size();
    // Shrinks the list as well when there are fewer points. Entries that remain keep their last
    // position, which the incremental mode needs.
    m_current.resize(m_wavePoints.size());
    for (size_t i = known; i < m_current.size(); ++i)
        m_current[i] = {m_wavePoints[i][0], m_wavePoints[i][1]};
    const float gx = m_XGlobalPhaseShift;
    const float gy = m_YGlobalPhaseShift;
    for (size_t i = 0; i < m_wavePoints.size(); ++i) {
        const std::vector<float>& record = m_wavePoints[i];
        vec2& position = m_current[i];
        // The absolute mode starts over from the rest position each frame; the incremental mode
        // keeps what the last frame left.
        if (!m_incremental)
            position = {record[0], record[1]};
        SClothWaveTerm term;
        for (size_t j = 0; GetWaveTerm(record, j, term); ++j) {
            const float xNow = term.xSpeed * t + term.xPhase + gx;
            const float yNow = term.ySpeed * t + term.yPhase + gy;
            if (!m_incremental) {
                position.x += std::sin(xNow) * term.xAmplitude;
                position.y += std::sin(yNow) * term.yAmplitude;
            } else {
                const float xBefore = term.xSpeed * p + term.xPhase + gx;
                const float yBefore = term.ySpeed * p + term.yPhase + gy;
                // Adds only the change of the sine since the frame before, so a switch to new
                // waves causes no jump. With amplitude 20, speed 1 and no phase, going from time
                // 1.0 to 1.1 moves the point by about 20 * (0.891 - 0.841) = 1. The steps join up
                // only if p is the t of the previous call.
                position.x += (std::sin(xNow) - std::sin(xBefore)) * term.xAmplitude;
                position.y += (std::sin(yNow) - std::sin(yBefore)) * term.yAmplitude;
            }
        }
    }
    m_vertexImage->UpdatePositions(m_current);
}

void CCloth2D::Update(float dt)
{
    CWidget::Update(dt);
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    const float now = hierarchy ? hierarchy->GetTime() : 0.0f;
    // 0 stands for "not set yet", so the first nonzero time is kept. This happens ahead of the
    // editor check, and the scaled time below starts from it.
    if (m_startTime == 0.0f)
        m_startTime = now;
    const float m = m_TimeMultiplier;
    float t = now;
    // Scales only the time since the start, so a multiplier does not shift the first frame. With
    // start 2, multiplier 0.5 and now 10 the result is 6.
    if (m != 1.0f)
        t = m_startTime + m * (t - m_startTime);
    if (hierarchy && hierarchy->IsEditorMode())
        return;
    if (m_drawable && !m_drawable->IsPlaying())
        m_drawable->Play(true);
    // The earlier time must be scaled too: with a multiplier of 0.5 and a step of 0.1, 6 is paired
    // with 5.95, the value the previous update computed.
    if (IsVisibleInTree())
        Animate(t, t - m * dt);
}

void CCloth2D::PrepareRender()
{
    // A set vertex image implies a set drawable, as the two are created and released together.
    if (m_vertexImage && m_vertexImage->GetDrawable()) {
        m_drawable->SetVisible(IsVisibleInTree());
        m_drawable->SetColor(GetEffectiveColor());
    }
    CWidget::PrepareRender();
}

void CCloth2D::Enter()
{
    CWidget::Enter();
    m_incremental = false;
}

void CCloth2D::DetachAll()
{
    ReleaseDrawable();
    CWidget::DetachAll();
}

void CCloth2D::PostLoad()
{
    CWidget::PostLoad();
    CreateDrawable();
}

void CCloth2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    // Unlike the generators, which clamp a local copy, an edit stores the clamped densities in the
    // fields.
    if (ClothNameIs(field, "X density") || ClothNameIs(field, "Y density")) {
        m_XDensity = ClothClampDensity(m_XDensity);
        m_YDensity = ClothClampDensity(m_YDensity);
        Rebuild();
        return;
    }
    for (const char* name : {kPropTextureName, "Points Description", "Points DescriptionRelative", kPropWidth,
                             kPropHeight, kPropAlphaBlendMode, "Cloth type"})
        if (ClothNameIs(field, name)) {
            Rebuild();
            return;
        }
}

void CCloth2D::SetRelativePoints(const std::string& text)
{
    m_PointsDescriptionRelative = text;
    // Rebuild replaces the records but leaves m_current alone. With the flag set, point i of the
    // new list moves on from where point i of the old one stood.
    Rebuild();
    m_incremental = true;
}

void CCloth2D::CreateDrawable()
{
    ReleaseDrawable();
    m_drawable = CreateGfxAnimatedCustom();
    // If no drawable could be created, m_vertexImage stays null and Rebuild returns at once.
    if (m_drawable)
        m_vertexImage = std::make_shared<CVertexImage>(m_drawable);
    Rebuild();
}

void CCloth2D::ReleaseDrawable()
{
    m_vertexImage.reset();
    if (m_drawable)
        RemoveGfxObject(m_drawable);
    m_drawable.reset();
}

TOVIK_IMPLEMENT_CLASS(CCloth2D, 0)
{
    bind.Field(kPropAlphaBlendMode, &CCloth2D::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Group("|Graphics");
    bind.Field(kPropTextureName, &CCloth2D::m_TextureName, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("");
    bind.Group("");
    bind.Field("Cloth type", &CCloth2D::m_ClothType, FIELD_EDITOR_40)
        .Description("Select the type of the animation effect.");
    bind.Field("Points Description", &CCloth2D::m_PointsDescription);
    // Spelled without a space before "Relative"; OnPropertyChanged compares against exactly this
    // name, so both must change together.
    bind.Field("Points DescriptionRelative", &CCloth2D::m_PointsDescriptionRelative);
    bind.Field("Time multiplier", &CCloth2D::m_TimeMultiplier);
    bind.Field("X const amplitude", &CCloth2D::m_XConstAmplitude);
    bind.Field("X incremental amplitude", &CCloth2D::m_XIncrementalAmplitude);
    bind.Field("X speed", &CCloth2D::m_XSpeed);
    bind.Field("X density", &CCloth2D::m_XDensity);
    bind.Field("Y const amplitude", &CCloth2D::m_YConstAmplitude);
    bind.Field("Y incremental amplitude", &CCloth2D::m_YIncrementalAmplitude);
    bind.Field("Y speed", &CCloth2D::m_YSpeed);
    bind.Field("Y density", &CCloth2D::m_YDensity);
    bind.Field("X global phase shift", &CCloth2D::m_XGlobalPhaseShift);
    bind.Field("Y global phase shift", &CCloth2D::m_YGlobalPhaseShift);
}

} // namespace Tovik
