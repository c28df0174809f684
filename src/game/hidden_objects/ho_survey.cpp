// The survey panel: the questions opened by item clicks, the survey log with its file name and lines, and
// the survey games added to scenes with unfound items.
#include "game/hidden_objects/ho_survey.h"

#include "core/zull.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/ho_switcher.h"
#include "game/hud/hud.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/input_service.h"
#include "platform/log.h"
#include "platform/platform_files.h"
#include "platform/wall_clock.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "widgets/button.h"
#include "widgets/label_variants.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace Tovik {

namespace {

// Runs the survey in two halves joined by m_currentItem: ShowPanel stores the clicked item and
// opens the dialog, and LogSurvey writes the answer about that item and then picks it. PostLoad
// has to succeed first, since it publishes the panel, names the log and connects the answer
// buttons. The first Enter with a HUD moves the panel under it and remembers the home map; a later
// Enter either adds games behind the home map's switchers or connects the items of another map.
// m_clickCounter and m_lastLogTime carry over from one answer to the next, so a line describes the
// stretch since the line before it.
constexpr size_t kSurveyNameLength = 25;
constexpr uint32_t kSurveyLeftButton = 1;

// Held weakly, so publishing the survey does not keep it alive: once the panel is destroyed,
// GetInstance returns null.
std::weak_ptr<CHOSurvey>& CurrentSurvey()
{
    static std::weak_ptr<CHOSurvey> survey;
    return survey;
}

// The text say "hi" becomes "say ""hi""" with its outer quotes, and a semicolon inside a text
// stays within its field.
std::string QuoteSurveyText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string SurveySceneName(const std::shared_ptr<CHierarchy>& map)
{
    // A missing map, a map without a root and a root without a name all give kUnknownScene, so the
    // result is not empty.
    if (!map || !map->HasRoot() || map->GetRoot()->GetName().empty())
        return CHOSurvey::kUnknownScene;
    return map->GetRoot()->GetName();
}

// Returns a list of owning pointers taken at the time of the call, so callers can activate items
// or create objects while they loop. A null map or one without a root gives an empty list.
template <class T> std::vector<std::shared_ptr<T>> SurveyObjectsOf(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<std::shared_ptr<T>> out;
    if (!map || !map->HasRoot())
        return out;
    std::shared_ptr<CHierarchyObjectCollection> all = map->GetRoot()->FindObjectsOfClass(T::GetStaticClass());
    for (uint32_t i = 0; all && i < all->Count(); ++i)
        if (std::shared_ptr<T> object = CastByClassDescriptor<T>(all->GetObjectAt(i)))
            out.push_back(object);
    return out;
}

} // namespace

std::string MakeSurveyLogName(const std::string& projectName, int64_t calendarTime)
{
    // Only these characters reach the file name, so no folder part or parent step can come from content.
    std::string name;
    // The limit counts kept characters, not read ones: "My Game: 2" at time 1700000000 gives
    // "SL_MyGame2_1700000000.csv".
    for (char c : projectName) {
        if (name.size() >= kSurveyNameLength)
            break;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || digit || c == '-' || c == '_')
            name += c;
    }
    // Times from 2147483648 on wrap to negative numbers, so the name then holds a minus sign after
    // the underscore.
    const int32_t low = int32_t(uint32_t(uint64_t(calendarTime) & 0xFFFFFFFFu));
    return "SL_" + name + "_" + std::to_string(low) + ".csv";
}

std::string FormatSurveyLogLine(const SSurveyLogLine& line)
{
    char numbers[96];
    // Times carry six decimals: a calendar time of 100, a map time of 12.5 and a gap of 2.25 start
    // the line with "100;12.500000;2.250000;".
    std::snprintf(numbers, sizeof numbers, "%" PRId64 ";%f;%f;", line.calendarTime, line.mapTime,
                  line.sinceLast);
    return std::string(numbers) + QuoteSurveyText(line.scene) + ";" + QuoteSurveyText(line.item) + ";" +
           QuoteSurveyText(line.button) + ";" + std::to_string(line.clicks) + "\n";
}

CHOSurvey::CHOSurvey() = default;
CHOSurvey::~CHOSurvey() = default;

// Null until a panel has passed PostLoad's checks; if several do, the last one loaded is returned.
std::shared_ptr<CHOSurvey> CHOSurvey::GetInstance()
{
    return CurrentSurvey().lock();
}

