// The XML form of reflected objects: what an object writes into and reads from the element its caller
// gives it (PROPERTY elements and one TRIGGERS element).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IXMLNode;

// Answers which of the group names applies to the running device (an index, or -1). The engine sets it
// to its porting manager's dictionary choice; unset, no group applies.
using XmlGroupChooserFn = int (*)(const std::vector<const char*>& groups);
void SetXmlGroupChooser(XmlGroupChooserFn chooser);

// The value of a multi-valued PROPERTY element: the text of the "VALUE" child of the device's group, else
// the text of the last "VALUE" child without a group.
std::string ReadMultiValue(const std::shared_ptr<IXMLNode>& node);

} // namespace Tovik
