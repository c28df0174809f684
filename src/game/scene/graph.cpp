// The navigation graph: connection costs and animation kinds, the adjacency built from the connections,
// the cheapest-path search over active nodes and connections, node events and clicks, and the bindings.
#include "game/scene/graph.h"

#include "game/scene/graph_character.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace {

// Builds a table of nodes and edges from the connection objects below a graph and runs a
// shortest-path search on it. PostLoad fills the table, child changes in the editor refill it, and
// FindPath works on places in the table, turning them back into objects only for the finished
// path. Nodes and connections are held weakly, so a place can outlive its object. The active flags
// are cached per graph against one shared generation number: SetActive, bound writes of the field
// and the destructors raise it, and a search that finds it changed reads the flags again.
FieldHandle s_graphNodeActiveField, s_graphConnectionActiveField;

// Node and connection changes come on the main thread, the end of an object also on the loader thread.
std::atomic<uint32_t> s_graphActivityGeneration{1};

void AnnounceGraphActivityChange()
{
    // Atomic, so announcements from two threads are both counted. Readers only test the number for
    // being different; its size means nothing.
    s_graphActivityGeneration.fetch_add(1, std::memory_order_relaxed);
}

// A measured cost as a whole number from 0 to kMaxGraphCost, truncated towards zero. A length that cannot
// be measured (not a number) costs the most, so that such a connection is walked only when nothing else is.
int32_t ClampGraphCost(float cost)
{
    if (std::isnan(cost))
        return kMaxGraphCost;
    if (cost <= 0.0f)
        return 0;
    // Compared as double because kMaxGraphCost has no exact float: it would round up to
    // 2147483648, which does not fit an int32_t. Infinity ends here too, so the cast below only
    // sees values in range.
    if (double(cost) >= double(kMaxGraphCost))
        return kMaxGraphCost;
    return int32_t(cost);
}

// The end node's global position minus the start node's.
vec2 GraphNodeOffset(CGraphNode& start, CGraphNode& end)
{
    const vec2 a = start.GetWorldPosition();
    const vec2 b = end.GetWorldPosition();
    return {b.x - a.x, b.y - a.y};
}

// The queue of the path search is a binary heap taken out in order of distance, and entries of equal
// distance in the order they were put in.
struct SGraphQueueLater {
    template <class E> bool operator()(const E& a, const E& b) const
    {
        // The standard heap functions keep the greatest element on top, so "greater" here means
        // "taken out later" and the nearest entry surfaces first. The order number differs for
        // each entry of a search, which makes the result repeatable when distances tie.
        return a.distance != b.distance ? a.distance > b.distance : a.order > b.order;
    }
};

} // namespace

uint32_t GraphActivityGeneration()
{
    return s_graphActivityGeneration.load(std::memory_order_relaxed);
}

// Both parts of a diagonal flip, so forward-left becomes backward-right, not forward-right.
// Applying the function twice gives the first kind back; values outside the eight directions,
// unknown ones included, pass through.
uint32_t MirrorGraphAnimationKind(uint32_t kind)
{
    switch (kind) {
    case GRAPH_ANIM_FORWARD:
        return GRAPH_ANIM_BACKWARD;
    case GRAPH_ANIM_BACKWARD:
        return GRAPH_ANIM_FORWARD;
    case GRAPH_ANIM_LEFT:
        return GRAPH_ANIM_RIGHT;
    case GRAPH_ANIM_RIGHT:
        return GRAPH_ANIM_LEFT;
    case GRAPH_ANIM_FORWARD_LEFT:
        return GRAPH_ANIM_BACKWARD_RIGHT;
    case GRAPH_ANIM_BACKWARD_RIGHT:
        return GRAPH_ANIM_FORWARD_LEFT;
    case GRAPH_ANIM_FORWARD_RIGHT:
        return GRAPH_ANIM_BACKWARD_LEFT;
    case GRAPH_ANIM_BACKWARD_LEFT:
        return GRAPH_ANIM_FORWARD_RIGHT;
    default:
        return kind;
    }
}

// ---- CGraphNode ----

CGraphNode::CGraphNode() = default;

