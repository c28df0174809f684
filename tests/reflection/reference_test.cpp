// Persistent references: resolving through the object registry, going stale, refusing the wrong class,
// the alive bit, the cache on copies and key changes, text and binary forms, remapping, and reference fields.
#include "reflection_fixture.h"

#include "core/object_registry.h"
#include "core/stream_memory.h"
#include "reflection/cast.h"
#include "reflection/class_field.h"
#include "reflection/reference_ptr.h"
#include "reflection/value.h"
#include "reflection/variant.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

// A registered object that unregisters itself when the test ends.
template <class T> struct Registered {
    std::shared_ptr<CRttiClass> object;
    ZULL_GUID key;

    explicit Registered(uint32_t data1, bool alive = true)
    {
        TovikTest::InitReflectionOnce();
        key = ObjectRegistry::CreateGuid();
        key.data1 = data1;
        object = T::GetStaticClass()->CreateInstance(key, "");
        object->SetFlagBits(RTTI_ALIVE, alive);
        ObjectRegistry::Register(key, object);
    }
    ~Registered() { ObjectRegistry::Unregister(key); }
};

} // namespace

TEST(ReflectionReference, ResolvesThroughTheRegistryAndGoesStale)
{
    ZULL_GUID key;
    {
        Registered<CExampleItem> target(0x1001);
        key = target.key;
        reference_ptr<CExampleBase> ref(key);
        EXPECT_FALSE(ref.IsNull());
        EXPECT_FALSE(ref.HasCachedObject());
        auto locked = ref.Lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked.get(), static_cast<CExampleBase*>(static_cast<CExampleItem*>(target.object.get())));
        EXPECT_TRUE(ref.HasCachedObject());
        // A copy of a resolved reference is resolved too.
        reference_ptr<CExampleBase> copy(ref);
        EXPECT_TRUE(copy.HasCachedObject());
        EXPECT_EQ(copy, ref);
        // Setting the key (even the same one) drops the cache.
        copy.SetKey(key);
        EXPECT_FALSE(copy.HasCachedObject());
        locked.reset();
        // The reference does not keep the target alive.
        std::weak_ptr<CRttiClass> watch = target.object;
        target.object.reset();
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(ref.Lock(), nullptr);
    }
    reference_ptr<CExampleBase> ref(key);
    EXPECT_EQ(ref.Lock(), nullptr);
}

// An object loaded without an identifier of its own sits in the registry under the null identifier; a
// reference that names nothing must not find it.
TEST(ReflectionReference, AnEmptyReferenceFindsNothingEvenWithAnObjectUnderTheNullIdentifier)
{
    TovikTest::InitReflectionOnce();
    std::shared_ptr<CRttiClass> nameless = CExampleItem::GetStaticClass()->CreateInstance(GetNullGuid(), "");
    nameless->SetFlagBits(RTTI_ALIVE, true);
    ObjectRegistry::Register(GetNullGuid(), nameless);
    reference_ptr<CExampleBase> empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.Lock(), nullptr);
    EXPECT_EQ(reference_ptr<CExampleBase>(GetNullGuid()).Lock(), nullptr);
    ObjectRegistry::Unregister(GetNullGuid());
}

TEST(ReflectionReference, RefusesATargetOfAnotherClass)
{
    Registered<CExampleLarge> other(0x1002);
    reference_ptr<CExampleBase> ref(other.key);
    EXPECT_EQ(ref.Lock(), nullptr);
    EXPECT_FALSE(ref.HasCachedObject());
    reference_ptr<CRttiClass> any(other.key);
    EXPECT_EQ(any.Lock(), other.object);
    reference_ptr<IHierarchyObject> asInterface(other.key);
    EXPECT_TRUE(asInterface.Lock());
    reference_ptr<CExampleBase> null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.Lock(), nullptr);
}

TEST(ReflectionReference, AliveBitDecidesAboutTheCache)
{
    Registered<CExampleItem> target(0x1003);
    reference_ptr<CExampleItem> ref(target.key);
    ASSERT_TRUE(ref.Lock());
    target.object->SetFlagBits(RTTI_ALIVE, false);
    // The cache is dropped, but the registry still has the object: it comes back and is cached again.
    EXPECT_EQ(ref.Lock(), target.object);
    EXPECT_TRUE(ref.HasCachedObject());
    ObjectRegistry::Unregister(target.key);
    EXPECT_EQ(ref.Lock(), nullptr);
    EXPECT_FALSE(ref.HasCachedObject());

    // From a pointer: a dead object gives a null reference; assignment takes it anyway.
    auto item = std::static_pointer_cast<CExampleItem>(target.object);
    reference_ptr<CExampleItem> fromDead(item);
    EXPECT_TRUE(fromDead.IsNull());
    fromDead = item;
    EXPECT_EQ(fromDead.GetKey(), target.key);
    EXPECT_TRUE(fromDead.HasCachedObject());
    item->SetFlagBits(RTTI_ALIVE, true);
    reference_ptr<CExampleItem> fromLive(item);
    EXPECT_EQ(fromLive.GetKey(), target.key);
    fromLive.Reset();
    EXPECT_TRUE(fromLive.IsNull());
    EXPECT_FALSE(fromLive.HasCachedObject());
}

