// The pathpoint network: a node of the route graph a designer lays out over a minigame, the pathpoints it
// leads to, the ones that lead to it (linked after load, so the graph walks both ways), the designer's
// marks and the blocked state walkers respect. It is invisible in the game and a small white square with
// lines to its neighbours in the editor.
//
// TPathpoint<T> holds all of that once for every pathpoint class of the minigames: CPathpoint here and the
// path points of collections that register a class of their own (with CPanel as their base, as CPathpoint
// has). Such a class derives from TPathpoint<itself> and calls BindPathpoint in its binding block.
#pragma once

#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

template <class T> class TPathpoint : public CPanel {
public:
    using Link = reference_ptr<T>;

    // The linked pathpoints (its own resolving entries and those of the pathpoints that list it).
    int GetNextPathpointCount() const { return int(m_linked.size()); }
    // The linked pathpoint at the index; empty past the count or when it no longer resolves.
    std::shared_ptr<T> GetNextPathpoint(int index)
    {
        if (index < 0 || index >= GetNextPathpointCount())
            return nullptr;
        return m_linked[size_t(index)].link.Lock();
    }
    // Appends the pathpoint to the linked list unless an entry already resolves to it.
    void AddLinkedPathpoint(const std::shared_ptr<T>& pathpoint)
    {
        if (!pathpoint)
            return;
        for (SLinked& linked : m_linked)
            if (linked.link.Lock() == pathpoint)
                return;
        m_linked.push_back({Link(pathpoint), false});
    }

    bool IsStartPathpoint() const { return m_StartPathpoint; }
    bool IsEndPathpoint() const { return m_EndPathpoint; }
    bool IsSpecialPathpoint() const { return m_SpecialPathpoint; }
    bool IsCheckpointPathpoint() const { return m_CheckpointPathpoint; }
    bool IsBlocked() const { return m_Blocked; }
    float GetProgress() const { return m_Progress; }
    void Block() { m_Blocked = true; }
    void Unblock() { m_Blocked = false; }

    // Links each resolving entry of "Next pathpoints" both ways, then hides the pathpoint in the game or
    // shows it as a small white marker in the editor. The entries an earlier load put into the linked
    // list are replaced, not repeated; the links other pathpoints added stay.
    void PostLoad() override
    {
        CPanel::PostLoad();
        m_linked.erase(
            std::remove_if(m_linked.begin(), m_linked.end(), [](const SLinked& l) { return l.own; }),
            m_linked.end());
        auto self = std::static_pointer_cast<T>(GetSelf());
        for (Link& entry : m_NextPathpoints) {
            std::shared_ptr<T> next = entry.Lock();
            if (!next)
                continue; // gone, or of another class: it stays in the saved list
            m_linked.push_back({entry, true});
            next->AddLinkedPathpoint(self);
        }
        if (IsInEditor())
            ShowAsMarker();
        else
            SetVisible(false);
    }
    // An edit of "Next pathpoints" rebuilds the linked list from the resolving entries (no reverse links).
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override
    {
        CPanel::OnPropertyChanged(field);
        if (!field || field->GetName() != kNextPathpoints)
            return;
        m_linked.clear();
        for (Link& entry : m_NextPathpoints)
            if (entry.Lock())
                m_linked.push_back({entry, true});
    }
    // In the editor, a white line to each resolving entry of "Next pathpoints" every frame.
    void Update(float dt) override
    {
        CPanel::Update(dt);
        if (!IsInEditor())
            return;
        IZull* core = TovikMinigamesObjectsLibrary::GetCore();
        std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
        if (!renderer)
            return;
        for (Link& entry : m_NextPathpoints)
            if (std::shared_ptr<T> next = entry.Lock())
                renderer->DrawDebugLine(GetWorldPosition(), next->GetWorldPosition(), color{1, 1, 1, 1});
    }

    // The fields, the functions "Block" and "Unblock" and the passing events of a pathpoint class.
    static void BindPathpoint(ClassBinder<T>& bind)
    {
        bind.Field(kNextPathpoints, &T::m_NextPathpoints);
        bind.Field("Start pathpoint", &T::m_StartPathpoint);
        bind.Field("End pathpoint", &T::m_EndPathpoint);
        bind.Field("Special pathpoint", &T::m_SpecialPathpoint);
        bind.Field("Checkpoint pathpoint", &T::m_CheckpointPathpoint);
        bind.Field("Blocked", &T::m_Blocked);
        bind.Field("Progress", &T::m_Progress);
        void (T::*block)() = &T::Block;
        void (T::*unblock)() = &T::Unblock;
        bind.Function(MakeFunctionDef("Block", block));
        bind.Function(MakeFunctionDef("Unblock", unblock));
        for (const char* name :
             {"OnPathpointPassed", "OnPathpointPassedForward", "OnPathpointPassedBackward"})
            ActionList(bind, name);
    }

    static inline const std::string kNextPathpoints = "Next pathpoints";

    std::vector<Link> m_NextPathpoints;
    bool m_StartPathpoint = false;
    bool m_EndPathpoint = false;
    bool m_SpecialPathpoint = false;
    bool m_CheckpointPathpoint = false;
    bool m_Blocked = false;
    float m_Progress = 0.0f;

private:
    struct SLinked {
        Link link;
        bool own = false; // from this pathpoint's own "Next pathpoints" (not a link another one added)
    };

    bool IsInEditor() const
    {
        std::shared_ptr<IHierarchy> map = GetHierarchy();
        return map && map->IsEditorMode();
    }
    // The marker is centred on the pathpoint's place: centring the pivot must not move the pathpoint, or
    // every map the editor (or the pack builder, which reads maps as the editor does) saves would carry
    // its pathpoints half a marker away from where they were laid.
    void ShowAsMarker()
    {
        const vec2 place = GetWorldPosition();
        SetTextureName("_whitetex.png");
        SetWidth(10.0f);
        SetHeight(10.0f);
        SetPivotInCenter(true);
        SetWorldPosition(place);
    }

    std::vector<SLinked> m_linked;
};

class CPathpoint : public TPathpoint<CPathpoint> {
    TOVIK_CLASS(CPathpoint, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPathpoint();
    ~CPathpoint() override;
};

} // namespace Tovik
