// The font an item box or an item object names for a hint text shown in the black bar.
#pragma once

#include <string>
#include <vector>

namespace Tovik {

// For the object's own hint field or "Hint text on switcher": appends "BlackBar" with the content part's
// suffix and answers true; false for any other field.
bool CollectBlackBarHintFont(const std::string& fieldName, const char* ownHintField, int contentPart,
                             std::vector<std::string>& fonts);

} // namespace Tovik
