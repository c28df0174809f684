// The panel test fixtures: the scripted animated drawable, the panel classes that show it, a PNG maker
// and the renderer and hierarchy set-up.
#include "panel_test_support.h"

#include "core/stream_memory.h"
#include "gfx/gfx_resource.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "widgets/register_widgets.h"

#define STB_IMAGE_WRITE_STATIC
#include "support/stb_image_write_impl.h"

namespace Tovik {

// Each call moves at most one frame, whatever time is passed. With frameCount 3 and play from
// frame 0, the calls give frames 1 and 2; the third returns to 0 with wrapped set when looped, or
// stays on 2 with finished set and playing cleared.
void CScriptedAnimation::Update(float)
{
    // Cleared before the early return, so both flags describe the latest call only and a paused or
    // stopped animation drops them too.
    wrapped = false;
    finished = false;
    if (!playing || paused)
        return;
    ++frame;
    if (frame < frameCount)
        return;
    if (looped) {
        frame = 0;
        wrapped = true;
    } else {
        // An animation without frames rests on 0 instead of -1.
        frame = frameCount > 0 ? frameCount - 1 : 0;
        playing = false;
        finished = true;
    }
}

bool CScriptedAnimation::SetUVRect(float x0, float y0, float x1, float y1)
{
    // Recorded before the base call, so a rectangle is kept in the list whatever the base returns.
    uvRects.push_back({x0, y0, x1, y1});
    return CGfxImage2D::SetUVRect(x0, y0, x1, y1);
}

bool CScriptedAnimation::SetWrap(bool wrap)
{
    wraps.push_back(wrap);
    return CGfxImage2D::SetWrap(wrap);
}

bool CScriptedAnimation::Play(bool loop)
{
    calls.push_back(std::string("Play(") + (loop ? "1" : "0") + ")");
    // The frame is left alone: after finishing on frame 9 of 10, another Play(false) finishes
    // again on the next update unless SetFrame moves it first.
    playing = true;
    paused = false;
    looped = loop;
    return true;
}

bool CScriptedAnimation::Stop()
{
    calls.push_back("Stop");
    // The frame stays where it is and finished is not raised; only running past the end in Update
    // does that.
    playing = false;
    paused = false;
    return true;
}

bool CScriptedAnimation::Pause()
{
    calls.push_back("Pause");
    // playing stays set, so a paused animation reports both IsPlaying and IsPaused. Likewise
    // Resume does not start a stopped one.
    paused = true;
    return true;
}

bool CScriptedAnimation::Resume()
{
    calls.push_back("Resume");
    paused = false;
    return true;
}

bool CScriptedAnimation::SetLooped(bool loop)
{
    calls.push_back(std::string("SetLooped(") + (loop ? "1" : "0") + ")");
    looped = loop;
    return true;
}

bool CScriptedAnimation::SetFrame(int index)
{
    // Logged before the range check, so refused indexes appear in calls as well. With 10 frames, 0
    // to 9 are accepted; -1 and 10 return false and keep the frame.
    calls.push_back("SetFrame(" + std::to_string(index) + ")");
    if (index < 0 || index >= frameCount)
        return false;
    frame = index;
    return true;
}

// Returns a reference to one static that outlives the test, so a test assigns to it before making
// a panel; SetUp puts it back to 10.
int& ScriptedFrameCount()
{
    static int count = 10;
    return count;
}

void CScriptedPanel::OnCreated(bool loading)
{
    animation = std::make_shared<CScriptedAnimation>();
    // Copied once here; a later change of ScriptedFrameCount does not reach this panel.
    animation->frameCount = ScriptedFrameCount();
    m_Image = animation;
    CPanel::OnCreated(loading);
}

void CScriptedPanel::Update(float dt)
{
    // The scripted drawable is not in the object's drawable list: step it where the 2D update would.
    if (animation && m_Image == animation)
        animation->Update(dt);
    // Runs after the step above, so wrapped and finished are already set for this same update when
    // the base class runs.
    CPanel::Update(dt);
}

void CScriptedPanel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    // A null field is not recorded but is still passed on to the base.
    if (field)
        changes.push_back(field->GetName());
    CPanel::OnPropertyChanged(field);
}

// Keeps the default of 10 frames, as ScriptedFrameCount is not read here, and this class has no
// Update of its own to step the animation.
void CScriptedUVPanel::OnCreated(bool loading)
{
    animation = std::make_shared<CScriptedAnimation>();
    m_Image = animation;
    CUVPanel::OnCreated(loading);
}

