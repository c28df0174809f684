// The value-name tables of the resource and build settings and their name functions.
#include "core/enum_tables.h"

#include <cstddef>

namespace Tovik {

// A shared object and not a temporary, because the name functions return references and need
// something lasting to refer to.
const std::string kUnknownEnumName = "Unknown";

const std::string kSceneTypeNameTable[9] = {"Location", "HO",       "Cutscene", "Minigame",   "Diary",
                                            "Zoom",     "Mainmenu", "Dialog",   "Unspecified"};
const std::string kTextureContainerNameTable[3] = {"DDS", "PVR", "PKM"};
// In these tables the position is the value, so inserting or reordering names changes what
// existing numbers mean.
const std::string kTextureFormatNameTable[6] = {"DXT5",    "A8R8G8B8", "OGLPVRTC4",
                                                "OGL4444", "OGL8888",  "ETC1"};
const std::string kCompressionQualityNameTable[4] = {"Compressed", "Optimize For Size",
                                                     "Optimize For Size (gradients)", "Best Quality"};
const std::string kSoundTypeNameTable[3] = {"Sound", "VoiceOver", "Music"};
const std::string kVideoFileExtensionTable[2] = {"ogv", "webm"};
const std::string kQualityLevelNameTable[5] = {"VeryLow", "Low", "Default", "High", "VeryHigh"};
const std::string kResourceUsageNameTable[3] = {"used", "unused", "missing"};

const std::string kTypeCodeNameTable[18] = {"NONE",  "VOID",      "BOOL",   "BYTE",  "CHAR",   "INT16",
                                            "INT16", "INT32",     "UINT32", "FLOAT", "DOUBLE", "string",
                                            "GUID",  "REFERENCE", "VEC2",   "VEC3",  "COLOR",  "QUATERION"};
const std::string kSoundContainerNameTable[4] = {"WAV", "OGG", "CAF", "M4A"};
const std::string kSoundCodecNameTable[5] = {"PCM", "Vorbis", "AAC", "IMA4", "ALAC"};
const std::string kSampleRateNameTable[7] = {"8000", "11025", "16000", "22050", "32000", "44100", "48000"};
// Position 0 holds no rate, so the rates begin at 1: index 4 is "128k".
const std::string kBitRateNameTable[10] = {"Irrelevant", "64k",  "80k",  "96k",  "128k",
                                           "160k",       "192k", "224k", "256k", "320k"};
const std::string kVideoContainerNameTable[2] = {"OGG", "WEBM"};
const std::string kVideoCodecNameTable[2] = {"Theora", "VP8"};
const std::string kResourceKindNameTable[7] = {"Texture", "Sound",  "Video",          "LocalizedText",
                                               "Font",    "Hitmap", "ImageConatainer"};

namespace {

// The compiler takes N from the table passed in, so the bound follows the table when it grows. A
// negative number turned into unsigned becomes huge and ends at "Unknown" too.
template <size_t N> const std::string& NameOf(const std::string (&table)[N], unsigned int value)
{
    return value < N ? table[value] : kUnknownEnumName;
}

} // namespace

// Index 2 gives "Optimize For Size (gradients)"; 4 is past the end and gives "Unknown".
const std::string& GetTextureQualityName(unsigned int index)
{
    return NameOf(kCompressionQualityNameTable, index);
}

// Index 1 gives "VoiceOver", and from 3 on the answer is "Unknown".
const std::string& GetSoundCategoryName(unsigned int index)
{
    return NameOf(kSoundTypeNameTable, index);
}

// Uses the general five-step quality table, where 2 is "Default".
const std::string& GetMovieQualityName(unsigned int index)
{
    return NameOf(kQualityLevelNameTable, index);
}

// 0, 1 and 2 give "used", "unused" and "missing". The reference stays valid as long as the tables
// do, so callers need not copy it.
const std::string& ResourceUsageName(unsigned int usage)
{
    return NameOf(kResourceUsageNameTable, usage);
}

} // namespace Tovik
