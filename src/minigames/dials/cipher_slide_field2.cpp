// The second slide cipher field: the cell size from the first loadable symbol texture, the positions and
// offsets on the wrapping strip, the glide with its damping, settle and snap, the touch drag and hold, the
// one-symbol flings of a click, the hover cursors, the location enter, and the binding block.
#include "minigames/dials/cipher_slide_field2.h"

#include "core/zull.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace CipherSlideField2 {

// Keeps a strip of symbols that wraps round as one pixel offset along the axis, and draws it with
// a small window of images that are retextured and shifted. Clicks, drags and the solve set the
// speed or the offset; Update then advances the offset, works out the position, snaps and draws.
// m_pressed hands the offset from the glide to the finger, and m_settling marks a glide bound for
// the first valid position. Cells must be measured before an offset is computed, as PostLoad does,
// since resting offsets are multiples of the cell length.
FieldHandle s_currentPositionField;

// Zero maps to zero, so the settling step in Update gives no push to a strip that stands still.
float Sign(float x)
{
    return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

// The pixel size of a picture as the renderer measures it; (0, 0) when it cannot load it.
vec2 MeasurePicture(const std::string& name)
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = engine ? engine->GetRenderer() : nullptr;
    if (name.empty() || !renderer)
        return {0.0f, 0.0f};
    std::shared_ptr<IGfxImage> image = renderer->GetImage(name);
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return {0.0f, 0.0f};
    return {float(image->GetWidth()), float(image->GetHeight())};
}

} // namespace CipherSlideField2

CCipherSlideField2::CCipherSlideField2() = default;
CCipherSlideField2::~CCipherSlideField2() = default;

// ---- the strip ----------------------------------------------------------------------------------------

float CCipherSlideField2::CellLength() const
{
    return m_IsHorizontal ? m_cell.x : m_cell.y;
}

float CCipherSlideField2::StripLength() const
{
    return CellLength() * float(Count());
}

// With 10 cells of 50 pixels, position 3 rests at 150. An empty or unmeasured strip gives 0, which
// also keeps fmod from a zero divisor.
float CCipherSlideField2::OffsetOf(int position) const
{
    const float s = StripLength();
    if (Count() == 0 || s == 0.0f)
        return 0.0f;
    return std::fmod(float(position) * CellLength(), s);
}

// Gives the cell the offset lies in, rounding down, not the nearest one. With 10 cells of 50
// pixels an offset of -30 wraps to 470, and 470 * 10 / 500 = 9.4 gives position 9.
int CCipherSlideField2::PositionAt(float offset) const
{
    const float s = StripLength();
    if (s == 0.0f || !std::isfinite(offset))
        return 0;
    // The inner fmod keeps the sign of the offset; adding s and taking fmod again brings a
    // negative one into the strip.
    const float y = std::fmod(std::fmod(offset, s) + s, s);
    const int count = Count();
    return (int(std::trunc(y * float(count) / s)) % count + count) % count;
}

// Half a cell is added before rounding down, so with cells of 50 an offset of 120 gives 2 and 130
// gives 3.
int CCipherSlideField2::NearestPosition(float offset) const
{
    return PositionAt(offset + CellLength() / 2.0f);
}

// Counts the shorter way round: of 10 symbols, 9 and 0 are one apart, not nine.
int CCipherSlideField2::WrapDistance(int a, int b) const
{
    const int d = std::abs(a - b);
    return std::min(d, Count() - d);
}

// The speed is not part of this test; Update checks it separately before it reports.
bool CCipherSlideField2::IsAtValidRest() const
{
    return !m_pressed && !m_settling && !m_ValidPositions.empty() &&
           std::find(m_ValidPositions.begin(), m_ValidPositions.end(), m_CurrentPosition) !=
               m_ValidPositions.end();
}

// Announces the new position as a property change. Update and DragEnd write m_CurrentPosition
// directly, so positions passed in a glide or a drag are not announced this way.
void CCipherSlideField2::SetCurrentPosition(int position)
{
    m_CurrentPosition = position;
    NotifyPropertyChanged(CipherSlideField2::s_currentPositionField.field.lock());
}

// ---- the images ---------------------------------------------------------------------------------------

