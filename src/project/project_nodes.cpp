// The project node classes: their defaults, their queries and their class records with the fields the
// project file stores.
#include "project/project_nodes.h"

#include "project/project_zoom_scene.h"

#include "hierarchy/hierarchy.h"
#include "project/achievements.h"
#include "project/mechanics_sounds.h"
#include "project/player_finished_game_action.h"
#include "project/project.h"
#include "project/project_resource_nodes.h"
#include "project/project_settings_nodes.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/reference_family.h"

namespace Tovik {

// Gives the nodes that name map files, and the group node, their out-of-line constructors and
// destructors, their reference lookups and their reflection records. A record ties a name stored
// in the project file to a member. Once a node is read, its getters answer from those members, so
// project code can ask about a map without opening it. Lookups that leave the node go through its
// owning hierarchy or a stored reference, and may come back empty. Kinds without stored fields
// differ only by class and by the virtual answers in the header.
TOVIK_REFERENCE_FAMILY(CProject_Hierarchy);

// ---- CProject_Hierarchy ---------------------------------------------------------------------------------

CProject_Hierarchy::CProject_Hierarchy() = default;
CProject_Hierarchy::~CProject_Hierarchy() = default;

// Walks from the node to its owner and on to that hierarchy's root. The result is empty when the
// node has no owner, the owner has no root, or the root is of another class, so callers must test
// it.
std::shared_ptr<CProject> CProject_Hierarchy::GetProject() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (!hierarchy || !hierarchy->HasRoot())
        return nullptr;
    HierarchyObjectPtr root = hierarchy->GetRoot();
    // The name must match exactly: a root of a class derived from CProject under its own name is
    // turned down too.
    if (!root || root->GetClassName() != "CProject")
        return nullptr;
    // The static cast checks nothing itself and is valid only because of the name test above. The
    // result shares ownership with the root.
    return std::static_pointer_cast<CProject>(root);
}

// Resolves the reference first and tests the object's kind afterwards, since the member can hold
// any object. The const_cast lets this const getter call Lock on the member itself.
std::shared_ptr<CHierarchyObject> CProject_Hierarchy::GetCustomZoomScene() const
{
    // Only a zoom scene answers; a key naming any other object resolves to nothing.
    std::shared_ptr<CHierarchyObject> scene =
        const_cast<reference_ptr<CHierarchyObject>&>(m_customZoomScene).Lock();
    return AsProjectZoomScene(scene) ? scene : nullptr;
}

// The quoted names are the keys used in stored project files, so renaming one cuts existing files
// off from the member, while the member itself can be renamed freely.
TOVIK_IMPLEMENT_CLASS(CProject_Hierarchy, CLASS_FLAG_FIELDS)
{
    bind.Field("Filename", &CProject_Hierarchy::m_fileName, FIELD_FILE_NAME)
        .FileFilter(kFilterMaps)
        .Description("Hierarchy filename.");
    bind.Field("Target", &CProject_Hierarchy::m_target).Description("Unused.");
    bind.Field("Custom ZoomScene", &CProject_Hierarchy::m_customZoomScene)
        .Description("Select a ZoomScene object to use as a custom Zoom template.");
    bind.Field("Cheat", &CProject_Hierarchy::m_cheat)
        .Description("Provide an optional Cheat to forcefully switch to this location during the game.");
    bind.Field("Force No Back", &CProject_Hierarchy::m_forceNoBack)
        .Description(
            "Select this flag if the player can switch back to this location using the BackSwitcher.");
    bind.Field("Is Main Menu", &CProject_Hierarchy::m_isMainMenu)
        .Description("Select this flag if this location should be identified as the Main Menu. Only one Main "
                     "Menu location in the project is currently supported.");
    bind.Field("No Res Group", &CProject_Hierarchy::m_noResGroup)
        .Description("Select this flag to skip resurce generation for this location. This is recommended for "
                     "copies of locations, e.g. HO Scenes or Minigames in Extras.");
    bind.Field("CE_Only", &CProject_Hierarchy::m_ceOnly, FIELD_EDITOR_1).Group("Editor Only");
}