CGraphNode::~CGraphNode()
{
    // The graphs' weak pointers to this node have already expired when the destructor runs, so a
    // search that refreshes after this announcement finds the node gone and marks it unusable.
    AnnounceGraphActivityChange();
}

void CGraphNode::AnnounceActivityChange()
{
    AnnounceGraphActivityChange();
}

void CGraphNode::HandleMouseClick(int32_t kind, const vec2* position)
{
    // The click's events may drop the node's last owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseClick(kind, position);
    // Asked for only after the base class has handled the click, so a character that the click's
    // events made current is the one that walks.
    std::shared_ptr<CGraphCharacter> character = CGraphCharacter::GetCurrent();
    if (!character || !self)
        return;
    bool pending = false;
    character->MoveToNode(std::static_pointer_cast<CGraphNode>(self), pending);
}

void CGraphNode::FireEnter()
{
    // Held to the end of the method so that a trigger handler dropping the last other owner cannot
    // destroy the node before FireEvent runs.
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireTrigger("OnEnter");
    FireEvent("OnEnter");
}

void CGraphNode::FireLeave()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    FireTrigger("OnLeave");
    FireEvent("OnLeave");
}

void CGraphNode::SetActive(bool active)
{
    if (m_Active == active)
        return;
    // The flag is stored before the generation is raised, and both come before the notification: a
    // listener that starts a search from it makes the graph refresh and read the new value.
    m_Active = active;
    AnnounceGraphActivityChange();
    NotifyPropertyChanged(s_graphNodeActiveField.field.lock());
}

TOVIK_IMPLEMENT_CLASS(CGraphNode, 0)
{
    // The handle is what SetActive passes on to name the changed field. OnChange covers writes
    // that go through the binding and not through SetActive; without it graphs would keep
    // searching with the cached flag.
    bind.Field("Active", &CGraphNode::m_Active)
        .Handle(s_graphNodeActiveField)
        .OnChange(&CGraphNode::AnnounceActivityChange);
    bind.Field("Character Scale", &CGraphNode::m_CharacterScale);
    bind.EventSlot("OnEnter").Values(MakeActionClassList);
    bind.EventSlot("OnLeave").Values(MakeActionClassList);
    bind.Event(MakeTriggerDef<void()>("OnEnter"));
    bind.Event(MakeTriggerDef<void()>("OnLeave"));
}

// ---- CGraphConnection ----

CGraphConnection::CGraphConnection() = default;

CGraphConnection::~CGraphConnection()
{
    AnnounceGraphActivityChange();
}

void CGraphConnection::AnnounceActivityChange()
{
    AnnounceGraphActivityChange();
}

void CGraphConnection::OnCreated(bool loading)
{
    // During a load there is nothing to refresh yet: the graph's PostLoad builds all its edges
    // together.
    if (loading)
        return;
    // Climbs to the nearest graph above and stops there, so with nested graphs the outer ones are
    // not told.
    for (HierarchyObjectPtr walk = GetParentObject(); walk; walk = walk->GetParentObject()) {
        if (std::shared_ptr<CGraph> graph = CastByClassDescriptor<CGraph>(walk)) {
            graph->UpdateConnection(*this);
            return;
        }
    }
}

int32_t CGraphConnection::GetCost()
{
    // A custom distance of 0 means "not set", so it cannot be used to make a connection free. The
    // field is unsigned and may exceed the int32_t range, hence the cap before the cast.
    if (m_CustomDistance != 0)
        return m_CustomDistance > uint32_t(kMaxGraphCost) ? kMaxGraphCost : int32_t(m_CustomDistance);
    std::shared_ptr<CGraphNode> start = m_StartNode.Lock();
    std::shared_ptr<CGraphNode> end = m_EndNode.Lock();
    if (!start || !end)
        return 0;
    const float distance = start->WorldToLocal(end->GetWorldPosition(), false).Length();
    const float s0 = start->m_CharacterScale;
    const float s1 = end->m_CharacterScale;
    float meanScale = s0 + (s1 - s0) * 0.5f;
    // A mean scale of 0, below 0 or not finite says nothing about the distance: the length counts as it is.
    if (!(meanScale > 0.0f) || !std::isfinite(meanScale))
        meanScale = 1.0f;
    // Smaller characters make the same length cost more. Nodes 100 apart with scales 1 and 0.5
    // have a mean of 0.75, so the cost is 100.5 / 0.75 = 134. At a mean of 1 the added half turns
    // the truncation in ClampGraphCost into rounding to the nearest whole number.
    return ClampGraphCost((distance + 0.5f) / meanScale);
}