TOVIK_IMPLEMENT_CLASS(CScriptedPanel, 0)
{
    // These four names are the ones ConnectTriggers passes to ConnectTrigger, so both places must
    // change together.
    bind.Function(MakeFunctionDef("RecordStart", &CScriptedPanel::OnStartTrigger));
    bind.Function(MakeFunctionDef("RecordStop", &CScriptedPanel::OnStopTrigger));
    bind.Function(MakeFunctionDef("RecordLoop", &CScriptedPanel::OnLoopTrigger));
    bind.Function(MakeFunctionDef("RecordEnd", &CScriptedPanel::OnEndTrigger));
}

TOVIK_IMPLEMENT_CLASS(CScriptedUVPanel, 0) {}

} // namespace Tovik

namespace TovikTest {

using namespace Tovik;

namespace {
void InitClasses()
{
    // A static initialiser runs once per process, so every SetUp can call this without registering
    // the classes twice.
    static bool done = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterInputClasses();
        RegisterWidgetsClasses();
        // The two fixture classes are not covered by the calls above, so they are asked for by
        // name before reflection is initialised.
        CScriptedPanel::GetStaticClass();
        CScriptedUVPanel::GetStaticClass();
        return InitializeReflection();
    }();
    (void)done;
}

// The writer's callback: context is the vector that MakePng passes, and appending keeps the output
// whole even if it arrives in several pieces.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

std::vector<unsigned char> MakePng(int width, int height, const std::vector<unsigned char>& rgba)
{
    std::vector<unsigned char> out;
    // Four bytes per pixel and a stride of width * 4 mean tightly packed rows, so rgba must hold
    // width * height * 4 bytes.
    stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::vector<unsigned char> MakeOpaquePng(int width, int height)
{
    return MakePng(width, height, std::vector<unsigned char>(size_t(width) * size_t(height) * 4, 0xFF));
}

void PanelTest::SetUp()
{
    InitClasses();
    // Set before Init, so that the renderer gets the null backend whatever number the factory is
    // passed.
    CGfxRenderer::SetBackendFactory(
        [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
    SetGfxShuttingDown(false);
    renderer = std::make_shared<CGfxRenderer>();
    renderer->SetFileSystem(files);
    // A failure here leaves SetUp at once with h still null, which is why TearDown tests its
    // pointers.
    ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
    files->Put("a.png", MakeOpaquePng(32, 16));
    files->Put("b.png", MakeOpaquePng(8, 4));
    TovikTest::InstallFunctionLogic([this](const std::shared_ptr<CHierarchyObject>& action) {
        // A null action adds an empty name, so the size of actions still counts every run.
        actions.push_back(action ? action->GetName() : std::string());
        return int(LOGIC_TRUE);
    });
    h = CHierarchy::Create(false);
    h->CreateGraphics();
    ScriptedFrameCount() = 10;
}

void PanelTest::TearDown()
{
    // The copies and h are shut down before the renderer, because their graphics were made while
    // it was in use.
    for (auto& other : others)
        other->Shutdown();
    others.clear();
    if (h)
        h->Shutdown();
    h.reset();
    if (renderer)
        renderer->Shutdown();
    renderer.reset();
    SetGfxShuttingDown(false);
    CGfxRenderer::SetBackendFactory({});
}

std::shared_ptr<CHierarchy> PanelTest::RoundTrip()
{
    std::vector<unsigned char> bytes;
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    auto copy = CHierarchy::Create(false);
    // Listed before loading, so TearDown shuts the copy down however the load goes.
    others.push_back(copy);
    copy->CreateGraphics();
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    return copy;
}

// The panel is its own target, so hooks holds the virtual calls ("started") and the triggers
// ("OnStart") in one sequence. A failed assertion leaves only this function; the calling test goes
// on.
void PanelTest::ConnectTriggers(const std::shared_ptr<CScriptedPanel>& panel)
{
    ASSERT_TRUE(panel->ConnectTrigger("OnStart", panel, "RecordStart"));
    ASSERT_TRUE(panel->ConnectTrigger("OnStop", panel, "RecordStop"));
    ASSERT_TRUE(panel->ConnectTrigger("OnLoop", panel, "RecordLoop"));
    ASSERT_TRUE(panel->ConnectTrigger("OnEnd", panel, "RecordEnd"));
}

} // namespace TovikTest
