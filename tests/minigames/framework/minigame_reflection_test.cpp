// The reflection of the collected minigame types: references and callers that look up through the minigames
// library, clone-and-cast, the plain number and widget lists of the boards, the six shapes of published
// functions called through their callers, and a derived class's field that shadows a base field.
#include "minigame_fixture.h"

#include "core/stream_memory.h"
#include "hierarchy/clone_as.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "support/log_counter.h"
#include "support/test_engine.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cstring>

namespace MinigameReflectionTest {

using namespace Tovik;

// A piece of a collected minigame: references to it and callers of its functions look up through the
// minigames library. It carries the plain lists of the boards and one function of every published shape.
class CReflectedPiece : public CMinigameObject {
    TOVIK_CLASS(CReflectedPiece, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    void Block() { calls.push_back("Block"); }
    // The sender is cast because the call info may carry none, or one that is no hierarchy object.
    // In both cases the cast gives null and the entry reads "nobody".
    void SicklePressed(const SEventCallInfo& info)
    {
        auto sender = std::dynamic_pointer_cast<CHierarchyObject>(info.sender);
        calls.push_back("SicklePressed by " + (sender ? sender->GetName() : std::string("nobody")));
    }
    void TilePressed(vec2 at) { calls.push_back("TilePressed " + Vec2ToString(at)); }
    void ReceiveCustomValue(const std::string& value) { calls.push_back("ReceiveCustomValue " + value); }
    // The event hands over a pointer, so a null gesture is possible. It is logged as "none" and
    // never dereferenced, and OnMGOGrabStart does the same for its own gesture type.
    void SickleCheckFocus(const SEventCallInfo&, SDragGestureEventInfo* drag)
    {
        calls.push_back(drag ? "SickleCheckFocus " + Vec2ToString(drag->position) : "SickleCheckFocus none");
    }
    void OnMGOGrabStart(const SEventCallInfo&, SGrabGestureEventInfo* grab)
    {
        calls.push_back(grab ? "OnMGOGrabStart " + Vec2ToString(grab->position) : "OnMGOGrabStart none");
    }

    // Every published function appends one entry here in the order of the calls, so comparing the
    // whole list checks order, arguments and number of calls at once.
    std::vector<std::string> calls;
    std::vector<float> m_desiredDegrees;
    std::vector<float> m_footRot;
    // Unsigned in memory, yet its text form takes and gives negative numbers: "-1" is stored as
    // 0xFFFFFFFF and written back as "-1".
    std::vector<unsigned int> m_resetState;
    // Widgets are held by shared pointer. The field takes and gives no text, and its binary form
    // is a bare count of zero, so the entries do not outlive a save and load.
    std::vector<std::shared_ptr<CWidget>> m_blockHomeVec;
    // Published right after the widget list. The binary save test checks it to see that the list's
    // zero count does not disturb the other fields.
    int m_after = 0;
    reference_ptr<CReflectedPiece> m_partner;
    std::vector<reference_ptr<CReflectedPiece>> m_links;
};

// A piece of another class.
class COtherPiece : public CMinigameObject {
    TOVIK_CLASS(COtherPiece, CMinigameObject)
};

// Raises events of each published argument shape.
class CShapeSender : public CHierarchyObject {
    TOVIK_CLASS(CShapeSender, CHierarchyObject)
};

// A minigame whose own "Finished" shadows the base's.
class CShadowingMinigame : public CBaseMinigame {
    TOVIK_CLASS(CShadowingMinigame, CBaseMinigame)
public:
    // Stored apart from the base's flag, although both are published as "Finished".
    bool m_ownFinished = false;
    // The qualified call asks the base itself, so a test can tell the base's state from
    // m_ownFinished.
    bool BaseFinished() const { return CBaseMinigame::IsFinished(); }
};

// The tests and ConnectTrigger find members by these texts, not by their C++ names, so changing
// one here means changing each lookup of it below.
TOVIK_IMPLEMENT_CLASS(CReflectedPiece, 0)
{
    bind.Field("Desired Degrees", &CReflectedPiece::m_desiredDegrees).CharParam(1).Step(0.1f);
    bind.Field("Foot Rot", &CReflectedPiece::m_footRot);
    bind.Field("Reset state", &CReflectedPiece::m_resetState);
    bind.Field("blockHomeVec", &CReflectedPiece::m_blockHomeVec);
    bind.Field("After", &CReflectedPiece::m_after);
    bind.Field("Partner", &CReflectedPiece::m_partner);
    bind.Field("Links", &CReflectedPiece::m_links);
    bind.Function(MakeFunctionDef("Block", &CReflectedPiece::Block));
    bind.Function(MakeFunctionDef("SicklePressed", &CReflectedPiece::SicklePressed));
    bind.Function(MakeFunctionDef("TilePressed", &CReflectedPiece::TilePressed));
    bind.Function(MakeFunctionDef("ReceiveCustomValue", &CReflectedPiece::ReceiveCustomValue));
    bind.Function(MakeFunctionDef("SickleCheckFocus", &CReflectedPiece::SickleCheckFocus));
    bind.Function(MakeFunctionDef("OnMGOGrabStart", &CReflectedPiece::OnMGOGrabStart));
}

TOVIK_IMPLEMENT_CLASS(COtherPiece, 0) {}

TOVIK_IMPLEMENT_CLASS(CShapeSender, 0)
{
    // The argument list given to each event decides what may connect to it. "Plain" carries
    // nothing, so Block fits and TilePressed, which wants a vec2, is refused.
    bind.Event(MakeTriggerDef<void()>("Plain"));
    bind.Event(MakeTriggerDef<void(vec2)>("Point"));
    bind.Event(MakeTriggerDef<void(const std::string&)>("Text"));
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("Drag"));
    bind.Event(MakeTriggerDef<void(SGrabGestureEventInfo*)>("Grab"));
}

TOVIK_IMPLEMENT_CLASS(CShadowingMinigame, 0)
{
    // The name equals the base's on purpose. A lookup that starts at this class has to stop here
    // before it reaches the base field.
    bind.Field("Finished", &CShadowingMinigame::m_ownFinished);
}

} // namespace MinigameReflectionTest

