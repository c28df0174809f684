// The objective page generator: adding and completing objectives, the status labels, state images, the
// title hint and cursor, clicks that open an objective's page, the saved records, and the layout of the
// records over the generation areas of pages that reuse the same areas.
#include "game/diary/diary_objectives.h"

#include "core/stream.h"
#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "game/diary/diary.h"
#include "game/diary/diary_ancestor.h"
#include "game/hud/hud.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/cursor_types.h"
#include "logic/logic_binding.h"
#include "platform/log.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/serialize_binary.h"

#include <cmath>
#include <cstring>

namespace Tovik {

namespace {

// Keeps a list of objective records and lays their titles and descriptions out over a fixed set of
// areas. The pages share those areas, so ShowPage makes one page's labels visible and hides the
// rest. Adding an objective creates its labels, measures and places them, then turns to the last
// page; completing one restyles its record in place. Records are saved but pages are not: PostLoad
// gathers the areas and lays the records out again in their stored order. Labels, objectives and
// the generator are held by reference and locked before use.
constexpr int32_t kObjectiveCursorLevel = 3;
constexpr const char* kObjectiveImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image "
                                              "(*.zullimage);;All image formats (*.dds *.jpg "
                                              "*.jpeg *.png)";

// Falls back to the key itself when there is no engine or locale system, so a label shows
// something instead of staying blank.
std::string LocalText(const std::string& key)
{
    if (key.empty())
        return std::string();
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    return locale ? locale->GetText(key.c_str()) : key;
}

std::shared_ptr<IProfile> CurrentObjectiveProfile()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IProfileManager> profiles = engine ? engine->GetProfileManager() : nullptr;
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

// Writes the 16-byte part of the key and leaves its scope out; CObjective::Read fills in the scope
// of the hierarchy that loads it.
void WriteObjectiveKey(IStreamWriter& writer, const ZULL_GUID& key)
{
    uint8_t bytes[16];
    std::memcpy(bytes, &key, 16);
    writer.Write(bytes, 16);
}

} // namespace

// ---- CDiaryObjective --------------------------------------------------------------------------------------

bool CDiaryObjective::CollectFontNames(const std::string& fieldName, int contentPart,
                                       std::vector<std::string>& fonts, std::string& extraCharacters)
{
    // The same text appears in an active style when the objective is added and in an inactive one
    // when it is completed, so both font names are reported for it.
    const std::string& suffix = GetContentTypeSuffix(contentPart);
    if (fieldName == "Title") {
        fonts.push_back("DiaryObjectiveTitleActive" + suffix);
        fonts.push_back("DiaryObjectiveTitleInactive" + suffix);
        return true;
    }
    if (fieldName == "Description") {
        fonts.push_back("DiaryObjectiveDescriptionActive" + suffix);
        fonts.push_back("DiaryObjectiveDescriptionInactive" + suffix);
        return true;
    }
    return CHierarchyObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

TOVIK_IMPLEMENT_CLASS(CDiaryObjective, 0)
{
    bind.Field("Title", &CDiaryObjective::m_Title, FIELD_TEXT)
        .Description("Localized title of the objective.");
    bind.Field("Description", &CDiaryObjective::m_Description, FIELD_TEXT)
        .Description("Localized brief description of the objective.");
    // The generator writes this field: kGiven at the end of AddObjective and kDone in
    // CompleteObjective.
    bind.Field("Stan zadania", &CDiaryObjective::m_State).Flags(FIELD_EDITOR_1);
    bind.Field("Associated page", &CDiaryObjective::m_AssociatedPage);
    bind.Field("Use in live tile", &CDiaryObjective::m_UseInLiveTile)
        .Description(
            "Whether objective can be used in live tiles notifications. Currently used on Metro platform");
    bind.Field("Associated live tile graphic", &CDiaryObjective::m_LiveTileGraphic)
        .Description(
            "Graphic file which is associated with objective. Max size is 2KB, 1024x1024. Currently used in "
            "live tile notifications on Metro platform");
}

TOVIK_IMPLEMENT_CLASS(CDiaryObjectiveStyle, 0) {}

TOVIK_IMPLEMENT_CLASS(CDiaryPageGenerationArea, 0) {}

// ---- CObjective -------------------------------------------------------------------------------------------

CObjective::CObjective(const std::shared_ptr<CDiaryObjective>& objective,
                       const std::shared_ptr<CDiaryPageGenerator>& generator, bool withStateImage)
{
    m_objective.SetObject(objective);
    m_generator.SetObject(generator);
    // If the generator does not resolve or the objective is null, the record is left without
    // labels; the other methods check for that and do nothing or return a neutral value.
    std::shared_ptr<CDiaryPageGenerator> owner = m_generator.Lock();
    if (!owner || !objective)
        return;
    // An objective named Key gets children title_Key and desc_Key, and state_Key when an image is
    // wanted. The labels start under the generator and move to an area once placed; the state
    // panel is a child of the title and moves with it.
    const std::string& name = objective->GetName();
    m_title.SetObject(CastByClassDescriptor<CLabel>(owner->CreateChild("title_" + name, "CLabel")));
    m_description.SetObject(CastByClassDescriptor<CLabel>(owner->CreateChild("desc_" + name, "CLabel")));
    if (withStateImage)
        if (std::shared_ptr<CLabel> title = m_title.Lock())
            m_statePanel.SetObject(
                CastByClassDescriptor<CPanel>(title->CreateChild("state_" + name, "CPanel")));
}

bool CObjective::Read(IStreamReader& reader, uint32_t scope, const GuidRemapMap& map)
{
    // A record is five keys of 16 bytes, 80 bytes in all, in the order Write puts them. A short
    // read returns false before any member has been changed.
    ZULL_GUID keys[5];
    for (ZULL_GUID& key : keys) {
        if (reader.Read(&key, 16) != 16)
            return false;
        // Cleared so that the comparison with the null key below does not depend on a scope the
        // stream does not carry.
        key.scope = 0;
    }
    // Only the 16-byte part is stored: the identifiers belong to the hierarchy that reads them.
    base_reference_ptr* targets[5] = {&m_title, &m_description, &m_objective, &m_generator, &m_statePanel};
    for (int i = 0; i < 5; ++i) {
        // Reset first, so a null key leaves the reference empty and no earlier target survives.
        targets[i]->Reset();
        if (keys[i] == GetNullGuid())
            continue;
        // The scope goes in before the remapping, since the map is searched with the complete key.
        keys[i].scope = scope;
        targets[i]->Key() = RemapGuid(map, keys[i]);
    }
    return true;
}

uint32_t CObjective::Write(IStreamWriter& writer)
{
    WriteObjectiveKey(writer, m_title.GetKey());
    WriteObjectiveKey(writer, m_description.GetKey());
    WriteObjectiveKey(writer, m_objective.GetKey());
    WriteObjectiveKey(writer, m_generator.GetKey());
    // The panel is optional and goes through a lock: one that no longer resolves is stored as a
    // null key, so the record keeps its fixed length.
    std::shared_ptr<CPanel> panel = m_statePanel.Lock();
    WriteObjectiveKey(writer, panel ? *panel->GetGuid() : GetNullGuid());
    return kRecordSize;
}

// Sets the text as well as font and colour. Without a style none of the three is touched, and
// StatusText, which reads the title back from the label, depends on the text set here.
void CObjective::ApplyTitleStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style)
{
    std::shared_ptr<CLabel> label = m_title.Lock();
    if (!label || !style)
        return;
    label->SetFontName(style->GetFontName());
    if (std::shared_ptr<CDiaryObjective> objective = m_objective.Lock())
        label->SetTextKey(objective->m_Title);
    label->SetColor(style->GetColor());
}

void CObjective::ApplyDescriptionStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style)
{
    std::shared_ptr<CLabel> label = m_description.Lock();
    if (!label || !style)
        return;
    label->SetFontName(style->GetFontName());
    if (std::shared_ptr<CDiaryObjective> objective = m_objective.Lock())
        label->SetTextKey(objective->m_Description);
    label->SetColor(style->GetColor());
}

