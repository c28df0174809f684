// The match scrollable parts minigame: the wrapping scroll of a strip and its two image pieces, the drag
// that scrolls a strip and its linked strips, the tolerance test and the glide onto the targets, the scroll
// sound, the "Game description" reader, the skip, and the binding block.
#include "minigames/rotating/match_scrollable_parts_minigame.h"

#include "game/board_kit/board_random.h"
#include "game/board_kit/layout_text.h"
#include "game/board_kit/unsolved_start.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Tovik {

namespace {

// A scroll is kept within this many offset units before it becomes a whole number: a larger one only
// goes round the strip more often.
constexpr float kMaxScrollDelta = 1.0e7f;

// The leading whole number of a field as the C library's atoi reads it (blanks skipped, an optional sign,
// the digits up to the first other character, 0 without digits), saturated at the bounds of an int.
long long LeadingWholeNumber(const std::string& field)
{
    // Reading stops at the first character that does not fit, so "12abc" gives 12, " -3" gives -3,
    // and "- 3" gives 0 because a blank after the sign ends the number.
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n' || field[i] == '\v' ||
                                field[i] == '\f' || field[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // The cap is applied after every digit, so the next multiplication by ten starts from at
        // most 2147483648 and stays far inside 64 bits, however many digits the field holds.
        if (value > 2147483648LL)
            value = 2147483648LL; // far out of every range; kept from overflowing
    }
    return negative ? -value : value;
}

// The representative of the target nearest to the start, as 64-bit numbers (no overflow at the extremes).
long long NearestRepresentative(long long target, long long period, long long start)
{
    // Offsets lie on a circle, so the same target also stands one period above and below. With
    // target 5, period 100 and start 90, the candidate 105 is 15 away against 85 for 5, so 105 is
    // returned. The strict comparison keeps the plain target on a tie: target 50 from start 0
    // stays 50, not -50. Only one turn each way is tried.
    long long goal = target;
    if (std::llabs(target + period - start) < std::llabs(goal - start))
        goal = target + period;
    if (std::llabs(target - period - start) < std::llabs(goal - start))
        goal = target - period;
    return goal;
}

} // namespace

bool ReadScrollLinks(const std::string& text, size_t partCount, std::vector<SScrollLinkIndices>& links,
                     std::string& error)
{
    // Cleared before anything can fail, so a caller that gets false holds an empty list and not
    // the links of an earlier read.
    links.clear();
    SLayoutTextOptions options;
    // Only the size of the whole text is capped; a line of any shape is read and then judged.
    options.maxLines = options.maxBytes + 1;
    options.maxFieldsPerLine = options.maxBytes + 1;
    std::vector<SLayoutLine> lines;
    if (!ReadLayoutText(text, options, lines, error))
        return false;
    for (const SLayoutLine& line : lines) {
        if (line.fields.size() != 3)
            continue;
        const long long source = LeadingWholeNumber(line.fields[0]);
        const long long target = LeadingWholeNumber(line.fields[1]);
        // The sign is tested before the casts; a negative index turned unsigned would become a
        // huge number. The indices are compared at full width, and only those below partCount are
        // narrowed to int further down.
        if (source < 0 || target < 0 || (unsigned long long)source >= partCount ||
            (unsigned long long)target >= partCount)
            continue; // names no part: dropped
        const long long multiplier = std::clamp<long long>(LeadingWholeNumber(line.fields[2]),
                                                           -kMaxScrollMultiplier, kMaxScrollMultiplier);
        // Order and duplicates are kept: two lines with the same source and target give two links,
        // and both act on a drag. The line "0;1;-2" makes a movement of 5 on part 0 scroll part 1
        // by -10.
        links.push_back({int(source), int(target), int(multiplier)});
    }
    return true;
}

// ---- CScrollablePart ----------------------------------------------------------------------------------

CScrollablePart::CScrollablePart() = default;
CScrollablePart::~CScrollablePart() = default;