void CCipherSlideField2::MeasureCells()
{
    const float n = float(m_images.size());
    // Stretched cells share the field among the images that exist, so those must be created first:
    // a width of 300 with 3 images gives cells 100 wide.
    if (m_StretchImages) {
        if (m_IsHorizontal)
            m_cell = {n > 0.0f ? GetWidth() / n : 0.0f, GetHeight()};
        else
            m_cell = {GetWidth(), n > 0.0f ? GetHeight() / n : 0.0f};
        return;
    }
    // If no texture can be measured the cell stays at zero, and so does the strip length, which
    // the position functions and Update test for.
    m_cell = {0.0f, 0.0f};
    for (const std::string& name : m_SymbolTextures) {
        const vec2 size = CipherSlideField2::MeasurePicture(name);
        if (size.x > 0.0f && size.y > 0.0f) {
            m_cell = size;
            return;
        }
    }
}

void CCipherSlideField2::ApplyImageLook()
{
    for (const std::shared_ptr<IGfxImage2D>& image : m_images) {
        image->SetBlendMode(GetAlphaBlendMode());
        image->SetColor(GetEffectiveColor());
        image->SetOrder(GetDrawOrder() + 1);
        image->SetVisible(IsVisibleInTree());
    }
}

void CCipherSlideField2::RebuildImages()
{
    // Both side counts must be in range by now, as a negative sum would turn into a huge size_t;
    // PostLoad and OnPropertyChanged clamp them first.
    const size_t wanted = size_t(m_VisibleBefore + m_VisibleAfter + 1);
    while (m_images.size() > wanted) {
        std::shared_ptr<IGfxImage2D> surplus = std::move(m_images.back());
        m_images.pop_back();
        RemoveGfxObject(surplus);
    }
    while (m_images.size() < wanted) {
        std::shared_ptr<IGfxImage2D> image = CreateGfxImage();
        // Without this the loop would never reach the wanted count; the strip goes on with the
        // images it has.
        if (!image)
            break;
        m_images.push_back(std::move(image));
    }
    ApplyImageLook();
    // Stays after the two loops and before the layout: a stretched cell depends on the number of
    // images, and the layout places them by the cell.
    MeasureCells();
    ShowPosition(m_CurrentPosition);
    LayoutImages(0.0f);
}

void CCipherSlideField2::ShowPosition(int position)
{
    const int count = Count();
    if (count == 0)
        return;
    for (size_t k = 0; k < m_images.size(); ++k) {
        // Of 10 symbols with one visible on either side, position 0 gives the images 9, 0 and 1;
        // adding count before the second % turns -1 into 9.
        const int index = ((position - m_VisibleBefore + int(k)) % count + count) % count;
        m_images[k]->SetTextureName(m_SymbolTextures[size_t(index)]);
    }
}

void CCipherSlideField2::LayoutImages(float fraction)
{
    const float w = m_cell.x, h = m_cell.y;
    vec2 base{0.0f, 0.0f};
    if (!m_StretchImages) {
        // Pulls the row back so that the image of the shown position is centred when fraction is
        // 0. With a height of 300, cells of 100 and one image before, it sits at 100, and at 75
        // for a fraction of 0.25. Stretched images skip this and change their textures in place.
        const float b = float(m_VisibleBefore) + fraction;
        base = m_IsHorizontal ? vec2{(GetWidth() - w) / 2.0f - w * b, (GetHeight() - h) / 2.0f}
                              : vec2{(GetWidth() - w) / 2.0f, (GetHeight() - h) / 2.0f - h * b};
    }
    for (size_t k = 0; k < m_images.size(); ++k) {
        const float along = float(k) * (m_IsHorizontal ? w : h);
        m_images[k]->SetSize(w, h);
        m_images[k]->SetMatrix(m_IsHorizontal ? TranslationMatrix(base.x + along, base.y, 0.0f)
                                              : TranslationMatrix(base.x, base.y + along, 0.0f));
    }
}

// The speed is left alone, so a caller that also ends a glide has to clear it itself.
void CCipherSlideField2::ShowRest()
{
    m_scrollOffset = OffsetOf(m_CurrentPosition);
    ShowPosition(m_CurrentPosition);
    LayoutImages(0.0f);
}

void CCipherSlideField2::DetachAll()
{
    m_images.clear();
    CGameObject::DetachAll();
}

// ---- motion -------------------------------------------------------------------------------------------

float CCipherSlideField2::Now() const
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    // Without a map the clock stands at 0.
    return map ? map->GetTime() : 0.0f;
}

