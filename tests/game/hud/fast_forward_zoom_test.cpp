// The fast-forward over a small project whose one location holds a zoom inside a zoom, with the HUD's zoom
// scene opening and closing its contents through scenarios (flights, which the run completes) or timers
// (which take their time), read from its XML maps and from their binary twins made as the pack tool makes
// them: the run opens the outer zoom, waits for its opening, opens the inner one, takes the letter lying
// there, closes both (two equal steps, each a step of its own) and then ends by itself, without a fruitless
// step on the way and without a step while a zoom opens or closes. Then a table of zooms of every shape the
// zoom scene's fields allow (a zoom in the location, a zoom inside a zoom, a pop-up and a mini zoom close-up
// in the location and in a zoom; "HideAllOnLeave" off and on; the animation keys "Position First Key" and
// "Position Last Key" written or not; openings and closings that are scenarios, or the scene's own ends
// called at once), each played by the run, in both map forms, to its end: the lever in the innermost view
// pulled and every view closed again.
#include "../scene/scene_fixture.h"

#include "core/guid.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/hud/hint_steps.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Tovik;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;
using TovikTest::Rect;

namespace {

constexpr int kBase = 9650;

std::string G(int map, int n)
{
    return TovikTest::Guid(map, n, kBase);
}

// The events of an object, each connected to one function of one object.
std::string Triggers(const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& events)
{
    std::string text = "<TRIGGERS>";
    for (const auto& [event, target] : events)
        text += "<TRIGGER name=\"" + event + "\" connections=\"1\"><FUNCTION empty=\"0\" FunID=\"" +
                target.first + "\" GUID=\"" + target.second + "\"/></TRIGGER>";
    return text + "</TRIGGERS>";
}

// A scenario of 0.35 s that grows or shrinks the holder and, at its end, calls the scene's function.
std::string Animation(const std::string& name, int id, const std::string& holder, const std::string& scene,
                      const char* function, const char* from, const char* to)
{
    auto key = [](const std::string& guid, const char* time, const char* value) {
        return Object("Key", "CKeyVec2", guid,
                      Property("Time Offset", time) + Property("Blend Mode", "1") +
                          Property("Position", value));
    };
    return Object(name, "CScenario", G(4, id), "",
                  Object("OnEnd", "CHierarchyObject", G(4, id + 1), "",
                         Object("Tell", "CCallFunctionAction", G(4, id + 2),
                                Property("Object", scene) + Property("Function", function))) +
                      Object("ScaleTrack", "CTrack", G(4, id + 3),
                             Property("Object", holder) + Property("Property", "Scale"),
                             key(G(4, id + 4), "0", from) + key(G(4, id + 5), "0.35", to)));
}

// A timer of 0.35 s that calls the scene's function when it runs out: an opening that no flight ends.
std::string Countdown(const std::string& name, int id, const std::string& scene, const char* function)
{
    return Object(name, "CTimer", G(4, id), Property("Timer", "0.35") + Property("Use Fast Forward", "0"),
                  Object("OnTimer", "CHierarchyObject", G(4, id + 1), "",
                         Object("Tell", "CCallFunctionAction", G(4, id + 2),
                                Property("Object", scene) + Property("Function", function))));
}

// The HUD with its hint system and the zoom scene, whose openings and closings are scenarios (flights, which
// the run's flights pass ends) or timers (which take their time).
std::string HudMap(bool timed)
{
    const std::string scene = G(4, 10), contentHolder = G(4, 11), contentNode = G(4, 12), prevNode = G(4, 14),
                      nextHolder = G(4, 15), nextNode = G(4, 16);
    const std::string play = "void CScenario::Play()", start = "void CTimer::StartTimer()";
    const std::string zoomScene =
        Object("ZoomScene", "CZoomScene", scene,
               Property("Visible", "0") + Rect(0, 0, 1024, 768) + Property("Content Node", contentNode) +
                   Property("Prev Content Node", prevNode) + Property("Show Next Node", nextNode) +
                   Triggers({{"OnShow", {timed ? start : play, G(4, timed ? 60 : 30)}},
                             {"OnHide", {timed ? start : play, G(4, timed ? 70 : 40)}},
                             {"OnShowNext", {play, G(4, 50)}}}),
               Object("ContentHolder", "CWidget", contentHolder,
                      Property("Visible", "0") + Property("Position", "512:384"),
                      Object("ContentNode", "CWidget", contentNode, "")) +
                   Object("PrevHolder", "CWidget", G(4, 13), Property("Visible", "0"),
                          Object("PrevNode", "CWidget", prevNode, "")) +
                   Object("NextHolder", "CWidget", nextHolder, Property("Visible", "0"),
                          Object("NextNode", "CWidget", nextNode, "")));
    return Map(
        Object("HudRoot", "CHierarchyRoot", G(4, 1), "",
               Object("HUDScene", "CScene2D", G(4, 2), "",
                      Object("HUD", "CHUD", G(4, 3), Rect(0, 0, 0, 0) + Property("No Input", "1")) +
                          Object("HintSystem", "CHintSystem", G(4, 4), "") + zoomScene +
                          Animation("Opening", 30, contentHolder, scene, "AfterShow", "0.1:0.1", "1:1") +
                          Animation("Closing", 40, contentHolder, scene, "AfterHide", "1:1", "0.1:0.1") +
                          Animation("Stacking", 50, nextHolder, scene, "AfterShowNext", "1:1", "0.5:0.5") +
                          Countdown("OpeningTime", 60, scene, "AfterShow") +
                          Countdown("ClosingTime", 70, scene, "AfterHide"))));
}

// The room: a cupboard opens as a zoom, a drawer in it as a zoom of its own, and a letter lies in the drawer;
// a click on the letter shows it in the hand.
std::string ZoomRoomMap()
{
    const std::string cupboardZoom = G(2, 10), drawerZoom = G(2, 20), letter = G(2, 21);
    const std::string drawer = Object(
        "DrawerZoom", "CZoomContent", drawerZoom, Property("Visible", "0") + Rect(-200, -150, 400, 300),
        Object("Letter", "CActiveElement", letter, Rect(100, 100, 50, 50) + Property("Cursor type", "Use"),
               Object("OnUse", "CHierarchyObject", G(2, 22), "",
                      Object("InHand", "CShowAction", G(2, 23), Property("Target", G(2, 4))) +
                          Object("Taken", "CHideAction", G(2, 24), Property("Target", letter)))));
    const std::string cupboard = Object(
        "CupboardZoom", "CZoomContent", cupboardZoom, Property("Visible", "0") + Rect(-320, -240, 640, 480),
        Object("Drawer", "CZoomSwitcher", G(2, 11), Rect(300, 300, 60, 60) + Property("Target", drawerZoom)) +
            drawer);
    return Map(Object("Root", "CHierarchyRoot", G(2, 1), "",
                      Object("Scene", "CScene2D", G(2, 2), "",
                             Object("Cupboard", "CZoomSwitcher", G(2, 3),
                                    Rect(100, 100, 80, 80) + Property("Target", cupboardZoom)) +
                                 Object("LetterInHand", "CWidget", G(2, 4),
                                        Property("Visible", "0") + Rect(900, 700, 40, 40)) +
                                 cupboard)));
}

TovikTest::TestEngine::Files ProjectFiles(bool timed)
{
    const std::string menu = G(0, 2), room = G(0, 4);
    const std::string nodes =
        Object("Menu", "CProject_Hierarchy", menu,
               Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
        Object("Part", "CProject_GameContent", G(0, 3), Property("Content Type", "0"),
               Object("Room", "CProject_Location", room, Property("Filename", "room.zullmap")) +
                   Object("Hud", "CProject_HUD", G(0, 5), Property("Filename", "hud.zullmap")));
    return {{"zoom.zullproject",
             Map(Object("Zooms", "CProject", G(0, 1), Property("StartUp Hierarchy", menu), nodes))},
            {"menu.zullmap", Map(Object("MenuRoot", "CHierarchyRoot", G(1, 1), "",
                                        Object("Scene", "CScene2D", G(1, 2), "",
                                               TovikTest::NoFadeSwitcher("ToRoom", G(1, 3), room, "50"))))},
            {"room.zullmap", ZoomRoomMap()},
            {"hud.zullmap", HudMap(timed)}};
}

// The binary twin of an XML map, made as the pack tool makes it: read as the editor reads it, then stored.
std::string BinaryTwin(const std::string& xml)
{
    std::vector<unsigned char> text(xml.begin(), xml.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "map.xml"));
    EXPECT_TRUE(document);
    if (!document)
        return {};
    auto editor = CHierarchy::Create(true);
    editor->LoadXmlDocument(document, true);
    std::vector<unsigned char> bytes;
    editor->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    editor->Shutdown();
    return std::string(bytes.begin(), bytes.end());
}

struct SZoomCase {
    const char* name;
    bool binary;
    bool timed;
};

// A game of the project's files, from its XML maps or their binary twins, entered in the room.
template <class Case> class FastForwardZoomProjectTest : public ::testing::TestWithParam<Case> {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CProject> project;

    // The project's files with one of them edited, in the given map form.
    void StartEdited(const std::string& file, const std::function<void(std::string&)>& edit, bool binary)
    {
        TovikTest::TestEngine::Files files = ProjectFiles(false);
        for (auto& [name, text] : files)
            if (name == file)
                edit(text);
        Start(files, binary);
    }
    void Start(TovikTest::TestEngine::Files files, bool binary)
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        if (binary) {
            const size_t maps = files.size();
            for (size_t i = 0; i < maps; ++i)
                if (files[i].first.ends_with(".zullmap"))
                    files.emplace_back(files[i].first.substr(0, files[i].first.size() - 3) + "bin",
                                       BinaryTwin(files[i].second));
        }
        engine.Start(files);
        project = TovikTest::StartTestProjectAt(engine, "zoom.zullproject", "ToRoom", "Room");
        ASSERT_TRUE(project);
    }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
        CZoomScene::ResetSceneList();
    }
    // An object of the room by its identifier, wherever it lies now (the zoom scene takes the contents).
    HierarchyObjectPtr InRoom(const std::string& key) const
    {
        std::shared_ptr<CHierarchy> map = project->GetActiveMap();
        ZULL_GUID guid = ParseGuidText(key.c_str());
        guid.scope = map ? map->GetRoot()->GetGuidScope() : 0;
        return map ? map->FindObjectByGuid(&guid) : nullptr;
    }
};

