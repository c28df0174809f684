// Type records and the registry: numbering and kind-of, registration order, refused duplicates, aliases,
// function-type interning; and class set-up through the example classes.
#include "reflection_fixture.h"

#include "core/guid.h"
#include "core/stream_memory.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/function_def.h"
#include "reflection/serialize_binary.h"
#include "reflection/trigger.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Tovik {

// Three generations whose names shadow and overload their bases': the grandchild rebinds "Count" and
// "OnClick", the child overloads "Play" and adds names that sort before, between and after the base's.
class CLineageBase : public CRttiClass {
    // Holds the first generation's entries: two fields, one function and one event, which the
    // later generations inherit, overload or shadow.
    TOVIK_CLASS(CLineageBase, CRttiClass)
public:
    // Bound as "Count". A grandchild object also has m_ownCount under that reflected name, so the
    // two are separate storage, and the class asked decides which field a lookup returns.
    int m_count = 0;
    void Play() {}
};

class CLineageChild : public CLineageBase {
    TOVIK_CLASS(CLineageChild, CLineageBase)
public:
    int m_alpha = 0;
    int m_middle = 0;
    int m_zeta = 0;
    // Bound under the reflected name "Play", so its bool argument is what sets it apart from the
    // base's function; the C++ name plays no part in lookups.
    void PlayLooped(bool) {}
    void Stop() {}
};

class CLineageGrandchild : public CLineageChild {
    TOVIK_CLASS(CLineageGrandchild, CLineageChild)
public:
    int m_ownCount = 0;
};

// The binding order fixes the table positions: "Count" lands at index 0 and "Width" at index 1,
// and the lineage test reads both by index.
TOVIK_IMPLEMENT_CLASS(CLineageBase, 0)
{
    bind.Field("Count", &CLineageBase::m_count);
    // An event slot takes a place in the field table too. It belongs to the group "Events", so it
    // is found by group and name, not by the bare name.
    bind.EventSlot("Width");
    bind.Function(MakeFunctionDef("Play", &CLineageBase::Play));
    bind.Event(MakeTriggerDef<void()>("OnClick"));
}

TOVIK_IMPLEMENT_CLASS(CLineageChild, 0)
{
    bind.Field("Alpha", &CLineageChild::m_alpha);
    bind.Field("Middle", &CLineageChild::m_middle);
    bind.Field("Zeta", &CLineageChild::m_zeta);
    bind.Function(MakeFunctionDef("Play", &CLineageChild::PlayLooped));
    bind.Function(MakeFunctionDef("Stop", &CLineageChild::Stop));
    bind.Event(MakeTriggerDef<void()>("OnHide"));
    // "Apply" sorts before the base's "OnClick" and "OnHide" after it, and they are bound out of
    // alphabetical order, so a lookup that relied on binding order being sorted would fail here.
    bind.Event(MakeTriggerDef<void()>("Apply"));
}

TOVIK_IMPLEMENT_CLASS(CLineageGrandchild, 0)
{
    // Becomes field 5, after the base's two fields and the child's three. The base's "Count" stays
    // at index 0 and is not replaced.
    bind.Field("Count", &CLineageGrandchild::m_ownCount);
    // The signature differs from the base's void() event, yet the name alone decides what
    // FindTriggerDef returns for this class.
    bind.Event(MakeTriggerDef<void(bool)>("OnClick"));
}

} // namespace Tovik

using namespace Tovik;

namespace {

// Builds a class record by hand, with no C++ class behind it, and leaves registration to the
// caller. A null base makes a root record.
std::shared_ptr<CClassTypeInfo> MakeRecord(const std::string& name,
                                           const std::shared_ptr<CClassTypeInfo>& base)
{
    auto r = MakeClassTypeInfo(name, 8, nullptr, nullptr, nullptr, 0);
    if (base)
        r->SetBaseClass(base);
    return r;
}

} // namespace

