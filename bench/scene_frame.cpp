// The frame of a generated location (300 active and passive scene elements that light up under the pointer,
// 20 wavers moving some of them, 50 comments and a navigation graph of 200 nodes with a character walking it)
// beside the same frame of a map of as many plain panels standing where the location's objects stand: the
// hierarchy's update, the input manager's hit test under a moving pointer and the render preparation on the
// null backend. Prints the time per frame of both and their ratio (goal: within 1.5x), and the graph's path
// search on 10,000 nodes beside a plain binary-heap Dijkstra (goal: within 2x). The same location with an
// inventory bar of 40 slots over it, the bar always sliding and an item in the hand, is measured beside the
// location alone (goal: within 1.2x). The same location with a zoom of a 1920x1080 close-up of 50 sprites
// that opens and closes every second is measured beside it too, with the slowest frame of the zoom's openings
// (goal: 33 ms), on the null backend (the engine's own work) and drawn by OpenGL with every frame waited for
// (split into the part before the wait and the wait for the rasteriser).
#include "bench_summary.h"
#include "frame_wait.h"
#include "graph_path_search.h"

#include "core/stream_memory.h"
#include "engine/register_classes.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/items/open_behaviors.h"
#include "game/scene/active_element.h"
#include "game/scene/comment.h"
#include "game/scene/graph.h"
#include "game/scene/graph_character.h"
#include "game/scene/location.h"
#include "game/scene/object_highlight_settings.h"
#include "game/scene/waver.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/host.h"
#include "reflection/type_info.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"
#include "widgets/widgets_input_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTextures = 16;
constexpr int kActiveElements = 200;
constexpr int kPassiveElements = 100;
constexpr int kWavers = 20;
constexpr int kComments = 50;
// Comments on screen at once; the others wait hidden for their turn, as in play.
constexpr int kShownComments = 3;
constexpr int kGraphColumns = 20;
constexpr int kGraphRows = 10;
constexpr float kFrameTime = 1.0f / 60.0f;
// The inventory bar over the location: its slots, each holding an item, one of them in the hand; the bar
// slides up again every second.
constexpr int kBarSlots = 40;
constexpr float kBarSlotStep = 84.0f;
constexpr int kBarRoundFrames = 60;
// The pointer's round over the scene, in frames.
constexpr int kPointerSteps = 240;
// The zoom over the location: a close-up of 1920 x 1080 with 50 sprites, shown scaled into the screen; it
// opens over 30 frames, stays open 15 and closes over 15, every second.
constexpr float kCloseUpWidth = 1920.0f;
constexpr float kCloseUpHeight = 1080.0f;
constexpr int kCloseUpSprites = 50;
constexpr int kZoomOpenFrames = 30;
constexpr int kZoomHoldFrames = 15;
constexpr int kZoomRoundFrames = 60;

// A window handle that resolves to no window: the device draws into its back buffer only.
class BackBufferHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return reinterpret_cast<WindowHandle>(intptr_t(0x7FFF0000)); }
};

struct SRandom {
    uint32_t seed = 2024;
    float Next()
    {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }
};

template <class T>
std::shared_ptr<T> Make(CHierarchy& map, const std::string& className, const std::string& name,
                        const HierarchyObjectPtr& parent)
{
    return CastByClassDescriptor<T>(map.CreateObjectByClassName(name, className, parent));
}