// ---- kinds with fields ----------------------------------------------------------------------------------

CProject_Location::CProject_Location() = default;
CProject_Location::~CProject_Location() = default;

// Unlike GetCustomZoomScene, this tests no kind: whatever object the reference resolves to is
// returned, or nothing.
std::shared_ptr<CHierarchyObject> CProject_Location::GetZoomRoot() const
{
    return const_cast<reference_ptr<CHierarchyObject>&>(m_zoomRoot).Lock();
}

TOVIK_IMPLEMENT_CLASS(CProject_Location, CLASS_FLAG_FIELDS)
{
    bind.Field("Zoom Root", &CProject_Location::m_zoomRoot).Description("Select a node to attach zooms to.");
    // Bound as a bit, not a member: IsInGameMenuAllowed masks the object word with 0x10000. A word
    // of 0x10002 leaves 0x10000 and refuses the menu; a word of 0x2 leaves 0 and allows it.
    bind.Flag("Disable InGameMenu", CProject_Hierarchy::kDisableInGameMenu)
        .Group("Customize")
        .Description("Select this flag to disable opening In Game Menu in this location.");
}

CProject_Zoom::CProject_Zoom() = default;
CProject_Zoom::~CProject_Zoom() = default;
TOVIK_IMPLEMENT_CLASS(CProject_Zoom, CLASS_FLAG_FIELDS)
{
    // Answered through UsesOwnResGroup, which is false for node kinds that do not override it.
    bind.Field("Use Own Res Group", &CProject_Zoom::m_useOwnResGroup);
}

CProject_Dialogs::CProject_Dialogs() = default;
CProject_Dialogs::~CProject_Dialogs() = default;
TOVIK_IMPLEMENT_CLASS(CProject_Dialogs, CLASS_FLAG_FIELDS)
{
    bind.Field("Content Type", &CProject_Dialogs::m_contentType, FIELD_EDITOR_40);
}

CProject_CutScene::CProject_CutScene() = default;
CProject_CutScene::~CProject_CutScene() = default;
TOVIK_IMPLEMENT_CLASS(CProject_CutScene, CLASS_FLAG_FIELDS) {}

CProject_StrategyGuide::CProject_StrategyGuide() = default;
CProject_StrategyGuide::~CProject_StrategyGuide() = default;
// m_opened is not bound here, so it is run-time state that starts false in each new guide object.
TOVIK_IMPLEMENT_CLASS(CProject_StrategyGuide, CLASS_FLAG_FIELDS) {}

CProject_Group::CProject_Group() = default;
CProject_Group::~CProject_Group() = default;
TOVIK_IMPLEMENT_CLASS(CProject_Group, CLASS_FLAG_FIELDS)
{
    // CProject_Group does not derive from CProject_Hierarchy, so it needs its own member and
    // binding for the same stored name.
    bind.Field("CE_Only", &CProject_Group::m_ceOnly, FIELD_EDITOR_1).Group("Editor Only");
}

// ---- kinds without fields -------------------------------------------------------------------------------

#define TOVIK_PLAIN_PROJECT_NODE_BODY(Name, flags)                                                           \
    Name::Name() = default;                                                                                  \
    Name::~Name() = default;                                                                                 \
    TOVIK_IMPLEMENT_CLASS(Name, flags) {}

// A new kind needs a line here and a class declaration in the header. CProject_MiniGame is
// declared there by hand because it overrides HoldsTheSave; the others use the header's macro.
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_HOGame, 2)
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_MiniGame, 2)
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_Items, 2)
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_Diary, 2)
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_HUD, 2)
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_InGameMenu, 2)
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_Templates, 2)
TOVIK_PLAIN_PROJECT_NODE_BODY(CProject_StartupMap, 2)

#undef TOVIK_PLAIN_PROJECT_NODE_BODY

} // namespace Tovik
