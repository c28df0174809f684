// The spring and cloth tests' set-up: registration, the running engine, XML maps and the warning log.
#include "effects/physics_fixture.h"

#include "audio/register_audio.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "effects/register_effects.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "logic/register_logic.h"
#include "platform/log.h"
#include "project/register_project.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

#include <cstdlib>
#include <string_view>

namespace PhysicsTest {

using namespace Tovik;

// Builds what the spring and cloth tests run on: classes registered once per process, maps turned
// from XML text into hierarchies and back, and a log sink that filters by function name. A test's
// SetUp registers the classes before it starts the engine, LoadText then reads and activates a
// map, and TearDown shuts down whatever map is still held. The warning capture lives in file-level
// variables, so one WarningLog at a time can use it.
bool PhysicsClassesReady()
{
    // The static runs the lambda on the first call only; later calls return the stored result,
    // even a false one.
    static const bool ready = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterInputClasses();
        RegisterAudioClasses();
        RegisterWidgetsClasses();
        RegisterScenarioClasses();
        RegisterLogicClasses();
        RegisterProjectClasses();
        RegisterEffectsClasses();
        return InitializeReflection();
    }();
    return ready;
}

std::shared_ptr<CHierarchy> LoadPhysicsMap(const std::string& text)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "physics.xml"));
    if (!document)
        return nullptr;
    auto map = CHierarchy::Create(false);
    map->LoadXmlDocument(document, true);
    return map;
}

std::string SavePhysicsMap(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<unsigned char> bytes;
    map->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(bytes));
    return std::string(bytes.begin(), bytes.end());
}

namespace {

const char* g_warningFunction = nullptr;
std::vector<std::string> g_warnings;
LogSinkFn g_previousSink = nullptr;

// Names are compared by their text and must match in full, class prefix included, as in
// "CPhysicsObject2D::PostLoad".
void WarningSink(const void*, int level, const char*, int, const char* function, const char* message)
{
    if (level >= LOG_WARNING && function && g_warningFunction &&
        std::string_view(function) == g_warningFunction)
        g_warnings.emplace_back(message);
}

} // namespace

WarningLog::WarningLog(const char* function)
{
    // Only the pointer is kept, so the string must outlive this object. Filter and list are ready
    // before the sink can be called.
    g_warningFunction = function;
    g_warnings.clear();
    g_previousSink = SetLogSink(&WarningSink);
}

WarningLog::~WarningLog()
{
    SetLogSink(g_previousSink);
    g_warningFunction = nullptr;
}

const std::vector<std::string>& WarningLog::Messages() const
{
    return g_warnings;
}

void EffectsMapTest::SetUp()
{
    ASSERT_TRUE(PhysicsClassesReady());
    engine.Start();
    // A fixed seed makes each test start from the same rand() sequence.
    srand(1);
}

void EffectsMapTest::TearDown()
{
    // The map is null here when a test has reset it or its load failed.
    if (map)
        map->Shutdown();
    map.reset();
}

void EffectsMapTest::LoadText(const std::string& text)
{
    // The map held before is replaced without a Shutdown, so a test that loads again calls that
    // first.
    map = LoadPhysicsMap(text);
    // On failure this leaves LoadText only; the calling test runs on with a null map.
    ASSERT_TRUE(map);
    map->Activate();
}

} // namespace PhysicsTest