// The location as the editor would leave it in a map file: made through the class registry, saved in the
// binary form.
std::vector<unsigned char> BuildLocationMap()
{
    auto map = CHierarchy::Create(false);
    SRandom random;
    auto scene = map->CreateObjectByClassName("Scene", "CScene2D", map->GetRoot());
    auto location = Make<CLocation>(*map, "CLocation", "Garden", scene);
    location->SetWidth(float(kWidth));
    location->SetHeight(float(kHeight));
    // The hovered element lights up, as in the game's locations.
    auto highlight = Make<CObjectHighlightSettings>(*map, "CObjectHighlightSettings", "Highlight", location);
    highlight->m_ActiveElement.enabled = true;
    highlight->m_PasiveElement.enabled = true;
    std::vector<std::shared_ptr<CHierarchyObject2D>> elements;
    for (int i = 0; i < kActiveElements; ++i) {
        auto element = Make<CActiveElement>(*map, "CActiveElement", "Active " + std::to_string(i), location);
        const std::string texture = "tex" + std::to_string(i % kTextures);
        element->m_DefaultTexture = texture;
        element->SetTextureName(texture);
        element->SetPosition({random.Range(0.0f, kWidth - 64.0f), random.Range(0.0f, kHeight - 64.0f)});
        element->SetWidth(random.Range(32.0f, 96.0f));
        element->SetHeight(random.Range(32.0f, 96.0f));
        element->SetAlphaBlendMode(1);
        element->m_GPActionHint = "TXT_HINT_" + std::to_string(i);
        elements.push_back(element);
    }
    for (int i = 0; i < kPassiveElements; ++i) {
        auto element =
            Make<CPassiveElement>(*map, "CPassiveElement", "Passive " + std::to_string(i), location);
        element->SetTextureName("tex" + std::to_string((i * 7) % kTextures));
        element->SetPosition({random.Range(0.0f, kWidth - 64.0f), random.Range(0.0f, kHeight - 64.0f)});
        element->SetWidth(random.Range(32.0f, 96.0f));
        element->SetHeight(random.Range(32.0f, 96.0f));
        element->SetAlphaBlendMode(1);
        element->SetObjectWord(element->GetObjectWord() | CPassiveElement::kCloseUpCursor);
        elements.push_back(element);
    }
    // Half the wavers move three elements each through their element children, half move three through
    // their list; every waver moves a different property mix.
    const uint32_t mixes[] = {CWaverBase::kAffectX, CWaverBase::kAffectY | CWaverBase::kAffectRotation,
                              CWaverBase::kAffectScaleX | CWaverBase::kAffectScaleY,
                              CWaverBase::kAffectAlpha};
    for (int i = 0; i < kWavers; ++i) {
        const uint32_t mix = mixes[i % 4] | CWaverBase::kActive;
        if (i % 2 == 0) {
            auto waver = Make<CWaver>(*map, "CWaver", "Sway " + std::to_string(i), location);
            auto objects = map->CreateObjectByClassName("Objects", "CHierarchyObject", waver);
            for (int k = 0; k < 3; ++k) {
                auto element =
                    Make<CWaverElement>(*map, "CWaverElement", "Element " + std::to_string(k), objects);
                element->m_Object = elements[size_t(i * 3 + k)];
            }
            waver->SetObjectWord(waver->GetObjectWord() | mix);
            waver->m_Amplitude = 4.0f;
            waver->m_Frequency = 0.5f + 0.05f * float(i);
            waver->m_Randomize = 0.3f;
            waver->OnPropertyChanged(waver->GetClass()->FindFieldByName("Amplitude", ""));
        } else {
            auto waver = Make<CWaver2>(*map, "CWaver2", "Pulse " + std::to_string(i), location);
            for (int k = 0; k < 3; ++k)
                waver->m_ObjectsList.emplace_back(elements[size_t(i * 3 + k)]);
            waver->SetObjectWord(waver->GetObjectWord() | mix);
            waver->m_Amplitude = mix & CWaverBase::kAffectAlpha ? 0.3f : 3.0f;
            waver->m_Frequency = 0.4f + 0.05f * float(i);
            waver->OnPropertyChanged(waver->GetClass()->FindFieldByName("Amplitude", ""));
        }
    }
    // Comments: a panel with its text label and background each, as a location's remark spots have.
    for (int i = 0; i < kComments; ++i) {
        auto comment = Make<CComment>(*map, "CComment", "Comment " + std::to_string(i), location);
        comment->SetPosition({random.Range(0.0f, kWidth - 300.0f), random.Range(0.0f, kHeight - 80.0f)});
        comment->SetWidth(300.0f);
        comment->SetHeight(80.0f);
        comment->SetTextureName("tex" + std::to_string(i % kTextures));
        comment->m_CommentType = i == 0 ? CComment::kMinorType : "Spot " + std::to_string(i);
        auto label = Make<CLabel>(*map, "CLabel", "Text", comment);
        label->SetWidth(280.0f);
        label->SetHeight(60.0f);
        auto background = Make<CPanel>(*map, "CPanel", "Back", comment);
        background->SetWidth(300.0f);
        background->SetHeight(80.0f);
        background->SetTextureName("tex" + std::to_string((i + 3) % kTextures));
        comment->m_CommentBackground = background;
    }
    // The graph: a grid of nodes linked to their right and lower neighbours, and a character on it.
    auto graph = Make<CGraph>(*map, "CGraph", "Paths", location);
    std::vector<std::shared_ptr<CGraphNode>> nodes;
    for (int i = 0; i < kGraphColumns * kGraphRows; ++i) {
        auto node = Make<CGraphNode>(*map, "CGraphNode", "Node " + std::to_string(i), graph);
        node->SetPosition({40.0f + float(i % kGraphColumns) * 48.0f + random.Range(-8.0f, 8.0f),
                           80.0f + float(i / kGraphColumns) * 64.0f + random.Range(-8.0f, 8.0f)});
        node->SetWidth(24.0f);
        node->SetHeight(24.0f);
        node->m_CharacterScale = random.Range(0.6f, 1.2f);
        nodes.push_back(node);
    }
    int links = 0;
    auto link = [&](int a, int b) {
        auto connection =
            Make<CGraphConnection>(*map, "CGraphConnection", "Link " + std::to_string(links++), graph);
        connection->m_StartNode = nodes[size_t(a)];
        connection->m_EndNode = nodes[size_t(b)];
    };
    for (int y = 0; y < kGraphRows; ++y) {
        for (int x = 0; x < kGraphColumns; ++x) {
            if (x + 1 < kGraphColumns)
                link(y * kGraphColumns + x, y * kGraphColumns + x + 1);
            if (y + 1 < kGraphRows)
                link(y * kGraphColumns + x, (y + 1) * kGraphColumns + x);
        }
    }
    auto hero = Make<CGraphCharacter>(*map, "CGraphCharacter", "Hero", location);
    hero->m_Graph = graph;
    hero->m_MovementSpeed = 240.0f;
    hero->SetWidth(64.0f);
    hero->SetHeight(96.0f);
    hero->SetAlphaBlendMode(1);
    const char* walks[] = {"tex1", "tex2", "tex3", "tex4", "tex5", "tex6", "tex7", "tex8", "tex9"};
    std::string* fields[] = {
        &hero->m_ForwardAnimation,      &hero->m_BackwardAnimation,      &hero->m_LeftAnimation,
        &hero->m_RightAnimation,        &hero->m_ForwardLeftAnimation,   &hero->m_ForwardRightAnimation,
        &hero->m_BackwardLeftAnimation, &hero->m_BackwardRightAnimation, &hero->m_IdleAnimation};
    for (size_t i = 0; i < 9; ++i)
        *fields[i] = walks[i];
    std::vector<unsigned char> bytes;
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    map->Shutdown();
    return bytes;
}

