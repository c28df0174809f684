// The slide cipher field: the four image slots dealt from the current symbol, the slide commands and their
// steps, the click above or below the split line, the hover cursors, the flight finish, the checks of loaded
// counts and indices, and the binding block.
#include "minigames/framework/cipher_slide_field.h"

#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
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
#include <cstdlib>

namespace Tovik {

namespace CipherSlideField {

// Shows a strip of symbols through four image slots, each a quarter of the field's height, and
// slides it symbol by symbol until m_Current reaches m_Target. Clicks and the GoTo calls end in
// SlideUpBy or SlideDownBy, which set the target and the time of a step; Update then moves the
// strip and changes the symbol. Slot k draws the symbol m_Current - 1 + k, so a change of
// m_Current needs RebuildSymbolImages after it. A new slide is taken only while the state is idle
// and m_Current equals m_Target. PostLoad brings the count and the indices into range before the
// first images are built.
bool IsTextureField(const std::string& name)
{
    return name.size() > 8 && name.compare(0, 8, "Texture ") == 0;
}

} // namespace CipherSlideField

CCipherSlideField::CCipherSlideField() = default;
CCipherSlideField::~CCipherSlideField() = default;

// Brings a neighbour's index back onto the strip: with 12 symbols -1 becomes 11 and 12 becomes 0.
int CCipherSlideField::Wrap(int index) const
{
    return StepWithWrap(index, 0, m_SymbolCount);
}

// Either position counts as solved, but GoToSolutionPosition and Solve lead to the first one only.
bool CCipherSlideField::IsAtSolution() const
{
    return m_Current == m_SolutionPosition || m_Current == m_SolutionPosition2;
}

bool CCipherSlideField::IsInEditor() const
{
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    return map && map->IsEditorMode();
}

vec2 CCipherSlideField::PointerPosition() const
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
}

// Slot 1, which shows m_Current, rests in the second quarter, so its middle parts the field for
// clicks and cursors. At a height of 400 the line lies 150 below the top edge in local units.
float CCipherSlideField::GetSplitLine()
{
    // The centre of the second quarter from the field's top edge (its pivot and placement taken in): a
    // slide shifts only the drawn strip, so the line stays where the field rests.
    return LocalToWorld(vec2{0.0f, 0.375f * GetHeight()}, true).y;
}

// ---- the images ---------------------------------------------------------------------------------------

void CCipherSlideField::RebuildSymbolImages()
{
    const float w = GetWidth(), quarter = GetHeight() / 4.0f;
    for (int k = 0; k < kSlots; ++k) {
        std::shared_ptr<IGfxImage2D>& image = m_images[size_t(k)];
        // On symbol 0 of 12 the slots draw 11, 0, 1 and 2. The index stays inside m_Textures
        // because the symbol count is held to at most kMaxSymbols.
        const std::string& name = m_Textures[size_t(Wrap(m_Current - 1 + k))];
        if (name.empty()) {
            if (image) {
                // The slot is emptied before the image is removed, so m_images no longer holds it
                // when RemoveGfxObject runs.
                std::shared_ptr<IGfxImage2D> old = std::move(image);
                image.reset();
                RemoveGfxObject(old);
            }
            continue;
        }
        // An image already there changes only its texture. Its place and visibility stay as they
        // were, so callers that need others use ShiftStrip and ShowEdgeImages themselves.
        if (image) {
            image->SetTextureName(name);
            continue;
        }
        image = CreateGfxImage();
        if (!image)
            continue;
        image->SetTextureName(name);
        image->SetBlendMode(GetAlphaBlendMode());
        image->SetColor(GetEffectiveColor());
        image->SetSize(w, quarter);
        image->SetOrder(GetDrawOrder() + 1 + uint32_t(k));
        // The fourth slot starts hidden: at rest the strip shows slots 0 to 2, and ShowEdgeImages
        // brings slot 3 in during a slide.
        image->SetVisible(k != 3 && IsVisibleInTree());
        // The present shift is included so that an image created in the middle of a slide lines up
        // with the others.
        image->SetMatrix(TranslationMatrix(0.0f, float(k) * quarter + m_stripShift, 0.0f));
    }
}