// Callers set the width before asking for GetHeight, so the height they compare belongs to the
// width of the area in question.
void CObjective::SetWidth(float width)
{
    std::shared_ptr<CLabel> title = m_title.Lock();
    std::shared_ptr<CLabel> description = m_description.Lock();
    if (!title || !description)
        return;
    title->SetWidth(width);
    description->SetWidth(width);
}

// A record that lacks either label reports height 0 and so takes up no room in its area.
float CObjective::GetHeight()
{
    std::shared_ptr<CLabel> title = m_title.Lock();
    std::shared_ptr<CLabel> description = m_description.Lock();
    if (!title || !description)
        return 0.0f;
    return title->GetHeight() + description->GetHeight();
}

void CObjective::SetPosition(const vec2& position)
{
    std::shared_ptr<CLabel> title = m_title.Lock();
    std::shared_ptr<CLabel> description = m_description.Lock();
    if (!title || !description)
        return;
    title->SetPosition(position);
    // The description starts where the title ends: a title 20 high placed at y 30 puts the
    // description at y 50.
    description->SetPosition(vec2{position.x, position.y + title->GetHeight()});
}

// Has to run before SetPosition, as TryPlace does, because the position given there is meant
// inside the area, not inside the generator.
void CObjective::AttachToArea(const std::shared_ptr<CDiaryPageGenerationArea>& area)
{
    std::shared_ptr<CLabel> title = m_title.Lock();
    std::shared_ptr<CLabel> description = m_description.Lock();
    if (!title || !description || !area)
        return;
    area->SetPivot(vec2{0.0f, 0.0f});
    title->Reparent(area, false);
    description->Reparent(area, false);
    title->SetWidth(area->GetWidth());
    description->SetWidth(area->GetWidth());
}