// The plain map: one textured panel in a 2D scene for every 2D object of the location, with its world
// place, size, texture, blend mode and visibility.
std::vector<unsigned char> BuildPlainMap(CHierarchy& location)
{
    auto map = CHierarchy::Create(false);
    auto scene = map->CreateObjectByClassName("Scene", "CScene2D", map->GetRoot());
    int made = 0;
    CHierarchyIterator it(location.GetRoot());
    for (auto object = it.Current(); object; it.Next(), object = it.Current()) {
        auto source = CastByClassDescriptor<CHierarchyObject2D>(object);
        if (!source || object->GetParent() == location.GetRoot())
            continue;
        auto panel = Make<CPanel>(*map, "CPanel", "Panel " + std::to_string(made++), scene);
        panel->SetPosition(source->GetWorldPosition());
        panel->SetWidth(source->GetWidth());
        panel->SetHeight(source->GetHeight());
        panel->SetVisible(source->IsVisibleInTree());
        panel->SetAlphaBlendMode(1);
        // The same blend mode, so that the same pictures are opaque and cover the same drawables below
        // them (the comments' panels are drawn opaque).
        if (auto textured = CastByClassDescriptor<CPanel>(object)) {
            panel->SetTextureName(textured->GetTextureName());
            panel->SetAlphaBlendMode(textured->GetAlphaBlendMode());
        }
    }
    std::vector<unsigned char> bytes;
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    map->Shutdown();
    return bytes;
}

// The renderer on the null backend with the generated textures, and a map loaded from its binary form with
// its graphics made, entered and handed to an input manager, as a map switch leaves it.
struct SFrameWorld {
    BackBufferHost host;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CWidgetsInputManager> input;
    std::vector<vec2> pointer;
    int frame = 0;
    int objects = 0;

