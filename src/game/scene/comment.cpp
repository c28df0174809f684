// The comment: styling and filling its label, the display time, hiding and the list of loaded comments;
// the presets and the project's preset table.
#include "game/scene/comment.h"

#include "game/scene/subtitle.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/thread.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/label_variants.h"

#include <algorithm>

namespace Tovik {

namespace {

// The comment list: weak entries in join order. PostLoad may run on the loader thread while the main
// thread walks the list, so every touch takes the lock; the walks copy the live entries out and call the
// comments outside it.
struct SCommentList {
    CCriticalSection lock;
    std::vector<std::weak_ptr<CComment>> entries;
};

SCommentList& CommentList()
{
    // Built on first use, which C++ makes thread-safe, so the loader thread and the main thread
    // may both be the first caller.
    static SCommentList list;
    return list;
}

struct SPublishedCommentPresets {
    CCriticalSection lock;
    // Weak, so publishing a table does not keep it alive after its hierarchy lets it go.
    std::weak_ptr<CProject_CommentPresets> table;
};

SPublishedCommentPresets& PublishedCommentPresets()
{
    static SPublishedCommentPresets published;
    return published;
}

bool IsZeroColor(const color& value)
{
    // All four parts must be exactly zero. Opaque black, 0:0:0:1, is therefore a real colour and
    // not the mark for "no colour".
    return value.r == 0.0f && value.g == 0.0f && value.b == 0.0f && value.a == 0.0f;
}

} // namespace

// ---- the comment list ----------------------------------------------------------------------------------

void RegisterComment(const std::shared_ptr<CComment>& comment)
{
    if (!comment)
        return;
    SCommentList& list = CommentList();
    CScopedLock guard(list.lock);
    // Two pointers where neither is ordered before the other by owner share one control block, so
    // this finds the same object without locking each entry.
    for (const std::weak_ptr<CComment>& entry : list.entries)
        if (!entry.owner_before(comment) && !comment.owner_before(entry) && !entry.expired())
            return; // a second load of the same comment keeps its place
    list.entries.push_back(comment);
}

// Collects strong pointers and compacts the list in the same pass. With entries A, dead, C the
// result is A, C: C moves into the second place and the tail from the third on is erased. The
// caller's strong pointers keep each comment alive while it is being called, even if an event
// handler removes it from its map.
std::vector<std::shared_ptr<CComment>> GetLiveComments()
{
    SCommentList& list = CommentList();
    std::vector<std::shared_ptr<CComment>> live;
    CScopedLock guard(list.lock);
    live.reserve(list.entries.size());
    auto kept = list.entries.begin();
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
        if (std::shared_ptr<CComment> comment = it->lock()) {
            live.push_back(std::move(comment));
            // A self-move would empty a weak pointer, so an entry that stays in place is left alone.
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
    }
    list.entries.erase(kept, list.entries.end());
    return live;
}

size_t GetCommentListSize()
{
    CScopedLock guard(CommentList().lock);
    return CommentList().entries.size();
}

void ClearCommentList()
{
    CScopedLock guard(CommentList().lock);
    CommentList().entries.clear();
}

// ---- CComment ------------------------------------------------------------------------------------------

CComment::CComment() = default;
CComment::~CComment() = default;

bool CComment::IsInFlight(float& remaining) const
{
    // A save of the maps as they stand need not wait for a remark: it is read back hidden.
    std::shared_ptr<CHierarchy> map = GetOwner();
    // One bit of the map's argument marks the query made for a save in place; only that bit is
    // tested, so other bits may be set beside it.
    const bool saveQuery = map && (map->GetFinishFlightsArgument() & CHierarchy::kSaveInPlaceQuery) != 0;
    // The comment's own time is reported ahead of the base class, which is asked only when no
    // display is running or the query is for such a save.
    if (m_shown && m_remaining > 0.0f && !saveQuery) {
        remaining = m_remaining;
        return true;
    }
    return CGameObject::IsInFlight(remaining);
}

void CComment::FinishFlight()
{
    CGameObject::FinishFlight();
    if (m_remaining > 0.0f) {
        Hide(false);
        // Hide has already zeroed the time of a shown comment. This line matters after Leave,
        // which clears m_shown but keeps the time left, so that Hide returns early.
        m_remaining = 0.0f;
    }
}

void CComment::RemoveChildAt(unsigned index)
{
    if (index < GetChildCount())
        if (std::shared_ptr<CLabel> label = m_CommentTextLabel.Lock())
            if (static_cast<CHierarchyObject*>(label.get()) == GetChildObject(index).get())
                m_CommentTextLabel.Reset();
    CGameObject::RemoveChildAt(index);
}

void CComment::AddChild(const HierarchyObjectPtr& child)
{
    CGameObject::AddChild(child);
    // The first label wins: a later label child leaves the reference alone as long as it still
    // resolves.
    if (m_CommentTextLabel.Lock())
        return;
    if (std::shared_ptr<CLabel> label = CastByClassDescriptor<CLabel>(child))
        m_CommentTextLabel = label;
}

void CComment::Update(float dt)
{
    CGameObject::Update(dt);
    if (!m_shown || IsInEditorMap())
        return;
    // With ShowFor(2) and steps of 0.5 the comment starts to hide on the fourth update. A time of
    // zero or less ends at the next update, so such a comment is still shown for a moment.
    m_remaining -= dt;
    if (m_remaining <= 0.0f)
        HideComment();
}

void CComment::Leave()
{
    CGameObject::Leave();
    // Clearing the flag directly, instead of calling Hide, is what keeps "OnHideComment" from
    // being raised. A fresh ShowFor then raises no such event for the abandoned display either, as
    // Hide returns at once.
    m_shown = false;
    SetAlpha(0.0f);
}

void CComment::PostLoad()
{
    CGameObject::PostLoad();
    // Joining comes after the base load, so a walk of the list on the main thread does not meet a
    // comment whose base part is still loading.
    RegisterComment(std::static_pointer_cast<CComment>(GetSelfObject()));
}

void CComment::Enter()
{
    CGameObject::Enter();
    // A comment is shown for its time and gone. One entered while it shows nothing (read back from a save
    // written while it showed: its time left is not kept; or faded out by a leave, which clears its plate
    // but not its text) is hidden, text and all, until it is shown again.
    if (!m_shown && !IsInEditorMap())
        SetVisible(false);
}

void CComment::ShowText(const std::string& textKey, const std::string& presetName)
{
    std::shared_ptr<CLabel> label = m_CommentTextLabel.Lock();
    if (!label)
        return;
    std::shared_ptr<CHierarchyObject2D> background =
        CastByClassDescriptor<CHierarchyObject2D>(m_CommentBackground.Lock());
    // The label's own look is recorded once, before any preset has changed it. While m_FirstLoad
    // is false, the default font, colour and height difference must hold these recorded values,
    // since later calls style from them.
    if (m_FirstLoad) {
        m_DefaultFont = label->GetFontName();
        m_DefaultFontColor = label->GetColor();
        if (background)
            m_BackgroundSizeAdd = background->GetHeight() - label->GetHeight();
        m_FirstLoad = false;
    }
    // Starting from the recorded defaults, not from the label as it is now, stops the style of the
    // previous preset from carrying over. An unknown preset name or a missing table leaves just
    // the defaults, and a preset may replace the font, the colour or both.
    std::string font = m_DefaultFont;
    color fontColor = m_DefaultFontColor;
    if (std::shared_ptr<CCommentPreset> preset = CProject_CommentPresets::FindPreset(presetName)) {
        if (preset->SetsFont())
            font = preset->m_FontName;
        if (preset->SetsColor())
            fontColor = preset->m_FontColor;
    }
    label->SetFontName(font);
    label->SetColor(fontColor);
    label->SetTextKey(textKey);
    // Read after font and text are set, so the plate follows the new label height. Example: a
    // plate of 60 around a label of 40 records 20; if the label becomes 90 high, the plate becomes
    // 110.
    if (background)
        background->SetHeight(label->GetHeight() + m_BackgroundSizeAdd);
}

void CComment::SetText(const std::string& textKey)
{
    ShowText(textKey, kDefaultPreset);
}

void CComment::ShowFor(float seconds)
{
    // Holds the object for the whole call, because the actions run by the events below could drop
    // the last other reference to it.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // A display still running ends as a finished flight ends it.
    if (m_remaining > 0.0f) {
        Hide(false);
        m_remaining = 0.0f;
    }
    // Raised before m_shown is set: on a comment that was hidden, a HideComment called by a
    // handler does nothing and the display still starts.
    RaiseCommentEvent("OnShowComment");
    m_remaining = seconds;
    m_shown = true;
    // A fade-out from an earlier Hide may still be running and must stop before the alpha is set,
    // or it would go on fading the new text. The calls after it undo the other ways of hiding:
    // Leave's zero alpha and the cleared visibility.
    StopFade();
    SetAlpha(1.0f);
    SetVisible(true);
    SetEnabled(true);
}

void CComment::Hide(bool fade)
{
    if (!m_shown)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    RaiseCommentEvent("OnHideComment");
    // Time and flag are cleared before the fade starts, so the fade no longer counts as display
    // time in IsInFlight and a second Hide during it does nothing.
    m_remaining = 0.0f;
    m_shown = false;
    if (fade)
        FadeOut(GetDefaultFadeTime());
    else
        SetVisible(false);
}

void CComment::HideComment()
{
    Hide(true);
}

void CComment::RaiseCommentEvent(const char* name)
{
    // The same name goes to both calls, and the class binds it both as an event slot and as a
    // trigger; a renamed event must change in all these places.
    FireTrigger(name);
    FireEvent(name);
}

bool CComment::GetPresetFontName(const std::string& presetName, std::string& fontName)
{
    std::shared_ptr<CLabel> label = m_CommentTextLabel.Lock();
    if (!label)
        return false;
    std::shared_ptr<CCommentPreset> preset = CProject_CommentPresets::FindPreset(presetName);
    // The fallback is the font the label has at the time of the call. Without a label, fontName is
    // left as the caller passed it.
    fontName = preset && preset->SetsFont() ? preset->m_FontName : label->GetFontName();
    return true;
}

void CComment::HideAllComments()
{
    // Comments that are not shown raise no event, since Hide returns early for them.
    for (const std::shared_ptr<CComment>& comment : GetLiveComments())
        comment->HideComment();
}

bool CComment::ShowCommentOfType(const std::string& type, const std::string& presetName,
                                 const std::string& textKey, float seconds)
{
    // Only the first match in join order is used. True means that a comment of the type was found;
    // one without a label still runs its display time and its speech.
    for (const std::shared_ptr<CComment>& comment : GetLiveComments()) {
        if (comment->GetCommentType() != type)
            continue;
        // The text is filled in before ShowFor makes the comment visible, so the old text does not
        // appear with the new display.
        comment->ShowText(textKey, presetName);
        comment->ShowFor(seconds);
        PlayCommentSpeech(textKey);
        return true;
    }
    return false;
}

bool CComment::ShowMinorComment(const std::string& textKey, float seconds)
{
    // A comment already on screen is left running.
    if (textKey.empty())
        return true;
    return ShowCommentOfType(kMinorType, kDefaultPreset, textKey, seconds);
}

bool CComment::FindCommentFontName(const std::string& type, const std::string& presetName,
                                   std::string& fontName)
{
    for (const std::shared_ptr<CComment>& comment : GetLiveComments())
        if (comment->GetCommentType() == type)
            return comment->GetPresetFontName(presetName, fontName);
    return false;
}

bool CComment::GetMinorCommentFontName(std::string& fontName)
{
    return FindCommentFontName(kMinorType, kDefaultPreset, fontName);
}

// ---- presets -------------------------------------------------------------------------------------------

CCommentPreset::CCommentPreset() = default;
CCommentPreset::~CCommentPreset() = default;

bool CCommentPreset::SetsColor() const
{
    return !IsZeroColor(m_FontColor);
}

CProject_CommentPresets::CProject_CommentPresets() = default;
CProject_CommentPresets::~CProject_CommentPresets() = default;

void CProject_CommentPresets::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::SetHierarchy(hierarchy);
    SPublishedCommentPresets& published = PublishedCommentPresets();
    CScopedLock guard(published.lock);
    if (hierarchy) {
        // The table that joined last wins.
        published.table = std::static_pointer_cast<CProject_CommentPresets>(GetSelfObject());
    } else if (std::shared_ptr<CProject_CommentPresets> current = published.table.lock();
               !current || current.get() == this) {
        published.table.reset();
    }
}