uint32_t CGraphConnection::GetAnimationKind()
{
    if (m_Animation != GRAPH_ANIM_AUTO)
        return m_Animation;
    std::shared_ptr<CGraphNode> start = m_StartNode.Lock();
    std::shared_ptr<CGraphNode> end = m_EndNode.Lock();
    if (!start || !end)
        return GRAPH_ANIM_NONE;
    const vec2 d = GraphNodeOffset(*start, *end);
    // The longer axis decides, and a tie goes to the vertical one. An offset of (30, -40) gives
    // forward, since 30 is not above 40 and y is negative; (-50, 20) gives left. Diagonal kinds
    // come only from an explicit setting. Two nodes on the same spot give backward.
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x < 0.0f ? GRAPH_ANIM_LEFT : GRAPH_ANIM_RIGHT;
    return d.y < 0.0f ? GRAPH_ANIM_FORWARD : GRAPH_ANIM_BACKWARD;
}

uint32_t CGraphConnection::GetReverseAnimationKind()
{
    if (m_Animation != GRAPH_ANIM_AUTO)
        return MirrorGraphAnimationKind(m_Animation);
    std::shared_ptr<CGraphNode> start = m_StartNode.Lock();
    std::shared_ptr<CGraphNode> end = m_EndNode.Lock();
    if (!start || !end)
        return GRAPH_ANIM_NONE;
    const vec2 d = GraphNodeOffset(*start, *end);
    // The same axis choice as in GetAnimationKind, with the sign tests exactly complementary. The
    // >= matters at zero: for two nodes on one spot this gives forward where the other gives
    // backward, so the two directions stay opposites.
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x >= 0.0f ? GRAPH_ANIM_LEFT : GRAPH_ANIM_RIGHT;
    return d.y >= 0.0f ? GRAPH_ANIM_FORWARD : GRAPH_ANIM_BACKWARD;
}

void CGraphConnection::SetActive(bool active)
{
    if (m_Active == active)
        return;
    m_Active = active;
    AnnounceGraphActivityChange();
    NotifyPropertyChanged(s_graphConnectionActiveField.field.lock());
}

TOVIK_IMPLEMENT_CLASS(CGraphConnection, 0)
{
    bind.Field("Start Node", &CGraphConnection::m_StartNode);
    bind.Field("End Node", &CGraphConnection::m_EndNode);
    bind.Field("Active", &CGraphConnection::m_Active)
        .Handle(s_graphConnectionActiveField)
        .OnChange(&CGraphConnection::AnnounceActivityChange);
    bind.Field("Bidirectional", &CGraphConnection::m_Bidirectional);
    bind.Field("Custom Distance", &CGraphConnection::m_CustomDistance);
    bind.Field("Animation", &CGraphConnection::m_Animation, FIELD_EDITOR_40);
    bind.Field("Custom Animation", &CGraphConnection::m_CustomAnimation);
}

// ---- CGraph ----

CGraph::CGraph() = default;
CGraph::~CGraph() = default;

bool CGraph::InEditorMode() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    return hierarchy && hierarchy->IsEditorMode();
}

void CGraph::RemoveChildAt(unsigned index)
{
    // The base class removes the child first, so the rebuild no longer collects it from the child
    // list.
    CHierarchyObject::RemoveChildAt(index);
    if (InEditorMode())
        RebuildAdjacency();
}

void CGraph::PostLoad()
{
    CHierarchyObject::PostLoad();
    // Outside the editor AddChild does not rebuild, so this call is what gives a loaded graph its
    // edges.
    RebuildAdjacency();
}

void CGraph::AddChild(const HierarchyObjectPtr& child)
{
    CHierarchyObject::AddChild(child);
    if (InEditorMode())
        RebuildAdjacency();
}

