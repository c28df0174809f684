// The zoom tests' room: the scene with every node, frame and key it refers to, three adopted contents, and
// the logger of the events.
#include "zoom_fixture.h"

#include "../scene/scene_fixture.h"
#include "game/hud/hud.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/widget.h"

#include <cstdlib>

using namespace Tovik;

namespace ZoomTest {

// Builds a fresh hierarchy with one wired zoom scene for each test and records what the scene and
// its contents raise as strings in the shared SceneTest::EventLog. SetUp creates the objects
// through Make, points the scene's references at them, runs PostLoad, connects the triggers and
// lets the scene adopt the three contents; TakeLog then hands a test the entries gathered since
// its last call. The names listed here tie the parts together: ConnectScene puts "Scene" in front
// of each to get the bound function, so this list, the logger's methods and the bindings have to
// agree.
const std::vector<std::string>& CZoomEventLogger::SceneEventNames()
{
    // Built on the first call and then shared by reference. A new scene event needs an entry here,
    // a method with "Scene" in front of the name, and a binding under that same string;
    // "OnShowNext", for instance, is served by SceneOnShowNext.
    static const std::vector<std::string> names = {"OnShowNext",
                                                   "OnShowPrev",
                                                   "OnShowFirst",
                                                   "OnHideLast",
                                                   "OnShowPopUp",
                                                   "OnHidePopUp",
                                                   "OnShowNextPopUp",
                                                   "OnHideNextPopUp",
                                                   "OnShowPopUpOverMiniZoom",
                                                   "OnHidePopUpOverMiniZoom",
                                                   "OnShowPopUpOnlyOverMiniZoom",
                                                   "OnHidePopUpOnlyOverMiniZoom",
                                                   "OnShowMiniZoom",
                                                   "OnHideMiniZoom",
                                                   "OnShowMiniZoomOver",
                                                   "OnHideMiniZoomOver",
                                                   "OnShow",
                                                   "OnHide"};
    return names;
}

void CZoomEventLogger::Log(const char* event)
{
    // The prefix is fixed and no sender is noted, so two scenes connected to the same logger would
    // leave identical entries.
    SceneTest::EventLog().push_back(std::string("scene:") + event);
}

void CZoomEventLogger::LogContent(const SEventCallInfo& info, const char* event)
{
    // The cast gives null when the sender is empty or is not a hierarchy object; the entry then
    // starts with "?" instead of a name. With the desk as sender and "OnHiding" as event the entry
    // is "Desk:OnHiding".
    auto sender = std::dynamic_pointer_cast<CHierarchyObject>(info.sender);
    SceneTest::EventLog().push_back((sender ? sender->GetName() : std::string("?")) + ":" + event);
}

TOVIK_IMPLEMENT_CLASS(CZoomEventLogger, 0)
{
    // The strings are what ConnectTrigger is given to reach a method, so renaming a method here
    // means renaming it in the calls that connect it too.
    bind.Function(MakeFunctionDef("SceneOnShowNext", &CZoomEventLogger::SceneOnShowNext));
    bind.Function(MakeFunctionDef("SceneOnShowPrev", &CZoomEventLogger::SceneOnShowPrev));
    bind.Function(MakeFunctionDef("SceneOnShowFirst", &CZoomEventLogger::SceneOnShowFirst));
    bind.Function(MakeFunctionDef("SceneOnHideLast", &CZoomEventLogger::SceneOnHideLast));
    bind.Function(MakeFunctionDef("SceneOnShowPopUp", &CZoomEventLogger::SceneOnShowPopUp));
    bind.Function(MakeFunctionDef("SceneOnHidePopUp", &CZoomEventLogger::SceneOnHidePopUp));
    bind.Function(MakeFunctionDef("SceneOnShowNextPopUp", &CZoomEventLogger::SceneOnShowNextPopUp));
    bind.Function(MakeFunctionDef("SceneOnHideNextPopUp", &CZoomEventLogger::SceneOnHideNextPopUp));
    bind.Function(
        MakeFunctionDef("SceneOnShowPopUpOverMiniZoom", &CZoomEventLogger::SceneOnShowPopUpOverMiniZoom));
    bind.Function(
        MakeFunctionDef("SceneOnHidePopUpOverMiniZoom", &CZoomEventLogger::SceneOnHidePopUpOverMiniZoom));
    bind.Function(MakeFunctionDef("SceneOnShowPopUpOnlyOverMiniZoom",
                                  &CZoomEventLogger::SceneOnShowPopUpOnlyOverMiniZoom));
    bind.Function(MakeFunctionDef("SceneOnHidePopUpOnlyOverMiniZoom",
                                  &CZoomEventLogger::SceneOnHidePopUpOnlyOverMiniZoom));
    bind.Function(MakeFunctionDef("SceneOnShowMiniZoom", &CZoomEventLogger::SceneOnShowMiniZoom));
    bind.Function(MakeFunctionDef("SceneOnHideMiniZoom", &CZoomEventLogger::SceneOnHideMiniZoom));
    bind.Function(MakeFunctionDef("SceneOnShowMiniZoomOver", &CZoomEventLogger::SceneOnShowMiniZoomOver));
    bind.Function(MakeFunctionDef("SceneOnHideMiniZoomOver", &CZoomEventLogger::SceneOnHideMiniZoomOver));
    bind.Function(MakeFunctionDef("SceneOnShow", &CZoomEventLogger::SceneOnShow));
    bind.Function(MakeFunctionDef("SceneOnHide", &CZoomEventLogger::SceneOnHide));
    // The content handlers take the call info, which the scene handlers do without, because the
    // sender's name goes into the entry. They are not in SceneEventNames; MakeContentObject
    // connects them one by one.
    bind.Function(MakeFunctionDef("ContentAfterShow", &CZoomEventLogger::ContentAfterShow));
    bind.Function(MakeFunctionDef("ContentOnHiding", &CZoomEventLogger::ContentOnHiding));
    bind.Function(MakeFunctionDef("ContentOnHide", &CZoomEventLogger::ContentOnHide));
}

bool ZoomClassesReady()
{
    // Runs once per process and keeps its result, so a failure is remembered and each later test
    // stops at its first assertion as well.
    static const bool ready = [] {
        if (!SceneTest::SceneClassesReady())
            return false;
        // The logger's class is touched before InitializeReflection runs, since SetUp later
        // creates the logger from its class name alone.
        CZoomEventLogger::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

void ZoomFixture::SetUp()
{
    // A failed ASSERT returns from SetUp at once and leaves h null, which is why TearDown tests
    // it.
    ASSERT_TRUE(ZoomClassesReady());
    // The scene list, the HUD instance and the event log belong to the process, not to the
    // fixture. Without these resets a test would start with whatever an earlier one left there.
    CZoomScene::ResetSceneList();
    CHUD::ResetInstance();
    SceneTest::EventLog().clear();
    // A fixed seed gives each test the same sequence from rand().
    srand(1);
    h = CHierarchy::Create(false);
    logger = MakeAs<CZoomEventLogger>("CZoomEventLogger", "Logger");
    scene = MakeAs<CZoomScene>("CZoomScene", "Zoom");
    // Holders, frames and the particle node start hidden, so a test that finds one visible knows
    // that the scene showed it. The nodes inside the holders keep their own flag.
    auto holder = [&](const char* name) {
        HierarchyObjectPtr made = Make("CWidget", name, scene);
        made->FindProperty("Visible", "")->SetBool(false);
        return made;
    };
    contentHolder = holder("ContentHolder");
    contentNode = Make("CWidget", "ContentNode", contentHolder);
    prevHolder = holder("PrevHolder");
    prevNode = Make("CWidget", "PrevNode", prevHolder);
    nextHolder = holder("NextHolder");
    nextNode = Make("CWidget", "NextNode", nextHolder);
    miniHolder = holder("MiniHolder");
    miniNode = Make("CWidget", "MiniNode", miniHolder);
    popUpHolder = holder("PopUpHolder");
    popUpNode = Make("CWidget", "PopUpNode", popUpHolder);
    particles = holder("Particles");
    // The cast is unchecked; it holds because the lambda creates nothing but CWidget objects.
    frame = std::static_pointer_cast<CWidget>(holder("Frame"));
    miniFrame = std::static_pointer_cast<CWidget>(holder("MiniFrame"));
    // Made without the holder lambda, so unlike the holders and frames it is not hidden here.
    animGroup = MakeAs<CHierarchyObject2D>("CWidget", "AnimGroup", scene);
    auto key = [&](const char* name) { return MakeAs<CKeyVec2>("CKeyVec2", name, scene); };
    positionFirst = key("PositionFirst");
    positionLast = key("PositionLast");
    popUpScaleFirst = key("PopUpScaleFirst");
    popUpScaleLast = key("PopUpScaleLast");
    popUpPositionFirst = key("PopUpPositionFirst");
    popUpPositionLast = key("PopUpPositionLast");
    miniPositionFirst = key("MiniPositionFirst");
    miniPositionLast = key("MiniPositionLast");
    miniShow = key("MiniShow");
    miniHide = key("MiniHide");
    popUpRotationFirst = MakeAs<CKeyFloat>("CKeyFloat", "PopUpRotationFirst", scene);
    popUpRotationLast = MakeAs<CKeyFloat>("CKeyFloat", "PopUpRotationLast", scene);

    // The scene's m_ShowNextNode is left unset although nextNode exists: the stacking test assigns
    // it, and the test of a second full zoom relies on it being empty.
    scene->m_ContentNode = contentNode;
    scene->m_PrevContentNode = prevNode;
    scene->m_MiniZoomNode = miniNode;
    scene->m_PopUpNode = popUpNode;
    scene->m_PopUpParticleNode = particles;
    scene->m_AnimGroup = animGroup;
    scene->m_Frame = frame;
    scene->m_MiniHOFrame = miniFrame;
    scene->m_PositionFirstKey = positionFirst;
    scene->m_PositionLastKey = positionLast;
    scene->m_PopUpScaleFirstKey = popUpScaleFirst;
    scene->m_PopUpScaleLastKey = popUpScaleLast;
    scene->m_PopUpPositionFirstKey = popUpPositionFirst;
    scene->m_PopUpPositionLastKey = popUpPositionLast;
    scene->m_PopUpRotationFirstKey = popUpRotationFirst;
    scene->m_PopUpRotationLastKey = popUpRotationLast;
    scene->m_MiniPositionFirstKey = miniPositionFirst;
    scene->m_MiniPositionLastKey = miniPositionLast;
    scene->m_MiniPositionLastKeyShow = miniShow;
    scene->m_MiniPositionFirstKeyHide = miniHide;
    // The scene is hidden and its references are in place before PostLoad, the call that also puts
    // it into the process-wide list. The triggers are connected before the contents exist, so the
    // log covers the first opening.
    scene->FindProperty("Visible", "")->SetBool(false);
    scene->PostLoad();
    ConnectScene(scene);

    // The desk gets its own size; the letter and the box keep the 100 x 100 of MakeContentObject,
    // which the pop-up scale tests use as the divisor.
    desk = MakeContent<CZoomContent>("CZoomContent", "Desk");
    desk->SetWidth(300.0f);
    desk->SetHeight(200.0f);
    letter = MakeContent<CPopUpContent>("CPopUpContent", "Letter");
    box = MakeContent<CMiniZoomContent>("CMiniZoomContent", "Box");
    // The contents are created under the root, and this call moves them to the scene's nodes. A
    // test that makes another content has to adopt again before opening it.
    scene->AdoptContents();
}

void ZoomFixture::TearDown()
{
    // Shutdown comes before the reference is dropped, while the fixture's other pointers still
    // hold their objects; those go when the fixture itself is destroyed.
    if (h)
        h->Shutdown();
    h.reset();
    // Empties the list again, so that a following test from another fixture does not count this
    // scene.
    CZoomScene::ResetSceneList();
}

HierarchyObjectPtr ZoomFixture::Make(const std::string& className, const std::string& name,
                                     const HierarchyObjectPtr& parent)
{
    // A null parent means the root of the hierarchy.
    auto object = h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot());
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. The
    // class name in the message tells which creation failed.
    EXPECT_NE(object, nullptr) << className;
    return object;
}

HierarchyObjectPtr ZoomFixture::MakeContentObject(const std::string& className, const std::string& name)
{
    HierarchyObjectPtr content = Make(className, name);
    content->FindProperty("Width", "")->SetFloat(100.0f);
    content->FindProperty("Height", "")->SetFloat(100.0f);
    // Each list gets one action named after the list and the content, such as "OnShow_Desk", and
    // that name is what appears in the log when the list runs.
    for (const char* list : {"OnShow", "OnFirstShow", "OnHiding", "OnHide", "OnExpired"})
        Make("CSceneLogAction", std::string(list) + "_" + name, content);
    // Events are logged as "Desk:OnHiding" and actions as "OnHiding_Desk", so a test can tell the
    // two apart and check which came first.
    content->ConnectTrigger("AfterShow", logger, "ContentAfterShow");
    content->ConnectTrigger("OnHiding", logger, "ContentOnHiding");
    content->ConnectTrigger("OnHide", logger, "ContentOnHide");
    return content;
}

void ZoomFixture::ConnectScene(const std::shared_ptr<CZoomScene>& zoomScene)
{
    // The name is streamed into the failure message, since a loop of EXPECTs would not show which
    // connection failed.
    for (const std::string& name : CZoomEventLogger::SceneEventNames())
        EXPECT_TRUE(zoomScene->ConnectTrigger(name, logger, "Scene" + name)) << name;
}

std::vector<std::string> ZoomFixture::TakeLog()
{
    std::vector<std::string> log;
    // The swap hands over the entries and leaves the shared log empty, so each comparison covers
    // just the steps since the previous call.
    log.swap(SceneTest::EventLog());
    return log;
}

bool ZoomFixture::IsVisible(const HierarchyObjectPtr& object)
{
    // Null counts as hidden, so EXPECT_FALSE(IsVisible(x)) also passes for an object that does not
    // exist.
    return object && CHierarchyObject::IsVisibleFlagSet(*object);
}

bool ZoomFixture::IsEnabled(const HierarchyObjectPtr& object)
{
    // Reads one bit of the object's flag word; as above, null gives false.
    return object && (object->GetObjectWord() & CWidget::kEnabled) != 0;
}

} // namespace ZoomTest
