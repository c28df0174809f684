// Stand-ins for what a map asks of the folders above the hierarchy (input, widgets, project, scenario,
// audio, texts), for tests: each stand-in has one function a question; a set function answers it, an unset
// one passes the question on to the answers installed before it (or, without them, answers false, empty or
// nothing). `ScopedAnswers<Fake>` installs a stand-in while it lives and puts the answers installed before
// back at its end.
#pragma once

#include "hierarchy/hierarchy_services.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TovikTest {

using Tovik::CHierarchy;
using Tovik::CHierarchyObject;

template <class Interface> class FakeAnswersBase : public Interface {
public:
    std::shared_ptr<Interface> previous;

protected:
    // Asks the set function, else the answers installed before, else gives the fallback.
    template <class R, class F, class Member, class... Args>
    R Ask(const F& function, Member member, R fallback, Args&&... args)
    {
        // The arguments are forwarded on one path only, so a moved argument is not used twice. A
        // set function ends the question here: the earlier answers do not hear of it.
        if (function)
            return function(std::forward<Args>(args)...);
        // The call through the member pointer is still virtual, so it reaches the override of
        // whatever object was installed before.
        if (previous)
            return ((*previous).*member)(std::forward<Args>(args)...);
        return fallback;
    }
    // The form for calls without a result: with neither a function nor earlier answers, the call
    // does nothing.
    template <class F, class Member, class... Args>
    void Tell(const F& function, Member member, Args&&... args)
    {
        if (function)
            function(std::forward<Args>(args)...);
        else if (previous)
            ((*previous).*member)(std::forward<Args>(args)...);
    }
};

class FakeHierarchyInput : public FakeAnswersBase<Tovik::IHierarchyInput> {
public:
    std::function<void(bool)> resetInput;
    std::function<bool()> isPickingBlocked;

    static std::shared_ptr<Tovik::IHierarchyInput> Install(std::shared_ptr<Tovik::IHierarchyInput> answers)
    {
        return Tovik::InstallHierarchyInput(std::move(answers));
    }
    void ResetInput(bool keepModifiers) override
    {
        Tell(resetInput, &IHierarchyInput::ResetInput, keepModifiers);
    }
    bool IsPickingBlocked() override
    {
        return Ask(isPickingBlocked, &IHierarchyInput::IsPickingBlocked, false);
    }
};

class FakeHierarchyWidgets : public FakeAnswersBase<Tovik::IHierarchyWidgets> {
public:
    using Object = std::shared_ptr<CHierarchyObject>;
    std::function<int(const CHierarchyObject&)> widgetInputState;
    std::function<void(const Object&)> forgetWidget;
    std::function<bool(const Object&)> isFading;
    std::function<void(const Object&, float)> fadeIn;
    std::function<void(const Object&, float)> fadeOut;
    std::function<void(const Object&, float)> setAlpha;
    std::function<void(const Object&)> mouseLeave;

    static std::shared_ptr<Tovik::IHierarchyWidgets>
    Install(std::shared_ptr<Tovik::IHierarchyWidgets> answers)
    {
        return Tovik::InstallHierarchyWidgets(std::move(answers));
    }
    int WidgetInputState(const CHierarchyObject& object) override
    {
        // R is deduced from the fallback, so the cast to int makes Ask return an int, as the
        // override does, and not the enumeration's type.
        return Ask(widgetInputState, &IHierarchyWidgets::WidgetInputState, int(Tovik::WIDGET_NONE), object);
    }
    void ForgetWidget(const Object& object) override
    {
        Tell(forgetWidget, &IHierarchyWidgets::ForgetWidget, object);
    }
    bool IsFading(const Object& object) override
    {
        return Ask(isFading, &IHierarchyWidgets::IsFading, false, object);
    }
    void FadeIn(const Object& object, float seconds) override
    {
        Tell(fadeIn, &IHierarchyWidgets::FadeIn, object, seconds);
    }
    void FadeOut(const Object& object, float seconds) override
    {
        Tell(fadeOut, &IHierarchyWidgets::FadeOut, object, seconds);
    }
    void SetAlpha(const Object& object, float alpha) override
    {
        Tell(setAlpha, &IHierarchyWidgets::SetAlpha, object, alpha);
    }
    void MouseLeave(const Object& object) override
    {
        Tell(mouseLeave, &IHierarchyWidgets::MouseLeave, object);
    }
};

class FakeHierarchyProject : public FakeAnswersBase<Tovik::IHierarchyProject> {
public:
    using Map = std::shared_ptr<CHierarchy>;
    std::function<void(const Map&, bool)> dialogOpened;
    std::function<void(const Map&, bool)> dialogStackChanged;
    std::function<std::shared_ptr<CHierarchyObject>(const Map&, const std::string&, int)> findTemplate;
    std::function<void(const Map&, const Tovik::SGameEventReport&)> reportGameEvent;
    std::function<void(const Map&, const std::string&)> registerMechanicsSound;
    std::function<bool(const Map&, const std::string&)> playMechanicsSound;
    std::function<bool(const Map&)> isFastForwarding;

