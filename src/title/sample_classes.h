// The title's two sample classes: a bare hierarchy object and a panel with one test field, both made by
// class name like every class of the title.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "widgets/panel.h"

namespace Tovik {

class CMyHierarchyObject : public CHierarchyObject {
    TOVIK_CLASS(CMyHierarchyObject, CHierarchyObject)
};

class CMyPanel : public CPanel {
    TOVIK_CLASS(CMyPanel, CPanel)
public:
    int m_TestProperty = 5;
};

} // namespace Tovik
