// The cables minigame: a board of symbol cells and cables, each with two plugs the player carries from cell
// to cell by drag or grab and a hanging rope between them; a cable is right when its plugs sit in the cells
// of its two symbols and neither is carried, and the game finishes when every cable is right.
// CCableLink is a cable, CCableConnector a plug, CCablesMinigame the board.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CCableConnector;
class CCablesMinigame;
class CPhysicsCableObject;
class CWidget;

// A board cell: column, row.
struct SCablesCell {
    int32_t column = 0;
    int32_t row = 0;
};

class CCableLink : public CHierarchyObject {
    TOVIK_CLASS(CCableLink, CHierarchyObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCableLink();
    ~CCableLink() override;

    // The hierarchy's update, then the rope stretched between the plugs.
    void Update(float dt) override;
    // The rope widget spans from plug A to plug B: its width their distance, its pivot the middle of its
    // left edge on plug A, turned toward plug B.
    virtual void UpdateCord();
    // Both plugs on the cable's two cells and neither carried; "LinkOk" or "LinkWrong" when that changed.
    bool CheckLink();
    // The start and end cells from the cells of the two symbols; true only when both were found.
    bool FindEnds();
    void SetPartsVisible(bool visible);
    // Both plugs to the front of their parent's children, so the hit test meets them after their siblings.
    void SendConnectorsToBack();
    std::shared_ptr<CPhysicsCableObject> GetCord();

    reference_ptr<CCablesMinigame> m_Minigame;
    reference_ptr<CCableConnector> m_ConnectorA;
    reference_ptr<CCableConnector> m_ConnectorB;
    color m_CableColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_Symbol1 = 0;
    int32_t m_Symbol2 = 0;
    int32_t m_StartX = 0;
    int32_t m_StartY = 0;
    int32_t m_EndX = 1;
    int32_t m_EndY = 1;
    bool m_LinkOk = false;
    reference_ptr<CPhysicsCableObject> m_Cord;
};

class CCableConnector : public CPanel {
    TOVIK_CLASS(CCableConnector, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The cursor state the plug sets while the pointer is over it and hides while it is carried.
    static constexpr int32_t kCursorState = 8;

    CCableConnector();
    ~CCableConnector() override;

    // A plug made at run time stands on its centre with a plain white picture.
    void OnCreated(bool loading) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    // Put down with a swap: a plug put into another's cell hands the player that plug.
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    // Back to the origin cell, the drop announced.
    void CancelGesture();
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // A grab where the input has no fifth capability, and a drag; nothing while the board is missing or idle.
    void GetExpectedGestures(std::set<int>& gestures) override;

    void SetLink(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CCableConnector>& other);
    // Its cell is one of its cable's two cells.
    bool IsAtLinkEnd();

    bool IsCarried() const { return m_carried; }
    SCablesCell GetOrigin() const { return {m_originColumn, m_originRow}; }
    // The cell a failed drop returns to; a negative column marks a plug handed over by a swap, holding the
    // complement of the cell it is to return to.
    void SetOrigin(int32_t column, int32_t row)
    {
        m_originColumn = column;
        m_originRow = row;
    }
    void SetCarried(bool carried) { m_carried = carried; }

    int32_t m_ConnectorX = 0;
    int32_t m_ConnectorY = 0;
    reference_ptr<CCableConnector> m_LinedConnector;
    reference_ptr<CCableLink> m_Link;
    reference_ptr<CCablesMinigame> m_Minigame;

private:
    // The start of a drag or grab: the origin cell, then (once) the plug and its rope raised above the
    // others, the cursor state hidden, the pick announced.
    void BeginCarry();
    // The end of a drop: the plug below the others again, the cursor state shown.
    void EndCarry();

    int32_t m_originColumn = 0;
    int32_t m_originRow = 0;
    bool m_carried = false;
};

class CCablesMinigame : public CBaseMinigame {
    TOVIK_CLASS(CCablesMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int32_t kMinCount = 2, kMaxCount = 20;
    static constexpr int32_t kMinImageSide = 10, kMaxImageSide = 1024;

    CCablesMinigame();
    ~CCablesMinigame() override;

    void Update(float dt) override;
    // In the editor, the cell grid and the symbol row's outline.
    void PrepareRender() override;
    // The ropes settle once after each load.
    void Enter() override;
    // Collects the cables; builds the board on the first load in play.
    void PostLoad() override;
    // Keeps the counts within 2..20 and the image sides within 10..1024.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void FinishGame() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;
    void Reset() override {}

    // The plug dropped at its place: moved into the cell below it (with swap, into another plug's cell,
    // answering the plug it displaced) or sent back; then the board is checked.
    std::shared_ptr<CCableConnector> DropConnector(const std::shared_ptr<CCableConnector>& plug, bool swap);
    bool MoveConnectorToCell(int32_t column, int32_t row, const std::shared_ptr<CCableConnector>& plug);
    std::shared_ptr<CCableConnector> SwapConnectorIntoCell(int32_t column, int32_t row,
                                                           const std::shared_ptr<CCableConnector>& plug);
    void ReturnConnector(const std::shared_ptr<CCableConnector>& plug);
    void CheckSolution();
    // The symbol row: for each cable, the symbols of the cells its plugs stand in.
    void UpdateSymbols();
    std::string GetSymbolTexture(int32_t column, int32_t row) const;
    // The cell the symbol was shuffled to; the cell is left alone when it is not on the board.
    bool FindSymbolCell(int32_t symbol, SCablesCell& cell) const;
    void FireCablePick() { FireEvent("OnCablePick"); }
    void FireCableDrop() { FireEvent("OnCableDrop"); }

    // The set-up of the first load.
    void ShuffleTextures();
    void CreateSymbols();
    std::shared_ptr<CCableConnector> PlaceConnector(const SCablesCell& start, const SCablesCell& end,
                                                    const std::shared_ptr<CHierarchyObject>& root);
    void CreateCord(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CHierarchyObject>& root);

    vec2 GetCellSize() const;
    // Where a plug stands in the cell (scene coordinates).
    vec2 CellCentre(int32_t column, int32_t row);
    const std::vector<reference_ptr<CCableLink>>& GetLinks() const { return m_links; }

    int32_t m_HorizontalCount = 0;
    int32_t m_VerticalCount = 0;
    int32_t m_ImagesWidth = 10;
    int32_t m_ImagesHeight = 10;
    vec2 m_ImagesShift;
    std::vector<reference_ptr<CWidget>> m_SymbolsPositionMarkers;
    vec2 m_ConnectorsShift;
    std::vector<std::string> m_SymbolsTextures;
    std::vector<std::string> m_DisplayedSymbols;
    reference_ptr<CCableConnector> m_ReferenceConnector;
    std::string m_CordTexture;
    float m_CordWidth = 20.0f;
    bool m_HideFirstCable = false;
    bool m_NeedInit = true;
    std::vector<reference_ptr<CCableConnector>> m_ConnectedMatrix;
    std::vector<std::string> m_TexturesOrder;
    std::vector<reference_ptr<CPanel>> m_Symbols;
    std::vector<reference_ptr<CPanel>> m_UpperSymbols;

private:
    // The counts and image sides brought into range: all of them on load, each correction logged; only the
    // named one after an edit, its correction announced.
    void KeepSizesInRange(const std::string& only);
    void CollectLinks();
    bool CellIndex(int32_t column, int32_t row, size_t& index) const;
    // The plug at the cell's centre, the cell its own and its origin.
    void PutAtCell(const std::shared_ptr<CCableConnector>& plug, int32_t column, int32_t row);
    // The plug out of the cell it held and into the cell of that index.
    void Occupy(size_t index, const std::shared_ptr<CCableConnector>& plug, int32_t column, int32_t row);
    std::vector<std::shared_ptr<CCableLink>> LiveLinks() const;
    // Each cable's cord put between its plugs and settled by the load's steps; laid straight out again
    // first, so that the cords hang as a load of the board hangs them, whatever way they swung before.
    void SettleCords(bool layStraight);

    std::vector<reference_ptr<CCableLink>> m_links;
    bool m_cordsToSettle = true;
};

} // namespace Tovik