void CCipherSlideField2::Update(float dt)
{
    CGameObject::Update(dt);
    const float l = CellLength();
    // Without new samples the speed of the last one would remain. Clearing it lets a release after
    // a pause snap to the nearest symbol instead of flinging the strip.
    if (m_pressed && Now() - m_lastSampleTime > kHoldCancelsFling)
        m_speed = 0.0f;
    if (!m_pressed) {
        const int old = PositionAt(m_scrollOffset);
        const int before = m_CurrentPosition;
        m_scrollOffset += dt * m_speed;
        // Once the first valid position is the nearest, the speed becomes exactly the snap
        // threshold, not less, so the strip moves on until it crosses the resting offset. That
        // pass cuts it to 1.4 cells a second and the snap below lands it there, from either side.
        if (m_settling && !m_ValidPositions.empty() && before == m_ValidPositions.front())
            m_speed = 2.0f * l * CipherSlideField2::Sign(m_speed);
        m_CurrentPosition = NearestPosition(m_scrollOffset);
        const int passed = WrapDistance(old, PositionAt(m_scrollOffset));
        if (passed != 0) {
            // The damping goes by symbols passed, not by time, so the flings can be set to run out
            // after a known number of cells.
            m_speed *= std::pow(0.7f, float(passed));
            if (!m_SymbolChangeSound.empty())
                PlaySound(m_SymbolChangeSound);
        }
        // A strip whose cells cannot be measured never moves: it rests as soon as nothing drives it.
        if (std::fabs(m_speed) < 2.0f * l || m_speed == 0.0f) {
            // Below two cells a second, 100 pixels a second for cells of 50, the glide ends on the
            // nearest position. Clearing m_settling here lets the rest test further down succeed
            // in the same update.
            m_speed = 0.0f;
            m_scrollOffset = OffsetOf(m_CurrentPosition);
            m_settling = false;
        }
    }
    const float s = StripLength();
    if (Count() != 0 && s != 0.0f && std::isfinite(m_scrollOffset)) {
        // Rounded down, not to the nearest, so that the fraction runs from 0 up towards 1 while a
        // cell passes. This part runs during a hold too, because a drag changes the offset without
        // drawing.
        const int p = PositionAt(m_scrollOffset);
        m_scrollOffset = std::fmod(std::fmod(m_scrollOffset, s) + s, s);
        ShowPosition(p);
        LayoutImages((m_scrollOffset - OffsetOf(p)) / l);
    }
    // Holding or moving the strip clears the flag, so a later rest on a valid position reports
    // again.
    if (IsAtValidRest() && std::fabs(m_speed) < 0.001f)
        ReportRest();
    else
        m_solvedReported = false;
}

void CCipherSlideField2::ReportRest()
{
    if (!m_solvedReported)
        FireTrigger("OnSolved");
    m_solvedReported = true;
}

// One step starts at 2 / 0.9 = 2.22 cells a second; reaching the next symbol cuts that to 1.56,
// under the threshold of 2, and the strip snaps there. Longer flings are marked as settling so
// that Update slows them at the first valid position.
void CCipherSlideField2::FlingForward(uint32_t n)
{
    if (n > 1)
        m_settling = true;
    m_speed = 2.0f * float(n) * CellLength() / std::pow(0.9f, float(n));
}

// A resting strip sits on the lower edge of its cell, so going back passes one boundary at once
// and another on arrival. Hence the smaller divisor: 2 / 0.65 = 3.08 cells a second falls to 2.15,
// still moving, then to 1.51, which snaps one cell back.
void CCipherSlideField2::FlingBackward(uint32_t n)
{
    float factor = 0.65f;
    if (n > 1) {
        factor = std::pow(0.8f, float(n));
        m_settling = true;
    }
    m_speed = -2.0f * float(n) * CellLength() / factor;
}

void CCipherSlideField2::Solve()
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (m_ValidPositions.empty() || m_settling || (map && map->IsFinishingFlights()))
        return;
    // Set here because a fling of one step does not set it. When d is 0 nothing is flung, and the
    // next update without a hold clears it again if the strip stands still.
    m_settling = true;
    const int count = Count();
    int d = m_ValidPositions.front() - m_CurrentPosition;
    // Takes the shorter way round. With 10 symbols, going from 1 to 8 gives 7, more than half,
    // which becomes -3: back over 0 and 9 to 8.
    if (std::abs(d) > count / 2)
        d = (std::abs(d) - count) * (d > 0 ? 1 : -1);
    if (d > 0)
        FlingForward(uint32_t(d));
    else if (d < 0)
        FlingBackward(uint32_t(-d));
}

