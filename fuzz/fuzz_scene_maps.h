// Shared by the map fuzz targets: the seed maps of the game layer's scene classes, made through the class
// registry as the editor makes them, and the writing of them in XML or binary form. Each map stays under
// the fuzz targets' input limit of 4 KB.
#pragma once

#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/hud/hud.h"
#include "game/scene/active_element.h"
#include "game/scene/clip_window.h"
#include "game/scene/comment.h"
#include "game/scene/comment_actions.h"
#include "game/scene/content_filters.h"
#include "game/scene/graph.h"
#include "game/scene/graph_actions.h"
#include "game/scene/graph_character.h"
#include "game/scene/key_trigger.h"
#include "game/scene/level_settings.h"
#include "game/scene/location.h"
#include "game/scene/subtitle.h"
#include "game/scene/waver.h"
#include "game/scene/waver_actions.h"
#include "hierarchy/hierarchy.h"
#include "widgets/label_variants.h"

#include "fuzz_seeds.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TovikFuzz {

template <class T>
std::shared_ptr<T> MakeSeedObject(Tovik::CHierarchy& map, const std::string& className,
                                  const std::string& name, const Tovik::HierarchyObjectPtr& parent)
{
    return Tovik::CastByClassDescriptor<T>(map.CreateObjectByClassName(name, className, parent));
}

// A location with an active element (with a state and an event action), a passive element, the level
// actions, a key trigger and every content filter.
inline void BuildLocationSeed(Tovik::CHierarchy& map)
{
    using namespace Tovik;
    auto scene = map.CreateObjectByClassName("Scene", "CScene2D", map.GetRoot());
    auto location = MakeSeedObject<CLocation>(map, "CLocation", "Garden", scene);
    location->m_AmbientSoundsVolume = 0.5f;
    location->m_MusicVolume = 0.25f;
    auto door = MakeSeedObject<CActiveElement>(map, "CActiveElement", "Door", location);
    door->m_DefaultTexture = "door.png";
    door->m_CursorType = "Close Up";
    door->m_GPActionHint = "TXT_DOOR";
    auto states = map.CreateObjectByClassName("States", "CHierarchyObject", door);
    auto open = MakeSeedObject<CActiveElementState>(map, "CActiveElementState", "Open", states);
    open->m_StateName = "Open";
    open->m_StateImage = "door_open.png";
    auto onUse = map.CreateObjectByClassName("OnUse", "CHierarchyObject", door);
    auto say = MakeSeedObject<CInvokeCommentAction>(map, "CInvokeCommentAction", "Say", onUse);
    say->m_Comment = "TXT_LOCKED";
    auto stone = MakeSeedObject<CPassiveElement>(map, "CPassiveElement", "Stone", location);
    stone->SetTextureName("stone.png");
    stone->m_CursorType = 3;
    auto level = MakeSeedObject<CLevelActions>(map, "CLevelActions", "Level", location);
    level->m_OnEnterOnlyOnce = false;
    auto key = MakeSeedObject<CKeyTrigger>(map, "CKeyTrigger", "Key", location);
    key->m_Character = 44;
    key->m_DebugModeOnly = false;
    auto content = MakeSeedObject<CContentFilter>(map, "CContentFilter", "CE", location);
    content->m_ContentType = 1;
    map.CreateObjectByClassName("Links", "CExternalLinksFilter", location);
    auto var = MakeSeedObject<CVarFilter>(map, "CVarFilter", "Var", location);
    var->m_VarName = "door_open";
    map.CreateObjectByClassName("Debug", "CDebugFilter", location);
    map.CreateObjectByClassName("Cheat", "CCheatProfileFilter", location);
    auto part = MakeSeedObject<CGameContentFilter>(map, "CGameContentFilter", "Part", location);
    part->m_InvertFunction = true;
}