void CCipherSlideField::PlaceImages()
{
    const float w = GetWidth(), quarter = GetHeight() / 4.0f;
    for (const std::shared_ptr<IGfxImage2D>& image : m_images)
        if (image)
            image->SetSize(w, quarter);
    // The shift itself is unchanged, but each slot's offset depends on the quarter height and has
    // to be set again.
    ShiftStrip(m_stripShift);
}

void CCipherSlideField::ShiftStrip(float shift)
{
    m_stripShift = shift;
    const float quarter = GetHeight() / 4.0f;
    for (int k = 0; k < kSlots; ++k)
        if (const std::shared_ptr<IGfxImage2D>& image = m_images[size_t(k)])
            image->SetMatrix(TranslationMatrix(0.0f, float(k) * quarter + shift, 0.0f));
}

// Shows slot 0 or slot 3, not both, since one symbol leaves at one edge as another arrives at the
// other. Slots 1 and 2 are not touched.
void CCipherSlideField::ShowEdgeImages(bool topShown)
{
    const bool shown = IsVisibleInTree();
    if (m_images[0])
        m_images[0]->SetVisible(topShown && shown);
    if (m_images[3])
        m_images[3]->SetVisible(!topShown && shown);
}

void CCipherSlideField::UpdateGfxVisibility()
{
    CGameObject::UpdateGfxVisibility();
    const bool shown = IsVisibleInTree();
    for (int k = 0; k < 3; ++k)
        if (m_images[size_t(k)])
            m_images[size_t(k)]->SetVisible(shown);
    if (m_images[3])
        m_images[3]->SetVisible(shown && IsSliding());
}

// Dropping the images here means that the next RebuildSymbolImages creates them anew instead of
// setting textures on detached ones.
void CCipherSlideField::DetachAll()
{
    for (std::shared_ptr<IGfxImage2D>& image : m_images)
        image.reset();
    CGameObject::DetachAll();
}

// ---- slides -------------------------------------------------------------------------------------------

void CCipherSlideField::SlideDownBy(int n)
{
    // Besides refusing a slide while one runs, the test on n keeps the division below away from 0.
    if (m_Target != m_Current || m_slideState != kIdle || n <= 0)
        return;
    // The switch time covers the whole slide, not one symbol: 1.5 s over 3 symbols makes steps of
    // 0.5 s.
    m_stepDuration = m_SwitchTime / float(n);
    FireEvent("OnSlideDown");
    // Only the target jumps; the strip still passes each symbol between. From 1 down by 3 on 12
    // symbols the target is 10, reached through 0 and 11.
    m_Target = StepWithWrap(m_Target, -n, m_SymbolCount);
    StartDownStep();
}

// The symbol changes at the start of a down step, and the shift hides the change. At a height of
// 400 the old symbol moves from slot 1 to slot 2, drawn at 200 - 100 = 100, just where it stood;
// the strip then glides down to shift 0.
void CCipherSlideField::StartDownStep()
{
    m_Current = Wrap(m_Current - 1);
    RebuildSymbolImages();
    // The strip comes down from a symbol above onto its rest.
    m_stepEnd = 0.0f;
    m_stepStart = -GetHeight() / 4.0f;
    ShiftStrip(m_stepStart);
    m_stepElapsed = 0.0f;
    m_slideState = kSlidingDown;
}

// An up step works the other way round from a down step: m_Current stays as it is while the strip
// rises by a quarter, and Update changes the symbol when the step ends.
void CCipherSlideField::SlideUpBy(int n)
{
    if (m_Target != m_Current || m_slideState != kIdle || n <= 0)
        return;
    m_stepDuration = m_SwitchTime / float(n);
    FireEvent("OnSlideUp");
    m_Target = StepWithWrap(m_Target, n, m_SymbolCount);
    // The strip goes up from its rest by a symbol.
    m_stepStart = 0.0f;
    m_stepEnd = -GetHeight() / 4.0f;
    m_slideState = kSlidingUp;
    m_stepElapsed = 0.0f;
}

