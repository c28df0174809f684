// Diary objectives: CDiaryObjective (one task of the story), CDiaryObjectiveStyle (a label lending its font
// and colour), CDiaryPageGenerationArea (a rectangle of the page template), CObjective (the labels made for
// one objective) and CDiaryPageGenerator, which lays objectives out over pages it makes itself.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// Keeps the story tasks of the diary and the labels that show them. A CObjective ties one
// CDiaryObjective to its title label, description label and state panel. The generator stores
// these records in a flat list and also in pages, where a single_page holds area_slots and a slot
// holds the records placed in one area. Paging works on two indices: CDiaryTab moves the requested
// one when a flip is asked for, and the shown one follows when CDiaryTab::SwitchPages calls
// ShowPage.
class CDiaryPage;
class CDiaryPageGenerator;
class CDiaryTab;
class IStreamReader;
class IStreamWriter;
struct SEventCallInfo;

class CDiaryObjective : public CHierarchyObject {
    TOVIK_CLASS(CDiaryObjective, CHierarchyObject)
public:
    // Values of m_State. A new objective starts as kNotGiven. The field is a plain int32_t, so the
    // type does not keep other numbers out.
    static constexpr int kNotGiven = 0, kGiven = 1, kDone = 2;

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;

    const std::string& GetDescription() const { return m_Description; }
    int GetState() const { return m_State; }
    bool GetUseInLiveTile() const { return m_UseInLiveTile; }
    const std::string& GetLiveTileGraphic() const { return m_LiveTileGraphic; }

    std::string m_Title;
    std::string m_Description;
    int32_t m_State = kNotGiven;
    reference_ptr<CDiaryPage> m_AssociatedPage;
    bool m_UseInLiveTile = false;
    std::string m_LiveTileGraphic;
};

// Adds nothing to CBaseLabel; the separate class lets the generator's four style fields be typed
// so that they accept style labels and not ordinary ones.
class CDiaryObjectiveStyle : public CBaseLabel {
    TOVIK_CLASS(CDiaryObjectiveStyle, CBaseLabel)
};

class CDiaryPageGenerationArea : public CWidget {
    TOVIK_CLASS(CDiaryPageGenerationArea, CWidget)
};

// The labels made for one objective; refers to everything by identifier.
class CObjective {
public:
    // Five references at 16 bytes each make 80, so a reference added to or taken from the record
    // changes this size too.
    static constexpr uint32_t kRecordSize = 80;

    CObjective() = default;
    CObjective(const std::shared_ptr<CDiaryObjective>& objective,
               const std::shared_ptr<CDiaryPageGenerator>& generator, bool withStateImage);

    // The five identifiers; the scope word is not stored, the reader's scope is given to them.
    bool Read(IStreamReader& reader, uint32_t scope, const GuidRemapMap& map);
    uint32_t Write(IStreamWriter& writer);

    void ApplyTitleStyle(const std::shared_ptr<class CDiaryObjectiveStyle>& style);
    void ApplyDescriptionStyle(const std::shared_ptr<class CDiaryObjectiveStyle>& style);
    void SetWidth(float width);
    float GetHeight();
    void SetPosition(const vec2& position);
    void AttachToArea(const std::shared_ptr<CDiaryPageGenerationArea>& area);
    void Show();
    void Hide();
    void PlaceStateImage(const std::string& image, bool setBlendMode);
    std::string GetTitleText();
    bool RefersTo(const std::shared_ptr<CDiaryObjective>& objective);
    // Removes the labels (and the state panel under the title) from the hierarchy.
    void RemoveLabels();

    // The four getters resolve their reference at the call, and Lock can give null, so test the
    // result before using it.
    std::shared_ptr<CLabel> GetTitleLabel() { return m_title.Lock(); }
    std::shared_ptr<CLabel> GetDescriptionLabel() { return m_description.Lock(); }
    std::shared_ptr<CPanel> GetStatePanel() { return m_statePanel.Lock(); }
    std::shared_ptr<CDiaryObjective> GetObjective() { return m_objective.Lock(); }

private:
    reference_ptr<CLabel> m_title;
    reference_ptr<CLabel> m_description;
    reference_ptr<CDiaryObjective> m_objective;
    reference_ptr<CDiaryPageGenerator> m_generator;
    reference_ptr<CPanel> m_statePanel;
};

// A CObjective can sit in m_records and in a page slot at once, since both hold it by shared_ptr;
// dropping it from one list does not free it while the other still has it.
class CDiaryPageGenerator : public CPanel {
    TOVIK_CLASS(CDiaryPageGenerator, CPanel)
public:
    static constexpr uint32_t kStateChunkId = 2;

