// IProjectHints: what the project asks of the game's hint system while it plays the game by itself: is
// there a HUD and does it take input, is the view still changing, what could the player do now, doing the
// last thing found, whether that thing comes up again, and what waits for an answer no step gives. The hint
// system of the game folder implements it and installs the lookup that finds it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;

class IProjectHints {
public:
    virtual ~IProjectHints() = default;

    // The HUD is shown and takes input; a hidden or disabled HUD finds nothing.
    virtual bool IsHudEnabled() const = 0;
    // Finds the steps the player could take now and keeps them for PerformLastHintAction; with seeded the
    // search shuffles with the seeded generator, so one seed gives one choice. False when nothing is found.
    virtual bool CollectHintActions(bool seeded) = 0;
    // The view the player acts in is still changing (a zoom opening or closing): the automatic play takes
    // no step meanwhile, as the player could not either.
    virtual bool IsViewChanging() const = 0;
    // Carries out the last step found (an item used, an object clicked, a zoom closed, a map travelled); a
    // step whose object is gone does nothing. False when that step is of no kind the project can carry
    // out: the automatic play then ends.
    virtual bool PerformLastHintAction() = 0;
    // The last step found, for a log line: its kind and the names of the objects it names.
    virtual std::string DescribeFoundStep() const = 0;
    // Appends the objects of the HUD's map as the binary form writes them (nothing without a HUD) and the
    // view the player has (the open zoom): with the active map's, the state a step acts on.
    virtual void AppendHudState(std::vector<unsigned char>& state) const = 0;
    // What stands open and waits for the player's answer, which no step of the hint search gives (a chat on
    // the chat panel, a dialog over the map in play or over the HUD's), for a log line: what it is, its name
    // and its map; empty when nothing does.
    virtual std::string DescribeOpenAnswer(const std::shared_ptr<CHierarchy>& activeMap) const = 0;
    // The dialog that stands open over the map in play or over the HUD's and waits for the player's answer,
    // for a log line; empty when none does.
    virtual std::string DescribeOpenDialog(const std::shared_ptr<CHierarchy>& activeMap) const = 0;
    // The objects of the maps whose lists open a chat or show a dialog, the steps a run does not take, for
    // a log line (for example "the run opens no chat: 'porch.Scene.Porch.Hedda' opens 'HeddaChat'"); empty
    // when no object of them does.
    virtual std::string DescribeAnswerOpeners(const std::vector<std::shared_ptr<CHierarchy>>& maps) const = 0;
    // The uses of the maps' objects that wait for an item the run never had, the steps it could not take,
    // each with the objects that would give that item, for a log line (for example "the run gives no item
    // these uses wait for: 'pier.Scene.Pier.BowPost' waits for 'LanternAgain' (which 'pier.Scene.Pier.Hook'
    // gives)"); empty when none does.
    virtual std::string DescribeWaitingUses(const std::vector<std::shared_ptr<CHierarchy>>&) const
    {
        return std::string();
    }
    // The objects of the maps whose lists call a function that is a step of the story but equals no action
    // the hint reads (the hint's own "Enable", a scenario's "Pause"), the steps a run cannot see, each with
    // its list and the call, for a log line (for example "the run takes no step these calls make:
    // 'landing.Scene.Landing.Cart' \"OnUse\" calls \"Enable\" of 'HintSystem'"); empty when none does.
    virtual std::string DescribeUntakenCalls(const std::vector<std::shared_ptr<CHierarchy>>&) const
    {
        return std::string();
    }
    // The boards the run passed by, in the maps and the places their switchers lead to: each minigame that
    // an object's list starts on the way in (a start action in a switcher's "OnMove", or in the minigame's
    // own "OnEnter"), neither in play nor finished, with the object and its list, for a log line (for
    // example "the run plays no board started on the way in: 'yard.Scene.Yard.TowerDoor' \"OnMove\" starts
    // 'Chimes'"); empty when none is.
    virtual std::string DescribePassedBoards(const std::vector<std::shared_ptr<CHierarchy>>&) const
    {
        return std::string();
    }
};

// The reason code (a bit of it) of the finish-flights pass the fast-forward runs after its steps: it lands
// what flies and leaves the map, and a zoom open in it, as the step left them.
constexpr int kFastForwardFlightsPass = 8;

// Writes the reflected fields of every object of the map as the binary form writes them, changing nothing:
// two writes are equal when no field of any object changed between them and no object came or went. False
// when nothing could be written.
bool WriteMapState(CHierarchy& map, std::vector<unsigned char>& bytes);

// Finds the hint side of the game; empty while there is no HUD.
using ProjectHintsLookup = std::function<std::shared_ptr<IProjectHints>()>;

// Installs the lookup (empty uninstalls it).
void SetProjectHintsLookup(ProjectHintsLookup lookup);
// The hint side through the installed lookup; empty without a lookup or a HUD.
std::shared_ptr<IProjectHints> FindProjectHints();

} // namespace Tovik
