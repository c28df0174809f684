// The project node classes: map nodes (CProject_Hierarchy and its kinds), group and content-part nodes
// that a project file holds below the CProject root (the resource and settings nodes have their own files).
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Tovik {

class CHierarchy;
class CProject;

// A node that names one map file and tells what kind of scene it is.
class CProject_Hierarchy : public CHierarchyObject {
    TOVIK_CLASS(CProject_Hierarchy, CHierarchyObject)
public:
    static constexpr uint32_t kDisableInGameMenu = 0x10000;

    CProject_Hierarchy();
    ~CProject_Hierarchy() override;

    // The project whose hierarchy holds this node: the root when its class name is exactly "CProject".
    std::shared_ptr<CProject> GetProject() const override;

    virtual bool IsCEOnly() const { return m_ceOnly; }
    virtual void OnEnter(const std::shared_ptr<CHierarchyObject>&) {}
    virtual bool IsCutSceneLike() const { return false; }
    virtual bool UsesOwnResGroup() const { return false; }
    virtual bool IsNoResGroup() const { return m_noResGroup; }
    virtual bool IsMainMenu() const { return m_isMainMenu; }
    virtual const std::string& GetFileName() const { return m_fileName; }
    virtual bool IsInGameMenuAllowed() const { return true; }

    bool IsForceNoBack() const { return m_forceNoBack; }
    const std::string& GetCheat() const { return m_cheat; }
    // "Custom ZoomScene" resolved; empty when unset or gone.
    std::shared_ptr<CHierarchyObject> GetCustomZoomScene() const;

    std::string m_fileName;
    reference_ptr<CHierarchyObject> m_target;
    // WAITS(zooms): a reference to the zoom scene class once the zoom subsystem exists; any object until
    // then, so the stored key survives.
    reference_ptr<CHierarchyObject> m_customZoomScene;
    std::string m_cheat;
    bool m_forceNoBack = false;
    bool m_isMainMenu = false;
    bool m_noResGroup = false;
    bool m_ceOnly = false;
};

class CProject_Location : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Location, CProject_Hierarchy)
public:
    CProject_Location();
    ~CProject_Location() override;
    bool IsInGameMenuAllowed() const override { return (GetObjectWord() & kDisableInGameMenu) == 0; }
    std::shared_ptr<CHierarchyObject> GetZoomRoot() const;

    reference_ptr<CHierarchyObject> m_zoomRoot;
};

class CProject_Zoom : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Zoom, CProject_Hierarchy)
public:
    CProject_Zoom();
    ~CProject_Zoom() override;
    bool UsesOwnResGroup() const override { return m_useOwnResGroup; }

    bool m_useOwnResGroup = false;
};

class CProject_Dialogs : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Dialogs, CProject_Hierarchy)
public:
    CProject_Dialogs();
    ~CProject_Dialogs() override;

    int m_contentType = 0;
};

class CProject_CutScene : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_CutScene, CProject_Hierarchy)
public:
    CProject_CutScene();
    ~CProject_CutScene() override;
};

class CProject_StrategyGuide : public CProject_CutScene {
    TOVIK_CLASS(CProject_StrategyGuide, CProject_CutScene)
public:
    CProject_StrategyGuide();
    ~CProject_StrategyGuide() override;
    bool IsCutSceneLike() const override { return true; }
    // The first entry builds the guide's zoom groups in its map and opens its zoom scene.
    void OnEnter(const std::shared_ptr<CHierarchyObject>& content) override;
    // Content-independent: entering it keeps the current content part.
    bool m_opened = false;
};

// The node kinds without fields or behaviour of their own.
#define TOVIK_PLAIN_PROJECT_NODE(Name, Base)                                                                 \
    class Name : public Base {                                                                               \
        TOVIK_CLASS(Name, Base)                                                                              \
    public:                                                                                                  \
        Name();                                                                                              \
        ~Name() override;                                                                                    \
    };

TOVIK_PLAIN_PROJECT_NODE(CProject_HOGame, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_MiniGame, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_Items, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_Diary, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_HUD, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_InGameMenu, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_Templates, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_StartupMap, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_CustomMap, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_CutSceneWorkingThread, CProject_CutScene)

#undef TOVIK_PLAIN_PROJECT_NODE

// A node that groups other nodes.
class CProject_Group : public CHierarchyObject {
    TOVIK_CLASS(CProject_Group, CHierarchyObject)
public:
    CProject_Group();
    ~CProject_Group() override;
    bool IsCEOnly() const { return m_ceOnly; }

    bool m_ceOnly = false;
};

// A content part (0 standard game, 1 collector's content, 2 extras): the group whose maps are loaded and
// saved together.
class CProject_GameContent : public CProject_Group {
    TOVIK_CLASS(CProject_GameContent, CProject_Group)
public:
    CProject_GameContent();
    ~CProject_GameContent() override;

    int GetContentType() const { return m_contentType; }
    // WAITS(content-parts): the content part's own map table, its load and save jobs and its clock; until
    // they exist the part keeps no maps, so its nodes have none.
    std::shared_ptr<CHierarchy> GetMapFor(const std::shared_ptr<CProject_Hierarchy>&) const
    {
        return nullptr;
    }
    void Load(bool /*fromSave*/) {}
    void PrepareHierarchyTable() {}
    void MarkFinished() { m_finished = true; }
    bool IsFinished() const { return m_finished; }

    int m_contentType = 0;
    bool m_saveDisabled = false;
    bool m_finished = false;
};

// Touches every project class for registration, in the registration order of the project unit.
void RegisterProjectClasses();

} // namespace Tovik