    // One template area as used on one page, with the records placed in it. The same area can back
    // a slot on several pages, so its records are kept here and not in the area widget.
    struct area_slot {
        reference_ptr<CDiaryPageGenerationArea> area;
        std::vector<std::shared_ptr<CObjective>> objectives;
        bool TryPlace(const std::shared_ptr<CObjective>& record);
        void SetVisible(bool visible);
    };
    struct single_page {
        std::vector<area_slot> slots;
        bool TryPlace(const std::shared_ptr<CObjective>& record,
                      const std::vector<reference_ptr<CDiaryPageGenerationArea>>& areas);
        void SetVisible(bool visible);
    };

    CDiaryPageGenerator();
    ~CDiaryPageGenerator() override;

    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    bool ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map) override;
    bool WriteCustomData(const std::shared_ptr<IStreamWriter>& writer) override;
    void DetachAll() override;
    void PostLoad() override;

    void AddObjective(const std::shared_ptr<CDiaryObjective>& objective);
    void CompleteObjective(const std::shared_ptr<CDiaryObjective>& objective);
    void OnObjectiveClicked(const SEventCallInfo& info);
    void OnHintShow();
    void OnHintHide();
    void ConnectObjectiveEvents(const std::shared_ptr<CObjective>& record);

    // These four getters return false and leave out as it was when the style reference does not
    // resolve.
    bool GetActiveTitleFontName(std::string& out) { return StyleFont(m_ActiveTitleStyle, out); }
    bool GetInactiveTitleFontName(std::string& out) { return StyleFont(m_InactiveTitleStyle, out); }
    bool GetActiveDescriptionFontName(std::string& out) { return StyleFont(m_ActiveDescStyle, out); }
    bool GetInactiveDescriptionFontName(std::string& out) { return StyleFont(m_InactiveDescStyle, out); }
    bool GetAddedLabelFontName(std::string& out);

    // Layout and paging.
    void PlaceNewObjective(const std::shared_ptr<CObjective>& record);
    void RebuildPages();
    // The index counts from 0. CDiaryTab::SwitchPages brings the request into range first and
    // calls this only if the result differs from the page now shown.
    void ShowPage(int index);
    void FindOwnerTab();
    // The cast to int matters to callers that compute count - 1: with no pages they get -1, where
    // an unsigned size would wrap to a huge number.
    int GetPageCount() const { return int(m_pages.size()); }
    int GetCurrentPageIndex() const { return m_currentPage; }
    int GetRequestedPageIndex() const { return m_requestedPage; }
    // Stores the index unchecked. With three pages a step forward from page 2 stores 3, and
    // CDiaryTab::SwitchPages later brings it back to 2.
    void SetRequestedPageIndex(int index) { m_requestedPage = index; }
    const std::vector<std::shared_ptr<CObjective>>& GetRecords() const { return m_records; }
    const std::vector<std::shared_ptr<single_page>>& GetPages() const { return m_pages; }

    reference_ptr<CDiaryObjectiveStyle> m_ActiveDescStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveDescStyle;
    reference_ptr<CDiaryObjectiveStyle> m_ActiveTitleStyle;
    reference_ptr<CDiaryObjectiveStyle> m_InactiveTitleStyle;
    reference_ptr<CLabel> m_CompletedLabel;
    reference_ptr<CLabel> m_AddedLabel;
    std::string m_CompletedPrefix;
    std::string m_AddedPrefix;
    reference_ptr<CWidget> m_NotesControl;
    std::string m_NotAccomplishedImage;
    std::string m_AccomplishedImage;
    std::string m_Hint;
    color m_HintColor = color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_HintBackground;
    int32_t m_Cursor = 0;

private:
    template <class T> static bool StyleFont(reference_ptr<T>& style, std::string& out);
    std::string StatusText(const std::string& prefix, CObjective& record);
    // Places the record on the last page or on a new one; false when it found no place.
    bool PlaceOnPages(const std::shared_ptr<CObjective>& record);

    // -1 means no page is shown yet. As the request starts at 0, the first CDiaryTab::SwitchPages
    // with pages present finds 0 different from -1 and shows page 0.
    int m_currentPage = -1;
    int m_requestedPage = 0;
    std::vector<reference_ptr<CDiaryPageGenerationArea>> m_areas;
    std::vector<std::shared_ptr<CObjective>> m_records;
    std::vector<std::shared_ptr<single_page>> m_pages;
    // A strong pointer, unlike the reference_ptr members: it keeps the tab alive while set. The
    // forward declaration above is enough for it.
    std::shared_ptr<CDiaryTab> m_ownerTab;
};

// Stays in the header because the inline getters above instantiate it wherever this header is
// included. The reference is resolved before out is written, so a failed call leaves the caller's
// string unchanged.
template <class T> bool CDiaryPageGenerator::StyleFont(reference_ptr<T>& style, std::string& out)
{
    std::shared_ptr<T> resolved = style.Lock();
    if (!resolved)
        return false;
    out = resolved->GetFontName();
    return true;
}

} // namespace Tovik