void CObjective::Show()
{
    std::shared_ptr<CLabel> title = m_title.Lock();
    std::shared_ptr<CLabel> description = m_description.Lock();
    if (!title || !description)
        return;
    // The state panel is not addressed here or in Hide; it hangs under the title.
    title->SetVisible(true);
    description->SetVisible(true);
}

void CObjective::Hide()
{
    std::shared_ptr<CLabel> title = m_title.Lock();
    std::shared_ptr<CLabel> description = m_description.Lock();
    if (!title || !description)
        return;
    title->SetVisible(false);
    description->SetVisible(false);
}

// The size is fitted to the texture before pivot and position are worked out from it. Halves are
// cut to whole numbers: a panel 32 wide beside a title 25 high goes to x -16, y 12. A missing
// title counts as height 0.
void CObjective::PlaceStateImage(const std::string& image, bool setBlendMode)
{
    std::shared_ptr<CPanel> panel = m_statePanel.Lock();
    if (!panel)
        return;
    panel->SetTextureName(image);
    panel->FitSizeToTexture();
    panel->SetPivot(vec2{panel->GetWidth() * 0.5f, panel->GetHeight() * 0.5f});
    std::shared_ptr<CLabel> title = m_title.Lock();
    const int t = title ? int(title->GetHeight()) >> 1 : 0;
    const int p = int(panel->GetWidth()) >> 1;
    panel->SetPosition(vec2{float(0 - p), float(0 + t)});
    // Requested when the image is first placed; CompleteObjective swaps the texture on the same
    // panel and passes false.
    if (setBlendMode)
        panel->SetAlphaBlendMode(1);
}

std::string CObjective::GetTitleText()
{
    std::shared_ptr<CLabel> title = m_title.Lock();
    return title ? title->GetText() : std::string();
}

// Compares identifiers, not pointers. A null argument or an objective that no longer resolves
// gives false, which CompleteObjective relies on to turn null away.
bool CObjective::RefersTo(const std::shared_ptr<CDiaryObjective>& objective)
{
    std::shared_ptr<CDiaryObjective> mine = m_objective.Lock();
    return mine && objective && *mine->GetGuid() == *objective->GetGuid();
}

void CObjective::RemoveLabels()
{
    // Each label is taken from its current parent, which may be the generator or an area. The
    // state panel needs no removal of its own, being a child of the title.
    for (const HierarchyObjectPtr& label :
         {HierarchyObjectPtr(m_title.Lock()), HierarchyObjectPtr(m_description.Lock())})
        if (label)
            if (HierarchyObjectPtr parent = label->GetParentObject())
                parent->RemoveChild(label);
    m_title.Reset();
    m_description.Reset();
    m_statePanel.Reset();
}