bool CCipherSlideField2::IsInFlight(float& remaining) const
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    // Here a strip that stands still off its valid positions counts as in flight too; remaining is
    // left as it came in.
    if (map && map->IsFinishingFlights() && (map->GetFinishFlightsArgument() & 0x8) != 0 && !IsAtValidRest())
        return true;
    return CGameObject::IsInFlight(remaining);
}

void CCipherSlideField2::FinishFlight()
{
    CGameObject::FinishFlight();
    if (m_ValidPositions.empty())
        return;
    const int first = m_ValidPositions.front();
    // Compared before the position is changed, so a strip that is already there stays silent.
    if (m_CurrentPosition != first && !m_SymbolChangeSound.empty())
        PlaySound(m_SymbolChangeSound);
    SetCurrentPosition(first);
    ShowRest();
    // Both flags must be down before ReportRest, so that a handler of "OnSolved" that asks
    // IsAtValidRest, as the cipher root does, gets true.
    m_pressed = false;
    m_settling = false;
    // The glide ends here too: a speed left over would carry the strip off the position it was put on.
    m_speed = 0.0f;
    ReportRest();
}

// ---- input --------------------------------------------------------------------------------------------

float CCipherSlideField2::LocalAlongAxis(const vec2& point)
{
    const vec2 local = WorldToLocal(point, true);
    return m_IsHorizontal ? local.x : local.y;
}

float CCipherSlideField2::AxisMiddle() const
{
    return (m_IsHorizontal ? GetWidth() : GetHeight()) / 2.0f;
}

float CCipherSlideField2::AxisCoordinate(const vec2& point)
{
    // A larger offset draws the images further up or left, so the negated coordinate makes the
    // strip follow the finger.
    return -LocalAlongAxis(point);
}

void CCipherSlideField2::HandleGestureStart(SGestureEventRecord* record)
{
    CGameObject::HandleGestureStart(record);
    // The press alone stops a glide, since Update does not advance the offset while this is set.
    if (record && record->kind == GESTURE_SOURCE_TOUCH && record->id == GESTURE_PRESS)
        m_pressed = true;
}

void CCipherSlideField2::HandleGestureEnd(SGestureEventRecord* record)
{
    CGameObject::HandleGestureEnd(record);
    if (record && record->kind == GESTURE_SOURCE_TOUCH && record->id == GESTURE_PRESS)
        m_pressed = false;
}

void CCipherSlideField2::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    info->renderLayer = 7;
    if (info->source != GESTURE_SOURCE_TOUCH)
        return;
    // A press that held the strip before the drag began is the same touch: the drag samples from here.
    m_pressed = true;
    m_lastSampleTime = Now();
    m_speed = 0.0f;
    m_dragStartCoord = AxisCoordinate(info->position);
    m_dragLastMoved = 0.0f;
    // The drag is measured from this offset, not step by step, so a dropped sample loses no
    // distance.
    m_offsetAtDragStart = m_scrollOffset;
}

void CCipherSlideField2::Sample(float coordinate, bool moveStrip)
{
    const float now = Now();
    const float moved = coordinate - m_dragStartCoord;
    // The callers let at least kSampleInterval pass, so the divisor is not zero. A move of 10
    // pixels in 0.02 seconds gives 500 pixels a second.
    m_speed = (moved - m_dragLastMoved) / (now - m_lastSampleTime);
    m_lastSampleTime = now;
    m_dragLastMoved = moved;
    if (!moveStrip)
        return;
    const int old = PositionAt(m_scrollOffset);
    // This may lie outside the strip; the next Update wraps it and draws the images.
    m_scrollOffset = m_offsetAtDragStart + moved;
    if (WrapDistance(old, PositionAt(m_scrollOffset)) != 0 && !m_SymbolChangeSound.empty())
        PlaySound(m_SymbolChangeSound);
}

void CCipherSlideField2::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || info->source != GESTURE_SOURCE_TOUCH || !m_pressed)
        return;
    if (Now() - m_lastSampleTime >= kSampleInterval)
        Sample(AxisCoordinate(info->position), true);
}

