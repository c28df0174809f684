// Bound functions, callers, delegates and event instances: binding by name and signature, firing with its
// result codes, the event list of an object, and firing while the called functions rewire or drop things.
#include "panel_fixture.h"

#include "reflection/function_bind.h"
#include "reflection/trigger.h"

using namespace Tovik;
using TovikTest::RegisteredPanel;

namespace {

// The argument travels as a pointer to this function's own copy of the vector, so it is valid only
// until the firing returns.
int Fire(CRttiClass& object, const char* event, vec2 at = vec2{})
{
    return FireEventWithArg(&object, event, &at);
}

} // namespace

TEST(ReflectionEvent, ConnectByNameAndFire)
{
    RegisteredPanel source, target;
    EXPECT_EQ(source->FireTrigger("OnClick"), FIRE_NO_INSTANCE);
    EXPECT_EQ(Fire(*source.panel, "OnClick"), FIRE_NO_INSTANCE);
    // Neither firing above made an instance; an unconnected event stays out of the object's list.
    EXPECT_EQ(source->GetTrigger("OnClick"), nullptr);

    ASSERT_TRUE(source->ConnectTrigger("OnClick", target.panel, "Play"));
    ASSERT_TRUE(source->ConnectTrigger("OnClick", target.panel, "Show"));
    // The count is of event instances, not connections: both functions hang on the one OnClick
    // instance.
    EXPECT_EQ(source->GetTriggerCount(), 1u);
    EXPECT_EQ(Fire(*source.panel, "OnClick"), FIRE_CALLED);
    EXPECT_EQ(target->m_plays, 1);
    EXPECT_EQ(target->m_shows, 1);
    EXPECT_EQ(target->m_lastSender, source.panel.get());

    // One argument needs two entries; a short list calls nothing.
    auto trigger = source->GetTrigger("OnClick");
    EXPECT_EQ(trigger->Fire(1, nullptr), FIRE_SHORT_ARGS);
    EXPECT_EQ(source->FireTrigger("OnClick"), FIRE_SHORT_ARGS);
    // Still 1 from the firing above, so neither short firing reached Play.
    EXPECT_EQ(target->m_plays, 1);
}

TEST(ReflectionEvent, RefusedConnections)
{
    RegisteredPanel source, target;
    // No such function, a function of a signature the event cannot call, no target.
    EXPECT_FALSE(source->ConnectTrigger("OnClick", target.panel, "Missing"));
    // OnHide passes no argument, so it has nothing to give the bool that UseObject takes.
    EXPECT_FALSE(source->ConnectTrigger("OnHide", target.panel, "UseObject"));
    EXPECT_FALSE(source->ConnectTrigger("OnClick", nullptr, "Play"));
    EXPECT_FALSE(source->ConnectTrigger("NoSuchEvent", target.panel, "Play"));
    // A refused connection must not leave an empty instance behind, even for an event the class
    // does have.
    EXPECT_EQ(source->GetTriggerCount(), 0u);
    // A void(bool) event takes void() and void(bool) functions.
    EXPECT_TRUE(source->ConnectTrigger("OnCheckboxToggled", target.panel, "UseObject"));
    EXPECT_TRUE(source->ConnectTrigger("OnCheckboxToggled", target.panel, "Play"));
    bool on = true;
    EXPECT_EQ(FireEventWithArg(source.panel.get(), "OnCheckboxToggled", &on), FIRE_CALLED);
    EXPECT_TRUE(target->m_lastUse);
    EXPECT_EQ(target->m_plays, 1);
}

TEST(ReflectionEvent, UnregisteredTargetIsSkippedUntilRegistered)
{
    RegisteredPanel source;
    RegisteredPanel target(0, false);
    ASSERT_TRUE(source->ConnectTrigger("OnHide", target.panel, "Play"));
    // The instance and its connection exist here, which is why the result is not FIRE_NO_INSTANCE.
    // The connection is kept while its target can't be found, so registering the panel below is
    // enough to make it work.
    EXPECT_EQ(source->FireTrigger("OnHide"), FIRE_NONE_CALLED);
    EXPECT_EQ(target->m_plays, 0);
    ObjectRegistry::Register(target.key, target.panel);
    EXPECT_EQ(source->FireTrigger("OnHide"), FIRE_CALLED);
    EXPECT_EQ(target->m_plays, 1);
}