TEST(ReflectionRegistry, KindOfAndDistanceFollowTheClassTree)
{
    // The made-up records go into a registry local to the test, not into the one that
    // InitReflectionOnce fills for the whole process.
    CRTTISystem sys;
    auto simple = MakeSimpleTypeInfo("testSimple", 4, PROP_INT, TYPE_INT32);
    auto root = MakeRecord("TRoot", nullptr);
    auto mid = MakeRecord("TMid", root);
    auto leaf = MakeRecord("TLeaf", mid);
    auto other = MakeRecord("TOther", root);
    // The subclass is registered before its base: the base is registered first on the way.
    ASSERT_TRUE(sys.RegisterType(leaf));
    ASSERT_TRUE(sys.RegisterType(simple));
    ASSERT_TRUE(sys.RegisterType(other));
    // Numbering runs once, after the registrations and before the kind-of checks. The
    // unregistering further down is not followed by another call, so UnregisterType has to leave
    // the kind-of answers right by itself.
    sys.NumberTypes();

    EXPECT_TRUE(root->IsRegistered());
    EXPECT_TRUE(leaf->IsKindOf(root.get()));
    EXPECT_TRUE(leaf->IsKindOf(mid.get()));
    EXPECT_TRUE(mid->IsKindOf(mid.get()));
    EXPECT_FALSE(mid->IsKindOf(leaf.get()));
    EXPECT_FALSE(other->IsKindOf(mid.get()));
    // A simple type stands outside the class tree: it is a kind of itself, but of no class, and no
    // class is a kind of it.
    EXPECT_FALSE(simple->IsKindOf(root.get()));
    EXPECT_FALSE(root->IsKindOf(simple.get()));
    EXPECT_TRUE(simple->IsKindOf(simple.get()));
    // The distance counts steps up the base chain: TLeaf to TMid to TRoot is 2. If the argument is
    // not at or above the record, as when TMid asks about TLeaf, the answer is -1.
    EXPECT_EQ(leaf->GetDistance(root), 2);
    EXPECT_EQ(leaf->GetDistance(mid), 1);
    EXPECT_EQ(mid->GetDistance(leaf), -1);
    EXPECT_EQ(root->GetChildCount(), 2);
    // Descendants include indirect ones: TMid, TLeaf and TOther make three, while just TMid and
    // TOther are direct children.
    EXPECT_EQ(root->GetDescendantCount(), 3);
    EXPECT_EQ(root->GetChildClass(0), other); // newest first
    EXPECT_EQ(root->GetChildClass(1), mid);
    // An index equal to the child count gives null, so a caller can walk the children until null.
    EXPECT_EQ(root->GetChildClass(2), nullptr);
    EXPECT_NE(simple->GetNumber(), root->GetNumber());
    EXPECT_TRUE(root->IsClassRecord());
    EXPECT_FALSE(simple->IsClassRecord());

    // Unregistering a class takes its subclasses out too and keeps the numbering consistent.
    EXPECT_TRUE(sys.UnregisterType(mid));
    EXPECT_FALSE(leaf->IsRegistered());
    // TLeaf went together with TMid, so the child count falls from 2 to 1 and the descendant count
    // from 3 to 1; TOther remains in both.
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->GetDescendantCount(), 1);
    EXPECT_TRUE(other->IsKindOf(root.get()));
}

TEST(ReflectionRegistry, DuplicateNamesAreRefusedAndAliasesResolve)
{
    CRTTISystem sys;
    auto a = MakeRecord("TDup", nullptr);
    auto b = MakeRecord("TDup", nullptr);
    EXPECT_TRUE(sys.RegisterType(a));
    // The name is what clashes, although the two records are different objects. The first one
    // registered keeps it, and the refused record stays unregistered.
    EXPECT_FALSE(sys.RegisterType(b));
    EXPECT_FALSE(b->IsRegistered());
    EXPECT_EQ(sys.FindClass("TDup"), a);

    auto current = MakeRecord("CNonWideScene2D", nullptr);
    ASSERT_TRUE(sys.RegisterType(current));
    // No AddAlias call comes before this lookup, so the registry has to know this name for
    // CNonWideScene2D by itself.
    EXPECT_EQ(sys.FindClass("CScene2D"), current);
    // The new name comes first and the registered name it leads to second.
    sys.AddAlias("TOldName", "TDup");
    EXPECT_EQ(sys.FindClass("TOldName"), a);
    EXPECT_EQ(sys.FindClass("tdup"), nullptr); // names are case-sensitive

    auto simple = MakeSimpleTypeInfo("testInt", 4, PROP_INT, TYPE_INT32);
    sys.RegisterType(simple);
    // FindClass passes over records that are not classes, so a simple type is reached through
    // FindType even when the name is right.
    EXPECT_EQ(sys.FindClass("testInt"), nullptr);
    EXPECT_EQ(sys.FindType("testInt"), simple);
}