class FastForwardZoomTest : public FastForwardZoomProjectTest<SZoomCase> {
protected:
    void SetUp() override { Start(ProjectFiles(GetParam().timed), GetParam().binary); }
};

TEST_P(FastForwardZoomTest, TheRunOpensTheZoomInsideTheZoomTakesTheLetterAndClosesBoth)
{
    auto letter = InRoom(G(2, 4));
    ASSERT_TRUE(letter);
    ASSERT_FALSE(CHierarchyObject::IsVisibleFlagSet(*letter));
    TovikTest::LogLineCapture warnings;
    // Each step the run took, or "nothing" for a search that found nothing, and the frame it was taken in.
    std::vector<int> at;
    const std::vector<std::string> steps =
        TovikTest::RecordFastForwardRun(*project, TovikTest::LastFastForwardStep, &at);
    const std::string zoom = std::to_string(SHintData::ZoomSwitcher) + " ";
    const std::string close = std::to_string(SHintData::CloseZoom);
    std::vector<std::string> expected{zoom + "Cupboard", zoom + "Drawer",
                                      std::to_string(SHintData::Click) + " Letter", close, close};
    expected.resize(expected.size() + 11, "nothing");
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(CHierarchyObject::IsVisibleFlagSet(*letter)) << "the letter is in the hand";
    EXPECT_FALSE(project->IsFastForwarding()) << "the run ends by itself once nothing is left to do";
    // A run that ends short of any stop conditions says why where a game maker sees it.
    EXPECT_TRUE(warnings.Has({"fast-forward stopped", "11 steps in a row found nothing to do"}))
        << (warnings.lines().empty() ? "no warning" : warnings.lines().back());
    // After each opening and closing the next step waits until it has ended: a frame later when the step's
    // flights end it, some twenty frames of 0.35 s when a timer does.
    ASSERT_EQ(at.size(), expected.size());
    for (size_t step : {0u, 1u, 3u, 4u}) {
        SCOPED_TRACE(steps[step]);
        if (GetParam().timed)
            EXPECT_GE(at[step + 1] - at[step], 20);
        else
            EXPECT_EQ(at[step + 1] - at[step], 1);
    }
    // Both zooms were closed on the way out.
    EXPECT_FALSE(CZoomScene::IsAnyZoomOpen());
    EXPECT_FALSE(CZoomScene::IsAnyZoomMoving());
    std::shared_ptr<CZoomScene> scene = CZoomScene::GetActiveZoomScene();
    EXPECT_FALSE(scene && scene->GetContent());
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, FastForwardZoomTest,
                         ::testing::Values(SZoomCase{"Xml", false, false}, SZoomCase{"Binary", true, false},
                                           SZoomCase{"XmlTimed", false, true},
                                           SZoomCase{"BinaryTimed", true, true}),
                         [](const ::testing::TestParamInfo<SZoomCase>& info) { return info.param.name; });