TEST(ReflectionEvent, OnceDisconnectAndRemove)
{
    RegisteredPanel source, target;
    EXPECT_TRUE(source->ConnectTrigger("OnHide", target.panel, "Play"));
    // ConnectTrigger does not look for duplicates: the same pair is stored twice, and one firing
    // then runs Play twice.
    EXPECT_TRUE(source->ConnectTrigger("OnHide", target.panel, "Play"));
    EXPECT_EQ(source->FireTrigger("OnHide"), FIRE_CALLED);
    EXPECT_EQ(target->m_plays, 2);
    // The once form finds the existing pair, adds nothing and still reports true; the count stays
    // at 2 rather than becoming 3.
    EXPECT_TRUE(source->ConnectTriggerOnce("OnHide", target.panel, "Play"));
    EXPECT_EQ(source->GetTrigger("OnHide")->GetConnectionCount(), 2u);
    // With two equal connections the search gives the index of the first.
    EXPECT_EQ(source->GetTrigger("OnHide")->FindConnection(target.panel, "Play"), 0);

    EXPECT_FALSE(source->DisconnectTrigger("OnHide", target.panel, "Show"));
    // Each call takes away a single connection, so the duplicate made above needs a second call.
    EXPECT_TRUE(source->DisconnectTrigger("OnHide", target.panel, "Play"));
    EXPECT_TRUE(source->DisconnectTrigger("OnHide", target.panel, "Play"));
    // The last connection gone, the instance leaves the list.
    EXPECT_EQ(source->GetTrigger("OnHide"), nullptr);
    EXPECT_EQ(source->GetTriggerCount(), 0u);

    EXPECT_TRUE(source->ConnectTrigger("OnHide", target.panel, "Play"));
    // This drops the instance together with the connection it still holds; the second call finds
    // nothing to remove and reports false.
    EXPECT_TRUE(source->RemoveTrigger("OnHide"));
    EXPECT_FALSE(source->RemoveTrigger("OnHide"));
}

TEST(ReflectionEvent, NewInstancesGoFirstAndCopyNeedsTheSameSignature)
{
    RegisteredPanel a, b, target;
    a->ConnectTrigger("OnHide", target.panel, "Play");
    a->ConnectTrigger("OnClick", target.panel, "Play");
    // OnHide was connected first but sits at index 1, because the later OnClick instance was put
    // in front of it. Code that holds an index must expect it to shift when another event gets its
    // first connection.
    EXPECT_EQ(a->GetTriggerAt(0)->GetName(), "OnClick");
    EXPECT_EQ(a->GetTriggerAt(1)->GetName(), "OnHide");
    EXPECT_EQ(a->GetTriggerAt(2), nullptr);

    // AcquireTrigger makes the instance when there is none, without needing a connection, and
    // hands back the same one when asked again.
    auto click = b->AcquireTrigger("OnClick");
    EXPECT_EQ(b->AcquireTrigger("OnClick"), click);
    // OnHide carries no argument and OnClick carries a vec2, so nothing is copied; the count of 1
    // below comes from the OnClick copy alone.
    EXPECT_FALSE(click->CopyConnections(a->GetTrigger("OnHide"), true));
    EXPECT_TRUE(click->CopyConnections(a->GetTrigger("OnClick"), false));
    EXPECT_EQ(click->GetConnectionCount(), 1u);
    EXPECT_EQ(click->GetConnection(1), nullptr);
    EXPECT_FALSE(click->RemoveConnection(1));
}