TEST(ReflectionRegistry, GlobalRegistryHasTheSimpleTypesAndTheRootClass)
{
    TovikTest::InitReflectionOnce();
    auto i32 = FindTypeByName("int32");
    ASSERT_TRUE(i32);
    EXPECT_EQ(i32->GetTypeCode(), TYPE_INT32);
    EXPECT_EQ(FindClassByName("int32"), nullptr);
    auto root = FindClassByName("CRttiClass");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetClassFlags(), uint32_t(CLASS_NOT_LISTED));
    EXPECT_TRUE(FindClassByName("CExampleItem")->IsKindOf(root.get()));
    EXPECT_EQ(FindClassByName("CExampleItem")->GetBaseClass(), CExampleBase::GetStaticClass());
    EXPECT_EQ(FindTypeByName("string")->GetPropertyKind(), PROP_STRING);
    EXPECT_EQ(FindTypeByName("quaternion")->GetTypeCode(), TYPE_QUATERNION);
}

TEST(ReflectionFunctionTypes, AreInternedPerSignature)
{
    TovikTest::InitReflectionOnce();
    // A TypeRef pairs a modifier with a type, and both show in texts: modifier 0 prints as
    // "0.void" and MOD_CONST_REF as "6.string".
    TypeRef v{0, GetSimpleType(ST_VOID)};
    TypeRef b{0, GetSimpleType(ST_BOOL)};
    TypeRef i{0, GetSimpleType(ST_INT32)};
    // Differs from v in the modifier alone. The types built from the two must come out different,
    // which shows that the modifier is part of the interning key.
    TypeRef vConst{MOD_CONST_REF, GetSimpleType(ST_VOID)};
    auto vb1 = GetFunctionType(v, &b, 1);
    auto vb2 = GetFunctionType(v, &b, 1);
    auto vi = GetFunctionType(v, &i, 1);
    auto v0 = GetFunctionType(v, nullptr, 0);
    auto v6 = GetFunctionType(vConst, nullptr, 0);
    auto b0 = GetFunctionType(b, nullptr, 0);
    ASSERT_TRUE(vb1 && vi && v0 && v6 && b0);
    // Equal signatures give the same object, so comparing pointers is enough to compare
    // signatures.
    EXPECT_EQ(vb1, vb2);
    EXPECT_NE(vb1, vi);
    EXPECT_NE(v0, v6);
    TypeRef many[11];
    for (auto& m : many)
        m = b;
    // Ten arguments are the limit: eleven give null, while ten still give a type.
    EXPECT_EQ(GetFunctionType(v, many, 11), nullptr);
    EXPECT_TRUE(GetFunctionType(v, many, 10));
    // A TypeRef holds its type weakly. One whose type has expired cannot form a function type, and
    // its text is empty.
    TypeRef gone{0, std::weak_ptr<CTypeInfo>()};
    EXPECT_EQ(GetFunctionType(gone, nullptr, 0), nullptr);

    // Compatibility has a direction: void(bool) accepts void(), as if the extra argument were
    // dropped, but void() does not accept void(bool). The return types must agree, and bool does
    // not stand in for int32.
    EXPECT_TRUE(vb1->IsCompatible(v0));
    EXPECT_TRUE(vb1->IsCompatible(vb1));
    EXPECT_FALSE(v0->IsCompatible(vb1));
    EXPECT_FALSE(b0->IsCompatible(v0));
    EXPECT_FALSE(vb1->IsCompatible(vi));
    EXPECT_TRUE(vb1->IsSame(vb2));
    EXPECT_FALSE(vb1->IsSame(vi));
    EXPECT_EQ(TypeRef({6, GetSimpleType(ST_STRING)}).GetText(), "6.string");
    EXPECT_EQ(gone.GetText(), "");
}

namespace {
// A definition with fixed types, as the bound-function templates make them.
class CTestFunctionDef : public CFunctionDef {
public:
    CTestFunctionDef(const std::string& name, TypeRef ret, std::vector<TypeRef> args)
        : CFunctionDef(name, 0), m_ret(ret), m_argTypes(std::move(args))
    {
    }
    // Binding always fails here; the tests look at signatures and lookups and never call a
    // function through these definitions.
    bool Bind(IFunction&, const ZULL_GUID&) override { return false; }
    // Passes the stored types on as a pointer and a count. They are members because Finish runs
    // after the constructor has returned, when its arguments are gone.
    bool Finish() override { return FinishBase(nullptr, m_ret, m_argTypes.data(), int(m_argTypes.size())); }

private:
    TypeRef m_ret;
    std::vector<TypeRef> m_argTypes;
};

// A trigger definition that is given its finished function type instead of deriving it from a
// template argument. A null type makes BindSignature fail.
class CTestTriggerDef : public CTriggerDef {
public:
    CTestTriggerDef(const std::string& name, std::shared_ptr<CFunctionType> type) : CTriggerDef(name)
    {
        m_functionType = std::move(type);
    }
    bool BindSignature() override { return m_functionType != nullptr; }
};
} // namespace