// A row's name by its map form.
std::string MapFormName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Binary" : "Xml";
}

// A zoom scene whose "OnShow" is connected to nothing: the cupboard's zoom opens and never ends its opening
// (nothing calls AfterShow), and the run, which takes no step while a zoom opens, waits thirty seconds of
// frames for it, then ends and says what it waited for.
class StalledZoomTest : public FastForwardZoomProjectTest<bool> {
protected:
    void SetUp() override
    {
        StartEdited(
            "hud.zullmap",
            [](std::string& text) {
                const size_t from = text.find("<TRIGGER name=\"OnShow\"");
                ASSERT_NE(from, std::string::npos);
                text.erase(from, text.find("</TRIGGER>", from) + 10 - from);
            },
            GetParam());
    }
};

TEST_P(StalledZoomTest, TheRunWaitsForTheOpeningThenEndsAndSaysWhy)
{
    TovikTest::LogLineCapture warnings;
    project->FastForwardUntil({}, false);
    int frames = 0;
    for (; frames < 2500 && project->IsFastForwarding(); ++frames)
        project->Update(1.0 / 60);
    EXPECT_FALSE(project->IsFastForwarding());
    EXPECT_GE(frames, 1800);
    EXPECT_LE(frames, 1805);
    EXPECT_EQ(TovikTest::LastFastForwardStep(), std::to_string(SHintData::ZoomSwitcher) + " Cupboard");
    EXPECT_TRUE(CZoomScene::IsAnyZoomMoving());
    EXPECT_TRUE(warnings.Has({"fast-forward stopped after 1800 frames", "opening or closing"}))
        << (warnings.lines().empty() ? "" : warnings.lines().back());
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, StalledZoomTest, ::testing::Bool(), MapFormName);