// ---- Slots and pages --------------------------------------------------------------------------------------

bool CDiaryPageGenerator::area_slot::TryPlace(const std::shared_ptr<CObjective>& record)
{
    std::shared_ptr<CDiaryPageGenerationArea> resolved = area.Lock();
    if (!resolved || !record)
        return false;
    // Example: an area 300 high holding records of 100 and 80 has 120 left. A record of 90 fits
    // and is placed at y 300 - 120 = 180; one of 130 is refused.
    float remaining = resolved->GetHeight();
    for (const std::shared_ptr<CObjective>& placed : objectives)
        remaining = remaining - placed->GetHeight();
    record->SetWidth(resolved->GetWidth());
    const float h = record->GetHeight();
    // NaN is tested separately because a comparison with it is false, so h > remaining alone would
    // let such a record in. A record exactly as high as the space left still fits.
    if (std::isnan(h) || std::isnan(remaining) || h > remaining)
        return false;
    objectives.push_back(record);
    record->AttachToArea(resolved);
    const float y = resolved->GetHeight() - remaining;
    record->SetPosition(vec2{0.0f, y});
    return true;
}

void CDiaryPageGenerator::area_slot::SetVisible(bool visible)
{
    for (const std::shared_ptr<CObjective>& record : objectives)
        visible ? record->Show() : record->Hide();
}

bool CDiaryPageGenerator::single_page::TryPlace(
    const std::shared_ptr<CObjective>& record,
    const std::vector<reference_ptr<CDiaryPageGenerationArea>>& areas)
{
    // Just the last slot is tried, so records stay in the order they were added and gaps in
    // earlier areas are not filled later.
    if (!slots.empty() && slots.back().TryPlace(record))
        return true;
    const size_t n = slots.size();
    if (n >= areas.size())
        return false;
    // Slot n belongs to area n: with one slot in use and three areas, n is 1 and the second area
    // is opened. When each area has its slot, the page reports itself full.
    slots.push_back(area_slot{areas[n], {}});
    return slots.back().TryPlace(record);
}

void CDiaryPageGenerator::single_page::SetVisible(bool visible)
{
    for (area_slot& slot : slots)
        slot.SetVisible(visible);
}

// ---- CDiaryPageGenerator ----------------------------------------------------------------------------------

CDiaryPageGenerator::CDiaryPageGenerator() = default;
CDiaryPageGenerator::~CDiaryPageGenerator() = default;

bool CDiaryPageGenerator::GetAddedLabelFontName(std::string& out)
{
    return StyleFont(m_AddedLabel, out);
}

// Prefix and title are joined without a separator, so a space between them has to be part of the
// prefix text.
std::string CDiaryPageGenerator::StatusText(const std::string& prefix, CObjective& record)
{
    return LocalText(prefix) + LocalText(record.GetTitleText());
}