namespace {
// Each connection is listed before its own children, and its position in the list becomes the
// number that edges store. The descent does not stop at connections or at nested graphs, so theirs
// are collected as well.
void CollectGraphConnections(const CHierarchyObject& object,
                             std::vector<std::weak_ptr<CGraphConnection>>& out)
{
    for (unsigned i = 0; i < object.GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = object.GetChildObject(i);
        if (!child)
            continue;
        if (std::shared_ptr<CGraphConnection> connection = CastByClassDescriptor<CGraphConnection>(child))
            out.push_back(connection);
        CollectGraphConnections(*child, out);
    }
}
} // namespace

// Can grow m_nodes and so move its slots: callers get the places of both ends first and only then
// take a reference to an edge list.
uint32_t CGraph::NodeSlotFor(const std::shared_ptr<CGraphNode>& node)
{
    auto found = m_nodeIndex.find(node.get());
    if (found != m_nodeIndex.end()) {
        SNodeSlot& slot = m_nodes[found->second];
        if (slot.node.lock() == node)
            return found->second;
        // A node gone and another one made at its address: the new node starts a slot of its own.
        slot.node.reset();
    }
    const uint32_t index = uint32_t(m_nodes.size());
    m_nodes.push_back(SNodeSlot{node, {}});
    // The cached flags have one element per node; without a refresh the next search would read
    // m_nodeUsable past its end at the new place.
    m_usableValid = false;
    m_nodeIndex[node.get()] = index;
    return index;
}

int32_t CGraph::FindNodeIndex(const CGraphNode* node) const
{
    auto found = m_nodeIndex.find(node);
    if (found == m_nodeIndex.end())
        return -1;
    std::shared_ptr<CGraphNode> held = m_nodes[found->second].node.lock();
    // The map is keyed by address, so a hit alone proves nothing: the slot may belong to a dead
    // node whose address is in use again. Only a slot whose living node is this one counts.
    return held.get() == node ? int32_t(found->second) : -1;
}

std::shared_ptr<CGraphNode> CGraph::GetNodeAt(uint32_t index) const
{
    return index < m_nodes.size() ? m_nodes[index].node.lock() : nullptr;
}

std::vector<SGraphEdge> CGraph::GetEdges(const std::shared_ptr<CGraphNode>& node) const
{
    const int32_t index = FindNodeIndex(node.get());
    return index < 0 ? std::vector<SGraphEdge>() : m_nodes[uint32_t(index)].edges;
}

void CGraph::RebuildAdjacency()
{
    m_connections.clear();
    m_nodes.clear();
    m_nodeIndex.clear();
    m_usableValid = false;
    // Dead connections are later skipped but not taken out of the list, since edges and
    // m_connectionUsable both go by position in it.
    CollectGraphConnections(*this, m_connections);
    // Edges are made only between nodes that exist: an edge to a missing node could never be walked.
    for (size_t i = 0; i < m_connections.size(); ++i) {
        std::shared_ptr<CGraphConnection> connection = m_connections[i].lock();
        if (!connection)
            continue;
        std::shared_ptr<CGraphNode> start = connection->m_StartNode.Lock();
        std::shared_ptr<CGraphNode> end = connection->m_EndNode.Lock();
        const int32_t cost = connection->GetCost();
        // Each existing end gets a slot even when the other is missing, so such a node is known to
        // the graph but gains no edge from this connection.
        const int32_t startIndex = start ? int32_t(NodeSlotFor(start)) : -1;
        const int32_t endIndex = end ? int32_t(NodeSlotFor(end)) : -1;
        if (startIndex < 0 || endIndex < 0)
            continue;
        m_nodes[uint32_t(startIndex)].edges.push_back({uint32_t(endIndex), cost, int32_t(i)});
        // Both edges carry the same cost and connection number. With connection 3 between A and B
        // at cost 50, A gets {B, 50, 3} and B gets {A, 50, 3}, so switching off that one
        // connection closes both ways.
        if (connection->m_Bidirectional)
            m_nodes[uint32_t(endIndex)].edges.push_back({uint32_t(startIndex), cost, int32_t(i)});
    }
}