// A room of two switches that undo each other: the lamp's switch, used, shows the glow and the other
// switch in its place, and that one, used, puts both back. Each use changes the room, and the run, which
// finds one switch after the other, would go on using them for ever; back in a state it took the same step
// in before, a step is fruitless, and the run ends after ten of those in a row, naming the step.
std::string SwitchesRoomMap()
{
    const std::string on = G(2, 10), off = G(2, 20), glow = G(2, 30);
    auto element = [](const char* name, const std::string& guid, int id, bool visible,
                      const std::string& show, const std::string& hide) {
        return Object(name, "CActiveElement", guid,
                      Rect(100 + id * 4, 100, 50, 50) + Property("Cursor type", "Use") +
                          Property("Visible", visible ? "1" : "0"),
                      Object("OnUse", "CHierarchyObject", G(2, id + 1), "",
                             Object("Show", "CShowAction", G(2, id + 2), Property("Target", show)) +
                                 Object("Hide", "CHideAction", G(2, id + 3), Property("Target", hide))));
    };
    return Map(Object(
        "Root", "CHierarchyRoot", G(2, 1), "",
        Object("Scene", "CScene2D", G(2, 2), "",
               element("SwitchOn", on, 10, true, off, on) + element("SwitchOff", off, 20, false, on, off) +
                   Object("Glow", "CWidget", glow, Property("Visible", "0") + Rect(0, 0, 10, 10)))));
}