    static std::shared_ptr<Tovik::IHierarchyProject>
    Install(std::shared_ptr<Tovik::IHierarchyProject> answers)
    {
        return Tovik::InstallHierarchyProject(std::move(answers));
    }
    void DialogOpened(const Map& map, bool stackWasEmpty) override
    {
        Tell(dialogOpened, &IHierarchyProject::DialogOpened, map, stackWasEmpty);
    }
    void DialogStackChanged(const Map& map, bool stackIsEmpty) override
    {
        Tell(dialogStackChanged, &IHierarchyProject::DialogStackChanged, map, stackIsEmpty);
    }
    std::shared_ptr<CHierarchyObject> FindTemplate(const Map& map, const std::string& name, int kind) override
    {
        // The empty pointer is spelled with its full type because Ask takes its return type from
        // it; a bare nullptr would not give a type the earlier answers' result converts to.
        return Ask(findTemplate, &IHierarchyProject::FindTemplate, std::shared_ptr<CHierarchyObject>(), map,
                   name, kind);
    }
    void ReportGameEvent(const Map& map, const Tovik::SGameEventReport& report) override
    {
        Tell(reportGameEvent, &IHierarchyProject::ReportGameEvent, map, report);
    }
    void RegisterMechanicsSound(const Map& map, const std::string& cue) override
    {
        Tell(registerMechanicsSound, &IHierarchyProject::RegisterMechanicsSound, map, cue);
    }
    bool PlayMechanicsSound(const Map& map, const std::string& cue) override
    {
        return Ask(playMechanicsSound, &IHierarchyProject::PlayMechanicsSound, false, map, cue);
    }
    bool IsFastForwarding(const Map& map) override
    {
        return Ask(isFastForwarding, &IHierarchyProject::IsFastForwarding, false, map);
    }
};

class FakeHierarchyAudio : public FakeAnswersBase<Tovik::IHierarchyAudio> {
public:
    std::function<std::shared_ptr<Tovik::CSoundInstance>(const std::string&)> playSound;

    static std::shared_ptr<Tovik::IHierarchyAudio> Install(std::shared_ptr<Tovik::IHierarchyAudio> answers)
    {
        return Tovik::InstallHierarchyAudio(std::move(answers));
    }
    std::shared_ptr<Tovik::CSoundInstance> PlaySound(const std::string& name) override
    {
        return Ask(playSound, &IHierarchyAudio::PlaySound, std::shared_ptr<Tovik::CSoundInstance>(), name);
    }
    // This question has no function to set: it goes straight to the earlier answers, and without
    // them the list stays as the caller passed it.
    void CollectSoundScriptFiles(const std::string& script, std::vector<std::string>& files) override
    {
        if (previous)
            previous->CollectSoundScriptFiles(script, files);
    }
};

class FakeHierarchyTexts : public FakeAnswersBase<Tovik::IHierarchyTexts> {
public:
    std::function<bool(const std::string&)> hasTextKey;

    static std::shared_ptr<Tovik::IHierarchyTexts> Install(std::shared_ptr<Tovik::IHierarchyTexts> answers)
    {
        return Tovik::InstallHierarchyTexts(std::move(answers));
    }
    bool HasTextKey(const std::string& key) override
    {
        return Ask(hasTextKey, &IHierarchyTexts::HasTextKey, false, key);
    }
};

// An empty tag type whose only use is to select the constructor that does not install.
struct DeferInstall {};
inline constexpr DeferInstall kDeferInstall{};

// A stand-in installed while this object lives (or, made with `kDeferInstall`, from Install() on, for a
// fixture whose set-up installs the folders' own answers first); `->` reaches its functions. Uninstalling, or
// the end of the object, puts back the answers installed before.
template <class Fake> class ScopedAnswers {
public:
    ScopedAnswers() : m_fake(std::make_shared<Fake>()) { Install(); }
    explicit ScopedAnswers(DeferInstall) : m_fake(std::make_shared<Fake>()) {}
    ~ScopedAnswers() { Uninstall(); }
    ScopedAnswers(const ScopedAnswers&) = delete;
    ScopedAnswers& operator=(const ScopedAnswers&) = delete;
    void Install()
    {
        if (!m_installed)
            m_fake->previous = Fake::Install(m_fake);
        m_installed = true;
    }
    void Uninstall()
    {
        if (m_installed)
            Fake::Install(std::move(m_fake->previous));
        m_installed = false;
    }
    // Works before Install and after Uninstall too, so a fixture using kDeferInstall can set its
    // functions ahead of time.
    Fake* operator->() const { return m_fake.get(); }
    Fake& operator*() const { return *m_fake; }

private:
    // Kept for the whole life of this object, so functions set on it survive Uninstall and answer
    // again after another Install.
    std::shared_ptr<Fake> m_fake;
    bool m_installed = false;
};

// Picking that is never blocked, for tests that route clicks without the engine's pointer and cursor.
class UnblockedPicking {
public:
    UnblockedPicking()
    {
        // Only this question is answered here; ResetInput still goes to the input answers
        // installed before.
        m_input->isPickingBlocked = [] { return false; };
    }

private:
    // Installs itself when constructed, before the constructor's body sets the function, and puts
    // the earlier input answers back when this object ends.
    ScopedAnswers<FakeHierarchyInput> m_input;
};

} // namespace TovikTest