// A comment with its label and background, the HUD with a subtitle, both wavers with their targets, a clip
// window and a waver action.
inline void BuildCommentsSeed(Tovik::CHierarchy& map)
{
    using namespace Tovik;
    auto comment = MakeSeedObject<CComment>(map, "CComment", "Remark", map.GetRoot());
    MakeSeedObject<CLabel>(map, "CLabel", "Text", comment);
    auto background = MakeSeedObject<CPanel>(map, "CPanel", "Back", comment);
    comment->m_CommentType = "Major";
    comment->m_CommentBackground = background;
    comment->m_BackgroundSizeAdd = 12.5f;
    auto hud = MakeSeedObject<CHUD>(map, "CHUD", "HUD", map.GetRoot());
    auto context = MakeSeedObject<CLabel>(map, "CLabel", "Context", hud);
    hud->m_CursorContextLabel = context;
    auto subtitle = MakeSeedObject<CSubtitle>(map, "CSubtitle", "Subtitle", hud);
    subtitle->SetTextKey("TXT_SUBTITLE");
    auto grass = MakeSeedObject<CPanel>(map, "CPanel", "Grass", map.GetRoot());
    grass->SetPosition({40.0f, 60.0f});
    auto waver = MakeSeedObject<CWaver>(map, "CWaver", "Sway", map.GetRoot());
    auto objects = map.CreateObjectByClassName("Objects", "CHierarchyObject", waver);
    auto element = MakeSeedObject<CWaverElement>(map, "CWaverElement", "Grass Element", objects);
    element->m_Object = grass;
    waver->SetObjectWord(waver->GetObjectWord() | CWaverBase::kActive | CWaverBase::kAffectX);
    waver->m_Amplitude = 3.0f;
    waver->m_Frequency = 0.75f;
    waver->m_AutoChangeTime = 2.0f;
    waver->m_NewAmplitude = 6.0f;
    auto waver2 = MakeSeedObject<CWaver2>(map, "CWaver2", "Pulse", map.GetRoot());
    waver2->m_ObjectsList.emplace_back(grass);
    waver2->m_ObjectsList.emplace_back(background);
    waver2->SetObjectWord(waver2->GetObjectWord() | CWaverBase::kAffectAlpha);
    waver2->m_Amplitude = 0.2f;
    auto window = MakeSeedObject<CClipWindow>(map, "CClipWindow", "Window", map.GetRoot());
    window->m_Panel1 = grass;
    window->m_Panel2 = background;
    auto calm = MakeSeedObject<CTriggerWaverAction>(map, "CTriggerWaverAction", "Calm", map.GetRoot());
    calm->m_Waver = waver;
    calm->m_ChangeAmplitude = true;
    calm->m_Amplitude = 1.0f;
    calm->m_ChangeTime = 3.0f;
}

// A graph of nodes in a row linked one to the next (the last link one-way with a custom distance), and a
// character on it.
struct SGraphSeed {
    std::shared_ptr<Tovik::CGraph> graph;
    std::vector<std::shared_ptr<Tovik::CGraphNode>> nodes;
    std::vector<std::shared_ptr<Tovik::CGraphConnection>> links;
    std::shared_ptr<Tovik::CGraphCharacter> hero;
};

inline SGraphSeed BuildSeedGraph(Tovik::CHierarchy& map, int nodeCount)
{
    using namespace Tovik;
    SGraphSeed seed;
    seed.graph = MakeSeedObject<CGraph>(map, "CGraph", "Graph", map.GetRoot());
    for (int i = 0; i < nodeCount; ++i) {
        auto node = MakeSeedObject<CGraphNode>(map, "CGraphNode", "N" + std::to_string(i), seed.graph);
        node->SetPosition({100.0f * float(i), 50.0f});
        node->m_CharacterScale = 1.0f - 0.25f * float(i);
        seed.nodes.push_back(node);
    }
    for (int i = 0; i + 1 < nodeCount; ++i) {
        auto link =
            MakeSeedObject<CGraphConnection>(map, "CGraphConnection", "L" + std::to_string(i), seed.graph);
        link->m_StartNode = seed.nodes[size_t(i)];
        link->m_EndNode = seed.nodes[size_t(i + 1)];
        seed.links.push_back(link);
    }
    seed.links.back()->m_CustomDistance = 7;
    seed.links.back()->m_Bidirectional = false;
    seed.hero = MakeSeedObject<CGraphCharacter>(map, "CGraphCharacter", "Hero", map.GetRoot());
    seed.hero->m_Graph = seed.graph;
    seed.hero->m_ForwardAnimation = "forward.png";
    seed.hero->m_IdleAnimation = "idle.png";
    return seed;
}

