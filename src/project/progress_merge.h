// The progress file's document attributes and the union of two progress files of one player: a function over
// their bytes alone, so that the keeper of the player's files merges them without the achievements node.
#pragma once

#include <cstdint>
#include <string>

namespace Tovik {

class IXMLNode;

// The attribute of a progress file's document that counts the saves it was written by.
inline constexpr const char* kProgressSaveStampAttribute = "SAVE_STAMP";
// The attributes of a progress file written by the end of a story: the save stamp at the end, and the save
// packs the end removes (names in the profile folder, separated by ';').
inline constexpr const char* kProgressStoryEndStampAttribute = "STORY_END_STAMP";
inline constexpr const char* kProgressStoryEndSavesAttribute = "STORY_END_SAVES";

// The save stamp of a progress file's document; 0 when it has none.
uint32_t ReadProgressSaveStamp(const IXMLNode& document);

// Two progress files of one player united, the later one's bytes with what the earlier one holds and it
// lacks: an achievement completed in the earlier one is completed (its progress and the networks it was
// posted to taken over), the save stamp is the greater of the two, and an end of the story the earlier one
// records and the later one does not stays recorded. The later one as it is when either does not read.
std::string UniteProgress(const std::string& earlier, const std::string& later);

} // namespace Tovik