TEST(ReflectionEvent, FiringSurvivesRewiringAndLosingTheSender)
{
    RegisteredPanel target, other;
    {
        // A function that removes its own connection: the next one moves into its place and waits for the
        // next firing.
        RegisteredPanel source;
        source->ConnectTrigger("OnClick", target.panel, "Detach");
        source->ConnectTrigger("OnClick", other.panel, "Play");
        EXPECT_EQ(Fire(*source.panel, "OnClick"), FIRE_CALLED);
        // Detach counts as a play too, so 1 here shows that it ran before its connection went.
        EXPECT_EQ(target->m_plays, 1);
        EXPECT_EQ(other->m_plays, 0);
        EXPECT_EQ(Fire(*source.panel, "OnClick"), FIRE_CALLED);
        EXPECT_EQ(other->m_plays, 1);
    }
    {
        // A function that drops the sender's last owner mid-firing: the sender and its event stay alive
        // for the firing.
        auto sender = std::make_unique<RegisteredPanel>();
        sender->panel->ConnectTrigger("OnHide", target.panel, "DropSender");
        sender->panel->ConnectTrigger("OnHide", other.panel, "Play");
        // The weak pointer sees when the sender dies without keeping it alive itself.
        std::weak_ptr<CTestPanel> watch = sender->panel;
        g_panelKeepAlive = sender->panel;
        // Taken before the resets below, since afterwards no local owner is left to get the
        // pointer from. From then on g_panelKeepAlive holds the sender until DropSender lets go.
        CRttiClass* raw = sender->panel.get();
        sender->panel.reset();
        sender.reset();
        EXPECT_EQ(raw->FireTrigger("OnHide"), FIRE_CALLED);
        // One play came from the first block and one from this firing, so the connection after
        // DropSender was still called.
        EXPECT_EQ(other->m_plays, 2);
        // The hold on the sender ends with the firing, so raw must not be used from here on.
        EXPECT_TRUE(watch.expired());
    }
}

TEST(ReflectionDelegate, BindCopyAndRelease)
{
    RegisteredPanel target;
    Function<void(bool)> use;
    EXPECT_FALSE(use.IsBound());
    EXPECT_EQ(use.GetFunctionName(), "");
    EXPECT_EQ(use.GetTargetKey(), GetNullGuid());
    // With false the delegate only reports the caller it has; with true it makes one if there is
    // none.
    EXPECT_EQ(use.GetCaller(false), nullptr);
    EXPECT_NE(use.GetCaller(true), nullptr);
    EXPECT_TRUE(target->BindFunction("UseObject", use));
    EXPECT_TRUE(use.IsBound());
    EXPECT_EQ(use.GetFunctionName(), "UseObject");
    EXPECT_EQ(use.GetTargetKey(), target.key);

    bool on = true;
    // The bool goes second and by address; the entry before it is not the function's own argument
    // and may be null here.
    CallDelegate2(use, nullptr, &on);
    EXPECT_EQ(target->m_useCalls, 1);
    EXPECT_TRUE(target->m_lastUse);

    CallerBase* caller = use.GetCaller(false);
    {
        // Copying a delegate shares its caller instead of making another, so the count goes from 1
        // to 2. Resetting the first gives back only its own share, and the raw caller pointer
        // stays usable while the copy lives.
        Function<void(bool)> copy = use;
        EXPECT_EQ(caller->GetRefCount(), 2);
        use.Reset();
        EXPECT_TRUE(copy.IsBound());
        EXPECT_EQ(caller->GetRefCount(), 1);
    }
    // A void() delegate refuses a void(bool) function; a bool() delegate takes only bool results.
    Function<void()> play;
    EXPECT_FALSE(target->BindFunction("UseObject", play));
    // Handing a delegate the caller it already holds reports false.
    EXPECT_FALSE(play.SetCaller(play.GetCaller(true)));
    EXPECT_TRUE(target->BindFunction("Play", play));
    Function<bool()> ready;
    EXPECT_FALSE(target->BindFunction("Play", ready));
    ASSERT_TRUE(target->BindFunction("IsReady", ready));
    // IsReady answers from m_count: false at the fixture's starting value, true once it is 2.
    EXPECT_FALSE(CallDelegate1(ready, nullptr));
    target->m_count = 2;
    EXPECT_TRUE(CallDelegate1(ready, nullptr));
    EXPECT_TRUE(play.SetCaller(nullptr));
    EXPECT_FALSE(play.IsBound());

    // The type depends on the signature alone: this delegate was reset above and still matches a
    // fresh one.
    EXPECT_EQ(use.GetFunctionType(), Function<void(bool)>().GetFunctionType());
    EXPECT_NE(use.GetFunctionType(), play.GetFunctionType());
}

