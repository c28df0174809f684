// CHOSurvey: a panel that turns every hidden-object item of the scenes it watches into a survey question.
// A click on an item opens the survey dialog with the item's picture and name; each answer appends one line
// to the survey log (a CSV file) and then picks the item. It also adds survey games to scenes that still
// hold unfound items and have no playable game left.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class CHierarchy;
class CHOItemBase;
class CHOSwitcher;
struct SEventCallInfo;

// One answer of the survey log.
struct SSurveyLogLine {
    int64_t calendarTime = 0;
    double mapTime = 0.0;
    double sinceLast = 0.0;
    std::string scene;
    std::string item;
    std::string button;
    int clicks = 0;
};

// "SL_" + the first 25 characters of the project's name that are letters, digits, "-" or "_" + "_" + the
// low 32 bits of the calendar time as a signed number + ".csv": a name without any folder part.
std::string MakeSurveyLogName(const std::string& projectName, int64_t calendarTime);
// The line of one answer; a text is quoted as CSV quotes it (inner double quotes doubled).
std::string FormatSurveyLogLine(const SSurveyLogLine& line);

class CHOSurvey : public CPanel {
    TOVIK_CLASS(CHOSurvey, CPanel)
public:
    static constexpr const char* kUnknownScene = "Unknown HO";

    CHOSurvey();
    ~CHOSurvey() override;

    // Inert unless its image panel, label and dialog all resolve; then it publishes itself, names its log
    // file and makes every button beneath it an answer.
    void PostLoad() override;
    // The activation in a location: the first one moves the survey under the HUD.
    void Enter() override;
    // Counts the frames with a left-button release.
    void Update(float dt) override;

    virtual void ShowPanel(const SEventCallInfo& info);
    virtual void LogSurvey(const SEventCallInfo& info);
    virtual bool IsSurveyActive() const { return m_active; }
    virtual void AddSurveyInstances(bool checkOnly);
    virtual bool AddSurveyInstance(const std::shared_ptr<CHierarchy>& target, bool checkOnly,
                                   const std::shared_ptr<CHOSwitcher>& switcher);

    static std::shared_ptr<CHOSurvey> GetInstance();
    void ConnectItems();
    static void CountItems(const std::shared_ptr<CHierarchy>& map, int& found, int& total);

    const std::string& GetLogFileName() const { return m_logFileName; }
    // The folder the log is appended in ("" is the engine's own folder); tests point it elsewhere.
    void SetLogFolder(const std::string& folder) { m_logFolder = folder; }
    int GetClickCounter() const { return m_clickCounter; }

    reference_ptr<CHierarchyObject> m_ImagePanel;
    reference_ptr<CHierarchyObject> m_Label;
    reference_ptr<CHierarchyObject> m_Dialog;

private:
    std::shared_ptr<CHOItemBase> m_currentItem;
    std::string m_sceneName;
    std::string m_itemName;
    std::string m_logFileName;
    std::string m_logFolder;
    bool m_active = false;
    int32_t m_clickCounter = 0;
    double m_lastLogTime = 0.0;
    std::weak_ptr<CHierarchy> m_homeMap;
};

} // namespace Tovik