// Goes by plain comparison of the indices and not by the shorter way round: from 1 to 11 it slides
// up ten symbols, although two down would arrive too. When already on the goal it does nothing and
// fires nothing.
void CCipherSlideField::SlideTo(int goal)
{
    if (m_Current < goal)
        SlideUpBy(goal - m_Current);
    else if (m_Current > goal)
        SlideDownBy(m_Current - goal);
}

void CCipherSlideField::GoToInitialPosition()
{
    SlideTo(m_InitialPosition);
}

void CCipherSlideField::GoToSolutionPosition(float longest)
{
    // Counted before the slide starts, because a down slide lowers m_Current at once and the count
    // would come out one short. With 4 steps and a switch time of 2 s a step takes 0.5 s; a
    // longest of 1 s cuts it to 0.25 s.
    const int steps = std::abs(m_Current - m_SolutionPosition);
    SlideTo(m_SolutionPosition);
    // The slide's steps run faster when the "Switch time" would make it last longer than asked.
    if (longest > 0.0f && steps > 0 && IsSliding())
        m_stepDuration = std::min(m_stepDuration, longest / float(steps));
}

void CCipherSlideField::Update(float dt)
{
    CGameObject::Update(dt);
    if (m_slideState == kIdle)
        return;
    m_stepElapsed += dt;
    // At most one step ends in an Update, and time beyond the step's end is not carried into the
    // next step.
    if (m_stepElapsed <= m_stepDuration) {
        // A step of no duration with no time elapsed counts as complete, which avoids dividing 0
        // by 0.
        const float t = m_stepDuration > 0.0f ? m_stepElapsed / m_stepDuration : 1.0f;
        ShiftStrip(m_stepStart + (m_stepEnd - m_stepStart) * t);
        // Sliding up the top image shows in the first half; sliding down the bottom one does.
        ShowEdgeImages(m_slideState == kSlidingUp ? t < 0.5f : t >= 0.5f);
        return;
    }
    // Remembered here because the state may turn idle below, while the last part still has to know
    // the direction.
    const bool up = m_slideState == kSlidingUp;
    if (up) {
        m_Current = Wrap(m_Current + 1);
        // The strip drops back to shift 0 as the symbol advances. The new symbol was in slot 2,
        // raised by a quarter, and now rests in slot 1 at the same height, so no jump is seen.
        ShiftStrip(m_stepStart);
        RebuildSymbolImages();
        if (m_Current == m_Target) {
            // The state turns idle before the triggers fire, so a handler already finds the slide
            // over.
            m_slideState = kIdle;
            FireTrigger("OnSlideEnd");
            if (IsAtSolution()) {
                FireEvent("OnCorrectSymbolSet");
                FireTrigger("OnSolved");
            }
        }
    } else {
        // A down step turns idle even when more steps follow; StartDownStep then sets the sliding
        // state again within the same Update.
        m_slideState = kIdle;
        if (m_Current == m_Target) {
            FireTrigger("OnSlideEnd");
            if (IsAtSolution()) {
                FireTrigger("OnSolved");
                FireEvent("OnCorrectSymbolSet");
            }
        }
        ShiftStrip(m_stepEnd);
    }
    m_stepElapsed = m_stepDuration;
    // The picture at rest, and at the start of an up step: slot 0 shown, slot 3 hidden.
    ShowEdgeImages(true);
    if (!up && m_Current != m_Target) {
        StartDownStep();
    } else if (up && m_slideState == kSlidingUp) {
        // The ends of the next up step are worked out anew from the height, and the step time set
        // by SlideUpBy stays in force.
        m_stepStart = 0.0f;
        m_stepEnd = -GetHeight() / 4.0f;
        m_stepElapsed = 0.0f;
    }
}

// A running slide is enough for a true answer; the base is asked, and remaining handed to it, only
// while the strip is idle.
bool CCipherSlideField::IsInFlight(float& remaining) const
{
    return m_slideState != kIdle || CGameObject::IsInFlight(remaining);
}

