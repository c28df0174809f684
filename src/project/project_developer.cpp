// CProject's developer commands: the keys looked for once a frame (the frame-timing chart of a cheat
// profile, the forced main menu, touch emulation, a simulated suspend and resume), the words of the
// developer console, and the lookup of the node a typed cheat word switches to.
#include "project/project.h"

#include "audio/audio_device.h"
#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/platform_services.h"
#include "core/zull.h"
#include "gfx/gfx_chart_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/console.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "project/achievements.h"
#include "project/project_developer.h"
#include "project/project_nodes.h"

namespace Tovik {

namespace {

// Once a frame's worth of input is turned into commands here: a pending console line is run first,
// then the keys are tested. A line goes to the console, then is matched against the fixed words,
// and what matches none is tried as the cheat word of a node, kept in m_jumpTarget for
// GetJumpTarget. The installed IDeveloperProfile gates the keys, not the console line. The chart
// made and dropped by its key is filled by PlotFrameTimings, which does nothing without one.
constexpr uint32_t kKeyB = 37;
constexpr uint32_t kKeyI = 44;
constexpr uint32_t kKeyM = 48;
constexpr uint32_t kKeyF6 = 87;
constexpr uint32_t kKeyPlatformSuspend = 131;
constexpr uint32_t kTouchEmulationMode = 0x22;

// The frame-timing chart: five phases of a frame over the last 301 frames, in milliseconds up to 100.
constexpr uint32_t kChartLayer = 15;
constexpr uint32_t kChartOrder = 168000;
constexpr uint32_t kChartSeries = 5;
constexpr uint32_t kChartSamples = 301;
const color kChartColors[kChartSeries] = {
    {0.0f, 0.545098f, 0.545098f, 0.6f},
    {0.419608f, 0.556863f, 0.137255f, 0.6f},
    {0.415686f, 0.352941f, 0.803922f, 0.6f},
    {1.0f, 0.270588f, 0.0f, 0.6f},
    {0.8f, 0.8f, 0.0f, 0.6f},
};

bool StartsWith(const std::string& text, const char* prefix)
{
    // With position 0 rfind can match only at the start, so the rest of the text is not searched.
    return text.rfind(prefix, 0) == 0;
}

std::string From(const std::string& text, size_t position)
{
    // substr throws when the position lies past the end, which a bare "renderer" (8 characters,
    // asked from 9) would cause.
    return position < text.size() ? text.substr(position) : std::string();
}

std::shared_ptr<CProject_Hierarchy> ContentNodeByCheat(CProject_GameContent& content, const std::string& word)
{
    // The nodes below the part are asked; the content part keeps no node registry of its own, and the
    // objects of its loaded maps have no cheat hook.
    auto nodes = content.FindObjectsOfClass(CProject_Hierarchy::GetStaticClass());
    // A null collection ends the loop at once; of several nodes with the same word the first in
    // the collection wins.
    for (uint32_t i = 0; nodes && i < nodes->Count(); ++i) {
        auto node = std::static_pointer_cast<CProject_Hierarchy>(nodes->GetObjectAt(i));
        if (node->GetCheat() == word)
            return node;
    }
    return nullptr;
}

// The achievement services to clear for the argument of "clear achievements".
std::vector<int> AchievementTypesToClear(const std::string& argument)
{
    if (argument.empty() || argument == "all")
        return {0, 2, 1};
    if (argument == "none")
        return {0};
    if (argument == "facebook")
        return {2};
    if (argument == "gamecenter")
        return {1};
    // An unknown argument clears nothing, unlike an empty one, which clears all three types.
    return {};
}

} // namespace

namespace {

std::shared_ptr<IDeveloperProfile>& DeveloperProfileSlot()
{
    // Made at first use, so installing works however early in the start it happens.
    static std::shared_ptr<IDeveloperProfile> profile;
    return profile;
}

} // namespace

std::shared_ptr<IDeveloperProfile> InstallDeveloperProfile(std::shared_ptr<IDeveloperProfile> profile)
{
    std::swap(DeveloperProfileSlot(), profile);
    return profile;
}

IDeveloperProfile* DeveloperProfile()
{
    return DeveloperProfileSlot().get();
}

void CProject::PlotFrameTimings()
{
    if (!m_timingChart)
        return;
    // The measured times are nested, so each inner one is taken off its outer one and no time is
    // counted twice. With update 6, map 4, render 9, renderer 7 and device 3 the series get 2, 4,
    // 2, 4 and 3, together 15, which is update plus render.
    const int64_t values[kChartSeries] = {m_updateTime - m_mapUpdateTime, m_mapUpdateTime,
                                          m_renderTime - m_rendererTime, m_rendererTime - m_deviceTime,
                                          m_deviceTime};
    for (uint32_t series = 0; series < kChartSeries; ++series)
        m_timingChart->SetValue(series, uint32_t(uint64_t(values[series]) & 0xffffffffu));
    m_timingChart->Advance(1);
}

void CProject::HandleDeveloperCommands()
{
    // Suspending runs frames of its own, which come back here while the key still reads as released:
    // those frames take no developer command.
    if (m_inDeveloperCommands)
        return;
    // The destructor clears the flag on every way out, the early returns below included; a flag
    // left set would shut out all later commands.
    struct SGuard {
        bool& flag;
        explicit SGuard(bool& f) : flag(f) { flag = true; }
        ~SGuard() { flag = false; }
    } guard(m_inDeveloperCommands);
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (m_consoleLineEntered) {
        // The flag is cleared before the line runs, so one entry is executed once. This stands
        // above the input test, so the console works without an input service.
        m_consoleLineEntered = false;
        if (std::shared_ptr<CConsole> console =
                engine && engine->GetRenderer() ? CConsole::GetInstance() : nullptr) {
            const std::string line = console->GetInputLine();
            console->SetInputLine("");
            ExecuteConsoleLine(line);
        }
    }
    // The input came from the engine, so below this test the engine is known to be there and is
    // used unchecked.
    if (!input)
        return;
    IDeveloperProfile* profile = DeveloperProfile();
    const bool cheat = profile && profile->IsCheatProfileActive();
    std::shared_ptr<CGfxRenderer> renderer = engine->GetRenderer();
    if (cheat && input->WasKeyReleased(kKeyF6) && renderer) {
        std::shared_ptr<IGfxScene2D> overlay = renderer->GetOverlayScene();
        // The same key switches the chart on and off. The overlay scene holds it too, so it is
        // taken out there before the project lets go of it.
        if (m_timingChart) {
            if (overlay)
                overlay->RemoveObject(m_timingChart);
            m_timingChart->Unload();
            m_timingChart.reset();
        } else if ((m_timingChart = renderer->CreateChart2D())) {
            if (overlay)
                overlay->AddObject(m_timingChart);
            m_timingChart->SetLayer(kChartLayer);
            m_timingChart->SetOrder(kChartOrder);
            m_timingChart->SetVisible(true);
            m_timingChart->SetMatrix(TranslationMatrix(30.0f, 30.0f, 0.0f));
            m_timingChart->SetWidth(300.0f);
            m_timingChart->SetHeight(200.0f);
            // Stacked, the five phases add up to the height of the whole frame.
            m_timingChart->SetStacked(1);
            m_timingChart->SetMinValue(0);
            m_timingChart->SetMaxValue(100);
            m_timingChart->SetBandCount(10);
            m_timingChart->Setup(kChartSeries, kChartSamples);
            for (uint32_t series = 0; series < kChartSeries; ++series)
                m_timingChart->SetSeriesColor(series, kChartColors[series]);
            // Only a loaded drawable is drawn.
            m_timingChart->Load();
        }
    }
    // The chart key stands above this test and works even with the hotkeys blocked. With no
    // profile installed the hotkeys stay on.
    if (profile && profile->AreHotkeysBlocked())
        return;
    const bool ctrl = input->IsCtrlDown();
    const bool alt = input->IsAltDown();
    // The chain runs at most one command a frame, and this branch does not ask about Alt, so it
    // also wins with Ctrl and Alt both down.
    if (ctrl && input->WasKeyReleased(kKeyM)) {
        ForceMainMenu();
    } else if (ctrl && alt && input->WasKeyReleased(kKeyI)) {
        // Any mode other than 0 goes back to 0, not only the touch emulation one.
        input->SetInputMode(input->GetInputMode() == 0 ? kTouchEmulationMode : 0);
        if (auto cursor = engine->GetCursor())
            cursor->RefreshSystemCursor();
    } else if (ctrl && alt && input->WasKeyReleased(kKeyB)) {
        if (m_activeMap) {
            SuspendGame(true);
            ResumeGame(true);
        }
    } else if (input->WasKeyReleased(kKeyPlatformSuspend)) {
        SuspendGame(true);
        // If the suspend left the in-game menu open, the resume finds it as the top dialog and
        // opens no second one.
        ResumeGame(true);
    }
}

void CProject::ExecuteConsoleLine(const std::string& line)
{
    IZull* engine = GetEngine();
    // The console gets every line first, even an empty one or one of the project's own words
    // below.
    if (std::shared_ptr<CConsole> console =
            engine && engine->GetRenderer() ? CConsole::GetInstance() : nullptr)
        console->Execute(line);
    // An empty line ends here and so leaves an earlier jump target in place.
    if (line.empty())
        return;
    if (line == "save") {
        RequestSave();
    } else if (line == "mute" || line == "unmute") {
        if (std::shared_ptr<IAudioDevice> device = GetAudioDevice()) {
            if (line == "mute")
                device->FadeOut(2.0f);
            else
                device->FadeIn(2.0f);
        }
    } else if (line == "fmenu") {
        ForceMainMenu();
    } else if (StartsWith(line, "renderer")) {
        // The 9 skips the word and one separator: "renderer stats" passes on "stats". The two
        // prefixes below include their space, so a bare "audio" matches neither and is tried as a
        // cheat word.
        if (auto renderer = engine ? engine->GetRenderer() : nullptr)
            renderer->ExecuteConsoleCommand(From(line, 9));
    } else if (StartsWith(line, "audio ")) {
        if (auto sounds = CSoundManager::GetInstance())
            sounds->ExecuteConsoleCommand(From(line, 6));
    } else if (StartsWith(line, "music ")) {
        if (auto music = CMusicManager::GetInstance())
            music->ExecuteConsoleCommand(From(line, 6));
    } else if (StartsWith(line, "clear achievements")) {
        // The words take 18 characters and the space one, so "clear achievements facebook" gives
        // "facebook" from index 19. Below 20 characters there is no argument, which means all.
        const std::string argument = line.size() >= 20 ? line.substr(19) : std::string();
        std::shared_ptr<IPlatformServices> platform = engine ? engine->GetPlatformServices() : nullptr;
        for (int type : AchievementTypesToClear(argument))
            if (auto service = platform ? platform->GetAchievementService(type) : nullptr)
                service->ClearAchievements();
    } else if (StartsWith(line, "gain achievements") || StartsWith(line, "gach")) {
        if (std::shared_ptr<CProject_Achievements> achievements = GetAchievements())
            if (const auto& container = achievements->GetContainer())
                container->GainAll();
    } else if (line == "reload_sounds" || line == "rs") {
        if (auto sounds = CSoundManager::GetInstance())
            sounds->ReloadAllScripts();
    } else {
        // Reset first, so that an unknown word leaves no target from an earlier line. A cheat word
        // that equals a command above, or begins with one of its prefixes, never gets here.
        m_jumpTarget.Reset();
        if (std::shared_ptr<CProject_Hierarchy> node = FindNodeByCheat(line))
            m_jumpTarget = node;
    }
}

std::shared_ptr<CProject_Hierarchy> CProject::GetJumpTarget() const
{
    // The cast is there because this method is const while Lock is called on a non-const
    // reference.
    return const_cast<reference_ptr<CProject_Hierarchy>&>(m_jumpTarget).Lock();
}

std::shared_ptr<CProject_Hierarchy> CProject::FindNodeByCheat(const std::string& word) const
{
    // Nodes without a cheat word are never found by an empty one.
    if (word.empty())
        return nullptr;
    // The project's own table is asked first, so its nodes win over nodes of a content part with
    // the same word.
    for (const auto& [node, entry] : m_hierarchyTable)
        if (node->GetCheat() == word)
            return std::static_pointer_cast<CProject_Hierarchy>(node->GetSelfObject());
    // Inside a content part only that part is searched, and its answer is final even when null: a
    // word of another part is not found from here.
    if (m_currentNode)
        if (std::shared_ptr<CProject_GameContent> content = FindGameContentAncestor(m_currentNode))
            return ContentNodeByCheat(*content, word);
    // Reached only with no current node or one outside the content parts; parts already gone are
    // skipped and the first match wins.
    for (const auto& weak : m_contentParts)
        if (std::shared_ptr<CProject_GameContent> content = weak.lock())
            if (auto node = ContentNodeByCheat(*content, word))
                return node;
    return nullptr;
}

} // namespace Tovik
