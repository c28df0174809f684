// Shared set-up of the zoom tests: a room with a zoom scene and its display nodes, holders, frame and
// animation keys, a full zoom, a pop-up and a mini zoom adopted by the scene, and a logger that records the
// events the scene and the contents raise beside the actions they run (SceneTest::EventLog).
#pragma once

#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "hierarchy/hierarchy.h"
#include "reflection/delegate.h"
#include "scenario/keyframe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZoomTest {

// Records "scene:<event>" or "content:<event>" in SceneTest::EventLog() for each event connected to it.
class CZoomEventLogger : public Tovik::CHierarchyObject {
    TOVIK_CLASS(CZoomEventLogger, Tovik::CHierarchyObject)
public:
    // The scene's events, each logged as "scene:<event>".
    void SceneOnShowNext() { Log("OnShowNext"); }
    void SceneOnShowPrev() { Log("OnShowPrev"); }
    void SceneOnShowFirst() { Log("OnShowFirst"); }
    void SceneOnHideLast() { Log("OnHideLast"); }
    void SceneOnShowPopUp() { Log("OnShowPopUp"); }
    void SceneOnHidePopUp() { Log("OnHidePopUp"); }
    void SceneOnShowNextPopUp() { Log("OnShowNextPopUp"); }
    void SceneOnHideNextPopUp() { Log("OnHideNextPopUp"); }
    void SceneOnShowPopUpOverMiniZoom() { Log("OnShowPopUpOverMiniZoom"); }
    void SceneOnHidePopUpOverMiniZoom() { Log("OnHidePopUpOverMiniZoom"); }
    void SceneOnShowPopUpOnlyOverMiniZoom() { Log("OnShowPopUpOnlyOverMiniZoom"); }
    void SceneOnHidePopUpOnlyOverMiniZoom() { Log("OnHidePopUpOnlyOverMiniZoom"); }
    void SceneOnShowMiniZoom() { Log("OnShowMiniZoom"); }
    void SceneOnHideMiniZoom() { Log("OnHideMiniZoom"); }
    void SceneOnShowMiniZoomOver() { Log("OnShowMiniZoomOver"); }
    void SceneOnHideMiniZoomOver() { Log("OnHideMiniZoomOver"); }
    void SceneOnShow() { Log("OnShow"); }
    void SceneOnHide() { Log("OnHide"); }
    // The content's events, logged as "<content name>:<event>".
    void ContentAfterShow(const Tovik::SEventCallInfo& info) { LogContent(info, "AfterShow"); }
    void ContentOnHiding(const Tovik::SEventCallInfo& info) { LogContent(info, "OnHiding"); }
    void ContentOnHide(const Tovik::SEventCallInfo& info) { LogContent(info, "OnHide"); }
    static const std::vector<std::string>& SceneEventNames();

private:
    static void Log(const char* event);
    static void LogContent(const Tovik::SEventCallInfo& info, const char* event);
};

bool ZoomClassesReady();

class ZoomFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Tovik::HierarchyObjectPtr Make(const std::string& className, const std::string& name,
                                   const Tovik::HierarchyObjectPtr& parent = nullptr);
    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& className, const std::string& name,
                              const Tovik::HierarchyObjectPtr& parent = nullptr)
    {
        return std::static_pointer_cast<T>(Make(className, name, parent));
    }
    // A content of the class in the room, with log actions named "<list>_<name>" for its lists, its events
    // connected to the logger.
    template <class T> std::shared_ptr<T> MakeContent(const std::string& className, const std::string& name)
    {
        return std::static_pointer_cast<T>(MakeContentObject(className, name));
    }
    Tovik::HierarchyObjectPtr MakeContentObject(const std::string& className, const std::string& name);
    // Connects every scene event of the scene to the logger.
    void ConnectScene(const std::shared_ptr<Tovik::CZoomScene>& zoomScene);
    // The log since the last call.
    std::vector<std::string> TakeLog();
    static bool IsVisible(const Tovik::HierarchyObjectPtr& object);
    static bool IsEnabled(const Tovik::HierarchyObjectPtr& object);

    std::shared_ptr<Tovik::CHierarchy> h;
    std::shared_ptr<CZoomEventLogger> logger;
    std::shared_ptr<Tovik::CZoomScene> scene;
    Tovik::HierarchyObjectPtr contentHolder, contentNode, prevHolder, prevNode, nextHolder, nextNode,
        miniHolder, miniNode, popUpHolder, popUpNode, particles;
    std::shared_ptr<Tovik::CWidget> frame, miniFrame;
    std::shared_ptr<Tovik::CHierarchyObject2D> animGroup;
    std::shared_ptr<Tovik::CKeyVec2> positionFirst, positionLast, popUpScaleFirst, popUpScaleLast,
        popUpPositionFirst, popUpPositionLast, miniPositionFirst, miniPositionLast, miniShow, miniHide;
    std::shared_ptr<Tovik::CKeyFloat> popUpRotationFirst, popUpRotationLast;
    std::shared_ptr<Tovik::CZoomContent> desk;
    std::shared_ptr<Tovik::CPopUpContent> letter;
    std::shared_ptr<Tovik::CMiniZoomContent> box;
};

} // namespace ZoomTest