void CCipherSlideField::FinishFlight()
{
    CGameObject::FinishFlight();
    if (m_slideState == kIdle)
        return;
    // Jumps over the symbols still to pass. The images, the shift and the idle state are all
    // settled before ReportRest, so its handlers see a strip at rest on the target.
    m_Current = m_Target;
    ShiftStrip(0.0f);
    RebuildSymbolImages();
    m_stepElapsed = m_stepDuration;
    m_slideState = kIdle;
    ShowEdgeImages(true);
    ReportRest();
}

void CCipherSlideField::ReportRest()
{
    FireTrigger("OnSlideEnd");
    if (IsAtSolution()) {
        FireEvent("OnCorrectSymbolSet");
        FireTrigger("OnSolved");
    }
}

void CCipherSlideField::Solve()
{
    m_Current = Wrap(m_SolutionPosition);
    RebuildSymbolImages();
    FireEvent("OnCorrectSymbolSet");
    FireTrigger("OnSolved");
}

// ---- input --------------------------------------------------------------------------------------------

void CCipherSlideField::HandleMouseClick(int32_t kind, const vec2* position)
{
    CGameObject::HandleMouseClick(kind, position);
    if ((kind != kClickLeft && kind != kClickTouch) || m_slideState != kIdle)
        return;
    const float y = PointerPosition().y;
    const float split = GetSplitLine();
    // Asked before the slide, since SlideDownBy changes m_Current at once: the event tells that a
    // click is made on a strip standing on a solution.
    if (IsAtSolution())
        FireEvent("OnWrongSymbolSet");
    // A click on the line itself counts as above it. Above brings the previous symbol, below the
    // next: from 5 that is 4 or 6.
    if (y <= split)
        SlideDownBy(1);
    else
        SlideUpBy(1);
}

// Mode 0 clears the cursor entry's image, 1 asks for m_CursorUp and 2 for m_CursorDown. The mode
// is recorded even without a cursor, so HandleMouseMoveOver does not repeat the request on each
// move.
void CCipherSlideField::RequestCursor(int mode)
{
    IZull* engine = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr;
    m_hoverCursor = mode;
    if (!cursor)
        return;
    if (mode == 0)
        cursor->SetImageByName(kCursorEntry, std::string());
    else
        cursor->SetCursorType(kCursorEntry, uint32_t(mode == 1 ? m_CursorUp : m_CursorDown));
}

void CCipherSlideField::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CGameObject::HandleMouseEnter(from, position);
    // The halves are split as in HandleMouseClick, so the cursor shown tells which way a click
    // would slide. A cursor field of 0 makes no request.
    const bool above = PointerPosition().y <= GetSplitLine();
    if (above && m_CursorDown != 0)
        RequestCursor(2);
    else if (!above && m_CursorUp != 0)
        RequestCursor(1);
}

void CCipherSlideField::HandleMouseMoveOver(const vec2* position)
{
    CGameObject::HandleMouseMoveOver(position);
    const bool above = PointerPosition().y <= GetSplitLine();
    if (!above && m_hoverCursor != 1 && m_CursorUp != 0)
        RequestCursor(1);
    else if (above && m_hoverCursor != 2 && m_CursorDown != 0)
        RequestCursor(2);
}

void CCipherSlideField::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CGameObject::HandleMouseLeave(to, position);
    if (m_hoverCursor != 0)
        RequestCursor(0);
}

void CCipherSlideField::DragStart(SDragGestureEventInfo* info)
{
    if (info)
        info->renderLayer = 7;
}

void CCipherSlideField::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

// ---- load and edits -----------------------------------------------------------------------------------

void CCipherSlideField::PostLoad()
{
    CGameObject::PostLoad();
    // This comes first because the wrap of the solution and the texture lookup in
    // RebuildSymbolImages both rely on a symbol count within 1..kMaxSymbols.
    KeepLoadedStripOnItself(*this, "CCipherSlideField::PostLoad", m_SymbolCount, kMaxSymbols,
                            m_LoadedFromSave, m_InitialPosition, m_Current, m_Target);
    // A solution off the strip could never be shown: it is read on the strip, as the field's own solve
    // reads it.
    m_SolutionPosition = KeepFieldWrapped(*this, "CCipherSlideField::PostLoad", "Solution position",
                                          m_SolutionPosition, m_SymbolCount);
    // A slide to the solution (the skip's) takes the whole switch time.
    m_SwitchTime = KeepAnimationTime(*this, "CCipherSlideField::PostLoad", "Switch time", m_SwitchTime,
                                     kDefaultSwitchTime);
    RebuildSymbolImages();
    // Once set, the flag makes a later load from a save keep the current and target indices. This
    // load does not set it in the editor, where the strip should go on starting from the initial
    // position.
    if (!IsInEditor())
        m_LoadedFromSave = true;
}