TEST(ReflectionFunctionTypes, DefinitionsFinishWithSignatureAndChainOverloads)
{
    TovikTest::InitReflectionOnce();
    TypeRef v{0, GetSimpleType(ST_VOID)};
    TypeRef s{MOD_CONST_REF, GetSimpleType(ST_STRING)};
    TypeRef b{0, GetSimpleType(ST_BOOL)};
    auto play = std::make_shared<CTestFunctionDef>("Play", v, std::vector<TypeRef>{});
    auto playB = std::make_shared<CTestFunctionDef>("Play", v, std::vector<TypeRef>{b});
    auto setText = std::make_shared<CTestFunctionDef>("SetText", v, std::vector<TypeRef>{s});
    // Its return TypeRef names no type, so the signature cannot be completed. AddFunction refuses
    // it below, and the function count stays at 3.
    auto broken = std::make_shared<CTestFunctionDef>("Broken", TypeRef{}, std::vector<TypeRef>{});
    // Numbers are handed out at construction, one after another. Creating another function
    // definition between play and playB would break this check.
    EXPECT_EQ(playB->GetNumber(), play->GetNumber() + 1);

    auto cls = MakeClassTypeInfo("TFunctions", 8, nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(cls->AddFunction(play));
    // Added after play on purpose: the order makes playB the newest "Play" and links it back to
    // play through GetPreviousDefinition.
    EXPECT_TRUE(cls->AddFunction(playB));
    EXPECT_TRUE(cls->AddFunction(setText));
    EXPECT_FALSE(cls->AddFunction(broken));
    EXPECT_EQ(cls->GetFunctionCount(), 3u);
    EXPECT_EQ(cls->GetFunction(3), nullptr);
    EXPECT_EQ(play->GetSignatureText(), "0.void Play()");
    EXPECT_EQ(setText->GetSignatureText(), "0.void SetText(6.string)");
    EXPECT_EQ(cls->FindFunctionBySignature("0.void Play(0.bool)"), playB);
    EXPECT_EQ(playB->GetPreviousDefinition(), play);
    // By name the newest wins; with a type, the exact type first, then an accepted one.
    EXPECT_EQ(cls->FindFunction("Play"), playB);
    EXPECT_EQ(cls->FindFunction("Play", play->GetFunctionType()), play);
    EXPECT_EQ(cls->FindFunction("Play", playB->GetFunctionType()), playB);
    // The name exists, but its one definition takes a const string reference. For void(bool) that
    // is neither an exact match nor an accepted one, so nothing is returned.
    EXPECT_EQ(cls->FindFunction("SetText", playB->GetFunctionType()), nullptr);
    EXPECT_EQ(cls->FindFunction("Missing"), nullptr);
    EXPECT_EQ(play->GetArgumentType(0), nullptr);
    ASSERT_NE(setText->GetArgumentType(0), nullptr);
    EXPECT_EQ(setText->GetArgumentType(0)->GetText(), "6.string");

    auto onClick = std::make_shared<CTestTriggerDef>("OnClick", play->GetFunctionType());
    auto plain = std::make_shared<CTriggerDef>("OnNothing");
    EXPECT_EQ(onClick->GetNumber() + 1, plain->GetNumber());
    EXPECT_EQ(cls->AddTrigger(onClick), onClick);
    // A plain CTriggerDef has no signature, so the class refuses it and returns null; an accepted
    // trigger is handed back itself. The count below therefore stays at 1.
    EXPECT_EQ(cls->AddTrigger(plain), nullptr);
    EXPECT_EQ(cls->GetTriggerDefCount(), 1u);
    EXPECT_EQ(cls->GetTriggerDef(1), nullptr);
    EXPECT_EQ(onClick->GetOwnerClass(), cls);
    EXPECT_EQ(cls->FindTriggerDef("OnClick"), onClick);
}

TEST(ReflectionClassSetup, TablesInheritBaseFieldsFirst)
{
    TovikTest::InitReflectionOnce();
    auto item = CExampleItem::GetStaticClass();
    auto base = CExampleBase::GetStaticClass();
    ASSERT_TRUE(item->IsSetUp());
    ASSERT_TRUE(base->IsSetUp());
    EXPECT_EQ(base->GetFieldCount(), 3u);
    // The three inherited fields come first and the fifteen own ones after them, so the first own
    // field, "Mask", has index 3.
    ASSERT_EQ(item->GetFieldCount(), 3u + 15u);
    EXPECT_EQ(item->GetOwnFieldCount(), 15u);
    EXPECT_EQ(item->GetField(0)->GetName(), "Count");
    EXPECT_EQ(item->GetField(3)->GetName(), "Mask");
    EXPECT_EQ(item->GetField(3)->GetIndex(), 3);
    // The inherited entry is the same field object, not a copy. Anything stored in it, such as the
    // default value, is shared by both classes.
    EXPECT_EQ(item->GetField(0), base->GetField(0));
    EXPECT_EQ(item->FindField("Count"), base->GetField(0));
    EXPECT_EQ(base->FindField("Mask"), nullptr);
    // The own-field lookup does not climb to the base, although FindField does find "Count" from
    // here.
    EXPECT_EQ(item->FindOwnFieldByName("Count", ""), nullptr);
    // Flag bits and event slots are not stored fields.
    for (unsigned i = 0; i < item->GetStoredFieldCount(); ++i) {
        auto f = item->GetStoredField(i);
        EXPECT_EQ(f->GetFlags() & (FIELD_FLAG_BIT | FIELD_NOT_BINARY | FIELD_NOT_SAVED_XML), 0u)
            << f->GetName();
    }
    // Of the 18 fields, three are flag bits or event slots and are left out, which leaves 15
    // stored ones.
    EXPECT_EQ(item->GetStoredFieldCount(), 18u - 3u);
    // The default group goes to fields without one, and ends with the binding function.
    EXPECT_EQ(item->FindField("Mask")->GetGroup(), "Logic");
    EXPECT_EQ(item->FindField("Color")->GetGroup(), "|General|Graphics");
    EXPECT_EQ(base->FindField("Count")->GetGroup(), "");
    // The default group is static and so shared by every class being bound. If it stayed set, it
    // would also reach the fields of a class bound later.
    EXPECT_EQ(CClassTypeInfo::GetDefaultGroup(), "");
    auto flagged = CExampleFlagged::GetStaticClass();
    EXPECT_TRUE(flagged->FindField("Value")->GetFlags() & FIELD_MARK_20);
    EXPECT_FALSE(base->FindField("Count")->GetFlags() & FIELD_MARK_20);
    // The base is set up through its subclass, whose constructor supplies the shared defaults.
    std::vector<std::max_align_t> buffer(kPrototypeBufferSize / sizeof(std::max_align_t));
    // The buffer is made of max_align_t elements so that an object constructed in it is properly
    // aligned.
    EXPECT_TRUE(item->CheckDefaults(buffer.data(), kPrototypeBufferSize));
    // The shared default of "Count" is the 7 that CExampleItem's constructor sets. CExampleBase
    // leaves 3, so its check against the same field fails.
    EXPECT_FALSE(base->CheckDefaults(buffer.data(), kPrototypeBufferSize));
}

TEST(ReflectionClassSetup, NamesResolveThroughThreeGenerations)
{
    TovikTest::InitReflectionOnce();
    auto base = CLineageBase::GetStaticClass();
    auto child = CLineageChild::GetStaticClass();
    auto grandchild = CLineageGrandchild::GetStaticClass();
    // The lineage classes are defined in this test's own source, so InitReflectionOnce makes no
    // call that registers them by name. The tables are read after this second run has succeeded.
    ASSERT_TRUE(InitializeReflection());
    ASSERT_TRUE(grandchild->IsSetUp());
    // The totals add up along the chain: 2 fields in the base, 2 + 3 = 5 in the child, 5 + 1 = 6
    // in the grandchild. The shadowed "Count" is still counted.
    ASSERT_EQ(base->GetFieldCount(), 2u);
    ASSERT_EQ(child->GetFieldCount(), 5u);
    ASSERT_EQ(grandchild->GetFieldCount(), 6u);

    // Fields: every generation finds its bases' fields at their own positions; a rebound name finds the
    // newest field from the class that rebinds it on, and the base's below it.
    auto count = base->GetField(0), width = base->GetField(1);
    EXPECT_EQ(width->GetFullName(), "Events.Width");
    for (const auto& cls : {base, child, grandchild})
        EXPECT_EQ(cls->FindFieldByName("Width", "Events"), width) << cls->GetName();
    EXPECT_EQ(base->FindField("Count"), count);
    EXPECT_EQ(child->FindField("Count"), count);
    EXPECT_EQ(grandchild->FindField("Count"), grandchild->GetField(5));
    EXPECT_NE(grandchild->GetField(5), count);
    for (const char* name : {"Alpha", "Middle", "Zeta"}) {
        EXPECT_EQ(base->FindField(name), nullptr) << name;
        ASSERT_NE(child->FindField(name), nullptr) << name;
        EXPECT_EQ(child->FindField(name)->GetName(), name);
        EXPECT_EQ(grandchild->FindField(name), child->FindField(name)) << name;
    }
    // The slot exists, but its full name is "Events.Width", so the bare name misses it.
    EXPECT_EQ(grandchild->FindField("Width"), nullptr);
    // A prefix must not match: "Cou" sorts right before "Count", and "Zz" below sorts after
    // "Zeta", so both would fall beside a real entry in a sorted table.
    EXPECT_EQ(grandchild->FindField("Cou"), nullptr);
    EXPECT_EQ(grandchild->FindField("Zz"), nullptr);
    EXPECT_EQ(grandchild->FindOwnFieldByName("Count", ""), grandchild->GetField(5));
    EXPECT_EQ(grandchild->FindOwnFieldByName("Alpha", ""), nullptr);
    EXPECT_EQ(child->FindOwnFieldByName("Width", "Events"), nullptr);

    // Functions: the newest "Play" by name, chained to the base's; each by its exact type and signature.
    auto play = base->FindFunction("Play");
    ASSERT_NE(play, nullptr);
    // The grandchild binds no function of its own, so this answer is the child's overload, reached
    // by inheritance.
    auto looped = grandchild->FindFunction("Play");
    ASSERT_NE(looped, nullptr);
    EXPECT_NE(looped, play);
    EXPECT_EQ(child->FindFunction("Play"), looped);
    EXPECT_EQ(looped->GetPreviousDefinition(), play);
    EXPECT_EQ(grandchild->FindFunction("Play", play->GetFunctionType()), play);
    EXPECT_EQ(grandchild->FindFunctionBySignature("0.void Play()"), play);
    EXPECT_EQ(grandchild->FindFunctionBySignature("0.void Play(0.bool)"), looped);
    EXPECT_EQ(base->FindFunctionBySignature("0.void Play(0.bool)"), nullptr);
    EXPECT_EQ(grandchild->FindFunction("Stop"), child->FindFunction("Stop"));
    EXPECT_EQ(base->FindFunction("Stop"), nullptr);
    // One function from the base and two from the child: the overloaded "Play" counts twice.
    EXPECT_EQ(grandchild->GetFunctionCount(), 3u);

    // Events: a rebound name finds the grandchild's own event there, the base's in the classes above.
    auto onClick = base->FindTriggerDef("OnClick");
    ASSERT_NE(onClick, nullptr);
    EXPECT_EQ(child->FindTriggerDef("OnClick"), onClick);
    auto rebound = grandchild->FindTriggerDef("OnClick");
    ASSERT_NE(rebound, nullptr);
    EXPECT_NE(rebound, onClick);
    EXPECT_EQ(rebound->GetOwnerClass(), grandchild);
    EXPECT_EQ(grandchild->FindTriggerDef("Apply"), child->FindTriggerDef("Apply"));
    EXPECT_EQ(grandchild->FindTriggerDef("OnHide"), child->FindTriggerDef("OnHide"));
    EXPECT_EQ(base->FindTriggerDef("OnHide"), nullptr);
    // One event from the base, two from the child and one from the grandchild. Rebinding "OnClick"
    // adds an entry and does not take the base's away.
    EXPECT_EQ(grandchild->GetTriggerDefCount(), 4u);
}

TEST(ReflectionClassSetup, BaseFieldValuesAreNeverLostOnSave)
{
    TovikTest::InitReflectionOnce();
    // CExampleItem's constructor sets Count to 7, CExampleBase's leaves 3. The field is shared and its one
    // default comes from whichever class was set up first; for the class whose constructor leaves another
    // value the member always counts as not default, so savers that ask the class keep it.
    auto count = CExampleBase::GetStaticClass()->FindField("Count");
    ASSERT_TRUE(count);
    CExampleBase base;
    CExampleItem item;
    const CRttiClass* itemObj = &item;
    auto baseCls = CExampleBase::GetStaticClass();
    auto itemCls = CExampleItem::GetStaticClass();
    bool baseDefault = baseCls->IsFieldDefault(*count, &base);
    bool itemDefault = itemCls->IsFieldDefault(*count, itemObj);
    // At most one of the two constructor values can be the shared default; the other is saved.
    EXPECT_NE(baseDefault, itemDefault);
    // A value that differs from the class's constructor value is never taken for a default.
    base.m_count = 5;
    // 5 is neither constructor's value, so it cannot be the default for either class, whichever
    // was set up first.
    item.m_count = 5;
    EXPECT_FALSE(baseCls->IsFieldDefault(*count, &base));
    EXPECT_FALSE(itemCls->IsFieldDefault(*count, itemObj));
    // Fields that both constructors leave alike stay default in both.
    auto speed = baseCls->FindField("Speed");
    EXPECT_TRUE(baseCls->IsFieldDefault(*speed, &base));
    EXPECT_TRUE(itemCls->IsFieldDefault(*speed, itemObj));

    // The block container keeps the same values. Both objects hold the shared default: the one whose
    // constructor leaves another value writes it, and it comes back into an object holding another count;
    // the other writes nothing, and its copy keeps what it holds.
    const int shared = baseDefault ? 3 : 7;
    base.m_count = shared;
    item.m_count = shared;
    CExampleBase baseCopy;
    CExampleItem itemCopy;
    baseCopy.m_count = 5;
    // 5 also marks an untouched copy: if it is still there after reading, nothing was stored for
    // the field.
    itemCopy.m_count = 5;
    // The test keeps its own pointer to the stream, since it needs the written bytes after the
    // writer has finished.
    auto stream = std::make_shared<CMemoryStreamWriter>();
    CBlockWriter writer;
    ASSERT_TRUE(writer.Open(stream));
    ASSERT_TRUE(base.WriteBinaryBlocks(writer));
    ASSERT_TRUE(item.WriteBinaryBlocks(writer));
    ASSERT_TRUE(writer.Close());
    CBlockReader reader;
    ASSERT_TRUE(reader.Open(std::make_shared<CMemoryStreamReader>(stream->GetData(), "blocks")));
    ASSERT_TRUE(baseCopy.ReadBinaryBlocks(reader, GuidRemapMap()));
    // The two objects are read back in the order they were written, because both come from one
    // reader on one stream.
    ASSERT_TRUE(itemCopy.ReadBinaryBlocks(reader, GuidRemapMap()));
    // Suppose the default is 7. CExampleBase then does not count 7 as default, writes it, and its
    // copy goes from 5 to 7. CExampleItem does count it as default, writes nothing, and its copy
    // stays at 5. With a default of 3 the roles swap.
    EXPECT_EQ(baseCopy.m_count, baseDefault ? 5 : shared);
    EXPECT_EQ(itemCopy.m_count, itemDefault ? 5 : shared);
}

TEST(ReflectionClassSetup, InstancesComeFromTheFactory)
{
    TovikTest::InitReflectionOnce();
    auto cls = CExampleItem::GetStaticClass();
    // The counters belong to the class record, which other tests in the process also use, so the
    // checks compare with these starting values and not with zero.
    int created = cls->GetCreatedCount();
    int live = cls->GetLiveCount();
    ZULL_GUID key;
    key.data1 = 42;
    // The scope is set so that the comparison with the object's GUID covers that word too.
    key.scope = 3;
    {
        auto obj = cls->CreateInstance(key, "name");
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->GetSelf(), obj);
        EXPECT_EQ(*obj->GetGuid(), key);
        EXPECT_EQ(obj->GetClassName(), "CExampleItem");
        EXPECT_EQ(cls->GetCreatedCount(), created + 1);
        EXPECT_EQ(cls->GetLiveCount(), live + 1);
    }
    // Leaving the block released the last pointer, so the live count returns to where it began;
    // the created count keeps its increase.
    EXPECT_EQ(cls->GetLiveCount(), live);
    CExampleItem onStack;
    // An object that no shared pointer owns has no self pointer to give, unlike the one from the
    // factory above.
    EXPECT_EQ(onStack.GetSelf(), nullptr);

    auto flagged = CExampleFlagged::GetStaticClass();
    EXPECT_TRUE(flagged->IsSetUp());
    // Being set up does not mean a class can be instantiated: this one gives null, and the failed
    // attempt is not counted as created.
    EXPECT_EQ(flagged->CreateInstance(key, ""), nullptr);
    EXPECT_EQ(flagged->GetCreatedCount(), 0);

    // Too large for the prototype buffer: set up through one created object.
    auto large = CExampleLarge::GetStaticClass();
    EXPECT_TRUE(large->IsSetUp());
    // The set-up object counts as created, and other tests may have created more, hence a lower
    // bound. None may still be alive.
    EXPECT_GE(large->GetCreatedCount(), 1);
    EXPECT_EQ(large->GetLiveCount(), 0);
}