void CDiaryPageGenerator::AddObjective(const std::shared_ptr<CDiaryObjective>& objective)
{
    if (!objective)
        return;
    // An objective already on the list is ignored, completed ones included, so adding it again
    // neither fires the event nor resets its state.
    for (const std::shared_ptr<CObjective>& record : m_records)
        if (record->RefersTo(objective))
            return;
    const bool withImage = !m_NotAccomplishedImage.empty() || !m_AccomplishedImage.empty();
    auto record = std::make_shared<CObjective>(
        objective, std::static_pointer_cast<CDiaryPageGenerator>(GetSelfObject()), withImage);
    // The styles come before the measuring below, because they set the font and text the height
    // depends on.
    record->ApplyTitleStyle(m_ActiveTitleStyle.Lock());
    record->ApplyDescriptionStyle(m_ActiveDescStyle.Lock());
    // Looks for an area that could hold the record when empty, each tried at its own width. The
    // height has to be strictly smaller: 200 does not pass in an area of 200.
    bool fits = false;
    for (reference_ptr<CDiaryPageGenerationArea>& area : m_areas) {
        std::shared_ptr<CDiaryPageGenerationArea> resolved = area.Lock();
        if (!resolved)
            continue;
        record->SetWidth(resolved->GetWidth());
        if (record->GetHeight() < resolved->GetHeight()) {
            fits = true;
            break;
        }
    }
    if (!fits) {
        // An objective that fits nowhere is not kept: its labels go too, so no stray text stays behind.
        TOVIK_LOG(this, LOG_WARNING, "CDiaryPageGenerator::AddObjective", "%s: objective %s fits no area",
                  GetName().c_str(), objective->GetName().c_str());
        // The constructor has already created the labels under the generator, so dropping the
        // record alone would leave them there.
        record->RemoveLabels();
        return;
    }
    PlaceNewObjective(record);
    m_records.push_back(record);
    ConnectObjectiveEvents(record);
    // New records go onto the last page, so turning to it brings the objective into view.
    ShowPage(GetPageCount() - 1);
    if (!m_ownerTab)
        FindOwnerTab();
    // The empty reference tells the tab that something was unlocked without naming a page.
    if (m_ownerTab)
        m_ownerTab->OnPageUnlocked(reference_ptr<CDiaryPage>());
    if (std::shared_ptr<CLabel> added = m_AddedLabel.Lock())
        added->SetTextKey(StatusText(m_AddedPrefix, *record));
    objective->m_State = CDiaryObjective::kGiven;
    // Fired last, when record, status label and m_State are already up to date for the handlers.
    FireEvent("OnObjectiveAdded");
}

void CDiaryPageGenerator::CompleteObjective(const std::shared_ptr<CDiaryObjective>& objective)
{
    std::shared_ptr<CObjective> record;
    for (const std::shared_ptr<CObjective>& candidate : m_records)
        if (candidate->RefersTo(objective)) {
            record = candidate;
            break;
        }
    // Also catches a null objective, since RefersTo matches none; the code below can therefore use
    // the pointer unchecked.
    if (!record)
        return;
    // The record keeps its place on its page and in m_records; just its look changes.
    record->ApplyTitleStyle(m_InactiveTitleStyle.Lock());
    record->ApplyDescriptionStyle(m_InactiveDescStyle.Lock());
    if (std::shared_ptr<CLabel> completed = m_CompletedLabel.Lock())
        completed->SetTextKey(StatusText(m_CompletedPrefix, *record));
    if (record->GetStatePanel())
        record->PlaceStateImage(m_AccomplishedImage, false);
    FireEvent("OnObjectiveCompleted");
    objective->m_State = CDiaryObjective::kDone;
    // Takes back the entry that PlaceNewObjective made in the profile.
    if (std::shared_ptr<IProfile> profile = CurrentObjectiveProfile())
        profile->RemoveLastObjective(objective);
}

// Needed for new and for loaded records alike. The handlers are named by string, so those strings
// must match the functions bound at the end of the class binding.
void CDiaryPageGenerator::ConnectObjectiveEvents(const std::shared_ptr<CObjective>& record)
{
    std::shared_ptr<CLabel> title = record ? record->GetTitleLabel() : nullptr;
    if (!title)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    title->ConnectTrigger("OnClick", self, "OnObjectiveClicked");
    title->ConnectTrigger("OnMouseEnter", self, "OnHintShow");
    title->ConnectTrigger("OnMouseLeave", self, "OnHintHide");
}

void CDiaryPageGenerator::OnObjectiveClicked(const SEventCallInfo& info)
{
    std::shared_ptr<CLabel> sender = CastByClassDescriptor<CLabel>(info.sender);
    if (!sender)
        return;
    for (const std::shared_ptr<CObjective>& record : m_records) {
        std::shared_ptr<CLabel> title = record->GetTitleLabel();
        std::shared_ptr<CLabel> description = record->GetDescriptionLabel();
        // Matched by identifier against both labels of each record; the first match ends the
        // search, whether or not it leads to a page.
        const bool matches = (title && *title->GetGuid() == *sender->GetGuid()) ||
                             (description && *description->GetGuid() == *sender->GetGuid());
        if (!matches)
            continue;
        std::shared_ptr<CDiaryObjective> objective = record->GetObjective();
        std::shared_ptr<CDiaryPage> page = objective ? objective->m_AssociatedPage.Lock() : nullptr;
        if (page) {
            // The page is brought up in its tab first; then the notes control receives OnClick as
            // if it had been pressed. An objective without an associated page makes the click do
            // nothing.
            page->ShowInTab();
            if (std::shared_ptr<CWidget> notes = m_NotesControl.Lock())
                notes->FireEvent("OnClick");
        }
        return;
    }
}