void CCipherSlideField2::DragEnd(SDragGestureEventInfo* info)
{
    // If the press has already ended, nothing more is sampled and the last speed from DragUpdate
    // stands.
    if (!info || info->source != GESTURE_SOURCE_TOUCH || !m_pressed)
        return;
    if (Now() - m_lastSampleTime >= kSampleInterval) {
        // Only the speed is refreshed; the glide starts from where the last moving sample left the
        // strip.
        Sample(AxisCoordinate(info->position), false);
        m_CurrentPosition = NearestPosition(m_scrollOffset);
    }
    m_pressed = false;
}

void CCipherSlideField2::HandleMouseClick(int32_t kind, const vec2* position)
{
    CGameObject::HandleMouseClick(kind, position);
    if (kind != kClickLeft || !position)
        return;
    const float a = LocalAlongAxis(*position), m = AxisMiddle();
    // With a height of 300 and cells of 100, clicks between 100 and 200 do nothing, one at 60
    // flings back and one at 240 forward.
    if (std::fabs(a - m) < CellLength() / 2.0f)
        return; // the middle cell
    if (a < m) {
        FlingBackward(1);
    } else {
        FlingForward(1);
        // A forward fling passes its boundary only on arrival, so the sound at the click is played
        // here. A backward one passes a boundary as soon as it moves, and Update plays the sound
        // then.
        if (!m_SymbolChangeSound.empty())
            PlaySound(m_SymbolChangeSound);
    }
}

void CCipherSlideField2::SetHoverCursor(int mode)
{
    // Mouse moves lead here again and again, so an unchanged mode leaves the cursor alone.
    if (mode == m_hoverCursor)
        return;
    m_hoverCursor = mode;
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr;
    if (!cursor)
        return;
    if (mode == 0)
        cursor->SetImageByName(kCursorEntry, std::string());
    else if (const std::string& name = mode == 1 ? m_CursorUp : m_CursorDown; !name.empty())
        cursor->SetImageByName(kCursorEntry, name);
}

void CCipherSlideField2::HoverAt(const vec2* position)
{
    if (!position)
        return;
    const float a = LocalAlongAxis(*position), m = AxisMiddle();
    // Uses the same middle band as the click, so the cursor changes where a click would fling.
    // Mode 1 marks the forward side, mode 2 the backward one.
    if (std::fabs(a - m) < CellLength() / 2.0f)
        SetHoverCursor(0);
    else
        SetHoverCursor(a >= m ? 1 : 2);
}

void CCipherSlideField2::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CGameObject::HandleMouseEnter(from, position);
    HoverAt(position);
}

void CCipherSlideField2::HandleMouseMoveOver(const vec2* position)
{
    CGameObject::HandleMouseMoveOver(position);
    HoverAt(position);
}

void CCipherSlideField2::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CGameObject::HandleMouseLeave(to, position);
    SetHoverCursor(0);
}

void CCipherSlideField2::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_PRESS);
}

// ---- load, enter and edits ----------------------------------------------------------------------------

bool CCipherSlideField2::IsInEditor() const
{
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    return map && map->IsEditorMode();
}

void CCipherSlideField2::Enter()
{
    CGameObject::Enter();
    // The map's root shows unless it is an object that can be hidden and is.
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    HierarchyObjectPtr root = map ? map->GetRoot() : nullptr;
    std::shared_ptr<CVisibleObject> visible = CastByClassDescriptor<CVisibleObject>(root);
    // Under a hidden root the strip keeps its current position and just stops.
    if (root && (!visible || visible->IsVisibleInTree()))
        SetCurrentPosition(m_InitialPosition);
    // A glide the strip had when its location was left ends there: the strip rests where it is shown,
    // rather than gliding on by itself once the player is back.
    m_speed = 0.0f;
    m_settling = false;
    m_pressed = false;
    ShowRest();
}

void CCipherSlideField2::PostLoad()
{
    CGameObject::PostLoad();
    for (auto [name, value] : {std::pair{"Visible Symbols Before", &m_VisibleBefore},
                               std::pair{"Visible Symbols After", &m_VisibleAfter}})
        if (*value < 0 || *value > kMaxVisibleSide) {
            TOVIK_LOG(this, LOG_ERROR, "CCipherSlideField2::PostLoad",
                      "field \"%s\": \"%s\" %d is outside 0..%d; kept within it", GetName().c_str(), name,
                      int(*value), int(kMaxVisibleSide));
            *value = std::clamp<int32_t>(*value, 0, kMaxVisibleSide);
        }
    const int count = Count();
    // Of 10 symbols, -3 becomes 7 and 12 becomes 2. Without symbols there is nothing to wrap onto,
    // so the positions stay as loaded.
    for (auto [name, value] : {std::pair{"Initial Position", &m_InitialPosition},
                               std::pair{"Current Position", &m_CurrentPosition}})
        if (count > 0 && (*value < 0 || *value >= count)) {
            TOVIK_LOG(this, LOG_ERROR, "CCipherSlideField2::PostLoad",
                      "field \"%s\": \"%s\" %d is outside the %d symbols; wrapped onto the strip",
                      GetName().c_str(), name, int(*value), count);
            *value = (*value % count + count) % count;
        }
    // Needs the clamped counts from above, and measures the cell length that OffsetOf uses on the
    // next line.
    RebuildImages();
    m_scrollOffset = OffsetOf(m_CurrentPosition);
}