    // On the null backend (rendererType -1) or, with 3, on the Direct3D 9 backend over OpenGL; false when
    // that backend does not start.
    bool Open(const std::vector<unsigned char>& bytes, int rendererType = -1)
    {
        renderer = std::make_shared<CGfxRenderer>();
        renderer->SetResolution(kWidth, kHeight, kWidth, kHeight);
        if (!renderer->Init(renderer, &host, rendererType))
            return false;
        if (rendererType != -1 && renderer->GetBackend()->GetRendererType() == RENDERER_NULL)
            return false;
        std::vector<uint32_t> pixels(64 * 64);
        for (int t = 0; t < kTextures; ++t) {
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = 0x80000000u | uint32_t(t * 0x0F0F0F) | uint32_t(i & 0xFF);
            renderer->RegisterImage("tex" + std::to_string(t), pixels.data(), 64, 64);
        }
        map = CHierarchy::Create(false);
        map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "scene.zullbin"), true);
        map->CreateGraphics();
        map->Activate();
        input = std::make_shared<CWidgetsInputManager>();
        input->SetHierarchy(map);
        // A slow figure eight over the whole scene.
        for (int i = 0; i < kPointerSteps; ++i) {
            const float t = float(i) / float(kPointerSteps) * 6.2831853f;
            pointer.push_back(
                {kWidth * (0.5f + 0.45f * std::sin(t)), kHeight * (0.5f + 0.45f * std::sin(2 * t))});
        }
        CHierarchyIterator it(map->GetRoot());
        for (auto object = it.Current(); object; it.Next(), object = it.Current())
            ++objects;
        return true;
    }

    // One frame: the update, the pointer's hit test and hover, the render preparation and submission.
    void Frame()
    {
        map->Update(kFrameTime);
        input->OnMouseMove(pointer[size_t(frame % kPointerSteps)], 0);
        map->Render();
        ++frame;
    }

    void Close()
    {
        input.reset();
        if (map)
            map->Shutdown();
        map.reset();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }
};

// The location's walker: whenever the character stands still it sets off to another node, so that a walk
// is always under way.
struct SWalker {
    std::shared_ptr<CGraphCharacter> hero;
    std::shared_ptr<CGraph> graph;
    uint32_t next = 0;

    void Bind(CHierarchy& map)
    {
        hero = CastByClassDescriptor<CGraphCharacter>(map.FindObjectByPath("Scene.Garden.Hero"));
        graph = CastByClassDescriptor<CGraph>(map.FindObjectByPath("Scene.Garden.Paths"));
        if (hero && graph && graph->GetNodeCount() > 0) {
            bool pending = false;
            hero->MoveToNode(graph->GetNodeAt(0), pending);
        }
    }
    void Step()
    {
        if (!hero || !graph || hero->IsMoving())
            return;
        next = (next * 37u + 71u) % graph->GetNodeCount();
        bool pending = false;
        hero->MoveToNode(graph->GetNodeAt(next), pending);
    }
};

// The comments' round: every few seconds the oldest shown comment hides and another shows.
struct SCommentRound {
    std::vector<std::shared_ptr<CComment>> comments;
    int frame = 0;
    int shown = 0;

    void Bind(CHierarchy& map)
    {
        CHierarchyIterator it(map.GetRoot());
        for (auto object = it.Current(); object; it.Next(), object = it.Current())
            if (auto comment = CastByClassDescriptor<CComment>(object))
                comments.push_back(comment);
        for (auto& comment : comments)
            comment->SetVisible(false);
        for (; shown < kShownComments && shown < int(comments.size()); ++shown)
            comments[size_t(shown)]->ShowFor(1000.0f);
    }
    void Step()
    {
        if (comments.empty() || ++frame % 120 != 0)
            return;
        comments[size_t((shown - kShownComments) % int(comments.size()))]->HideComment();
        comments[size_t(shown % int(comments.size()))]->ShowFor(1000.0f);
        ++shown;
    }
};