// The graph with the actions that walk and animate the character, one of them with an action of its own.
inline void BuildGraphSeed(Tovik::CHierarchy& map)
{
    using namespace Tovik;
    SGraphSeed seed = BuildSeedGraph(map, 3);
    auto move =
        MakeSeedObject<CMoveCharacterToNodeAction>(map, "CMoveCharacterToNodeAction", "Move", seed.graph);
    move->m_TargetCharacter = seed.hero;
    move->m_TargetNode = seed.nodes[2];
    auto play = MakeSeedObject<CPlayCharacterAnimationAction>(map, "CPlayCharacterAnimationAction", "Play",
                                                              seed.graph);
    play->m_TargetCharacter = seed.hero;
    play->m_Animation = "wave.png";
    auto invoke = MakeSeedObject<CInvokeActionInNode>(map, "CInvokeActionInNode", "Invoke", seed.graph);
    invoke->m_TargetCharacter = seed.hero;
    invoke->m_TargetNode = seed.nodes[1];
    auto actions = map.CreateObjectByClassName("Actions", "CHierarchyObject", invoke);
    auto on = MakeSeedObject<CActivateGraphNodeAction>(map, "CActivateGraphNodeAction", "On", actions);
    on->m_TargetNode = seed.nodes[2];
}

// The graph with the actions that switch its nodes and connections, and the condition on the character.
inline void BuildGraphSwitchesSeed(Tovik::CHierarchy& map)
{
    using namespace Tovik;
    SGraphSeed seed = BuildSeedGraph(map, 2);
    auto off =
        MakeSeedObject<CDeactivateGraphNodeAction>(map, "CDeactivateGraphNodeAction", "Off", seed.graph);
    off->m_TargetNode = seed.nodes[1];
    auto open = MakeSeedObject<CActivateGraphConnectionAction>(map, "CActivateGraphConnectionAction", "Open",
                                                               seed.graph);
    open->m_TargetConnection = seed.links[0];
    auto shut = MakeSeedObject<CDeactivateGraphConnectionAction>(map, "CDeactivateGraphConnectionAction",
                                                                 "Shut", seed.graph);
    shut->m_TargetConnection = seed.links[0];
    auto there =
        MakeSeedObject<CIsCharacterInNodeCondition>(map, "CIsCharacterInNodeCondition", "There", seed.graph);
    there->m_TargetCharacter = seed.hero;
    there->m_TargetNode = seed.nodes[0];
}

// Writes the seed maps into the folder, as "<name>.zullmap" (XML) or "<name>.zullbin" (binary), and ends
// the process at once (libFuzzer takes an ordinary exit for a failing input); a map over the input limit
// or a file that cannot be written ends it with a failure.
[[noreturn]] inline void WriteSceneSeedMaps(const std::string& folder, bool binary)
{
    using namespace Tovik;
    const std::pair<const char*, void (*)(CHierarchy&)> maps[] = {
        {"scene_location", BuildLocationSeed},
        {"scene_comments", BuildCommentsSeed},
        {"scene_graph", BuildGraphSeed},
        {"scene_graph_switches", BuildGraphSwitchesSeed},
    };
    for (const auto& [name, build] : maps) {
        auto map = CHierarchy::Create(false);
        build(*map);
        std::vector<unsigned char> bytes;
        if (binary)
            map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
        else
            map->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(bytes));
        map->Shutdown();
        WriteSeed(folder, std::string(name) + (binary ? ".zullbin" : ".zullmap"), bytes);
    }
    std::_Exit(0);
}

} // namespace TovikFuzz