TEST(ReflectionDelegate, TargetComesAndGoes)
{
    Function<void()> play;
    ZULL_GUID key;
    {
        RegisteredPanel target;
        key = target.key;
        ASSERT_TRUE(target->BindFunction("Play", play));
        EXPECT_TRUE(play.IsBound());
        // An object of another class under the key is not a target.
    }
    // The delegate outlives its target and looks it up by key, so it turns unbound by itself once
    // the panel is gone. The call below must then simply return.
    EXPECT_FALSE(play.IsBound());
    CallDelegate1(play, nullptr);
    auto other = CTestOther::GetStaticClass()->CreateInstance(key, "");
    ObjectRegistry::Register(key, other);
    EXPECT_FALSE(play.IsBound());
    // No fixture owns this entry, so it is removed by hand; left in, it would stay registered
    // under the key for later tests.
    ObjectRegistry::Unregister(key);
}

TEST(ReflectionFunction, SignaturesAndInvoke)
{
    // No panel fixture exists yet, so reflection is set up here before the class is asked for its
    // functions.
    TovikTest::InitReflectionOnce();
    auto cls = CTestPanel::GetStaticClass();
    EXPECT_EQ(cls->FindFunction("Play")->GetSignatureText(), "0.void Play()");
    EXPECT_EQ(cls->FindFunction("UseObject")->GetSignatureText(), "0.void UseObject(0.bool)");
    // The call information is not a published parameter.
    auto show = cls->FindFunction("Show");
    EXPECT_EQ(show->GetSignatureText(), "0.void Show()");
    EXPECT_EQ(show->GetFunctionType(), cls->FindFunction("Play")->GetFunctionType());
    EXPECT_TRUE(show->Finish());

    // Invoke needs the flag bit 2, which no registration sets; with it, texts convert.
    RegisteredPanel target;
    std::string texts[] = {"t"};
    EXPECT_FALSE(cls->FindFunction("UseObject")->Invoke(texts, 1, target.panel.get()));
    EXPECT_EQ(target->m_useCalls, 0);
    // This definition stands apart from the one the class registered, so its flag leaves the
    // shared UseObject unchanged.
    auto invokable = MakeFunctionDef("UseObject", &CTestPanel::UseObject, 2);
    ASSERT_TRUE(invokable->Finish());
    // The result is false although the call is made, so the counter is what tells a call from a
    // refusal.
    EXPECT_FALSE(invokable->Invoke(texts, 1, target.panel.get()));
    EXPECT_EQ(target->m_useCalls, 1);
    EXPECT_TRUE(target->m_lastUse);
    EXPECT_FALSE(invokable->Invoke(texts, 0, target.panel.get()));
    auto other = CTestOther::GetStaticClass()->CreateInstance(GetNullGuid(), "");
    EXPECT_FALSE(invokable->Invoke(texts, 1, other.get()));
    // Still 1: neither the missing text nor the object of another class led to a call.
    EXPECT_EQ(target->m_useCalls, 1);
}

TEST(ReflectionEvent, ConnectDelegateSharesTheCaller)
{
    RegisteredPanel source, target;
    Function<void(vec2)> onClick;
    // Play takes no argument, yet binds to a delegate that carries one; the vector is just not
    // passed on.
    ASSERT_TRUE(target->BindFunction("Play", onClick));
    auto click = source->AcquireTrigger("OnClick");
    ASSERT_TRUE(click->ConnectDelegate(&onClick));
    EXPECT_EQ(click->GetConnection(0)->GetCaller(false), onClick.GetCaller(false));
    // A void() delegate cannot carry the click's argument; an unbound delegate has nothing to share.
    Function<void()> play;
    // Play binds here, so the refusal below comes from the signature and not from a missing
    // target.
    target->BindFunction("Play", play);
    EXPECT_FALSE(click->ConnectDelegate(&play));
    Function<void(vec2)> unbound;
    EXPECT_FALSE(click->ConnectDelegate(&unbound));
    EXPECT_EQ(click->GetConnectionCount(), 1u);
    vec2 at{};
    EXPECT_EQ(FireEventWithArg(source.panel.get(), "OnClick", &at), FIRE_CALLED);
    EXPECT_EQ(target->m_plays, 1);
}