// The location with the inventory bar at the bottom of its scene, drawn over it: a textured bar with a slots
// panel of 40 slots in a row (twelve of them in view), a move behaviour that slides it up from below the
// screen, an item with its own icon in every slot, and the first item stored in the hand, as a save taken
// while the player carries it leaves it.
std::vector<unsigned char> BuildInventoryMap(const std::vector<unsigned char>& location)
{
    auto map = CHierarchy::Create(false);
    map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(location, "scene.zullbin"), true);
    HierarchyObjectPtr scene = map->FindObjectByPath("Scene");
    auto bar = Make<CInventory>(*map, "CInventory", "Inventory", scene);
    if (!bar)
        return {};
    bar->SetPosition({0.0f, float(kHeight) - 112.0f});
    bar->SetWidth(float(kWidth));
    bar->SetHeight(112.0f);
    bar->SetTextureName("tex0");
    bar->SetAlphaBlendMode(1);
    auto behaviors = map->CreateObjectByClassName("Open Behavior", "CHierarchyObject", bar);
    auto move = Make<CInvOpenBehaviorMove>(*map, "CInvOpenBehaviorMove", "Move", behaviors);
    move->m_Time = 1.0f;
    move->m_Start = {0.0f, float(kHeight)};
    move->m_End = {0.0f, float(kHeight) - 112.0f};
    auto panel = Make<CPanel>(*map, "CPanel", "Slots", bar);
    panel->SetPosition({20.0f, 14.0f});
    panel->SetWidth(float(kWidth) - 40.0f);
    panel->SetHeight(84.0f);
    bar->m_SlotsPanel = panel;
    for (int i = 0; i < kBarSlots; ++i) {
        auto slot = Make<CInventorySlot>(*map, "CInventorySlot", "Slot " + std::to_string(i), panel);
        slot->SetPosition({42.0f + float(i) * kBarSlotStep, 42.0f});
        slot->SetPivot({42.0f, 42.0f});
        slot->SetWidth(80.0f);
        slot->SetHeight(80.0f);
        slot->SetTextureName("tex1");
        slot->SetAlphaBlendMode(1);
        auto item = Make<CItem>(*map, "CItem", "Item " + std::to_string(i), scene);
        item->m_IconImage = "tex" + std::to_string(2 + i % (kTextures - 2));
        item->SetWidth(64.0f);
        item->SetHeight(64.0f);
        item->m_OwnerSlot = slot;
        item->m_ObjectState = i == 0 ? CItem::kStateInHand : CItem::kStateInInventory;
        slot->m_Item = item;
    }
    std::vector<unsigned char> bytes;
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    map->Shutdown();
    return bytes;
}

// The bar's round: it jumps back below the screen and slides up again every second, so its open
// animation runs in every frame.
struct SBarRound {
    std::shared_ptr<CInventory> bar;
    int frame = 0;

    bool Bind(CHierarchy& map)
    {
        bar = CastByClassDescriptor<CInventory>(map.FindObjectByPath("Scene.Inventory"));
        return bar && bar->GetSelectedItem() && bar->GetSlots().size() >= size_t(kBarSlots);
    }
    void Step()
    {
        if (frame++ % kBarRoundFrames != 0)
            return;
        bar->SetOpenProgress(0.0f);
        bar->Open();
    }
};

// The location with a zoom scene over it: its animation group holds the content node's holder and the frame,
// and the close-up (1920 x 1080, 50 textured sprites) stands in the location, where the scene adopts it.
std::vector<unsigned char> BuildZoomMap(const std::vector<unsigned char>& location)
{
    auto map = CHierarchy::Create(false);
    map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(location, "scene.zullbin"), true);
    HierarchyObjectPtr scene = map->FindObjectByPath("Scene");
    auto zoom = Make<CZoomScene>(*map, "CZoomScene", "Zoom", scene);
    if (!zoom)
        return {};
    zoom->SetWidth(float(kWidth));
    zoom->SetHeight(float(kHeight));
    zoom->SetVisible(false);
    auto group = Make<CWidget>(*map, "CWidget", "AnimGroup", zoom);
    auto holder = Make<CWidget>(*map, "CWidget", "ContentHolder", group);
    holder->SetVisible(false);
    auto node = Make<CWidget>(*map, "CWidget", "ContentNode", holder);
    auto frame = Make<CPanel>(*map, "CPanel", "Frame", group);
    frame->SetTextureName("tex1");
    frame->SetWidth(kCloseUpWidth + 40.0f);
    frame->SetHeight(kCloseUpHeight + 40.0f);
    frame->SetPosition({-20.0f, -20.0f});
    zoom->m_ContentNode = node;
    zoom->m_AnimGroup = group;
    zoom->m_Frame = frame;
    auto closeUp = Make<CZoomContent>(*map, "CZoomContent", "CloseUp", map->FindObjectByPath("Scene.Garden"));
    closeUp->SetTextureName("tex2");
    closeUp->SetWidth(kCloseUpWidth);
    closeUp->SetHeight(kCloseUpHeight);
    closeUp->SetAlphaBlendMode(1);
    SRandom random;
    for (int i = 0; i < kCloseUpSprites; ++i) {
        auto sprite = Make<CPanel>(*map, "CPanel", "Sprite " + std::to_string(i), closeUp);
        sprite->SetTextureName("tex" + std::to_string(3 + i % (kTextures - 3)));
        sprite->SetPosition(
            {random.Range(0.0f, kCloseUpWidth - 256.0f), random.Range(0.0f, kCloseUpHeight - 256.0f)});
        sprite->SetWidth(random.Range(64.0f, 256.0f));
        sprite->SetHeight(random.Range(64.0f, 256.0f));
        sprite->SetAlphaBlendMode(1);
    }
    std::vector<unsigned char> bytes;
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    map->Shutdown();
    return bytes;
}