void CHOSurvey::PostLoad()
{
    // This leaves before the base class's PostLoad too, and m_logFileName stays empty.
    if (m_ImagePanel.IsNull() || m_Label.IsNull() || m_Dialog.IsNull() || !m_ImagePanel.Lock() ||
        !m_Label.Lock() || !m_Dialog.Lock())
        return;
    CPanel::PostLoad();
    std::shared_ptr<CHOSurvey> self = CastByClassDescriptor<CHOSurvey>(GetSelfObject());
    CurrentSurvey() = self;
    // The name is made once per load, so all answers of one load go to the same file. Without a
    // project object it stays empty, and LogSurvey then picks items without logging.
    if (std::shared_ptr<CHierarchyObject> project = ProjectObject(GetProject()))
        m_logFileName = MakeSurveyLogName(project->GetName(), GetWallClockSeconds());
    std::shared_ptr<CHierarchyObjectCollection> buttons = FindObjectsOfClass(CButton::GetStaticClass());
    for (uint32_t i = 0; buttons && i < buttons->Count(); ++i)
        buttons->GetObjectAt(i)->ConnectTrigger("OnClick", self, "LogSurvey");
}

void CHOSurvey::Enter()
{
    // Starts at 1 because LogSurvey takes one off before writing: three counted releases bring it
    // to 4 and are logged as 3.
    m_clickCounter = 1;
    CPanel::Enter();
    m_sceneName.clear();
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return;
    // Without a HUD the code above has already left, so m_active stays false and the next Enter
    // tries this step again. The home map is read after the move under the HUD, and the pass with
    // checkOnly set creates no game.
    if (!m_active) {
        Reparent(hud, false);
        m_homeMap = GetOwner();
        AddSurveyInstances(true);
        m_active = true;
        return;
    }
    std::shared_ptr<CHierarchy> map = GetOwner();
    m_sceneName = SurveySceneName(map);
    // The test of map matters: an expired home map locks to null and would otherwise equal a null
    // owner.
    if (map && map == m_homeMap.lock()) {
        AddSurveyInstances(false);
    } else {
        ConnectItems();
        // The gap of the first answer is measured from here: entering at map time 40 and answering
        // at 52.5 logs 12.5.
        m_lastLogTime = map ? map->GetTime() : 0.0;
    }
}

void CHOSurvey::Update(float dt)
{
    CPanel::Update(dt);
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (input && input->WasKeyReleased(kSurveyLeftButton))
        ++m_clickCounter;
}

void CHOSurvey::ConnectItems()
{
    std::shared_ptr<CHOSurvey> self = CastByClassDescriptor<CHOSurvey>(GetSelfObject());
    for (const std::shared_ptr<CHOItemBase>& item : SurveyObjectsOf<CHOItemBase>(GetOwner()))
        item->ConnectTrigger("OnClick", self, "ShowPanel");
}

// A null map gives 0 of 0, which AddSurveyInstance reads as nothing left to find.
void CHOSurvey::CountItems(const std::shared_ptr<CHierarchy>& map, int& found, int& total)
{
    found = total = 0;
    for (const std::shared_ptr<CHOItemBase>& item : SurveyObjectsOf<CHOItemBase>(map)) {
        ++total;
        if (item->IsFound())
            ++found;
    }
}

void CHOSurvey::ShowPanel(const SEventCallInfo& info)
{
    std::shared_ptr<CHOItemBase> item = CastByClassDescriptor<CHOItemBase>(info.sender);
    // A click on an inactive or found item leaves the dialog and the stored item as they were.
    if (!item || !item->IsItemActive() || item->IsFound())
        return;
    m_currentItem = item;
    m_itemName = item->GetName();
    if (std::shared_ptr<CLabel> label = CastByClassDescriptor<CLabel>(m_Label.Lock()))
        label->SetTextKey(item->GetDisplayName());
    if (std::shared_ptr<CPanel> image = CastByClassDescriptor<CPanel>(m_ImagePanel.Lock())) {
        image->SetTextureName(item->GetTextureName());
        // The picture only shrinks, and by one factor for both sides, so it keeps its proportions.
        // An item of 400 x 800 in a frame of 200 x 200 gets 0.5 from the width, then 0.25 from the
        // height, and shows as 100 x 200.
        float scale = 1.0f;
        if (std::shared_ptr<CHierarchyObject2D> frame =
                CastByClassDescriptor<CHierarchyObject2D>(image->GetParentObject())) {
            if (item->GetWidth() > frame->GetWidth() && item->GetWidth() > 0.0f)
                scale = std::min(scale, frame->GetWidth() / item->GetWidth());
            if (item->GetHeight() > frame->GetHeight() && item->GetHeight() > 0.0f)
                scale = std::min(scale, frame->GetHeight() / item->GetHeight());
        }
        image->SetWidth(scale * item->GetWidth());
        image->SetHeight(scale * item->GetHeight());
        image->SetPosition(vec2{0.0f, 0.0f});
    }
    SetVisible(true);
}