void CDiaryPageGenerator::OnHintShow()
{
    if (!m_Hint.empty())
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->ShowCursorContextText(m_Hint, m_HintColor, std::string());
    // Hint and cursor are independent: either may be set without the other, and 0 stands for no
    // special cursor.
    if (m_Cursor != 0)
        if (IZull* engine = GetEngine())
            if (std::shared_ptr<CCursor> cursor = engine->GetCursor())
                cursor->SetCursorType(kObjectiveCursorLevel, uint32_t(m_Cursor));
}

// Tests the same two fields as OnHintShow and removes the cursor entry at the same level, so what
// was put up is what gets taken down.
void CDiaryPageGenerator::OnHintHide()
{
    if (!m_Hint.empty())
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->ClearCursorContext();
    if (m_Cursor != 0)
        if (IZull* engine = GetEngine())
            if (std::shared_ptr<CCursor> cursor = engine->GetCursor())
                cursor->RemoveEntry(kObjectiveCursorLevel);
}

// Tries the last page and opens a new one when that refuses. Earlier pages are not revisited,
// which keeps the page order equal to the order of the records.
bool CDiaryPageGenerator::PlaceOnPages(const std::shared_ptr<CObjective>& record)
{
    if (m_pages.empty())
        m_pages.push_back(std::make_shared<single_page>());
    if (m_pages.back()->TryPlace(record, m_areas))
        return true;
    m_pages.push_back(std::make_shared<single_page>());
    return m_pages.back()->TryPlace(record, m_areas);
}

// Does what a new objective needs beyond its place: the first state image and the entry in the
// profile. RebuildPages calls PlaceOnPages directly, so loading repeats neither.
void CDiaryPageGenerator::PlaceNewObjective(const std::shared_ptr<CObjective>& record)
{
    if (!record || m_areas.empty())
        return;
    PlaceOnPages(record);
    if (record->GetStatePanel())
        record->PlaceStateImage(m_NotAccomplishedImage, true);
    if (std::shared_ptr<IProfile> profile = CurrentObjectiveProfile())
        if (std::shared_ptr<CDiaryObjective> objective = record->GetObjective())
            profile->AddLastObjective(objective);
}

// Replays the placement in the order of m_records, so the layout follows from the saved records
// and the present sizes of the areas.
void CDiaryPageGenerator::RebuildPages()
{
    if (m_records.empty() || m_areas.empty())
        return;
    for (const std::shared_ptr<CObjective>& record : m_records)
        PlaceOnPages(record);
}

void CDiaryPageGenerator::FindOwnerTab()
{
    m_ownerTab = FindDiaryAncestor<CDiaryTab>(*this);
}

void CDiaryPageGenerator::ShowPage(int index)
{
    // Tested before the range check, because callers pass GetPageCount() - 1, which is -1 without
    // pages. The tab is then told it stands at both the first and the last page.
    if (m_pages.empty()) {
        if (!m_ownerTab)
            FindOwnerTab();
        if (m_ownerTab) {
            m_ownerTab->FireEvent("OnFirstPageReached");
            m_ownerTab->FireEvent("OnLastPageReached");
        }
        return;
    }
    const int n = GetPageCount();
    if (index < 0 || index >= n)
        return;
    // Saved before m_currentPage is overwritten; the leave events below compare the old page with
    // the new one.
    const int previous = m_currentPage;
    // The pages lie over the same areas, so one left visible would draw its text over the chosen
    // page.
    for (int i = 0; i < n; ++i)
        m_pages[size_t(i)]->SetVisible(i == index);
    m_currentPage = index;
    m_requestedPage = index;
    if (!m_ownerTab)
        FindOwnerTab();
    if (!m_ownerTab)
        return;
    // Leave events go out before reach events. With three pages, going from 2 to 0 fires
    // OnLastPageLeaved, then OnFirstPageReached. With a single page, index 0 is both ends: both
    // reach events fire and no leave event does.
    if (previous == n - 1 && index != n - 1)
        m_ownerTab->FireEvent("OnLastPageLeaved");
    if (previous == 0 && index != 0)
        m_ownerTab->FireEvent("OnFirstPageLeaved");
    if (index == 0)
        m_ownerTab->FireEvent("OnFirstPageReached");
    if (index == n - 1)
        m_ownerTab->FireEvent("OnLastPageReached");
}