void CGraph::UpdateConnection(CGraphConnection& connection)
{
    int32_t index = -1;
    for (size_t i = m_connections.size(); i-- > 0;) {
        // An expired entry locks to null and cannot match. A connection that is not listed has no
        // number for edges to carry, so the method then leaves the graph as it is.
        if (m_connections[i].lock().get() == &connection) {
            index = int32_t(i);
            break;
        }
    }
    if (index < 0)
        return;
    std::shared_ptr<CGraphNode> start = connection.m_StartNode.Lock();
    std::shared_ptr<CGraphNode> end = connection.m_EndNode.Lock();
    const int32_t cost = connection.GetCost();
    const int32_t startIndex = start ? int32_t(NodeSlotFor(start)) : -1;
    const int32_t endIndex = end ? int32_t(NodeSlotFor(end)) : -1;
    if (startIndex >= 0) {
        for (SGraphEdge& edge : m_nodes[uint32_t(startIndex)].edges) {
            if (edge.connection == index) {
                edge.cost = cost;
                break;
            }
        }
    }
    if (endIndex < 0)
        return;
    std::vector<SGraphEdge>& edges = m_nodes[uint32_t(endIndex)].edges;
    bool found = false;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (edges[i].connection != index)
            continue;
        // The edge leaving the end node exists only for a two-way connection, so it goes when the
        // flag is off. Returning at once also matters because the erase shifts the edges this loop
        // counts through.
        if (!connection.m_Bidirectional) {
            edges.erase(edges.begin() + std::ptrdiff_t(i));
            return;
        }
        edges[i].cost = cost;
        found = true;
    }
    if (!found && connection.m_Bidirectional && startIndex >= 0)
        edges.push_back({uint32_t(startIndex), cost, index});
}

void CGraph::ClearSearch()
{
    m_searchQueue.clear();
    // Raising the stamp makes all entries of earlier searches stale at once, so the table need not
    // be wiped and a search fills only the entries it touches. Entries added by the resize below
    // have stamp 0, which no running search uses.
    if (++m_searchStamp == 0) {
        // After four billion searches the stamps start again; no entry may look current by accident.
        for (SSearchEntry& entry : m_searchTable)
            entry.stamp = 0;
        m_searchStamp = 1;
    }
    if (m_searchTable.size() < m_nodes.size())
        m_searchTable.resize(m_nodes.size());
}

void CGraph::RefreshUsable()
{
    // Read before the flags: if an object ends on the loader thread while the loops run, the
    // stored number is already old and the next search reads everything again.
    const uint32_t generation = GraphActivityGeneration();
    if (m_usableValid && generation == m_usableGeneration)
        return;
    m_nodeUsable.resize(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        std::shared_ptr<CGraphNode> node = m_nodes[i].node.lock();
        m_nodeUsable[i] = node && node->m_Active;
    }
    m_connectionUsable.resize(m_connections.size());
    for (size_t i = 0; i < m_connections.size(); ++i) {
        std::shared_ptr<CGraphConnection> connection = m_connections[i].lock();
        m_connectionUsable[i] = connection && connection->m_Active;
    }
    m_usableGeneration = generation;
    m_usableValid = true;
}

CGraph::SSearchEntry& CGraph::SearchEntryOf(uint32_t node)
{
    SSearchEntry& entry = m_searchTable[node];
    if (entry.stamp != m_searchStamp) {
        entry.stamp = m_searchStamp;
        entry.reached = false;
        entry.distance = 0;
        entry.previous = -1;
        entry.connection = -1;
    }
    return entry;
}