class UndoingStepsTest : public FastForwardZoomProjectTest<bool> {
protected:
    void SetUp() override
    {
        StartEdited(
            "room.zullmap", [](std::string& text) { text = SwitchesRoomMap(); }, GetParam());
    }
};

TEST_P(UndoingStepsTest, StepsThatUndoEachOtherEndTheRunAfterTenAndSaySo)
{
    TovikTest::LogLineCapture warnings;
    project->FastForwardUntil({}, false);
    int frames = 0;
    std::vector<std::string> steps;
    int taken = project->GetFastForwardStepCount();
    for (; frames < 600 && project->IsFastForwarding(); ++frames) {
        project->Update(1.0 / 60);
        if (project->GetFastForwardStepCount() != taken) {
            taken = project->GetFastForwardStepCount();
            steps.push_back(TovikTest::LastFastForwardStep());
        }
    }
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], std::to_string(SHintData::Click) + " SwitchOn");
    EXPECT_EQ(steps[1], std::to_string(SHintData::Click) + " SwitchOff");
    EXPECT_FALSE(project->IsFastForwarding()) << steps.size() << " steps";
    EXPECT_LE(steps.size(), 16u);
    EXPECT_TRUE(warnings.Has({"fast-forward stopped", "changed nothing"}))
        << (warnings.lines().empty() ? "" : warnings.lines().back());
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, UndoingStepsTest, ::testing::Bool(), MapFormName);

// ---- zooms of every shape -------------------------------------------------------------------------------

enum class EZoomShape {
    ZoomInLocation,
    ZoomInZoom,
    PopUpInLocation,
    PopUpInZoom,
    MiniZoomInLocation,
    MiniZoomInZoom
};

struct SShapeCase {
    EZoomShape shape;
    bool binary;
    bool hideAllOnLeave;
    // "Position First Key" and "Position Last Key" (of the pop-ups as well) name keys of the openings.
    bool positionKeys;
    // The openings and closings are scenarios; without, the scene's events call its own ends at once.
    bool animated;
};

std::string ShapeName(EZoomShape shape)
{
    switch (shape) {
    case EZoomShape::ZoomInLocation:
        return "ZoomInLocation";
    case EZoomShape::ZoomInZoom:
        return "ZoomInZoom";
    case EZoomShape::PopUpInLocation:
        return "PopUpInLocation";
    case EZoomShape::PopUpInZoom:
        return "PopUpInZoom";
    case EZoomShape::MiniZoomInLocation:
        return "MiniZoomInLocation";
    case EZoomShape::MiniZoomInZoom:
        return "MiniZoomInZoom";
    }
    return "?";
}

