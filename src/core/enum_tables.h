// Value-name tables of the resource and build settings: the value of a name is its position in its
// table. The name functions return a reference to the stored name, "Unknown" past the end of a table.
// The name-to-value lookups and the video extension of a container belong to the load info
// (filesystem/load_info.h).
#pragma once

#include <string>

namespace Tovik {

// The name returned for a value past the end of a table.
extern const std::string kUnknownEnumName;

// Scene types: "Location", "HO", "Cutscene", "Minigame", "Diary", "Zoom", "Mainmenu", "Dialog",
// "Unspecified".
extern const std::string kSceneTypeNameTable[9];
// Texture containers: "DDS", "PVR", "PKM".
extern const std::string kTextureContainerNameTable[3];
// Texture (atlas) formats: "DXT5", "A8R8G8B8", "OGLPVRTC4", "OGL4444", "OGL8888", "ETC1".
extern const std::string kTextureFormatNameTable[6];
// Compression quality of textures.
extern const std::string kCompressionQualityNameTable[4];
// Sound types: "Sound", "VoiceOver", "Music".
extern const std::string kSoundTypeNameTable[3];
// Video file extensions: "ogv", "webm".
extern const std::string kVideoFileExtensionTable[2];
// Quality levels of movie sources: "VeryLow", "Low", "Default", "High", "VeryHigh".
extern const std::string kQualityLevelNameTable[5];
// Resource usage in the resource reports: "used", "unused", "missing".
extern const std::string kResourceUsageNameTable[3];

// Tables whose names no operation converts. The type code table has no "Unknown" entry and holds
// "INT16" at positions 5 and 6.
extern const std::string kTypeCodeNameTable[18];
extern const std::string kSoundContainerNameTable[4];
extern const std::string kSoundCodecNameTable[5];
extern const std::string kSampleRateNameTable[7];
extern const std::string kBitRateNameTable[10];
extern const std::string kVideoContainerNameTable[2];
extern const std::string kVideoCodecNameTable[2];
extern const std::string kResourceKindNameTable[7];

// ---- Value to name ----------------------------------------------------------------------------------

// Compression quality: "Compressed", "Optimize For Size", "Optimize For Size (gradients)", "Best Quality".
const std::string& GetTextureQualityName(unsigned int index);
const std::string& GetSoundCategoryName(unsigned int index);
const std::string& GetMovieQualityName(unsigned int index);
const std::string& ResourceUsageName(unsigned int usage);

} // namespace Tovik
