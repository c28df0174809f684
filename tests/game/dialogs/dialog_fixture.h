// Fixture of the dialog tests: the running engine with a small project (a menu map with a 2D scene and a
// dialogs map holding the dialogs the case gives), the player data in a scratch folder, a log object whose
// functions record the dialogs' triggers, and frames, keys and clicks through the real input routing.
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "support/test_engine.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tovik {
class CHierarchy;
class CProject;
class CProfileManager;
struct SEventCallInfo;

// Records "<sender name>:<what>" for every trigger connected to one of its functions.
class CDialogTestLog : public CHierarchyObject {
    TOVIK_CLASS(CDialogTestLog, CHierarchyObject)
public:
    void Accepted(const SEventCallInfo& info) { Add(info, "accept"); }
    void Cancelled(const SEventCallInfo& info) { Add(info, "cancel"); }
    void DialogHidden(const SEventCallInfo& info) { Add(info, "dialoghide"); }
    void WentHome(const SEventCallInfo& info) { Add(info, "home"); }
    void Add(const SEventCallInfo& info, const char* what);

    static std::vector<std::string>& Lines();
};
} // namespace Tovik

namespace DialogTest {

// Engine keys.
constexpr int kEnter = 19, kEscape = 23;

class DialogEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the project: the menu map holds "Scene" with the given children, the dialogs map the given
    // objects under its root; game variables as given. In game, the map is a location of the game's content
    // instead of the main menu, so a game runs while it is shown.
    void StartGame(const std::string& dialogs, const std::string& menuChildren = "",
                   const std::string& variables = "{}", bool inGame = false);
    std::shared_ptr<Tovik::CHierarchy> Menu() const;
    std::shared_ptr<Tovik::CHierarchy> DialogsMap() const;
    template <class T> std::shared_ptr<T> InDialogs(const std::string& path) const
    {
        return Tovik::CastByClassDescriptor<T>(FindInDialogs(path));
    }
    template <class T> std::shared_ptr<T> InMenu(const std::string& path) const
    {
        return Tovik::CastByClassDescriptor<T>(FindInMenu(path));
    }
    Tovik::HierarchyObjectPtr FindInDialogs(const std::string& path) const;
    Tovik::HierarchyObjectPtr FindInMenu(const std::string& path) const;
    // Connects the dialog's triggers "OnAccept", "OnCancel", "OnDialogHide" and "OnHide" to the log.
    void Watch(const Tovik::HierarchyObjectPtr& dialog);
    std::vector<std::string>& Log() const { return Tovik::CDialogTestLog::Lines(); }

    // Frames of a sixtieth of a second of the whole project (input routing, then the active map).
    void Frames(int count);
    void Press(int key);
    void Type(const std::string& text);
    // Moves the pointer onto the object's world position and clicks there.
    void Click(const Tovik::HierarchyObjectPtr& object);
    void ClickAt(const Tovik::vec2& at);

    std::shared_ptr<Tovik::CProfileManager> Profiles() const;
    // The profile folder as the operating system names it, ending in '/'.
    std::string ProfileFolder() const;
    std::vector<std::string> ProfileNames() const;
    // A fresh profile manager reading the folder, as after a restart of the game.
    std::shared_ptr<Tovik::CProfileManager> RestartProfiles();

    TovikTest::TestEngine engine;
    std::shared_ptr<Tovik::CProject> project;
    std::shared_ptr<Tovik::CDialogTestLog> log;

private:
    std::optional<TovikTest::ScopedDataHome> m_dataHome;
};

// A widget square of the given size at a position.
std::string Box(const std::string& x, const std::string& y, const std::string& size = "40");

} // namespace DialogTest
