// The navigation graph: CGraph keeps the adjacency of its CGraphConnection links between CGraphNode widgets
// and finds the cheapest walk between two nodes over active nodes and connections; the animation kinds.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tovik {

class CGraphNode;
class CGraphConnection;

// The walking animation of a connection, shared with the characters' direction fields.
enum EGraphAnimationKind : uint32_t {
    GRAPH_ANIM_FORWARD = 0,
    GRAPH_ANIM_BACKWARD = 1,
    GRAPH_ANIM_LEFT = 2,
    GRAPH_ANIM_RIGHT = 3,
    GRAPH_ANIM_FORWARD_LEFT = 4,
    GRAPH_ANIM_FORWARD_RIGHT = 5,
    GRAPH_ANIM_BACKWARD_LEFT = 6,
    GRAPH_ANIM_BACKWARD_RIGHT = 7,
    GRAPH_ANIM_NONE = 8,
    GRAPH_ANIM_IDLE = 9,
    GRAPH_ANIM_AUTO = 10,
    GRAPH_ANIM_CUSTOM = 11,
};

// The kind for walking the same connection the other way: forward and backward, left and right and the
// diagonals swap; the other kinds stay.
uint32_t MirrorGraphAnimationKind(uint32_t kind);

// The largest cost a connection can have; costs are whole numbers from 0 to this.
constexpr int32_t kMaxGraphCost = 0x7FFFFFFF;

// A number that changes whenever a node or connection anywhere changes its "Active" or goes away; graphs
// read the flags again when it differs from the one they read them at.
uint32_t GraphActivityGeneration();

// One step of a found path, in walking order.
struct SGraphPathStep {
    std::shared_ptr<CGraphNode> from;
    std::shared_ptr<CGraphNode> to;
    int32_t cost = 0;
    uint32_t animationKind = GRAPH_ANIM_NONE;
    uint32_t reverseAnimationKind = GRAPH_ANIM_NONE;
    std::string customAnimation;
    std::string reverseCustomAnimation;
};

// An edge of the adjacency: the node reached (its place in the graph's node table), the cost and the
// connection's place in the connection list.
struct SGraphEdge {
    uint32_t node = 0;
    int32_t cost = 0;
    int32_t connection = -1;
};

class CGraphNode : public CWidget {
    TOVIK_CLASS(CGraphNode, CWidget)
public:
    CGraphNode();
    ~CGraphNode() override;

    // The widget's click handling, then the current character walks here, for every kind of click.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // Raise "OnEnter" (or "OnLeave") and then run the actions filed under the same name.
    void FireEnter();
    void FireLeave();
    // Stores "Active" and, when it changed, announces the change of the field.
    void SetActive(bool active);

    // Searches see a change of "Active" made through SetActive or a property write (which announce it).
    bool m_Active = true;
    float m_CharacterScale = 1.0f;

private:
    // The reaction to a write of "Active": the searches learn that the graph changed.
    void AnnounceActivityChange();
};

class CGraphConnection : public CHierarchyObject {
    TOVIK_CLASS(CGraphConnection, CHierarchyObject)
public:
    CGraphConnection();
    ~CGraphConnection() override;

    // A connection made outside a load (in the editor) refreshes its edges in the graph above it.
    void OnCreated(bool loading) override;

    // The cost of walking the connection: "Custom Distance" when set, else the length between the nodes
    // divided by their mean "Character Scale"; always between 0 and kMaxGraphCost, 0 with a node missing.
    int32_t GetCost();
    // The animation kind for walking from the start node to the end node, and back.
    uint32_t GetAnimationKind();
    uint32_t GetReverseAnimationKind();
    // Stores "Active" and, when it changed, announces the change of the field.
    void SetActive(bool active);

    reference_ptr<CGraphNode> m_StartNode;
    reference_ptr<CGraphNode> m_EndNode;
    // As for the node: searches see changes made through SetActive or a property write.
    bool m_Active = true;
    bool m_Bidirectional = true;
    uint32_t m_CustomDistance = 0;
    uint32_t m_Animation = GRAPH_ANIM_AUTO;
    std::string m_CustomAnimation;
    // The animation file of kind "Custom" walked from the end node to the start node; no field sets it.
    std::string m_reverseCustomAnimation;

private:
    // The reaction to a write of "Active": the searches learn that the graph changed.
    void AnnounceActivityChange();
};

class CGraph : public CHierarchyObject {
    TOVIK_CLASS(CGraph, CHierarchyObject)
public:
    CGraph();
    ~CGraph() override;

    void RemoveChildAt(unsigned index) override;
    void PostLoad() override;
    void AddChild(const HierarchyObjectPtr& child) override;

    // Collects the connections of the subtree (pre-order) and builds the edge lists from them.
    void RebuildAdjacency();
    // The cheapest path from start to goal over active nodes and connections, in walking order; false, and
    // the path untouched, when there is none (also from a node to itself or with a node inactive).
    bool FindPath(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& goal,
                  std::vector<SGraphPathStep>& path);
    // Refreshes the edges of one connection in place.
    void UpdateConnection(CGraphConnection& connection);

    // The connection list and the edges leaving a node (empty for a node the graph does not know).
    const std::vector<std::weak_ptr<CGraphConnection>>& GetConnections() const { return m_connections; }
    std::vector<SGraphEdge> GetEdges(const std::shared_ptr<CGraphNode>& node) const;
    // The node of a place in the node table, empty when it is gone.
    std::shared_ptr<CGraphNode> GetNodeAt(uint32_t index) const;
    uint32_t GetNodeCount() const { return uint32_t(m_nodes.size()); }
    // The place of a node in the node table, -1 when the graph does not know it.
    int32_t FindNodeIndex(const CGraphNode* node) const;

private:
    struct SNodeSlot {
        std::weak_ptr<CGraphNode> node;
        std::vector<SGraphEdge> edges;
    };
    // What one search knows of a node; valid while its stamp is the search's.
    struct SSearchEntry {
        uint32_t stamp = 0;
        bool reached = false;
        int64_t distance = 0;
        int32_t previous = -1;
        int32_t connection = -1;
    };
    struct SQueueEntry {
        int64_t distance;
        uint32_t order;
        uint32_t node;
    };

    bool InEditorMode() const;
    // The place of the node in the node table, added with an empty edge list when it is new.
    uint32_t NodeSlotFor(const std::shared_ptr<CGraphNode>& node);
    // The node's search entry for the running search, filled on its first visit.
    SSearchEntry& SearchEntryOf(uint32_t node);
    // Reads again which nodes and connections are there and active, when something may have changed.
    void RefreshUsable();
    void ClearSearch();

    std::vector<std::weak_ptr<CGraphConnection>> m_connections;
    std::vector<SNodeSlot> m_nodes;
    std::unordered_map<const CGraphNode*, uint32_t> m_nodeIndex;
    // Which nodes and connections are there and active, read from the objects at the first search after a
    // change of "Active" anywhere or the end of a node or connection (GraphActivityGeneration), so that a
    // search reads no object.
    std::vector<uint8_t> m_nodeUsable;
    std::vector<uint8_t> m_connectionUsable;
    uint32_t m_usableGeneration = 0;
    bool m_usableValid = false;
    // The working storage of the path search, kept between searches so that they allocate nothing.
    std::vector<SSearchEntry> m_searchTable;
    std::vector<SQueueEntry> m_searchQueue;
    uint32_t m_searchStamp = 0;
};

} // namespace Tovik