void CDiaryPageGenerator::PostLoad()
{
    CPanel::PostLoad();
    // The areas must be known before RebuildPages, which does nothing without them, and the pages
    // must exist before ShowPage. The order of the collection decides which area is filled first.
    m_areas.clear();
    if (std::shared_ptr<CHierarchyObjectCollection> areas =
            FindObjectsOfClass(CDiaryPageGenerationArea::GetStaticClass()))
        for (uint32_t i = 0; i < areas->Count(); ++i)
            if (auto area = CastByClassDescriptor<CDiaryPageGenerationArea>(areas->GetObjectAt(i))) {
                m_areas.emplace_back();
                m_areas.back().SetObject(area);
            }
    RebuildPages();
    ShowPage(GetPageCount() - 1);
}

void CDiaryPageGenerator::DetachAll()
{
    CHierarchyObject2D::DetachAll();
    m_records.clear();
    m_pages.clear();
    // The stored pointer is dropped with the records and pages; FindOwnerTab looks the tab up
    // again when it is next needed.
    m_ownerTab.reset();
}

bool CDiaryPageGenerator::WriteCustomData(const std::shared_ptr<IStreamWriter>& writer)
{
    CPanel::WriteCustomData(writer);
    // No records means no chunk, which ReadCustomData meets as size 0 and accepts.
    if (!writer || m_records.empty())
        return true;
    const uint32_t count = uint32_t(m_records.size());
    // Has to equal the bytes written between BeginChunk and EndChunk: 4 for the count plus 80 per
    // record, so three records give 244.
    const uint32_t payload = 4 + CObjective::kRecordSize * count;
    const uint32_t start = BeginChunk(kStateChunkId, *writer);
    writer->Write(count);
    for (const std::shared_ptr<CObjective>& record : m_records)
        record->Write(*writer);
    EndChunk(start, payload, *writer);
    return true;
}

bool CDiaryPageGenerator::ReadCustomData(const std::shared_ptr<IStreamReader>& reader,
                                         const GuidRemapMap& map)
{
    CPanel::ReadCustomData(reader, map);
    if (!reader)
        return true;
    const uint32_t size = ReadChunkHeader(kStateChunkId, *reader);
    if (size == 0)
        return true;
    const uint32_t start = reader->Tell();
    // In the check that follows, the test for size < 4 comes first because size - 4 is unsigned
    // and would wrap. Dividing instead of multiplying keeps a huge count from overflowing: 244
    // bytes admit at most 240 / 80 = 3 records.
    uint32_t count = 0;
    // The count is checked against the chunk's bytes before any record is read or kept.
    if (size < 4 || reader->Read(&count, 4) != 4 || count > (size - 4) / CObjective::kRecordSize) {
        TOVIK_LOG(this, LOG_ERROR, "CDiaryPageGenerator::ReadCustomData",
                  "%s: objective chunk at %u of %u bytes holds no %u records", GetName().c_str(), start, size,
                  count);
        // Skips to the end of the chunk and reports success, so whatever follows in the stream is
        // read from the right position.
        reader->Seek(start + size);
        return true;
    }
    const uint32_t scope = GetGuidScope();
    // Collected apart from m_records, so one short record discards the whole set and no partial
    // list is kept.
    std::vector<std::shared_ptr<CObjective>> records;
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_shared<CObjective>();
        if (!record->Read(*reader, scope, map)) {
            TOVIK_LOG(this, LOG_ERROR, "CDiaryPageGenerator::ReadCustomData",
                      "%s: objective record %u is cut short", GetName().c_str(), i);
            records.clear();
            break;
        }
        records.push_back(record);
    }
    for (const std::shared_ptr<CObjective>& record : records) {
        m_records.push_back(record);
        ConnectObjectiveEvents(record);
    }
    reader->Seek(start + size);
    return true;
}