TEST(ReflectionClassSetup, InstanceCountsStayExactWhenThreadsCreateAndDrop)
{
    // Background loaders create and drop objects while the main thread does too.
    TovikTest::InitReflectionOnce();
    auto cls = CExampleItem::GetStaticClass();
    const int created = cls->GetCreatedCount();
    const int live = cls->GetLiveCount();
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&cls] {
            // The returned pointer is dropped at once, so every pass both creates and destroys an
            // object, and the two counters are changed from several threads at the same time.
            for (int i = 0; i < kEach; ++i)
                cls->CreateInstance(GetNullGuid(), "");
        });
    // The threads hold cls by reference and the totals are read next, so all of them must finish
    // first. The created count then has to be exactly 4 * 500 = 2000 higher; a lost update would
    // show as a smaller number.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(cls->GetCreatedCount(), created + kThreads * kEach);
    EXPECT_EQ(cls->GetLiveCount(), live);
}

TEST(ReflectionObject, KindTestsFlagsAndLookups)
{
    TovikTest::InitReflectionOnce();
    auto obj = CExampleItem::GetStaticClass()->CreateInstance(GetNullGuid(), "");
    EXPECT_TRUE(obj->IsKindOf(CExampleBase::GetStaticClass()));
    EXPECT_TRUE(obj->IsKindOf(CRttiClass::GetStaticClass()));
    // IsClass asks for the exact class, so the base that IsKindOf accepts is refused here.
    EXPECT_FALSE(obj->IsClass(CExampleBase::GetStaticClass()));
    EXPECT_TRUE(obj->IsClass(CExampleItem::GetStaticClass()));
    EXPECT_FALSE(obj->IsKindOf(CExampleLarge::GetStaticClass()));
    EXPECT_FALSE(obj->IsKindOf(nullptr));
    // The factory does not set the alive bit; whoever creates the object has to set it.
    EXPECT_FALSE(obj->IsAlive());
    obj->SetHidden(true);
    EXPECT_TRUE(obj->IsHidden());
    // Compares the whole flag word, so it also shows that a new object starts with no other bit
    // set.
    EXPECT_EQ(obj->GetFlags(), uint32_t(RTTI_HIDDEN));
    obj->SetFlagBits(RTTI_ALIVE, true);
    EXPECT_TRUE(obj->IsAlive());
    obj->ClearFlagBits(RTTI_ALIVE | RTTI_HIDDEN);
    EXPECT_EQ(obj->GetFlags(), 0u);
    EXPECT_EQ(obj->GetPropertyCount(), 18u);
    EXPECT_EQ(obj->GetPropertyKind(0), PROP_INT);
    EXPECT_TRUE(obj->HasPropertyGroup("Logic"));
    EXPECT_FALSE(obj->HasPropertyGroup("logic"));
    // The count used as an index is one past the end, and the lookup answers null.
    EXPECT_EQ(obj->GetFunction(obj->GetFunctionCount()), nullptr);
    EXPECT_EQ(obj->GetTriggerDef(obj->GetTriggerDefCount()), nullptr);
    std::vector<std::string> names{"already"};
    EXPECT_TRUE(obj->ListFunctionsOfType(nullptr, names));
    EXPECT_EQ(obj->GetName(), "");
}

TEST(ReflectionStrings, ConstantsKeepTheirExactTexts)
{
    // The leading space is part of the text, so trimming it would break the match.
    EXPECT_STREQ(kPropForceSize, " Force Size");
    EXPECT_STREQ(kPropertyKindNames[4], "string");
    EXPECT_STREQ(kPropertyKindNames[14], "");
    EXPECT_STREQ(kPropAutoDelete, "Auto Delete");
    // Differs from the constant above just in the case of one letter, so the two must not be
    // merged.
    EXPECT_STREQ(kPropAutoDeleteLowerCase, "Auto delete");
    EXPECT_STREQ(kPathBackslash, "\\");
}
