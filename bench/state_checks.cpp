// A map of 4,000 conditions, each asking the one door of the map whether it is in a state, beside the same
// map loaded with no check at all: in the first every condition's load looks for a set-state action that
// sets its state (the load's check that a state is ever reached); in the second the conditions are of a
// class that is the same condition but for that check, so the load does everything else alike (the same
// objects, fields, references and post-load pass). Prints the median load time of each in both map forms
// and their ratio (goal: at most 1.2x). An optional argument sets the number of conditions.
#include "core/editor_mode.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "logic/conditions/scene_conditions.h"
#include "platform/log.h"
#include "reflection/class_binder.h"

#include "bench_runs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovik {

// The state condition with no load check: its post-load pass is the condition's own but for the check (the
// base's pass and the editor's look-up that the state condition makes after a load). Its class name is as
// long as the checked one's, so that both maps' texts are read alike.
class CUncheckedAEStateCond : public CIsAEInStateCondition {
    TOVIK_CLASS(CUncheckedAEStateCond, CIsAEInStateCondition)
public:
    void PostLoad() override
    {
        CCondition::PostLoad();
        IZull* engine = GetEngine();
        IEditorModeListner* editor = engine ? engine->GetEditorModeListener() : nullptr;
        if (editor && FindProperty("State name", ""))
            editor->NotifyPropertyChanged(GetSelfObject(), "State name");
    }
};

TOVIK_IMPLEMENT_CLASS(CUncheckedAEStateCond, 0) {}

} // namespace Tovik

using namespace Tovik;

namespace {

int g_conditions = 4000;

std::string Guid(int n)
{
    return "7230:1:1:0:0:0:0:0:0:" + std::to_string(n / 250) + ":" + std::to_string(n % 250 + 1);
}

// The door (starting in "Default") with its 40 states, its set-state actions of the 40 states asked and the
// conditions (checked ones, or the same with no check), each under a show action of its own, all in the
// door's use list.
std::string MapText(bool checked)
{
    const std::string conditionClass = checked ? "CIsAEInStateCondition" : "CUncheckedAEStateCond";
    const std::string door = Guid(0);
    std::string text = "<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid(1) +
                       "\"><OBJECT NAME=\"Door\" CLASSNAME=\"CActiveElement\" GUID=\"" + door + "\">";
    int n = 10;
    text += "<OBJECT NAME=\"States\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + Guid(n++) + "\">";
    for (int i = 0; i < 40; ++i)
        text += "<OBJECT NAME=\"S" + std::to_string(i) + "\" CLASSNAME=\"CActiveElementState\" GUID=\"" +
                Guid(n++) + "\"><SCHEMA><PROPERTY NAME=\"State Name\">S" + std::to_string(i) +
                "</PROPERTY></SCHEMA></OBJECT>";
    text += "</OBJECT>";
    for (int i = 0; i < 40; ++i)
        text += "<OBJECT NAME=\"OnUse_Set" + std::to_string(i) + "\" CLASSNAME=\"CSetStateAction\" GUID=\"" +
                Guid(n++) + "\"><SCHEMA><PROPERTY NAME=\"Target\">" + door +
                "</PROPERTY><PROPERTY NAME=\"State\">S" + std::to_string(i) + "</PROPERTY></SCHEMA></OBJECT>";
    for (int i = 0; i < g_conditions; ++i) {
        const int action = n++;
        const int condition = n++;
        text += "<OBJECT NAME=\"OnUse_Show" + std::to_string(i) + "\" CLASSNAME=\"CShowAction\" GUID=\"" +
                Guid(action) + "\"><OBJECT NAME=\"Conditions_Is" + std::to_string(i) + "\" CLASSNAME=\"" +
                conditionClass + "\" GUID=\"" + Guid(condition) +
                "\"><SCHEMA><PROPERTY NAME=\"Active Element\">" + door +
                "</PROPERTY><PROPERTY NAME=\"State name\">S" + std::to_string(i % 40) +
                "</PROPERTY></SCHEMA></OBJECT></OBJECT>";
    }
    return text + "</OBJECT></OBJECT></HIERARCHY>";
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

int g_warnings = 0;

std::string g_first;

void CountingLog(const void*, int level, const char*, int, const char* function, const char* message)
{
    if (level < LOG_WARNING)
        return;
    if (!g_warnings++)
        g_first = std::string(function) + ": " + message;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::atoi(argv[1]) > 0)
        g_conditions = std::atoi(argv[1]);
    SetLogSink(&CountingLog);
    RegisterEngineClasses();
    CUncheckedAEStateCond::GetStaticClass();
    InitializeReflection();
    struct SForms {
        std::string xml;
        std::vector<unsigned char> binary;
    };
    SForms forms[2];
    for (int i = 0; i < 2; ++i) {
        forms[i].xml = MapText(i == 0);
        auto source = CHierarchy::Create(false);
        source->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(
                                    forms[i].xml.data(), unsigned(forms[i].xml.size()), "states.zullmap")),
                                true);
        source->SaveBinary(std::make_shared<CMemoryStreamWriter>(forms[i].binary));
        source->Shutdown();
    }
    auto xmlLoad = [](const SForms& form) {
        return [&form] {
            const auto t0 = std::chrono::steady_clock::now();
            auto map = CHierarchy::Create(false);
            map->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(
                                     form.xml.data(), unsigned(form.xml.size()), "states.zullmap")),
                                 true);
            const double seconds = Seconds(t0, std::chrono::steady_clock::now());
            map->Shutdown();
            return seconds;
        };
    };
    auto binaryLoad = [](const SForms& form) {
        return [&form] {
            const auto t0 = std::chrono::steady_clock::now();
            auto map = CHierarchy::Create(false);
            map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(form.binary, "states.zullbin"), true);
            const double seconds = Seconds(t0, std::chrono::steady_clock::now());
            map->Shutdown();
            return seconds;
        };
    };
    constexpr int kRuns = 61;
    const std::vector<double> medians = TovikBench::InterleavedMedians(
        kRuns, {xmlLoad(forms[0]), xmlLoad(forms[1]), binaryLoad(forms[0]), binaryLoad(forms[1])});
    std::printf("map of %d state conditions (medians of %d loads after a warm-up, the sides taking turns)\n",
                g_conditions, kRuns);
    std::printf("XML:    checked %8.4f s  no check %8.4f s  ratio %.2fx (goal at most 1.2x)\n", medians[0],
                medians[1], medians[0] / medians[1]);
    std::printf("binary: checked %8.4f s  no check %8.4f s  ratio %.2fx (goal at most 1.2x)\n", medians[2],
                medians[3], medians[2] / medians[3]);
    if (g_warnings)
        std::printf("%d warnings were logged (every state asked is set, so none was to be), the first: %s\n",
                    g_warnings, g_first.c_str());
    return g_warnings ? 1 : 0;
}