void CCipherSlideField::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height") {
        PlaceImages();
    } else if (name == kPropAlphaBlendMode) {
        for (const std::shared_ptr<IGfxImage2D>& image : m_images)
            if (image)
                image->SetBlendMode(GetAlphaBlendMode());
    } else if (name == "Color") {
        for (const std::shared_ptr<IGfxImage2D>& image : m_images)
            if (image)
                image->SetColor(GetEffectiveColor());
    } else if (CipherSlideField::IsTextureField(name)) {
        // The whole strip is rebuilt, since the edited texture may be in any slot or in none.
        RebuildSymbolImages();
    } else if (name == "Initial position" || name == "Symbol count") {
        // Twelve texture fields name at most twelve symbols; a wrap needs at least one.
        if (uint32_t(m_SymbolCount) > uint32_t(kMaxSymbols))
            m_SymbolCount = kMaxSymbols;
        // Only 0 is left to catch here, as the unsigned comparison above reads a negative count as
        // a huge one: -3 becomes kMaxSymbols, while 0 becomes 1.
        if (m_SymbolCount < 1)
            m_SymbolCount = 1;
        // An edit in the editor is shown at once; elsewhere the strip stays on its present symbol.
        if (IsInEditor()) {
            m_Current = Wrap(m_InitialPosition);
            RebuildSymbolImages();
        }
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCipherSlideField, 0)
{
    // The prefix has to match the one IsTextureField tests, or an edited texture would no longer
    // rebuild the images.
    BindFieldArray(bind, &CCipherSlideField::m_Textures, "", "Texture ", 1, FIELD_FILE_NAME,
                   [](FieldBuilder& field, int) {
                       field.FileFilter(kFilterImages)
                           .Description("Name of the image file to be used as a texture for this object.");
                   });
    bind.Field("Cursor up", &CCipherSlideField::m_CursorUp, FIELD_EDITOR_40);
    bind.Field("Cursor down", &CCipherSlideField::m_CursorDown, FIELD_EDITOR_40);
    // Positions count from 0, so 0 stands for the first entry of m_Textures.
    bind.Field("Initial position", &CCipherSlideField::m_InitialPosition);
    bind.Field("Solution position", &CCipherSlideField::m_SolutionPosition);
    bind.Field("Solution position 2", &CCipherSlideField::m_SolutionPosition2);
    bind.Field("Symbol count", &CCipherSlideField::m_SymbolCount);
    // PostLoad reads these two indices back only when loaded_from_save is set; otherwise the
    // initial position replaces them.
    bind.Field("current", &CCipherSlideField::m_Current, FIELD_EDITOR_1);
    bind.Field("target", &CCipherSlideField::m_Target, FIELD_EDITOR_1);
    bind.Field("loaded_from_save", &CCipherSlideField::m_LoadedFromSave, FIELD_EDITOR_1);
    bind.Field("Switch time", &CCipherSlideField::m_SwitchTime);
    ActionList(bind, "OnCorrectSymbolSet");
    ActionList(bind, "OnWrongSymbolSet");
    bind.Function(MakeFunctionDef("SlideUp", &CCipherSlideField::SlideUpOne));
    bind.Function(MakeFunctionDef("SlideDown", &CCipherSlideField::SlideDownOne));
    bind.Function(MakeFunctionDef("Solve", &CCipherSlideField::Solve, FUNCTION_STORY_STEP));
    ActionList(bind, "OnSlideUp");
    ActionList(bind, "OnSlideDown");
    bind.Event(MakeTriggerDef<void()>("OnSlideEnd"));
    bind.Event(MakeTriggerDef<void()>("OnSolved"));
}

} // namespace Tovik