void CCipherSlideField2::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height") {
        // Stretched cells follow the size of the field; picture-sized ones keep theirs and only
        // need centring again.
        if (m_StretchImages)
            MeasureCells();
        LayoutImages(0.0f);
    } else if (name == kPropAlphaBlendMode || name == "Color" || name == "Visible") {
        ApplyImageLook();
    } else if (name == "Symbol Textures" || name == "Visible Symbols Before" ||
               name == "Visible Symbols After" || name == "Stretch Images" || name == "Is Horizontal") {
        // An edit can bring in a count out of range after the load, so the limits are applied
        // again before the images are rebuilt.
        m_VisibleBefore = std::clamp<int32_t>(m_VisibleBefore, 0, kMaxVisibleSide);
        m_VisibleAfter = std::clamp<int32_t>(m_VisibleAfter, 0, kMaxVisibleSide);
        RebuildImages();
    } else if (name == "Valid Positions") {
        ShowPosition(m_CurrentPosition);
    } else if (name == "Initial Position") {
        const int count = Count();
        if (count > 0 && m_InitialPosition >= count) {
            // With 10 symbols an edit to 12 becomes 2, and the changed value is announced.
            m_InitialPosition %= count;
            NotifyPropertyChangedEx(field, false);
        }
        if (m_CurrentPosition != m_InitialPosition) {
            SetCurrentPosition(m_InitialPosition);
            ShowRest();
        }
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCipherSlideField2, 0)
{
    // OnPropertyChanged compares several of these field names as plain text, so a rename has to be
    // made in both places.
    bind.Field("Cursor up", &CCipherSlideField2::m_CursorUp, FIELD_EDITOR_40);
    bind.Field("Cursor down", &CCipherSlideField2::m_CursorDown, FIELD_EDITOR_40);
    bind.Field("Symbol Textures", &CCipherSlideField2::m_SymbolTextures, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Symbol texture list.");
    bind.Field("Initial Position", &CCipherSlideField2::m_InitialPosition).Description("Initial position.");
    // The handle bound here is what SetCurrentPosition uses to announce a new position.
    bind.Field("Current Position", &CCipherSlideField2::m_CurrentPosition, FIELD_EDITOR_1)
        .Description("Current position.")
        .Handle(CipherSlideField2::s_currentPositionField);
    bind.Field("Valid Positions", &CCipherSlideField2::m_ValidPositions)
        .Description("List of valid positions.");
    bind.Field("Visible Symbols Before", &CCipherSlideField2::m_VisibleBefore)
        .Description("Number of visible symbols before current one.");
    bind.Field("Visible Symbols After", &CCipherSlideField2::m_VisibleAfter)
        .Description("Number of visible symbols after current one.");
    bind.Field("Is Horizontal", &CCipherSlideField2::m_IsHorizontal)
        .Description("Check for horizontal mode.");
    bind.Field("Stretch Images", &CCipherSlideField2::m_StretchImages)
        .Description("Check to stretch images to object bounds.");
    bind.Field("Symbol change sound", &CCipherSlideField2::m_SymbolChangeSound);
    ActionList(bind, "OnSlideUp");
    ActionList(bind, "OnSlideDown");
    bind.Function(MakeFunctionDef("SlideOneUp", &CCipherSlideField2::SlideOneUp));
    bind.Function(MakeFunctionDef("SlideOneDown", &CCipherSlideField2::SlideOneDown));
    bind.Function(MakeFunctionDef("Solve", &CCipherSlideField2::Solve, FUNCTION_STORY_STEP));
    // ReportRest fires this trigger by name and the cipher root connects to it by name, so the
    // three texts must agree.
    bind.Event(MakeTriggerDef<void()>("OnSolved"));
}

} // namespace Tovik
