// Reflected classes for the hierarchy tests: a node with fields of several kinds, a reference, an event
// list and an event; a second node class; a widget-like node; an action and a condition; a flying node;
// a node that rests between spells of work.
#pragma once

#include "hierarchy/hierarchy.h"
#include "hierarchy/visible_object.h"
#include "reflection/reference_ptr.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovik {

// What the hooks saw, in order ("Class:hook:name").
std::vector<std::string>& HookLog();

class CHTNode : public CVisibleObject {
    TOVIK_CLASS(CHTNode, CVisibleObject)
public:
    int m_count = 0;
    float m_speed = 1.0f;
    std::string m_caption;
    std::string m_sound;
    reference_ptr<CHTNode> m_target;

    int m_updates = 0;
    int m_gfxLoads = 0;
    int m_gfxLoaded = 0;
    int m_gfxReleases = 0;
    int m_postLoads = 0;
    int m_pings = 0;
    int m_visibilityUpdates = 0;
    std::vector<int> m_parentDistances;
    bool m_createdLoading = false;
    std::string m_spawnSibling; // created as the last sibling on the next update
    std::string m_deletePath;   // the object at this path is deleted from the map on the next update

    void Ping() { ++m_pings; }
    void Update(float dt) override;
    void LoadGfxResources() override { ++m_gfxLoads; }
    void OnGfxResourcesLoaded() override { ++m_gfxLoaded; }
    void ReleaseGfxResources() override { ++m_gfxReleases; }
    void PostLoad() override
    {
        ++m_postLoads;
        CVisibleObject::PostLoad();
    }
    void OnCreated(bool loading) override { m_createdLoading = loading; }
    void Enter() override;
    void Leave() override;
    void OnParentChanged(const HierarchyObjectPtr& moved, int distance) override
    {
        m_parentDistances.push_back(distance);
        CVisibleObject::OnParentChanged(moved, distance);
    }
    void UpdateGfxVisibility() override { ++m_visibilityUpdates; }
};

// Shares "Count" with CHTNode but has "Speed" as text and "OnPing" with an argument.
class CHTOther : public CVisibleObject {
    TOVIK_CLASS(CHTOther, CVisibleObject)
public:
    int m_count = 0;
    std::string m_speed;
};

// A class with the same "OnPing" signature as CHTNode and the event list "OnClick".
class CHTAlike : public CVisibleObject {
    TOVIK_CLASS(CHTAlike, CVisibleObject)
public:
    int m_count = 0;
    void Ping() {}
};

// Widget-like: a rectangle, and the widget state the hit-test hook reports.
class CHTWidget : public CHTNode {
    TOVIK_CLASS(CHTWidget, CHTNode)
public:
    float m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
    bool m_enabled = true;
    bool m_noInput = false;
    bool m_filterAccepts = true;
    void SetRect(float x0, float y0, float x1, float y1)
    {
        m_x0 = x0;
        m_y0 = y0;
        m_x1 = x1;
        m_y1 = y1;
    }
    bool ContainsPoint(const vec2& p) const override
    {
        return p.x >= m_x0 && p.x < m_x1 && p.y >= m_y0 && p.y < m_y1;
    }
    bool AcceptsInput() const override { return m_enabled; }
};

class CHTAction : public CHierarchyObject {
    TOVIK_CLASS(CHTAction, CHierarchyObject)
public:
    bool m_result = true;
    int m_fired = 0;
};

class CHTCondition : public CHierarchyObject {
    TOVIK_CLASS(CHTCondition, CHierarchyObject)
public:
    bool m_value = true;
    int m_checks = 0;
};

// A node in flight for a given remaining time until FinishFlight lands it.
class CHTFlyer : public CHTNode {
    TOVIK_CLASS(CHTFlyer, CHTNode)
public:
    float m_remaining = -1;  // < 0: not flying
    bool m_restarts = false; // starts a new flight whenever it lands
    bool IsInFlight(float& remaining) const override
    {
        if (m_remaining < 0)
            return false;
        remaining = m_remaining;
        return true;
    }
    void FinishFlight() override;
};

// A node whose creation, post-load, copied state and entering are written to the hook log
// ("created:name:loading", "postload:name", "copied:name<-source", "enter:name"), with fields of the kinds
// a copy must carry as its text gives them back: floats, a point, a colour, an unsigned number, a list of
// texts, a flag bit of the object word, and a second "Count" that names the same property as its base's.
class CHTRecorder : public CHTNode {
    TOVIK_CLASS(CHTRecorder, CHTNode)
public:
    float m_ratio = 0.5f;
    vec2 m_corner{1.0f, 2.0f};
    color m_tint{1.0f, 1.0f, 1.0f, 1.0f};
    unsigned m_flags = 0;
    std::vector<std::string> m_tags;
    int m_ownCount = 0;
    static constexpr uint32_t kMarkedBit = 0x40;

    void OnCreated(bool loading) override
    {
        HookLog().push_back("created:" + GetName() + ":" + (loading ? "1" : "0"));
        CHTNode::OnCreated(loading);
    }
    void PostLoad() override
    {
        HookLog().push_back("postload:" + GetName());
        CHTNode::PostLoad();
    }
    void TakeCopiedState(CHierarchyObject& source) override
    {
        HookLog().push_back("copied:" + GetName() + "<-" + source.GetName());
        CHTNode::TakeCopiedState(source);
    }
};

// An object with work for a number of its updates ("Work", one unit an update, written to the hook log as
// "work:name:left") and at rest without: the rest check reads the field, which a write by name or
// GiveWork sets. It is in flight while it has work; the flight checks asked of sleepers are counted.
class CHTSleeper : public CVisibleObject {
    TOVIK_CLASS(CHTSleeper, CVisibleObject)
public:
    static inline int s_flightChecks = 0;
    int m_work = 0;
    bool IsInFlight(float& remaining) const override
    {
        ++s_flightChecks;
        remaining = float(m_work);
        return m_work > 0;
    }
    void GiveWork(int units)
    {
        m_work = units;
        WakeInUpdate();
    }
    void Update(float dt) override;
    bool IsAtRest() const override { return m_work <= 0 && CVisibleObject::IsAtRest(); }
};

// Registers the classes, initialises reflection once, and installs the action, condition and widget hooks.
void InitHierarchyTests();

} // namespace Tovik
