// The binary twin's writer at the nesting limit: every tree it reports written reads back whole, and a tree
// nested deeper is reported as not written, so that a save never keeps a map it cannot read again.
#include "hierarchy_fixture.h"

#include "core/stream_memory.h"

#include <algorithm>

using namespace Tovik;
using namespace TovikTest;

namespace {

class MapWriteDepthTest : public HierarchyTest {
protected:
    void TearDown() override
    {
        if (copy)
            copy->Shutdown();
        HierarchyTest::TearDown();
    }
    // The depth of the deepest object below the object (0 for the object alone).
    static int DepthBelow(const HierarchyObjectPtr& object)
    {
        int depth = 0;
        for (unsigned i = 0; i < object->GetChildCount(); ++i)
            depth = std::max(depth, 1 + DepthBelow(object->GetChildObject(i)));
        return depth;
    }
    std::shared_ptr<CHierarchy> copy;
};

} // namespace

TEST_F(MapWriteDepthTest, AMapIsWrittenOnlyWhenItReadsBackWhole)
{
    // A branch one object deeper at each step, until the writer refuses it.
    HierarchyObjectPtr tip = h->GetRoot();
    int written = 0;
    bool refused = false;
    for (int depth = 1; depth <= 120 && !refused; ++depth) {
        SCOPED_TRACE(depth);
        tip = Node("Level" + std::to_string(depth), tip);
        std::vector<unsigned char> bytes;
        if (!h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes))) {
            refused = true;
            break;
        }
        written = depth;
        if (copy)
            copy->Shutdown();
        copy = CHierarchy::Create(false);
        copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "deep.zullbin"), true);
        ASSERT_TRUE(copy->HasRoot());
        ASSERT_EQ(DepthBelow(copy->GetRoot()), depth) << "a map reported written does not read back whole";
    }
    EXPECT_TRUE(refused) << "a branch of 120 objects is deeper than a binary map holds";
    EXPECT_GT(written, 90);

    // Deeper still, it stays refused; without a stream nothing is written.
    tip = Node("Deeper", tip);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
    EXPECT_FALSE(h->SaveBinary(nullptr));
}