std::shared_ptr<CMatchScrollablePartsMinigame> CScrollablePart::GetMinigame()
{
    // The cache is a weak pointer, so it does not keep the minigame alive. Once it has expired, or
    // when no ancestor was found before, the search up the tree runs again.
    if (std::shared_ptr<CMatchScrollablePartsMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CMatchScrollablePartsMinigame> found =
        FindAncestorOfClass<CMatchScrollablePartsMinigame>(*this);
    m_minigame = found;
    return found;
}

void CScrollablePart::Scroll(float delta)
{
    // The height is the divisor of the wrap below, so a strip without one cannot scroll.
    if (m_TotalHeight <= 0)
        return;
    // This test must come before the clamp: a NaN passes through std::clamp unchanged, and
    // converting it to a whole number is undefined.
    if (std::isnan(delta))
        return;
    delta = std::clamp(delta, -kMaxScrollDelta, kMaxScrollDelta);
    // Rounding away from zero makes even a slow drag move the strip: 0.2 becomes 1 and -0.2
    // becomes -1. Whole deltas pass unchanged, which the glide and the start moves rely on.
    const long long n = (long long)(delta >= 0.0f ? std::ceil(delta) : std::floor(delta));
    const long long period = m_TotalHeight;
    // The remainder in C++ takes the sign of the dividend, so the period is added and the
    // remainder taken again to land in 0 .. period - 1. With period 100, offset 10 and n = -30,
    // the inner remainder is -20 and the result 80. A delta of 0 still brings an offset from
    // outside that range into it.
    m_StartOffset = int32_t((period + (n + m_StartOffset) % period) % period);
    RefreshScrollImages();
}

void CScrollablePart::RefreshScrollImages()
{
    if (m_TotalHeight <= 0)
        return;
    if (const std::shared_ptr<IGfxImage2D>& own = GetImage())
        own->SetVisible(false); // the pieces show the texture
    if (!m_piece1 || !m_piece2)
        return;
    // The strip is cut at the fraction f of the texture. The first piece shows the part from f to
    // 1 at the strip's origin, and the second shows the part from 0 to f right behind it, so the
    // image wraps without a gap. With offset 25 of 100, the first piece takes 75 percent of the
    // height and the second the other 25.
    const float f = float(m_StartOffset) / float(m_TotalHeight);
    const float w = GetWidth(), h = GetHeight();
    m_piece1->SetMatrix(TranslationMatrix(0.0f, 0.0f, 0.0f));
    m_piece1->SetSize(w, h * (1.0f - f));
    m_piece1->SetUVs({0.0f, f}, {1.0f, f}, {0.0f, 1.0f}, {1.0f, 1.0f});
    m_piece2->SetMatrix(TranslationMatrix(0.0f, h * (1.0f - f), 0.0f));
    m_piece2->SetSize(w, h * f);
    m_piece2->SetUVs({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, f}, {1.0f, f});
}

// Handles the whole life of a piece through the reference to its member: an empty name removes it,
// a first name creates it, and a later name only changes its texture.
void CScrollablePart::SetPieceTexture(std::shared_ptr<IGfxImage2D>& piece, const std::string& name)
{
    if (name.empty()) {
        if (piece) {
            // The member is emptied before the image is removed, so it does not refer to the image
            // while the removal runs.
            std::shared_ptr<IGfxImage2D> old = std::move(piece);
            piece.reset();
            RemoveGfxObject(old);
        }
        return;
    }
    if (piece) {
        piece->SetTextureName(name);
        return;
    }
    piece = CreateGfxImage();
    // A failed creation leaves the piece null, and RefreshScrollImages then skips the layout.
    if (!piece)
        return;
    piece->SetTextureName(name);
    piece->SetBlendMode(GetAlphaBlendMode());
    piece->SetColor(GetEffectiveColor());
    piece->SetSize(GetWidth(), GetHeight());
    // One above the strip's own draw order.
    piece->SetOrder(GetDrawOrder() + 1);
    piece->SetVisible(IsVisibleInTree());
}

int CScrollablePart::GetOffsetDistance() const
{
    if (m_TotalHeight <= 0)
        return 0;
    const long long period = m_TotalHeight;
    // Both offsets are reduced first because "End offset" is used as it was entered and may exceed
    // the height: 150 on a height of 100 counts as 50. The shortest way round is then the smallest
    // of three candidates; start 95 and end 5 give 90, 190 and 10, so the distance is 10.
    const long long d = (m_EndOffset % period) - (m_StartOffset % period);
    return int(std::min({std::llabs(d), std::llabs(d - period), std::llabs(d + period)}));
}

void CScrollablePart::StartGlide()
{
    m_TimeOfScrollToCorrectOffset = 0.0f;
    // Update interpolates from this fixed offset and not from the current one, so rounding in one
    // frame does not build up over the glide.
    m_OffsetAtScrollToCorrectOffsetStart = m_StartOffset;
    m_ScrollToCorrectOffset = true;
}

void CScrollablePart::ShowEndOffset()
{
    m_StartOffset = m_EndOffset;
    RefreshScrollImages();
}

void CScrollablePart::Update(float dt)
{
    CMinigameObject::Update(dt);
    if (!m_ScrollToCorrectOffset)
        return;
    const float t = m_TimeOfScrollToCorrectOffset + dt;
    m_TimeOfScrollToCorrectOffset = t;
    if (t >= kGlideSeconds) {
        // CheckSolved compares the raw offsets. With height 100 and "End offset" 100, a wrapped
        // value would be 0 and would not match, so the field's own value is stored.
        m_StartOffset = m_EndOffset; // exactly, not wrapped
        RefreshScrollImages();
        // The flag is cleared before the minigame is told, so the strip no longer counts as
        // gliding while CheckSolved runs.
        m_ScrollToCorrectOffset = false;
        if (std::shared_ptr<CMatchScrollablePartsMinigame> game = GetMinigame())
            game->CheckSolved();
        return;
    }
    const double p = double(t) / double(kGlideSeconds);
    const long long start = m_OffsetAtScrollToCorrectOffsetStart;
    // The glide takes the shorter way round. From 95 to an end offset of 5 on a height of 100 the
    // goal is 105, and halfway through next is 100.
    const long long goal = NearestRepresentative(m_EndOffset, m_TotalHeight, start);
    const long long next = start + (long long)(double(goal - start) * p);
    // next may lie outside the strip's range, and Scroll wraps it. In the same example the offset
    // goes from 95 by 5 to 0; when next is later 103, the delta is 103 - 0 and the offset becomes
    // 3. Linked strips are not scrolled, since each one glides by itself.
    Scroll(float(next - m_StartOffset));
}

void CScrollablePart::DetachAll()
{
    // The pieces go before the base class detaches the strip, while their members still refer to
    // them.
    SetPieceTexture(m_piece1, std::string());
    SetPieceTexture(m_piece2, std::string());
    CMinigameObject::DetachAll();
}

void CScrollablePart::PostLoad()
{
    CMinigameObject::PostLoad();
    // A glide read back under way goes on from the time it had run: one not a number, or outside the glide,
    // would never reach its end (nor make a step of it).
    m_TimeOfScrollToCorrectOffset =
        KeepFloatFieldWithin(*this, "CScrollablePart::PostLoad", "h TimeOfScrollToCorrectOffset",
                             m_TimeOfScrollToCorrectOffset, 0.0f, kGlideSeconds);
    // Both pieces use the strip's own texture and differ only in the part of it they show. They
    // must exist before the refresh, which lays them out for the offset just loaded.
    SetPieceTexture(m_piece1, GetTextureName());
    SetPieceTexture(m_piece2, GetTextureName());
    RefreshScrollImages();
}

void CScrollablePart::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CMinigameObject::OnPropertyChanged(field);
    RefreshScrollImages();
}