bool CDiaryPageGenerator::CollectFontNames(const std::string& fieldName, int contentPart,
                                           std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (fieldName == "Completed objective label prefix" || fieldName == "Added objective label prefix") {
        // Just the two names tested above get here, so the first letter is enough to tell them
        // apart.
        reference_ptr<CLabel>& label = fieldName[0] == 'C' ? m_CompletedLabel : m_AddedLabel;
        std::shared_ptr<CLabel> resolved = label.Lock();
        if (!resolved)
            return false;
        fonts.push_back(resolved->GetFontName());
        return true;
    }
    return CPanel::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CDiaryPageGenerator::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CPanel::CollectFontUsage(records);
    if (std::shared_ptr<CLabel> completed = m_CompletedLabel.Lock())
        records.emplace_back(completed->GetFontName(), m_CompletedPrefix);
    if (std::shared_ptr<CLabel> added = m_AddedLabel.Lock())
        records.emplace_back(added->GetFontName(), m_AddedPrefix);
    // The hint is drawn by the HUD, not by a label of this panel, so its font is asked for there;
    // without a HUD or a font name the hint is not recorded.
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance()) {
        std::string font;
        if (hud->GetCursorContextFontName(font) && !font.empty())
            records.emplace_back(font, m_Hint);
    }
}

TOVIK_IMPLEMENT_CLASS(CDiaryPageGenerator, 0)
{
    bind.Field("Active title font style", &CDiaryPageGenerator::m_ActiveTitleStyle);
    bind.Field("Inactive title font style", &CDiaryPageGenerator::m_InactiveTitleStyle);
    bind.Field("Active desc font style", &CDiaryPageGenerator::m_ActiveDescStyle);
    bind.Field("Inactive desc font style", &CDiaryPageGenerator::m_InactiveDescStyle);
    bind.Field("Completed objective label", &CDiaryPageGenerator::m_CompletedLabel);
    bind.Field("Completed objective label prefix", &CDiaryPageGenerator::m_CompletedPrefix, FIELD_TEXT);
    bind.Field("Added objective label", &CDiaryPageGenerator::m_AddedLabel);
    bind.Field("Added objective label prefix", &CDiaryPageGenerator::m_AddedPrefix, FIELD_TEXT);
    bind.Field("Change to notes control", &CDiaryPageGenerator::m_NotesControl);
    bind.Field("Objective accomplished image", &CDiaryPageGenerator::m_AccomplishedImage, FIELD_FILE_NAME)
        .FileFilter(kObjectiveImageFilter);
    bind.Field("Objective not accomplished image", &CDiaryPageGenerator::m_NotAccomplishedImage,
               FIELD_FILE_NAME)
        .FileFilter(kObjectiveImageFilter);
    bind.Field("Objective title hint", &CDiaryPageGenerator::m_Hint, FIELD_TEXT);
    bind.Field("Objective title hint color", &CDiaryPageGenerator::m_HintColor);
    bind.Field("Objective title hint background texture", &CDiaryPageGenerator::m_HintBackground,
               FIELD_FILE_NAME)
        .FileFilter(kObjectiveImageFilter);
    bind.Field("Objective title cursor", &CDiaryPageGenerator::m_Cursor).Flags(FIELD_EDITOR_40);
    ActionList(bind, "OnObjectiveAdded");
    ActionList(bind, "OnObjectiveCompleted");
    // ConnectObjectiveEvents refers to these three functions by name, so renaming one here means
    // changing the string there too.
    bind.Function(MakeFunctionDef("OnObjectiveClicked", &CDiaryPageGenerator::OnObjectiveClicked));
    bind.Function(MakeFunctionDef("OnHintHide", &CDiaryPageGenerator::OnHintHide));
    bind.Function(MakeFunctionDef("OnHintShow", &CDiaryPageGenerator::OnHintShow));
}

} // namespace Tovik