// Peek answers what Lock answers, through the cache and the registry alike, without holding the target.
TEST(ReflectionReference, PeekAnswersAsLockDoes)
{
    ZULL_GUID key;
    {
        Registered<CExampleItem> target(0x1004);
        key = target.key;
        auto* expected = static_cast<CExampleBase*>(static_cast<CExampleItem*>(target.object.get()));
        reference_ptr<CExampleBase> ref(key);
        // Not cached yet: found in the registry, and cached.
        EXPECT_EQ(ref.Peek(), expected);
        EXPECT_TRUE(ref.HasCachedObject());
        EXPECT_EQ(ref.Peek(), expected);
        EXPECT_EQ(target.object.use_count(), 1) << "the peek holds nothing";
        // A cached object that is no longer alive is looked up again; unregistered, it is gone.
        target.object->SetFlagBits(RTTI_ALIVE, false);
        EXPECT_EQ(ref.Peek(), expected);
        ObjectRegistry::Unregister(key);
        EXPECT_EQ(ref.Peek(), nullptr);
        EXPECT_FALSE(ref.HasCachedObject());
        ObjectRegistry::Register(key, target.object);
        target.object->SetFlagBits(RTTI_ALIVE, true);
        EXPECT_EQ(ref.Peek(), expected);
        // A target of another class is refused.
        Registered<CExampleLarge> other(0x1005);
        EXPECT_EQ(reference_ptr<CExampleBase>(other.key).Peek(), nullptr);
        EXPECT_EQ(reference_ptr<CRttiClass>(other.key).Peek(), other.object.get());
        // The cached target gone.
        target.object.reset();
        EXPECT_EQ(ref.Peek(), nullptr);
    }
    // Gone and unregistered, its key finds nothing.
    EXPECT_EQ(reference_ptr<CExampleItem>(key).Peek(), nullptr);
}

TEST(ReflectionReference, TextFormAndRemapping)
{
    ZULL_GUID key;
    key.data1 = 0xFFFFFFFFu;
    key.data4[7] = 9;
    key.scope = 5;
    reference_ptr<CRttiClass> ref(key);
    EXPECT_EQ(ref.GetKeyText(), "-1:0:0:0:0:0:0:0:0:0:9");
    reference_ptr<CRttiClass> back;
    EXPECT_TRUE(ReferenceFromGuidText(back, ref.GetKeyText()));
    EXPECT_EQ(back.GetKey().scope, 0u);
    EXPECT_NE(back, ref);
    EXPECT_TRUE(ReferenceFromGuidText(back, "1:2:3"));
    EXPECT_TRUE(back.IsNull());
    // A null GUID with a scope word is not null.
    ZULL_GUID scoped;
    scoped.scope = 5;
    EXPECT_FALSE(reference_ptr<CRttiClass>(scoped).IsNull());

    ZULL_GUID a, b;
    a.data1 = 1;
    b.data1 = 2;
    GuidRemapMap map{{a, b}};
    EXPECT_EQ(RemapGuid(map, a), b);
    EXPECT_EQ(RemapGuid(map, b), b);
    EXPECT_EQ(RemapGuid(GuidRemapMap(), a), a);
}