void CScrollablePart::UpdateGfxVisibility()
{
    CMinigameObject::UpdateGfxVisibility();
    // Run after the base class so that the strip's own image ends up hidden, whatever the
    // visibility update did to it.
    RefreshScrollImages();
}

void CScrollablePart::DragStart(SDragGestureEventInfo* info)
{
    if (!info || m_ScrollToCorrectOffset)
        return;
    info->renderLayer = 7;
    m_skipNextDragUpdate = true;
}

void CScrollablePart::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || m_ScrollToCorrectOffset)
        return;
    std::shared_ptr<CMatchScrollablePartsMinigame> game = GetMinigame();
    // This test precedes the skip below, so a movement made while the game is inactive does not
    // use up the drag's dropped movement.
    if (!game || !game->IsActive())
        return;
    if (m_skipNextDragUpdate) {
        m_skipNextDragUpdate = false; // the first movement of every drag is dropped
        return;
    }
    const float dy = info->delta.y;
    if (dy != 0.0f)
        game->RequestScrollSound();
    // The sign is reversed because a smaller offset moves the image towards larger y, so the
    // picture follows the drag.
    Scroll(-dy);
    // The links get the unrounded movement, and each target rounds its own product. For a dy of
    // -0.4 the dragged strip moves 1, while a target with multiplier 3 gets 1.2 and moves 2.
    game->PropagateScroll(*this, -dy);
}

void CScrollablePart::DragEnd(SDragGestureEventInfo*)
{
    // The event is not read, so a cancelled drag, which is forwarded here, ends in the same
    // tolerance test as a finished one.
    std::shared_ptr<CMatchScrollablePartsMinigame> game = GetMinigame();
    if (game && game->IsActive())
        game->CheckTolerance();
}

void CScrollablePart::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// ---- CMatchScrollablePartsMinigame --------------------------------------------------------------------

CMatchScrollablePartsMinigame::CMatchScrollablePartsMinigame() = default;
CMatchScrollablePartsMinigame::~CMatchScrollablePartsMinigame() = default;

void CMatchScrollablePartsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!m_scrollSoundPending)
        return;
    // The request lasts one frame, so several drag events in a frame add dt once. Frames without
    // movement add nothing but keep the sum: with a threshold of 1 second, two separate drags of
    // half a second together play the sound.
    m_scrollSoundPending = false;
    m_scrolledTime += dt;
    if (m_TimeToFireSound <= m_scrolledTime) {
        m_scrolledTime = 0.0f;
        PlaySound(m_ScrollSound);
    }
}

void CMatchScrollablePartsMinigame::DetachAll()
{
    m_parts.clear();
    m_links.clear();
    CBaseMinigame::DetachAll();
}

void CMatchScrollablePartsMinigame::InitGame()
{
    // The parts below the minigame, each before its children; the minigame itself is none.
    for (unsigned i = 0; i < GetChildCount(); ++i)
        CollectInSubtreeOfClass(GetChildObject(i), m_parts);
    std::vector<SScrollLinkIndices> links;
    std::string error;
    // A description that cannot be read leaves links empty, so the strips still work, each
    // scrolling alone.
    if (!ReadScrollLinks(m_GameDescription, m_parts.size(), links, error))
        TOVIK_LOG(this, LOG_ERROR, "CMatchScrollablePartsMinigame::InitGame",
                  "'%s': \"Game description\" not read: %s", GetName().c_str(), error.c_str());
    // The indices follow the order in which the parts were collected, so reordering the strips in
    // the tree changes what a description means. ReadScrollLinks has already checked them against
    // the size of m_parts.
    for (const SScrollLinkIndices& link : links)
        m_links.push_back({m_parts[size_t(link.source)], m_parts[size_t(link.target)], link.multiplier});
    // The parts and links are rebuilt on every start, but a board that was started before keeps
    // its offsets and is not scrolled again.
    if (m_LoadedFromSave)
        return;
    const auto scroll = [this] {
        for (const std::weak_ptr<CScrollablePart>& entry : m_parts)
            if (std::shared_ptr<CScrollablePart> part = entry.lock()) {
                const float r = float(BoardRandomIndex(1000) + 1000);
                part->Scroll(r);
                // The links act as in a drag, so the random start is made of moves of the same
                // kind as the player's.
                PropagateScroll(*part, r);
            }
    };
    // The forced move: the first strip scrolled to the offset farthest from its end offset (its linked
    // strips following) that leaves the tolerance.
    const auto nudge = [this] {
        for (const std::weak_ptr<CScrollablePart>& entry : m_parts)
            if (std::shared_ptr<CScrollablePart> part = entry.lock(); part && part->m_TotalHeight > 0) {
                const long long period = part->m_TotalHeight;
                // The aim is half a turn past the end offset. With end 50, height 100 and start
                // 45, the way is 55, which brings the offset to 0, a distance of 50. The next line
                // wraps the way into 0 .. period - 1, so the strip is scrolled forward.
                const long long way = (long long)part->m_EndOffset + period / 2 - part->m_StartOffset;
                const float delta = float((way % period + period) % period);
                part->Scroll(delta);
                PropagateScroll(*part, delta);
                // Tested only after the links have acted, since they may move further strips. One
                // strip outside the tolerance is enough.
                if (!IsWithinTolerance())
                    return;
                // The delta and the multipliers are whole numbers, so the opposite scroll takes
                // the strip and its linked strips back before the next strip is tried.
                part->Scroll(-delta);
                PropagateScroll(*part, -delta);
            }
    };
    // A tolerance every start offset lies within is warned of by the board's check.
    if (m_RandomizeStartOffset) {
        scroll();
        KeepRandomStartUnsolved(
            scroll, [this] { return IsWithinTolerance(); }, nudge);
    }
    // Set whether or not the start was randomized, so that a later load of the saved field skips
    // the random scroll.
    m_LoadedFromSave = true;
}

void CMatchScrollablePartsMinigame::CheckStartingBoard()
{
    // The strips as they will be played, scrolled at the start or as a save left them: each already lies
    // within the tolerance of its end offset.
    bool any = false;
    // IsWithinTolerance is also true for a board with no strips, so at least one living strip is
    // required before the warning.
    for (const std::weak_ptr<CScrollablePart>& entry : m_parts)
        any = any || !entry.expired();
    if (any && IsWithinTolerance())
        WarnStartsSolved(*this, "CMatchScrollablePartsMinigame::CheckStartingBoard",
                         "Scroll offset tolerance",
                         std::to_string(m_ScrollOffsetTolerance) + ": every start offset lies within it");
}

void CMatchScrollablePartsMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CScrollablePart>& entry : m_parts)
        if (std::shared_ptr<CScrollablePart> part = entry.lock())
            part->ShowEndOffset();
    FinishGame();
}

void CMatchScrollablePartsMinigame::PropagateScroll(const CScrollablePart& source, float delta)
{
    for (const SScrollLink& link : m_links) {
        std::shared_ptr<CScrollablePart> from = link.source.lock();
        // Only the direct targets move: with links 0 to 1 and 1 to 2, dragging part 0 leaves part
        // 2 where it is. Links that form a circle therefore cannot run on endlessly. A link whose
        // source is gone compares as null and is passed over.
        if (from.get() != &source)
            continue;
        if (std::shared_ptr<CScrollablePart> target = link.target.lock())
            target->Scroll(float(link.multiplier) * delta);
    }
}

bool CMatchScrollablePartsMinigame::IsWithinTolerance() const
{
    for (const std::weak_ptr<CScrollablePart>& entry : m_parts) {
        std::shared_ptr<CScrollablePart> part = entry.lock();
        // The bound is inclusive: with a tolerance of 10, a distance of 10 passes and 11 fails. A
        // strip without a height has distance 0 and does not hold up the win.
        if (part && uint32_t(part->GetOffsetDistance()) > m_ScrollOffsetTolerance)
            return false;
    }
    return true;
}

void CMatchScrollablePartsMinigame::CheckTolerance()
{
    if (!IsWithinTolerance())
        return;
    // Strips already on their target glide as well, so all of them start their time together and
    // each reports to CheckSolved at its end.
    for (const std::weak_ptr<CScrollablePart>& entry : m_parts)
        if (std::shared_ptr<CScrollablePart> part = entry.lock())
            part->StartGlide();
}

void CMatchScrollablePartsMinigame::CheckSolved()
{
    for (const std::weak_ptr<CScrollablePart>& entry : m_parts) {
        std::shared_ptr<CScrollablePart> part = entry.lock();
        // Called once for each strip that ends its glide. While another strip is still off its
        // target the call returns, and a later strip's arrival tests the board again.
        if (part && part->m_StartOffset != part->m_EndOffset)
            return;
    }
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CScrollablePart, 0)
{
    bind.Field("Visible part height", &CScrollablePart::m_VisiblePartHeight)
        .Description("Height of visible part in pixels");
    // This is the period of the wrap, in the same units as both offsets. At 0 or below, scrolling
    // and the image layout do nothing.
    bind.Field("Total height", &CScrollablePart::m_TotalHeight).Description("Total image height in pixels");
    bind.Field("Start offset", &CScrollablePart::m_StartOffset).Description("Start offset in pixels");
    bind.Field("End offset", &CScrollablePart::m_EndOffset).Description("End offset in pixels");
    // These three fields together describe a glide under way. Update needs the flag, the time run
    // and the starting offset to continue from the same place after a load.
    bind.Field("h ScrollToCorrectOffset", &CScrollablePart::m_ScrollToCorrectOffset, FIELD_EDITOR_1);
    bind.Field("h TimeOfScrollToCorrectOffset", &CScrollablePart::m_TimeOfScrollToCorrectOffset,
               FIELD_EDITOR_1);
    bind.Field("h OffsetAtScrollToCorrectOffsetStart", &CScrollablePart::m_OffsetAtScrollToCorrectOffsetStart,
               FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CMatchScrollablePartsMinigame, 0)
{
    bind.Field("Game description", &CMatchScrollablePartsMinigame::m_GameDescription)
        .Description("Description of connections between scrollable objects.");
    bind.Field("Scroll offset tolerance", &CMatchScrollablePartsMinigame::m_ScrollOffsetTolerance)
        .Description("Tolerance of scroll offsets in pixels");
    // Counts only the frames in which a drag moved a strip, and starts again from 0 each time the
    // sound plays.
    bind.Field("Time to fire sound", &CMatchScrollablePartsMinigame::m_TimeToFireSound)
        .Description("Defines how long the player must scroll the part before scroll sound will be played");
    bind.Field("Scroll sound", &CMatchScrollablePartsMinigame::m_ScrollSound, FIELD_FILE_NAME)
        .FileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    bind.Field("Randomize start offset", &CMatchScrollablePartsMinigame::m_RandomizeStartOffset)
        .Description("Random moves will be made at start if this option is selected");
    bind.Field("Loaded from save", &CMatchScrollablePartsMinigame::m_LoadedFromSave, FIELD_EDITOR_1);
}

} // namespace Tovik