// The zoom's round, standing in for the designer's show and hide animations: the content opens, the
// animation group grows from a tenth to the scale that fits the close-up on the screen over the opening's
// frames and "AfterShow" ends it; after a hold the zoom closes, the group shrinks back and "AfterHide" ends
// the closing.
struct SZoomRound {
    std::shared_ptr<CZoomScene> zoom;
    std::shared_ptr<CZoomContent> closeUp;
    std::shared_ptr<CHierarchyObject2D> group;
    int frame = 0;

    bool Bind(CHierarchy& map)
    {
        zoom = CastByClassDescriptor<CZoomScene>(map.FindObjectByPath("Scene.Zoom"));
        if (!zoom)
            return false;
        zoom->AdoptContents();
        closeUp = CastByClassDescriptor<CZoomContent>(
            map.FindObjectByPath("Scene.Zoom.AnimGroup.ContentHolder.ContentNode.CloseUp"));
        group = zoom->m_AnimGroup.Lock();
        return closeUp && group;
    }
    bool IsOpening() const { return frame % kZoomRoundFrames < kZoomOpenFrames; }
    void Step()
    {
        const int f = frame++ % kZoomRoundFrames;
        const float fit = float(kWidth) / kCloseUpWidth;
        auto scaleAt = [&](float t) { return vec2{fit * (0.1f + 0.9f * t), fit * (0.1f + 0.9f * t)}; };
        if (f == 0)
            closeUp->MakeVisible();
        if (f < kZoomOpenFrames)
            group->SetScale(scaleAt(float(f + 1) / float(kZoomOpenFrames)));
        if (f == kZoomOpenFrames - 1)
            zoom->AfterShow();
        const int closeStart = kZoomOpenFrames + kZoomHoldFrames;
        if (f == closeStart)
            zoom->Hide();
        if (f >= closeStart)
            group->SetScale(scaleAt(1.0f - float(f - closeStart + 1) / float(kZoomRoundFrames - closeStart)));
        if (f == kZoomRoundFrames - 1)
            zoom->AfterHide();
    }
};

std::vector<unsigned char>& LocationBytes()
{
    static std::vector<unsigned char> bytes = BuildLocationMap();
    return bytes;
}

std::vector<unsigned char>& InventoryBytes()
{
    static std::vector<unsigned char> bytes = BuildInventoryMap(LocationBytes());
    return bytes;
}

std::vector<unsigned char>& ZoomBytes()
{
    static std::vector<unsigned char> bytes = BuildZoomMap(LocationBytes());
    return bytes;
}

std::vector<unsigned char>& PlainBytes()
{
    static std::vector<unsigned char> bytes = [] {
        SFrameWorld world;
        std::vector<unsigned char> made;
        if (world.Open(LocationBytes())) {
            SCommentRound round;
            round.Bind(*world.map);
            made = BuildPlainMap(*world.map);
        }
        world.Close();
        return made;
    }();
    return bytes;
}