TEST(ReflectionReference, ReferenceFieldsStampScopeAndDropTheCache)
{
    Registered<CExampleItem> target(0x1004);
    auto field = CExampleItem::GetStaticClass()->FindField("Target");
    ASSERT_TRUE(field);
    CExampleItem holder;
    CRttiClass* o = &holder;
    EXPECT_TRUE(field->IsDefault(o));
    std::string text;
    EXPECT_TRUE(field->ToString(o, text));
    EXPECT_EQ(text, "0:0:0:0:0:0:0:0:0:0:0");

    // Text read in a hierarchy with scope 5: the key gets the scope word.
    ZULL_GUID unscoped = target.key;
    unscoped.scope = 0;
    EXPECT_TRUE(field->FromString(o, FormatGuidText(unscoped), 0));
    ASSERT_TRUE(holder.m_target.Lock());
    EXPECT_TRUE(field->FromString(o, FormatGuidText(unscoped), 5));
    EXPECT_EQ(holder.m_target.GetKey().scope, 5u);
    EXPECT_FALSE(holder.m_target.HasCachedObject());
    EXPECT_EQ(holder.m_target.Lock(), nullptr); // registered with scope 0
    // The empty text with a scope gives a null GUID that is not the default.
    field->FromString(o, "", 5);
    EXPECT_FALSE(field->IsDefault(o));
    field->FromString(o, "", 0);
    EXPECT_TRUE(field->IsDefault(o));

    // Remapping while reading text.
    ZULL_GUID copyKey = unscoped;
    copyKey.data1 = 0x2004;
    GuidRemapMap map{{unscoped, copyKey}};
    EXPECT_TRUE(field->FromStringRemap(o, FormatGuidText(unscoped), 0, map));
    EXPECT_EQ(holder.m_target.GetKey(), copyKey);
    EXPECT_TRUE(field->FromStringRemap(o, FormatGuidText(target.key), 0, GuidRemapMap()));
    EXPECT_EQ(holder.m_target.GetKey(), target.key);

    // The binary form keeps the scope word; reading it keeps the cache, the other stores drop it.
    holder.m_target.SetKey(target.key);
    holder.m_target.SetScope(7);
    CMemoryStreamWriter w;
    EXPECT_EQ(field->WriteBinary(o, w), 20u);
    holder.m_target.SetKey(target.key);
    ASSERT_TRUE(holder.m_target.Lock());
    CMemoryStreamReader r(w.GetData(), nullptr);
    EXPECT_EQ(field->ReadBinary(o, r), 20u);
    EXPECT_EQ(holder.m_target.GetKey().scope, 7u);
    EXPECT_TRUE(holder.m_target.HasCachedObject());
    holder.m_target.SetKey(target.key);
    holder.m_target.Lock();
    reference_ptr<CExampleBase> source(target.key);
    source.Lock();
    EXPECT_TRUE(field->SetRaw(o, &source, 3));
    EXPECT_EQ(holder.m_target.GetKey().scope, 3u);
    EXPECT_FALSE(holder.m_target.HasCachedObject());
    holder.m_target.SetKey(unscoped);
    holder.m_target.Lock();
    field->RemapGuids(o, map);
    EXPECT_EQ(holder.m_target.GetKey(), copyKey);
    EXPECT_FALSE(holder.m_target.HasCachedObject());

    // Variants: a text variant writes the key, then the scope is stamped even on failure.
    std::string keyText = FormatGuidText(unscoped);
    CVariantImpl<std::string> tv(&keyText);
    EXPECT_TRUE(field->SetFromVariant(o, tv, 2));
    EXPECT_EQ(holder.m_target.GetKey().data1, unscoped.data1);
    EXPECT_EQ(holder.m_target.GetKey().scope, 2u);
    float f = 1;
    CVariantImpl<float> fv(&f);
    EXPECT_FALSE(field->SetFromVariant(o, fv, 4));
    EXPECT_EQ(holder.m_target.GetKey().scope, 4u);
    holder.m_target.SetKey(unscoped);
    EXPECT_TRUE(field->EqualsVariant(o, tv));
    EXPECT_FALSE(field->EqualsVariant(o, fv));
    auto box = field->CreateValue();
    ASSERT_TRUE(box);
    EXPECT_TRUE(static_cast<reference_ptr<CExampleBase>*>(box->GetRaw())->IsNull());
}

TEST(ReflectionReference, BoxedReferences)
{
    Registered<CExampleItem> target(0x1005);
    CSimpleValue<reference_ptr<CExampleBase>> box;
    reference_ptr<CExampleBase> resolved(target.key);
    ASSERT_TRUE(resolved.Lock());
    EXPECT_TRUE(box.SetRaw(&resolved, 6));
    EXPECT_TRUE(box.Value().HasCachedObject());
    EXPECT_EQ(box.Value().GetKey().scope, 6u);
    ZULL_GUID other = target.key;
    other.data1 = 0x3005;
    ZULL_GUID boxed = box.Value().GetKey();
    box.RemapGuids(GuidRemapMap{{boxed, other}});
    EXPECT_EQ(box.Value().GetKey(), other);
    EXPECT_TRUE(box.Value().HasCachedObject()); // a box keeps its cache
    EXPECT_TRUE(box.FromString(FormatGuidText(target.key), 1));
    EXPECT_FALSE(box.Value().HasCachedObject());
    EXPECT_EQ(box.Value().GetKey().scope, 1u);
}

TEST(ReflectionCast, CastByClassFollowsTheRegisteredTree)
{
    TovikTest::InitReflectionOnce();
    std::shared_ptr<CRttiClass> item = CExampleItem::GetStaticClass()->CreateInstance(GetNullGuid(), "");
    std::shared_ptr<CRttiClass> large = CExampleLarge::GetStaticClass()->CreateInstance(GetNullGuid(), "");
    auto asBase = CastByClass<CExampleBase>(item);
    ASSERT_TRUE(asBase);
    EXPECT_EQ(static_cast<CRttiClass*>(asBase.get()), item.get());
    EXPECT_EQ(CastByClass<CExampleBase>(large), nullptr);
    EXPECT_EQ(CastByClass<CExampleBase>(std::shared_ptr<CRttiClass>()), nullptr);
    // The result keeps the object alive.
    std::weak_ptr<CRttiClass> watch = item;
    item.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(CastSelfByClass<CExampleItem>(*asBase).get(), static_cast<CExampleItem*>(asBase.get()));
    EXPECT_EQ(CastSelfByClass<CExampleLarge>(*asBase), nullptr);
    CExampleItem onStack;
    EXPECT_EQ(CastSelfByClass<CExampleItem>(onStack), nullptr);
}
