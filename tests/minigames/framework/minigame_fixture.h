// Fixture of the minigame framework's tests: every folder's classes registered up to the minigames, a test
// minigame that counts its hooks, a logging action, the game events the minigames report, and map copies.
#pragma once

#include "hierarchy/hierarchy.h"
#include "logic/actions/action_logic.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/delegate.h"
#include "support/hierarchy_answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

// A minigame that counts its hooks and, when told, holds a piece (the grab cursor) or refuses to finish
// when skipped.
class CTestMinigame : public Tovik::CBaseMinigame {
    TOVIK_CLASS(CTestMinigame, Tovik::CBaseMinigame)
public:
    void InitGame() override { ++inits; }
    void OnGameStarted() override { ++starts; }
    void SolveOnSkip() override
    {
        ++solves;
        if (!strandsOnSkip)
            Tovik::CBaseMinigame::SolveOnSkip();
    }
    void Reset() override { ++resets; }
    void FinishGame() override
    {
        if (endsItsOwnWay)
            ++ownEnds;
        else
            Tovik::CBaseMinigame::FinishGame();
    }
    void ReleaseGrabbedObject() override
    {
        ++releases;
        SetGrabCursor(std::string());
    }

    int inits = 0, starts = 0, solves = 0, resets = 0, releases = 0;
    // Its solve leaves the game unfinished, as a board whose skip cannot bring it to its finish.
    bool strandsOnSkip = false;
    // Its finish ends it its own way, leaving the base's running (as a hidden-object board's does).
    bool endsItsOwnWay = false;
    int ownEnds = 0;
};

// A piece that judges itself: a left press turns its "Solved" over; the connector hooks answer and set it.
class CMgSolvedPiece : public Tovik::CMinigameObject {
    TOVIK_CLASS(CMgSolvedPiece, Tovik::CMinigameObject)
public:
    void HandleMouseButtonDown(int32_t key, const Tovik::vec2* position) override;
    bool IsInSolvedState() const override { return m_Solved; }
    void SetSolvedState() override { m_Solved = true; }

    bool m_Solved = false;
};

// Appends its name to the event log when it runs.
class CMgLogAction : public Tovik::CActionLogic {
    TOVIK_CLASS(CMgLogAction, Tovik::CActionLogic)
public:
    bool Execute() override;
};

std::vector<std::string>& EventLog();

// Functions to connect a minigame's four triggers to; each tells onNote its name in lower case.
class CMgTriggerProbe : public Tovik::CHierarchyObject {
    TOVIK_CLASS(CMgTriggerProbe, Tovik::CHierarchyObject)
public:
    void Started() { Note("started"); }
    void Stopped() { Note("stopped"); }
    void Finished() { Note("finished"); }
    void Skipped() { Note("skipped"); }
    void Tapped(const Tovik::SEventCallInfo& info);

    std::function<void(const std::string&)> onNote;

private:
    void Note(const std::string& what)
    {
        if (onNote)
            onNote(what);
    }
};

// Registers the classes (once) and initialises reflection.
bool ClassesReady();

// The minigames object library over a bare engine object while the scope lives, so that the collected
// minigame types find their references and callers' targets.
class MinigameLibraryScope {
public:
    MinigameLibraryScope();
    ~MinigameLibraryScope();
    MinigameLibraryScope(const MinigameLibraryScope&) = delete;
    MinigameLibraryScope& operator=(const MinigameLibraryScope&) = delete;

private:
    std::unique_ptr<Tovik::IZull> m_engine;
    std::shared_ptr<Tovik::TovikMinigamesObjectsLibrary> m_library;
};

// The minigame game events of the running test, each as "code" or "code/param" (Enter 1, Leave 2,
// Start 3, Finish 4; 512 skipped, 768 cancelled), while the recorder lives.
class GameEventRecorder {
public:
    GameEventRecorder();
    ~GameEventRecorder();
    std::string Take();

private:
    std::vector<std::string> m_events;
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> m_project;
};

// The map of the XML text, in play or as the editor holds it.
std::shared_ptr<Tovik::CHierarchy> LoadMapXml(const std::string& text, bool editorMode = false);
std::string SaveMapXml(const std::shared_ptr<Tovik::CHierarchy>& map);

// A hierarchy per case, built object by object.
class MinigameFixture : public ::testing::Test {
protected:
    std::shared_ptr<Tovik::CHierarchy> h;

    void SetUp() override;
    void TearDown() override;

    Tovik::HierarchyObjectPtr Make(const std::string& className, const std::string& name,
                                   const Tovik::HierarchyObjectPtr& parent = nullptr);
    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& className, const std::string& name,
                              const Tovik::HierarchyObjectPtr& parent = nullptr)
    {
        return std::static_pointer_cast<T>(Make(className, name, parent));
    }
    // An action of the class under the owner's event list of that name, made under the owner.
    std::shared_ptr<CMgLogAction> LogOn(const Tovik::HierarchyObjectPtr& owner, const std::string& event,
                                        const std::string& name);
};

} // namespace MinigameTest