void SetFrameCounters(benchmark::State& state, const SFrameWorld& world)
{
    state.counters["objects"] = double(world.objects);
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The location's frame with its walker and comment round, and with the bar's round when the map has a bar.
void PlayLocation(benchmark::State& state, const std::vector<unsigned char>& bytes, bool withBar)
{
    SFrameWorld world;
    if (bytes.empty() || !world.Open(bytes)) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    SWalker walker;
    walker.Bind(*world.map);
    SCommentRound round;
    round.Bind(*world.map);
    SBarRound bar;
    if (withBar && !bar.Bind(*world.map)) {
        state.SkipWithError("the inventory bar has no slots or no item in the hand");
        world.Close();
        return;
    }
    auto step = [&] {
        walker.Step();
        round.Step();
        if (withBar)
            bar.Step();
        world.Frame();
    };
    for (int i = 0; i < 2 * kPointerSteps; ++i)
        step();
    for (auto _ : state)
        step();
    SetFrameCounters(state, world);
    world.Close();
}

void LocationFrame(benchmark::State& state)
{
    PlayLocation(state, LocationBytes(), false);
}

void LocationWithInventoryFrame(benchmark::State& state)
{
    PlayLocation(state, InventoryBytes(), true);
}

// The slowest opening frame of the runs of the zoom's benchmarks, in ms, by benchmark; drawn, also the part
// of that frame before the wait for the rasteriser began (the frame's own work and the driver's on this
// thread) and the wait. The summary prints their medians.
struct SSlowestOpening {
    double frame = 0.0, beforeWait = 0.0, wait = 0.0;
};
std::map<std::string, std::vector<SSlowestOpening>>& ZoomSlowestOpenings()
{
    static std::map<std::string, std::vector<SSlowestOpening>> values;
    return values;
}

// The location's frame with the zoom's round; the slowest frame of the openings goes into a counter. Drawn,
// on the OpenGL backend into its back buffer (SDL's offscreen driver), every frame waited for until drawn.
void ZoomFrames(benchmark::State& state, bool drawn)
{
    if (drawn)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SFrameWorld world;
    if (ZoomBytes().empty() || !world.Open(ZoomBytes(), drawn ? 3 : -1)) {
        state.SkipWithError(drawn ? "no OpenGL context on this machine" : "the renderer did not start");
        world.Close();
        return;
    }
    SWalker walker;
    walker.Bind(*world.map);
    SCommentRound round;
    round.Bind(*world.map);
    SZoomRound zoom;
    if (!zoom.Bind(*world.map)) {
        state.SkipWithError("the zoom scene holds no close-up");
        world.Close();
        return;
    }
    SSlowestOpening slowest;
    auto step = [&] {
        using Clock = std::chrono::steady_clock;
        const bool opening = zoom.IsOpening();
        const auto start = Clock::now();
        walker.Step();
        round.Step();
        zoom.Step();
        world.Frame();
        const auto submitted = Clock::now();
        if (drawn)
            TovikBench::WaitForFrame();
        const auto done = Clock::now();
        const double frame = std::chrono::duration<double, std::milli>(done - start).count();
        if (opening && frame > slowest.frame)
            slowest = {frame, std::chrono::duration<double, std::milli>(submitted - start).count(),
                       std::chrono::duration<double, std::milli>(done - submitted).count()};
    };
    bool opened = false;
    // Drawn, two of the zoom's rounds warm up (the rasteriser's frames are long); else two of the pointer's.
    for (int i = 0; i < 2 * (drawn ? kZoomRoundFrames : kPointerSteps); ++i) {
        step();
        opened = opened || (zoom.zoom->GetContent() == zoom.closeUp && zoom.closeUp->IsVisible());
    }
    if (!opened || zoom.zoom->IsBusy()) {
        state.SkipWithError("the zoom did not open and close");
        world.Close();
        return;
    }
    slowest = {};
    for (auto _ : state)
        step();
    SetFrameCounters(state, world);
    state.counters["slowest_opening_ms"] = slowest.frame;
    ZoomSlowestOpenings()[drawn ? "drawn" : "null"].push_back(slowest);
    world.Close();
}

void LocationWithZoomFrame(benchmark::State& state)
{
    ZoomFrames(state, false);
}

void LocationWithZoomFrameDrawn(benchmark::State& state)
{
    ZoomFrames(state, true);
}

void PlainPanelsFrame(benchmark::State& state)
{
    SFrameWorld world;
    if (PlainBytes().empty() || !world.Open(PlainBytes())) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    for (int i = 0; i < 2 * kPointerSteps; ++i)
        world.Frame();
    for (auto _ : state)
        world.Frame();
    SetFrameCounters(state, world);
    world.Close();
}

} // namespace