namespace Tovik {
TOVIK_REFERENCE_FAMILY(MinigameReflectionTest::CReflectedPiece);
TOVIK_REFERENCE_VECTOR_FAMILY(MinigameReflectionTest::CReflectedPiece);
} // namespace Tovik

namespace MinigameReflectionTest {

// The static local runs its initializer once per process and keeps the answer, so a failed setup
// is not tried again but fails the SetUp of each later test in this fixture.
bool Ready()
{
    static const bool ready = [] {
        if (!MinigameTest::ClassesReady())
            return false;
        // These calls are made for their effect and their results are dropped. They come before
        // InitializeReflection so that the four test classes are already known when it runs.
        CReflectedPiece::GetStaticClass();
        COtherPiece::GetStaticClass();
        CShapeSender::GetStaticClass();
        CShadowingMinigame::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

class MinigameReflection : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override
    {
        // A failed ASSERT returns from SetUp at once, so the base fixture is not set up on classes
        // that are not ready.
        ASSERT_TRUE(Ready());
        MinigameFixture::SetUp();
    }

    // Looks only at CReflectedPiece. A missing name is recorded as a failure with the name in the
    // message, but the test goes on with the empty pointer that is returned.
    std::shared_ptr<CClassField> FieldOf(const std::string& name)
    {
        auto field = CReflectedPiece::GetStaticClass()->FindField(name);
        EXPECT_TRUE(field) << name;
        return field;
    }
};

// ---- References and callers without a core -------------------------------------------------------------

TEST_F(MinigameReflection, ReferencesResolveThroughTheLibraryCoreOnly)
{
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    auto other = Make("COtherPiece", "other");
    reference_ptr<CReflectedPiece> live;
    // Only the key is set, so there is no cached object yet and the first Lock has to look it up.
    live.SetKey(*piece->GetGuid());
    reference_ptr<CReflectedPiece> wrongClass;
    // The key belongs to an object that exists, which separates a target of the wrong class from a
    // target that is missing.
    wrongClass.SetKey(*other->GetGuid());
    reference_ptr<CReflectedPiece> nullKey;

    // Without a library nothing is found, not even a registered object.
    EXPECT_EQ(live.Lock(), nullptr);
    {
        MinigameTest::MinigameLibraryScope library;
        // The same reference missed just before the library was opened. Its success now shows that
        // a failed lookup is not remembered.
        EXPECT_EQ(live.Lock(), piece);
        EXPECT_TRUE(live.HasCachedObject());
        EXPECT_EQ(wrongClass.Lock(), nullptr);
        // An object of another class must not be left in the cache either, or a later Lock could
        // hand it out as a CReflectedPiece.
        EXPECT_FALSE(wrongClass.HasCachedObject());
        EXPECT_EQ(nullKey.Lock(), nullptr);

        // A copy of a locked reference keeps the cache; the text and binary forms keep the key.
        reference_ptr<CReflectedPiece> copy(live);
        EXPECT_TRUE(copy.HasCachedObject());
        EXPECT_EQ(copy.Lock(), piece);
        reference_ptr<CReflectedPiece> fromText;
        ReferenceFromGuidText(fromText, live.GetKeyText());
        EXPECT_FALSE(fromText.HasCachedObject());
        EXPECT_EQ(fromText.Lock(), piece);

        auto partner = MakeAs<CReflectedPiece>("CReflectedPiece", "partner");
        partner->m_partner = live;
        std::vector<unsigned char> bytes;
        CMemoryStreamWriter writer(bytes);
        ASSERT_EQ(FieldOf("Partner")->WriteBinary(partner.get(), writer), 20u);
        CMemoryStreamReader reader(bytes, "partner");
        // This piece gets nothing but the bytes, so its Lock can succeed only if the key came
        // through the binary form.
        auto loaded = MakeAs<CReflectedPiece>("CReflectedPiece", "loaded");
        EXPECT_EQ(FieldOf("Partner")->ReadBinary(loaded.get(), reader), 20u);
        EXPECT_EQ(loaded->m_partner.Lock(), piece);

        // A dead target: gone from its map and released, the reference answers empty.
        auto doomed = MakeAs<CReflectedPiece>("CReflectedPiece", "doomed");
        reference_ptr<CReflectedPiece> toDoomed(doomed);
        EXPECT_EQ(toDoomed.Lock(), doomed);
        // Both owners have to let go: the hierarchy here and the local pointer on the next line.
        // The Lock after that is empty only if the reference's cache does not keep the object
        // alive.
        h->GetRoot()->RemoveChild(doomed);
        doomed.reset();
        EXPECT_EQ(toDoomed.Lock(), nullptr);

        // A dead target drops the cache and is looked up again.
    }
    // After shutdown of the library the cache still answers for a live object, a miss finds nothing.
    reference_ptr<CReflectedPiece> fresh;
    // The library scope has closed by now. This reference was never locked while it was open, so
    // it has no cache to fall back on, although piece is still alive.
    fresh.SetKey(*piece->GetGuid());
    EXPECT_EQ(fresh.Lock(), nullptr);
}

TEST_F(MinigameReflection, CallersFindNoTargetWithoutACore)
{
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    auto sender = MakeAs<CShapeSender>("CShapeSender", "sender");
    // Connecting works without the library, since the target is looked up when the event fires.
    // The same connection therefore misses first and reaches piece once the library is open, with
    // no second connect.
    ASSERT_TRUE(sender->ConnectTrigger("Plain", piece, "Block"));
    EXPECT_EQ(sender->FireTrigger("Plain"), FIRE_NONE_CALLED);
    EXPECT_TRUE(piece->calls.empty());
    MinigameTest::MinigameLibraryScope library;
    EXPECT_EQ(sender->FireTrigger("Plain"), FIRE_CALLED);
    EXPECT_EQ(piece->calls, std::vector<std::string>{"Block"});
}

TEST_F(MinigameReflection, CloneAsOfAnObjectInNoHierarchyIsEmptyAndLogged)
{
    auto parent = Make("CMinigameObject", "parent");
    // Created straight from the class and given to no parent, unlike the objects from MakeAs, so
    // it belongs to no hierarchy.
    auto loose = CastByClass<CReflectedPiece>(
        CReflectedPiece::GetStaticClass()->CreateInstance(ZULL_GUID::Generate(), "loose"));
    ASSERT_TRUE(loose);
    TovikTest::ErrorLogCounter errors("CloneAs");
    EXPECT_EQ(CloneAs<CReflectedPiece>(loose, parent), nullptr);
    EXPECT_EQ(errors.errors(), 1);

    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    EXPECT_EQ(CloneAs<CReflectedPiece>(piece, HierarchyObjectPtr()), nullptr);
    auto clone = CloneAs<CReflectedPiece>(piece, parent);
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, piece);
    EXPECT_EQ(CloneAs<COtherPiece>(piece, parent), nullptr); // the clone stays, the caller gets nothing
    // Still the one error from the loose object: an empty parent and a clone of the wrong class
    // both give an empty result without logging under this filter.
    EXPECT_EQ(errors.errors(), 1);
}

// ---- Plain and widget lists ---------------------------------------------------------------------------

TEST_F(MinigameReflection, NumberListsTextForms)
{
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    struct Case {
        const char* field;
        const char* text;
        const char* written;
    };
    // Empty parts between separators are dropped, so "|1.5||2|" holds two numbers, while a part
    // that is no number keeps its place as 0. Floats are written with six significant digits,
    // which turns 0.1234567 into 0.123457.
    const Case cases[] = {
        {"Desired Degrees", "90|180.5|0.1", "90|180.5|0.1"},
        {"Desired Degrees", "0.1234567", "0.123457"},
        {"Foot Rot", "|1.5||2|", "1.5|2"},
        {"Foot Rot", "abc|3", "0|3"},
        {"Foot Rot", "", ""},
        {"Reset state", "-1|4", "-1|4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.text + "'");
        auto field = FieldOf(c.field);
        // The rows share one piece, so reading text must replace the list and not add to it.
        // Otherwise "abc|3" after "1.5|2" would be written as "1.5|2|0|3".
        ASSERT_TRUE(field->FromString(piece.get(), c.text, 0));
        // The preset text matters for the empty list: ToString has to overwrite it with an empty
        // string, not leave it alone.
        std::string out = "untouched";
        EXPECT_TRUE(field->ToString(piece.get(), out));
        EXPECT_EQ(out, c.written);
    }
    // The round trip above does not show what is stored, so the element itself is compared: -1
    // becomes the unsigned value with all 32 bits set.
    FieldOf("Reset state")->FromString(piece.get(), "-1", 0);
    EXPECT_EQ(piece->m_resetState, std::vector<unsigned int>{0xFFFFFFFFu});
}

TEST_F(MinigameReflection, NumberListsEditingAndBinaryForm)
{
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    piece->m_footRot = {1.0f, 2.0f};
    ASSERT_TRUE(FieldOf("Foot Rot")->InsertDefaultAt(piece.get(), 1));
    EXPECT_EQ(piece->m_footRot, (std::vector<float>{1.0f, 0.0f, 2.0f}));
    // A boxed value holds a list of its own with no object behind it. Pushing "7" and then
    // inserting a default at index 0 gives "0|7".
    auto boxed = FieldOf("Reset state")->CreateValue();
    ASSERT_TRUE(boxed);
    boxed->PushBackText("7");
    boxed->InsertDefaultAt(0);
    std::string boxedText;
    boxed->ToString(boxedText);
    EXPECT_EQ(boxedText, "0|7");

    // Three numbers: the count and three 4-byte elements, read back unchanged.
    piece->m_desiredDegrees = {90.0f, 180.5f, 0.1f};
    std::vector<unsigned char> bytes;
    CMemoryStreamWriter writer(bytes);
    // 4 bytes of count and 3 * 4 bytes of elements make 16.
    EXPECT_EQ(FieldOf("Desired Degrees")->WriteBinary(piece.get(), writer), 16u);
    ASSERT_EQ(bytes.size(), 16u);
    auto copy = MakeAs<CReflectedPiece>("CReflectedPiece", "copy");
    CMemoryStreamReader reader(bytes, "degrees");
    EXPECT_EQ(FieldOf("Desired Degrees")->ReadBinary(copy.get(), reader), 16u);
    EXPECT_EQ(copy->m_desiredDegrees, piece->m_desiredDegrees);
}

TEST_F(MinigameReflection, DamagedListCountsAreRefusedBeforeAnythingIsAllocated)
{
    // A count of a million over eight bytes of elements.
    for (const char* name : {"Desired Degrees", "Reset state", "Links"}) {
        SCOPED_TRACE(name);
        // 4 bytes for the count and 8 for the elements, room for two 4-byte numbers, while the
        // count written below claims 1,000,000 of them.
        std::vector<unsigned char> bytes(12, 0);
        const unsigned int count = 1000000;
        std::memcpy(bytes.data(), &count, 4);
        auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
        CMemoryStreamReader reader(bytes, "damaged");
        // Only the count is consumed. The reader gives up before the elements, and the list stays
        // empty instead of holding a part of them.
        EXPECT_EQ(FieldOf(name)->ReadBinary(piece.get(), reader), 4u);
        EXPECT_EQ(FieldOf(name)->Size(piece.get()), 0u);
    }
}

TEST_F(MinigameReflection, WidgetListsHaveNoTextAndAreWrittenAsCountZero)
{
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    auto home = MakeAs<CWidget>("CWidget", "home");
    piece->m_blockHomeVec = {home, home};
    auto field = FieldOf("blockHomeVec");
    std::string out = "untouched";
    EXPECT_FALSE(field->ToString(piece.get(), out));
    EXPECT_EQ(out, "untouched");
    EXPECT_FALSE(field->FromString(piece.get(), "1:2:3:4:5:6:7:8:9:10:11", 0));
    EXPECT_FALSE(field->PushBackText(piece.get(), "x", 0));
    // The refused calls must leave the list as it was: clearing it before refusing the text would
    // show here as 0.
    EXPECT_EQ(piece->m_blockHomeVec.size(), 2u);

    // A boxed copy shares the widgets.
    auto boxed = field->CreateValue();
    ASSERT_TRUE(boxed);
    // SetRaw and GetRaw pass the address of the whole vector without its type, so the cast below
    // has to name exactly the type of the field.
    boxed->SetRaw(&piece->m_blockHomeVec, 0);
    auto clone = boxed->Clone();
    EXPECT_EQ(static_cast<const std::vector<std::shared_ptr<CWidget>>*>(clone->GetRaw())->at(1), home);

    std::vector<unsigned char> bytes;
    CMemoryStreamWriter writer(bytes);
    EXPECT_EQ(field->WriteBinary(piece.get(), writer), 4u);
    // Two widgets are in the list, yet the count says zero, so a reader looks for no elements
    // after it.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST_F(MinigameReflection, AnObjectWithAWidgetListSurvivesABinarySave)
{
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    piece->m_blockHomeVec = {MakeAs<CWidget>("CWidget", "home")};
    piece->m_after = 7;
    piece->m_footRot = {2.5f};
    std::vector<unsigned char> bytes;
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    // The key is copied by value because the piece it belongs to is released before the loaded map
    // is searched.
    const ZULL_GUID key = *piece->GetGuid();
    piece.reset();
    // The first map is gone before the second is loaded, so whatever is found by the key was built
    // from the bytes.
    h->Shutdown();
    h.reset();
    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    auto loaded = CastByClass<CReflectedPiece>(copy->FindObjectByGuid(&key));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->m_blockHomeVec.empty());
    EXPECT_EQ(loaded->m_after, 7);
    EXPECT_EQ(loaded->m_footRot, std::vector<float>{2.5f});
    copy->Shutdown();
}

// ---- Callers of the six published shapes --------------------------------------------------------------

TEST_F(MinigameReflection, EachPublishedShapeIsCalledThroughItsCaller)
{
    MinigameTest::MinigameLibraryScope library;
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    auto sender = MakeAs<CShapeSender>("CShapeSender", "sender");
    // A function that wants an argument the event does not carry, or of another type, is refused.
    EXPECT_FALSE(sender->ConnectTrigger("Plain", piece, "TilePressed"));
    // Both events carry a pointer to a gesture record, but of different types, and the connection
    // is refused when it is made, not when the event fires.
    EXPECT_FALSE(sender->ConnectTrigger("Drag", piece, "OnMGOGrabStart"));
    EXPECT_FALSE(sender->ConnectTrigger("Grab", piece, "ReceiveCustomValue"));
    ASSERT_TRUE(sender->ConnectTrigger("Plain", piece, "Block"));
    // The call info is supplied by the call itself and does not count as an argument of the event,
    // so this function fits "Plain" just as Block does.
    ASSERT_TRUE(sender->ConnectTrigger("Plain", piece, "SicklePressed"));
    ASSERT_TRUE(sender->ConnectTrigger("Point", piece, "TilePressed"));
    ASSERT_TRUE(sender->ConnectTrigger("Text", piece, "ReceiveCustomValue"));
    ASSERT_TRUE(sender->ConnectTrigger("Drag", piece, "SickleCheckFocus"));
    ASSERT_TRUE(sender->ConnectTrigger("Grab", piece, "OnMGOGrabStart"));

    EXPECT_EQ(sender->FireTrigger("Plain"), FIRE_CALLED);
    vec2 at{3.0f, 4.0f};
    // FireEventWithArg takes the address of the argument. Here that is the address of the vec2
    // itself.
    EXPECT_EQ(FireEventWithArg(sender.get(), "Point", &at), FIRE_CALLED);
    std::string value = "left";
    EXPECT_EQ(FireEventWithArg(sender.get(), "Text", &value), FIRE_CALLED);
    SDragGestureEventInfo drag;
    drag.position = {5.0f, 6.0f};
    // This event's argument is itself a pointer, so the address of a pointer variable is passed.
    // With &drag the record's own bytes would be taken for the pointer.
    SDragGestureEventInfo* dragPointer = &drag;
    EXPECT_EQ(FireEventWithArg(sender.get(), "Drag", &dragPointer), FIRE_CALLED);
    SGrabGestureEventInfo grab;
    grab.position = {7.0f, 8.0f};
    SGrabGestureEventInfo* grabPointer = &grab;
    EXPECT_EQ(FireEventWithArg(sender.get(), "Grab", &grabPointer), FIRE_CALLED);

    const std::vector<std::string> expected = {"Block",
                                               "SicklePressed by sender",
                                               "TilePressed " + Vec2ToString(at),
                                               "ReceiveCustomValue left",
                                               "SickleCheckFocus " + Vec2ToString(drag.position),
                                               "OnMGOGrabStart " + Vec2ToString(grab.position)};
    // The order also shows that the two functions on "Plain" run as they were connected, and that
    // the refused connections left nothing behind to be called.
    EXPECT_EQ(piece->calls, expected);

    // The signature texts of the shapes.
    auto cls = CReflectedPiece::GetStaticClass();
    EXPECT_EQ(cls->FindFunction("Block")->GetSignatureText(), "0.void Block()");
    // The call info does not appear in the signature, so apart from the name this reads like
    // Block's.
    EXPECT_EQ(cls->FindFunction("SicklePressed")->GetSignatureText(), "0.void SicklePressed()");
    EXPECT_EQ(cls->FindFunction("TilePressed")->GetSignatureText(), "0.void TilePressed(0.vec2)");
    EXPECT_EQ(cls->FindFunction("ReceiveCustomValue")->GetSignatureText(),
              "0.void ReceiveCustomValue(6.string)");
    // The call info is left out here too, and the gesture is named without its pointer mark.
    EXPECT_EQ(cls->FindFunction("SickleCheckFocus")->GetSignatureText(),
              "0.void SickleCheckFocus(16.SDragGestureEventInfo)");
}

TEST_F(MinigameReflection, ACallerOfAnotherClassIsSkipped)
{
    MinigameTest::MinigameLibraryScope library;
    auto piece = MakeAs<CReflectedPiece>("CReflectedPiece", "piece");
    auto other = Make("COtherPiece", "other");
    auto sender = MakeAs<CShapeSender>("CShapeSender", "sender");
    ASSERT_TRUE(sender->ConnectTrigger("Plain", piece, "Block"));
    IFunction* connection = sender->GetTrigger("Plain")->GetConnection(0);
    ASSERT_TRUE(connection);
    CallerBase* caller = connection->GetCaller(true);
    ASSERT_TRUE(caller);
    // The new key leads to an object the library can find, so it is the class that keeps the
    // caller from binding.
    caller->SetTargetKey(*other->GetGuid());
    EXPECT_FALSE(caller->IsBound());
    // Losing the target leaves the function definition in place, which is why setting the old key
    // back is enough to bind again without a new connection.
    EXPECT_TRUE(caller->HasDef());
    EXPECT_EQ(sender->FireTrigger("Plain"), FIRE_NONE_CALLED);
    caller->SetTargetKey(*piece->GetGuid());
    EXPECT_TRUE(caller->IsBound());
}

// ---- Field shadowing ----------------------------------------------------------------------------------

TEST_F(MinigameReflection, ADerivedFieldShadowsTheBaseFieldOfTheSameName)
{
    auto game = MakeAs<CShadowingMinigame>("CShadowingMinigame", "game");
    auto field = CShadowingMinigame::GetStaticClass()->FindField("Finished");
    ASSERT_TRUE(field);
    // Both fields answer to the same name, so the address is compared to prove which of them was
    // found.
    EXPECT_EQ(field->GetAddress(game.get()), &game->m_ownFinished);
    auto property = game->FindProperty("Finished", "");
    ASSERT_TRUE(property);
    property->SetBool(true);
    EXPECT_TRUE(game->m_ownFinished);
    // The property found by name must write to the derived flag alone, and the base's stays false.
    EXPECT_FALSE(game->BaseFinished());

    // The XML, the binary form and the key are all taken while the game is alive, since the map is
    // torn down before either form is loaded.
    const std::string xml = MinigameTest::SaveMapXml(h);
    std::vector<unsigned char> bytes;
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    const ZULL_GUID key = *game->GetGuid();
    game.reset();
    h->Shutdown();
    h.reset();

    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        std::shared_ptr<CHierarchy> map;
        if (binary) {
            map = CHierarchy::Create(false);
            map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
        } else {
            map = MinigameTest::LoadMapXml(xml);
        }
        ASSERT_TRUE(map);
        auto loaded = CastByClass<CShadowingMinigame>(map->FindObjectByGuid(&key));
        ASSERT_TRUE(loaded);
        // The two flags differ on purpose. If loading put the value into the base's field, this
        // would be false and the next check would fail as well.
        EXPECT_TRUE(loaded->m_ownFinished);
        EXPECT_FALSE(loaded->BaseFinished());
        // Each round loads a map of its own and shuts it down before the next round loads the same
        // objects again.
        map->Shutdown();
    }
}

} // namespace MinigameReflectionTest