void CHOSurvey::LogSurvey(const SEventCallInfo& info)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    const double now = map ? map->GetTime() : 0.0;
    if (!m_logFileName.empty()) {
        const std::string path = m_logFolder.empty() ? m_logFileName : m_logFolder + "/" + m_logFileName;
        FileHandle file;
        // If the file does not open, the counter and the last log time stay untouched, so the next
        // written line covers this answer's stretch as well. The item is picked either way.
        if (file.Open(path.c_str(), FILE_MODE_APPEND, FILE_KIND_BUFFERED)) {
            --m_clickCounter;
            SSurveyLogLine line;
            line.calendarTime = GetWallClockSeconds();
            line.mapTime = now;
            line.sinceLast = now - m_lastLogTime;
            line.scene = m_sceneName;
            line.item = m_itemName;
            line.button = info.sender ? info.sender->GetName() : std::string();
            line.clicks = m_clickCounter;
            const std::string text = FormatSurveyLogLine(line);
            file.Write(text.data(), unsigned(text.size()));
            file.Close();
            m_clickCounter = 0;
            m_lastLogTime = now;
        }
    }
    // The local pointer keeps the item alive through the pick. An unfound item that became
    // inactive while its question was open is activated first.
    if (std::shared_ptr<CHOItemBase> item = m_currentItem) {
        if (!item->IsItemActive() && !item->IsFound())
            item->Activate();
        item->PickItem();
    }
    SetVisible(false);
}

void CHOSurvey::AddSurveyInstances(bool checkOnly)
{
    // Only scenes that a switcher of the current map leads to are looked at, and a failure in one
    // does not stop the others.
    for (const std::shared_ptr<CHOSwitcher>& switcher : SurveyObjectsOf<CHOSwitcher>(GetOwner()))
        AddSurveyInstance(switcher->GetTargetHierarchy(), checkOnly, switcher);
}

// True does not mean that a game was created: it is also the answer when no item is left, a
// playable game exists, only a check was asked for, or the scene holds no game to build beside.
// False means no target, no grandparent or a failed creation.
bool CHOSurvey::AddSurveyInstance(const std::shared_ptr<CHierarchy>& target, bool checkOnly,
                                  const std::shared_ptr<CHOSwitcher>& switcher)
{
    if (!target)
        return false;
    const std::vector<std::shared_ptr<CHOInstance>> instances = SurveyObjectsOf<CHOInstance>(target);
    const std::string scene = SurveySceneName(target);
    int found = 0, total = 0;
    CountItems(target, found, total);
    if (found >= total)
        return true;
    std::shared_ptr<CHOInstance> last;
    // One game of the current content that is active or not completed is enough to leave the scene
    // alone. Otherwise last ends as the final game of the list, and the test for an empty list
    // below keeps it from being used while null.
    for (const std::shared_ptr<CHOInstance>& instance : instances) {
        last = instance;
        if ((instance->IsActive() || !instance->IsCompleted(false)) && instance->BelongsToCurrentContent())
            return true;
    }
    if (checkOnly || instances.empty())
        return true;
    // The new game goes under the last game's grandparent, beside that game's parent.
    HierarchyObjectPtr parent = last->GetParentObject();
    HierarchyObjectPtr grandparent = parent ? parent->GetParentObject() : nullptr;
    if (!grandparent) {
        TOVIK_LOG(this, LOG_ERROR, "CHOSurvey::AddSurveyInstance",
                  "no survey game for '%s': its last game '%s' has no grandparent to hold it", scene.c_str(),
                  last->GetName().c_str());
        return false;
    }
    std::shared_ptr<CHOInstance> added = CastByClassDescriptor<CHOInstance>(
        target->CreateObjectByClassName("Survey_" + scene, "CHOInstance", grandparent));
    if (!added)
        return false;
    added->SetNoInput(true);
    // Asks for the items left, capped at three per label column: 8 of 20 found and 3 columns give
    // min(12, 9) = 9. Without an inventory the count stays as the new game was created with.
    if (std::shared_ptr<CHOInventory> inventory = added->GetHoInventory())
        added->m_RequiredItemsCount = std::min(total - found, int(3 * inventory->GetMaxLabelColumns()));
    if (switcher)
        switcher->AddHoInstance(added);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CHOSurvey, 0)
{
    bind.Field("HO Image Panel", &CHOSurvey::m_ImagePanel)
        .Description("Select Panel container for HO images");
    bind.Field("HO Label", &CHOSurvey::m_Label).Description("Select Label for HO name");
    bind.Field("HO Dialog", &CHOSurvey::m_Dialog).Description("Select Survey Dialog Panel");
    // These names must match the strings that ConnectItems and PostLoad pass to ConnectTrigger.
    bind.Function(MakeFunctionDef("ShowPanel", &CHOSurvey::ShowPanel));
    bind.Function(MakeFunctionDef("LogSurvey", &CHOSurvey::LogSurvey));
}

} // namespace Tovik