BENCHMARK(LocationFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocationWithInventoryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocationWithZoomFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocationWithZoomFrameDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainPanelsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TovikBench::GraphFindPath)->Name("GraphFindPath");
BENCHMARK(TovikBench::PlainDijkstraSearch)->Name("PlainDijkstraSearch");

int main(int argc, char** argv)
{
    RegisterEngineClasses();
    InitializeReflection();
    TovikBench::WarmUpGraphPath();
    LocationBytes();
    InventoryBytes();
    ZoomBytes();
    PlainBytes();
    // Every benchmark runs several times, the repetitions of all of them shuffled, and the summary takes
    // the medians, so that a burst of other work on the machine does not decide a ratio. Flags given on the
    // command line still win.
    std::vector<std::string> defaults = {"--benchmark_repetitions=7", "--benchmark_min_time=0.2",
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_display_aggregates_only=true"};
    std::vector<char*> args(argv, argv + argc);
    for (size_t i = 0; i < defaults.size(); ++i)
        args.insert(args.begin() + std::ptrdiff_t(argc > 0 ? 1 + i : i), defaults[i].data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    TovikBench::CounterSummary reporter(std::vector<std::string>{"us_per_frame", "us_per_search"}, 1e-6);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.values["LocationFrame_median"];
    const double plain = reporter.values["PlainPanelsFrame_median"];
    if (ours > 0 && plain > 0)
        std::printf(
            "scene_frame: a location of %d scene elements, %d wavers, %d comments and a %d-node graph with "
            "a walking character; frame %.1f us, as many plain panels %.1f us, ratio %.2f (goal 1.5)\n",
            kActiveElements + kPassiveElements, kWavers, kComments, kGraphColumns * kGraphRows, ours, plain,
            ours / plain);
    const double withBar = reporter.values["LocationWithInventoryFrame_median"];
    if (ours > 0 && withBar > 0)
        std::printf("scene_frame: the same location with an inventory bar of %d slots sliding and an item in "
                    "the hand, frame %.1f us, ratio %.2f to the location alone (goal 1.2)\n",
                    kBarSlots, withBar, withBar / ours);
    // The medians of the slowest opening frames of the runs, and of their parts.
    auto slowestOf = [](const char* which) {
        std::vector<SSlowestOpening> runs = ZoomSlowestOpenings()[which];
        auto median = [&](double SSlowestOpening::*part) {
            std::vector<double> values;
            for (const SSlowestOpening& run : runs)
                values.push_back(run.*part);
            std::sort(values.begin(), values.end());
            return values.empty() ? 0.0 : values[values.size() / 2];
        };
        return SSlowestOpening{median(&SSlowestOpening::frame), median(&SSlowestOpening::beforeWait),
                               median(&SSlowestOpening::wait)};
    };
    const double withZoom = reporter.values["LocationWithZoomFrame_median"];
    const SSlowestOpening null = slowestOf("null");
    if (ours > 0 && withZoom > 0)
        std::printf(
            "scene_frame: the same location with a zoom of a %.0fx%.0f close-up of %d sprites opening and "
            "closing every second, frame %.1f us, ratio %.2f to the location alone; slowest frame of "
            "its openings on the null backend (the engine's own work) %.2f ms\n",
            kCloseUpWidth, kCloseUpHeight, kCloseUpSprites, withZoom, withZoom / ours, null.frame);
    const double drawnFrame = reporter.values["LocationWithZoomFrameDrawn/real_time_median"];
    const SSlowestOpening drawn = slowestOf("drawn");
    if (drawnFrame > 0 && drawn.frame > 0)
        std::printf(
            "scene_frame: the zoom drawn by OpenGL into a %dx%d back buffer, every frame waited for: frame "
            "%.2f ms; slowest frame of its openings %.2f ms (goal 33 ms): %.2f ms until the frame was "
            "handed over (the engine's own work, %.2f ms on the null backend, and the driver's on this "
            "thread), %.2f ms waiting for the rasteriser (%.0f%%)\n",
            kWidth, kHeight, drawnFrame / 1000.0, drawn.frame, drawn.beforeWait, null.frame, drawn.wait,
            100.0 * drawn.wait / drawn.frame);
    TovikBench::PrintGraphPathSummary(reporter, "_median");
    TovikBench::GraphMap().hierarchy->Shutdown();
    return 0;
}
