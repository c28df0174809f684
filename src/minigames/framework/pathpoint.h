// CPathpoint, a node of the route graph a designer lays out over a minigame: the pathpoints it leads to,
// the ones that lead to it (linked after load, so the graph walks both ways), and the designer's marks.
// It is invisible in the game.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <vector>

namespace Tovik {

class CPathpoint : public CPanel {
    TOVIK_CLASS(CPathpoint, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPathpoint();
    ~CPathpoint() override;

    // The linked pathpoints (its own resolving entries and those of the pathpoints that list it).
    int GetNextPathpointCount() const { return int(m_linked.size()); }
    // The linked pathpoint at the index; empty past the count or when it no longer resolves.
    std::shared_ptr<CPathpoint> GetNextPathpoint(int index);
    // Appends the pathpoint to the linked list unless an entry already resolves to it.
    void AddLinkedPathpoint(const std::shared_ptr<CPathpoint>& pathpoint);

    bool IsStartPathpoint() const { return m_StartPathpoint; }
    bool IsEndPathpoint() const { return m_EndPathpoint; }
    bool IsSpecialPathpoint() const { return m_SpecialPathpoint; }
    bool IsCheckpointPathpoint() const { return m_CheckpointPathpoint; }
    bool IsBlocked() const { return m_Blocked; }
    float GetProgress() const { return m_Progress; }
    void Block() { m_Blocked = true; }
    void Unblock() { m_Blocked = false; }

    // Links each resolving entry of "Next pathpoints" both ways, then hides the pathpoint in the game or
    // shows it as a small white marker in the editor.
    void PostLoad() override;
    // An edit of "Next pathpoints" rebuilds the linked list from the resolving entries (no reverse links).
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    std::vector<reference_ptr<CPathpoint>> m_NextPathpoints;
    bool m_StartPathpoint = false;
    bool m_EndPathpoint = false;
    bool m_SpecialPathpoint = false;
    bool m_CheckpointPathpoint = false;
    bool m_Blocked = false;
    float m_Progress = 0.0f;

private:
    void ShowAsMarker();

    std::vector<reference_ptr<CPathpoint>> m_linked;
};

} // namespace Tovik