std::shared_ptr<CProject_CommentPresets> CProject_CommentPresets::GetInstance()
{
    CScopedLock guard(PublishedCommentPresets().lock);
    // Locking the weak pointer hands out a strong one, so the table stays alive while FindPreset
    // searches it after the lock is released.
    return PublishedCommentPresets().table.lock();
}

std::shared_ptr<CCommentPreset> CProject_CommentPresets::FindPreset(const std::string& name)
{
    std::shared_ptr<CProject_CommentPresets> table = GetInstance();
    return table ? table->FindOwnPreset(name) : nullptr;
}

std::shared_ptr<CCommentPreset> CProject_CommentPresets::FindOwnPreset(const std::string& name)
{
    std::shared_ptr<CCommentPreset> found;
    // Returning false ends the walk, so the first of two presets with the same name is found.
    // Members of other classes are passed over.
    VisitListMembers(*this, "Presets", [&](const HierarchyObjectPtr& member) {
        std::shared_ptr<CCommentPreset> preset = CastByClassDescriptor<CCommentPreset>(member);
        if (preset && preset->m_PresetName == name) {
            found = preset;
            return false;
        }
        return true;
    });
    return found;
}

// ---- bindings ------------------------------------------------------------------------------------------

namespace {

// The drop-down of "Presets": the comment preset and the classes derived from it.
void MakeCommentPresetClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CCommentPreset");
    // The base class goes in second place, behind the first entry, so FillClassList must have left
    // at least one entry in the list.
    values.insert(values.begin() + 1, "CCommentPreset");
}

} // namespace