bool CGraph::FindPath(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& goal,
                      std::vector<SGraphPathStep>& path)
{
    // A start that is inactive must be caught here, because the search loop tests only the nodes
    // that edges lead to.
    if (!start || !goal || start == goal || !start->m_Active || !goal->m_Active)
        return false;
    const int32_t startIndex = FindNodeIndex(start.get());
    const int32_t goalIndex = FindNodeIndex(goal.get());
    if (startIndex < 0 || goalIndex < 0)
        return false;

    // Dijkstra's search. Costs are never negative, so each node is expanded once: an older queue entry of a
    // node that was reached again more cheaply is dropped when it comes out, as it could relax nothing.
    RefreshUsable();
    ClearSearch();
    uint32_t order = 0;
    SSearchEntry& first = SearchEntryOf(uint32_t(startIndex));
    first.reached = true;
    // A single element is already a valid heap, so no push_heap is needed.
    m_searchQueue.push_back({0, order++, uint32_t(startIndex)});
    const SGraphQueueLater later;
    while (!m_searchQueue.empty()) {
        std::pop_heap(m_searchQueue.begin(), m_searchQueue.end(), later);
        const SQueueEntry top = m_searchQueue.back();
        m_searchQueue.pop_back();
        // A node reached at 10 and then at 7 has two entries in the queue. The one with 7 comes
        // out first; the one with 10 is dropped here because the table already says 7. Direct
        // access to the table is enough, as each queued node had its entry filled in this search.
        if (top.distance > m_searchTable[top.node].distance)
            continue;
        // Stops when the goal is taken out, not when it is first reached, since until then a
        // cheaper way may still turn up.
        if (top.node == uint32_t(goalIndex))
            break;
        for (const SGraphEdge& edge : m_nodes[top.node].edges) {
            if (!m_nodeUsable[edge.node] || !m_connectionUsable[size_t(edge.connection)])
                continue;
            SSearchEntry& target = SearchEntryOf(edge.node);
            // Summed in 64 bits: two connections at kMaxGraphCost would already overflow an
            // int32_t.
            const int64_t distance = top.distance + edge.cost;
            // Only a strictly cheaper way replaces a known one, so the first of two equal ways
            // wins. With costs of 0 or more this also keeps the start's entry untouched and the
            // chain of previous nodes free of loops.
            if (target.reached && target.distance <= distance)
                continue;
            target.reached = true;
            target.distance = distance;
            target.previous = int32_t(top.node);
            target.connection = edge.connection;
            m_searchQueue.push_back({distance, order++, edge.node});
            std::push_heap(m_searchQueue.begin(), m_searchQueue.end(), later);
        }
    }
    // Goes through SearchEntryOf because the goal may not have been touched this time; read
    // directly, its entry could still say "reached" from an earlier search.
    const SSearchEntry& reachedGoal = SearchEntryOf(uint32_t(goalIndex));
    if (!reachedGoal.reached) {
        m_searchQueue.clear();
        return false;
    }

    // Walk back from the goal; a path never has more steps than the graph has nodes.
    std::vector<SGraphPathStep> steps;
    int32_t at = goalIndex;
    for (size_t guard = 0; at != startIndex; ++guard) {
        const SSearchEntry& entry = m_searchTable[uint32_t(at)];
        std::shared_ptr<CGraphConnection> connection =
            entry.connection >= 0 ? m_connections[size_t(entry.connection)].lock() : nullptr;
        std::shared_ptr<CGraphNode> to = GetNodeAt(uint32_t(at));
        std::shared_ptr<CGraphNode> from =
            entry.previous >= 0 ? GetNodeAt(uint32_t(entry.previous)) : nullptr;
        // An object can end after the flags were read, so each one is locked again here. A single
        // failure drops the whole path, and the caller's vector has not been changed yet.
        if (guard >= m_nodes.size() || !connection || !to || !from) {
            m_searchQueue.clear();
            return false;
        }
        SGraphPathStep step;
        step.cost = connection->GetCost();
        // Arriving at the connection's end node means it is walked in its own direction. Otherwise
        // the forward and reverse values swap, the custom animations along with the kinds, so a
        // step describes the walk and not the connection.
        if (connection->m_EndNode.Lock() == to) {
            step.animationKind = connection->GetAnimationKind();
            step.reverseAnimationKind = connection->GetReverseAnimationKind();
            step.customAnimation = connection->m_CustomAnimation;
            step.reverseCustomAnimation = connection->m_reverseCustomAnimation;
        } else {
            step.animationKind = connection->GetReverseAnimationKind();
            step.reverseAnimationKind = connection->GetAnimationKind();
            step.customAnimation = connection->m_reverseCustomAnimation;
            step.reverseCustomAnimation = connection->m_CustomAnimation;
        }
        step.from = std::move(from);
        step.to = std::move(to);
        steps.push_back(std::move(step));
        at = entry.previous;
    }
    std::reverse(steps.begin(), steps.end());
    path = std::move(steps);
    // Clearing keeps the vector's capacity for the next search.
    m_searchQueue.clear();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CGraph, 0) {}

} // namespace Tovik