// A scenario of 0.35 s over the holder's scale and, with position keys, its position, which at its end calls
// the scene's function; the position keys are G(4, id + 6) and G(4, id + 7).
std::string ShapeAnimation(const std::string& name, int id, const std::string& holder,
                           const std::string& scene, const char* function, bool positionKeys)
{
    auto key = [](const std::string& guid, const char* time, const char* value) {
        return Object("Key", "CKeyVec2", guid,
                      Property("Time Offset", time) + Property("Blend Mode", "1") +
                          Property("Position", value));
    };
    std::string tracks = Object("ScaleTrack", "CTrack", G(4, id + 3),
                                Property("Object", holder) + Property("Property", "Scale"),
                                key(G(4, id + 4), "0", "0.1:0.1") + key(G(4, id + 5), "0.35", "1:1"));
    if (positionKeys)
        tracks += Object("PositionTrack", "CTrack", G(4, id + 8),
                         Property("Object", holder) + Property("Property", "Position"),
                         key(G(4, id + 6), "0", "0:0") + key(G(4, id + 7), "0.35", "512:384"));
    return Object(name, "CScenario", G(4, id), "",
                  Object("OnEnd", "CHierarchyObject", G(4, id + 1), "",
                         Object("Tell", "CCallFunctionAction", G(4, id + 2),
                                Property("Object", scene) + Property("Function", function))) +
                      tracks);
}

std::string ShapeHudMap(const SShapeCase& c)
{
    const std::string scene = G(4, 10), contentHolder = G(4, 11), contentNode = G(4, 12), prevNode = G(4, 14),
                      nextHolder = G(4, 15), nextNode = G(4, 16), popUpHolder = G(4, 17),
                      popUpNode = G(4, 18), miniHolder = G(4, 19), miniNode = G(4, 20);
    const std::string play = "void CScenario::Play()";
    auto to = [&](int scenario, const char* end) {
        return c.animated ? std::pair{play, G(4, scenario)}
                          : std::pair{"void CZoomScene::" + std::string(end) + "()", scene};
    };
    std::string keys;
    if (c.positionKeys)
        keys = Property("Position First Key", G(4, 36)) + Property("Position Last Key", G(4, 37)) +
               Property("PopUp.Position First Key", G(4, 86)) +
               Property("PopUp.Position Last Key", G(4, 87)) +
               Property("MiniZooms.Position First Key", G(4, 106)) +
               Property("MiniZooms.Position Last Key", G(4, 107));
    const std::string zoomScene =
        Object("ZoomScene", "CZoomScene", scene,
               Property("Visible", "0") + Rect(0, 0, 1024, 768) + Property("Content Node", contentNode) +
                   Property("Prev Content Node", prevNode) + Property("Show Next Node", nextNode) +
                   Property("PopUp Node", popUpNode) + Property("MiniZoom Node", miniNode) + keys +
                   Property("HideAllOnLeave", c.hideAllOnLeave ? "1" : "0") +
                   Triggers({{"OnShow", to(30, "AfterShow")},
                             {"OnHide", to(40, "AfterHide")},
                             {"OnShowNext", to(50, "AfterShowNext")},
                             {"OnShowPopUp", to(80, "AfterShow")},
                             {"OnHidePopUp", to(90, "AfterHide")},
                             {"OnShowMiniZoom", to(100, "AfterShow")},
                             {"OnHideMiniZoom", to(110, "AfterHide")}}),
               Object("ContentHolder", "CWidget", contentHolder,
                      Property("Visible", "0") + Property("Position", "512:384"),
                      Object("ContentNode", "CWidget", contentNode, "")) +
                   Object("PrevHolder", "CWidget", G(4, 13), Property("Visible", "0"),
                          Object("PrevNode", "CWidget", prevNode, "")) +
                   Object("NextHolder", "CWidget", nextHolder, Property("Visible", "0"),
                          Object("NextNode", "CWidget", nextNode, "")) +
                   Object("PopUpHolder", "CWidget", popUpHolder,
                          Property("Visible", "0") + Property("Position", "512:384"),
                          Object("PopUpNode", "CWidget", popUpNode, "")) +
                   Object("MiniHolder", "CWidget", miniHolder,
                          Property("Visible", "0") + Property("Position", "512:384"),
                          Object("MiniNode", "CWidget", miniNode, "")));
    std::string animations;
    if (c.animated)
        animations = ShapeAnimation("Opening", 30, contentHolder, scene, "AfterShow", c.positionKeys) +
                     ShapeAnimation("Closing", 40, contentHolder, scene, "AfterHide", false) +
                     ShapeAnimation("Stacking", 50, nextHolder, scene, "AfterShowNext", false) +
                     ShapeAnimation("PopUpOpening", 80, popUpHolder, scene, "AfterShow", c.positionKeys) +
                     ShapeAnimation("PopUpClosing", 90, popUpHolder, scene, "AfterHide", false) +
                     ShapeAnimation("MiniOpening", 100, miniHolder, scene, "AfterShow", c.positionKeys) +
                     ShapeAnimation("MiniClosing", 110, miniHolder, scene, "AfterHide", false);
    return Map(Object("HudRoot", "CHierarchyRoot", G(4, 1), "",
                      Object("HUDScene", "CScene2D", G(4, 2), "",
                             Object("HUD", "CHUD", G(4, 3), Rect(0, 0, 0, 0) + Property("No Input", "1")) +
                                 Object("HintSystem", "CHintSystem", G(4, 4), "") + zoomScene + animations)));
}