TOVIK_IMPLEMENT_CLASS(CComment, 0)
{
    bind.Field("Comment Text Label", &CComment::m_CommentTextLabel)
        .Description("Select a Label object to display the comment text.");
    bind.Field("Comment Type", &CComment::m_CommentType, FIELD_EDITOR_40);
    bind.Field("Comment Background", &CComment::m_CommentBackground);
    // ShowText records this field and the next three on its first call, and they only make sense
    // together.
    bind.Field("Default Font Color", &CComment::m_DefaultFontColor, FIELD_EDITOR_1);
    bind.Field("Default Font", &CComment::m_DefaultFont, FIELD_EDITOR_1);
    bind.Field("First Load", &CComment::m_FirstLoad, FIELD_EDITOR_1);
    bind.Field("Background Size Add", &CComment::m_BackgroundSizeAdd, FIELD_EDITOR_1);
    bind.EventSlot("OnShowComment").Values(MakeActionClassList).Group("Events");
    bind.EventSlot("OnHideComment").Values(MakeActionClassList).Group("Events");
    bind.Group("");
    bind.Function(MakeFunctionDef("SetText", &CComment::SetText));
    bind.Function(MakeFunctionDef("HideComment", &CComment::HideComment));
    bind.Event(MakeTriggerDef<void()>("OnHideComment"));
    bind.Event(MakeTriggerDef<void()>("OnShowComment"));
}

TOVIK_IMPLEMENT_CLASS(CCommentPreset, 0)
{
    bind.Field("Preset Name", &CCommentPreset::m_PresetName);
    bind.Field("Font Name", &CCommentPreset::m_FontName);
    bind.Field("Font Color", &CCommentPreset::m_FontColor);
}

TOVIK_IMPLEMENT_CLASS(CProject_CommentPresets, 0)
{
    // FindOwnPreset walks the list under this same name.
    bind.Add(MakeEventField("", "Presets"), FIELD_EVENT_SLOT).Values(MakeCommentPresetClassList);
}

} // namespace Tovik
