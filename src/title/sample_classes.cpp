// The sample classes' bindings: "Test properties group.TestProperty" (default 5) on the panel.
#include "title/sample_classes.h"

#include "reflection/class_binder.h"
#include "reflection/simple_field_impl.h"

namespace Tovik {

TOVIK_IMPLEMENT_CLASS(CMyHierarchyObject, 0) {}

TOVIK_IMPLEMENT_CLASS(CMyPanel, 0)
{
    const int offset = BindDetail::MemberOffset<CMyPanel>(&CMyPanel::m_TestProperty);
    bind.Add(MakeSimpleField(static_cast<const int*>(nullptr), "Test properties group", "TestProperty",
                             offset, 0))
        .Description("Test property description");
}

} // namespace Tovik