// The room of a shape: the lever lies in the innermost view; pulled, it shows the mark "Pulled" and goes.
std::string ShapeRoomMap(EZoomShape shape)
{
    const std::string lever = G(2, 30);
    const std::string leverObject =
        Object("Lever", "CActiveElement", lever, Rect(100, 100, 50, 50) + Property("Cursor type", "Use"),
               Object("OnUse", "CHierarchyObject", G(2, 31), "",
                      Object("Mark", "CShowAction", G(2, 32), Property("Target", G(2, 4))) +
                          Object("Gone", "CHideAction", G(2, 33), Property("Target", lever))));
    auto zoom = [](const char* name, int id, const std::string& inside) {
        return Object(name, "CZoomContent", G(2, id), Property("Visible", "0") + Rect(-320, -240, 640, 480),
                      inside);
    };
    auto switcher = [](const char* name, int id, int target) {
        return Object(name, "CZoomSwitcher", G(2, id),
                      Rect(100, 100, 80, 80) + Property("Target", G(2, target)));
    };
    const std::string popUp =
        Object("NotePopUp", "CPopUpContent", G(2, 20), Property("Visible", "0") + Rect(-200, -150, 400, 300),
               leverObject) +
        Object("Note", "CPopupSwitcher", G(2, 21), Rect(300, 300, 60, 60) + Property("Target", G(2, 20)));
    const std::string mini =
        Object("ShelfZoom", "CMiniZoomContent", G(2, 25),
               Property("Visible", "0") + Rect(-150, -100, 300, 200), leverObject) +
        Object("Shelf", "CZoomSwitcher", G(2, 26), Rect(300, 300, 60, 60) + Property("Target", G(2, 25)));
    std::string views;
    switch (shape) {
    case EZoomShape::ZoomInLocation:
        views = switcher("Box", 11, 10) + zoom("BoxZoom", 10, leverObject);
        break;
    case EZoomShape::ZoomInZoom:
        views = switcher("Cupboard", 11, 10) +
                zoom("CupboardZoom", 10, switcher("Drawer", 13, 12) + zoom("DrawerZoom", 12, leverObject));
        break;
    case EZoomShape::PopUpInLocation:
        views = popUp;
        break;
    case EZoomShape::PopUpInZoom:
        views = switcher("Box", 11, 10) + zoom("BoxZoom", 10, popUp);
        break;
    case EZoomShape::MiniZoomInLocation:
        views = mini;
        break;
    case EZoomShape::MiniZoomInZoom:
        views = switcher("Box", 11, 10) + zoom("BoxZoom", 10, mini);
        break;
    }
    return Map(Object(
        "Root", "CHierarchyRoot", G(2, 1), "",
        Object("Scene", "CScene2D", G(2, 2), "",
               Object("Pulled", "CWidget", G(2, 4), Property("Visible", "0") + Rect(900, 700, 40, 40)) +
                   views)));
}

// The steps a run of the shape takes: into each view, the lever, and out of each view again.
std::vector<std::string> ShapeSteps(EZoomShape shape)
{
    const std::string open = std::to_string(SHintData::ZoomSwitcher) + " ";
    const std::string close = std::to_string(SHintData::CloseZoom);
    const std::string lever = std::to_string(SHintData::Click) + " Lever";
    switch (shape) {
    case EZoomShape::ZoomInLocation:
        return {open + "Box", lever, close};
    case EZoomShape::ZoomInZoom:
        return {open + "Cupboard", open + "Drawer", lever, close, close};
    case EZoomShape::PopUpInLocation:
        return {open + "Note", lever, close};
    case EZoomShape::PopUpInZoom:
        return {open + "Box", open + "Note", lever, close, close};
    case EZoomShape::MiniZoomInLocation:
        return {open + "Shelf", lever, close};
    case EZoomShape::MiniZoomInZoom:
        return {open + "Box", open + "Shelf", lever, close, close};
    }
    return {};
}

class FastForwardZoomShapeTest : public FastForwardZoomProjectTest<SShapeCase> {
protected:
    void SetUp() override
    {
        TovikTest::TestEngine::Files files = ProjectFiles(false);
        for (auto& [name, text] : files)
            if (name == "room.zullmap")
                text = ShapeRoomMap(GetParam().shape);
            else if (name == "hud.zullmap")
                text = ShapeHudMap(GetParam());
        Start(files, GetParam().binary);
    }
};

TEST_P(FastForwardZoomShapeTest, TheRunGoesIntoEveryViewPullsTheLeverAndClosesEveryView)
{
    auto pulled = InRoom(G(2, 4));
    ASSERT_TRUE(pulled);
    const std::vector<std::string> steps =
        TovikTest::RecordFastForwardRun(*project, TovikTest::LastFastForwardStep);
    std::vector<std::string> expected = ShapeSteps(GetParam().shape);
    expected.resize(expected.size() + 11, "nothing");
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(CHierarchyObject::IsVisibleFlagSet(*pulled)) << "the lever was pulled";
    EXPECT_FALSE(project->IsFastForwarding()) << "the run ends by itself once nothing is left to do";
    EXPECT_FALSE(CZoomScene::IsAnyZoomOpen());
    EXPECT_FALSE(CZoomScene::IsAnyZoomMoving());
    std::shared_ptr<CZoomScene> scene = CZoomScene::GetActiveZoomScene();
    EXPECT_FALSE(scene && scene->GetContent());
}

std::vector<SShapeCase> EveryShape()
{
    std::vector<SShapeCase> cases;
    for (EZoomShape shape :
         {EZoomShape::ZoomInLocation, EZoomShape::ZoomInZoom, EZoomShape::PopUpInLocation,
          EZoomShape::PopUpInZoom, EZoomShape::MiniZoomInLocation, EZoomShape::MiniZoomInZoom})
        for (bool binary : {false, true})
            for (bool hide : {false, true})
                for (bool keys : {false, true})
                    for (bool animated : {true, false})
                        cases.push_back({shape, binary, hide, keys, animated});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, FastForwardZoomShapeTest, ::testing::ValuesIn(EveryShape()),
                         [](const ::testing::TestParamInfo<SShapeCase>& info) {
                             const SShapeCase& c = info.param;
                             return ShapeName(c.shape) + (c.binary ? "Binary" : "Xml") +
                                    (c.hideAllOnLeave ? "HideAllOnLeave" : "") +
                                    (c.positionKeys ? "Keys" : "") + (c.animated ? "" : "Instant");
                         });

} // namespace
