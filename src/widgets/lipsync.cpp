// CLipsync: the four lip-sync file forms (document and character file, text and binary) with their readers,
// writers and conversions, the mouth-image playback and the class registration.
#include "widgets/lipsync.h"

#include "audio/sound.h"
#include "audio/sound_instance.h"

#include "core/stream.h"
#include "core/string_utils.h"
#include "core/xml.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"

#include <cstdlib>
#include <cstring>
#include <set>

namespace Tovik {

namespace {

// Turns a spoken line into mouth images: a document gives a timeline of phoneme codes keyed by
// milliseconds, and a character file maps those codes to image names. Play loads the timeline,
// Update advances the time by frame or by the voice's sample position, and SetPhoneme looks the
// code up and changes the drawable's texture. Both loaders try the binary form first and fall back
// to text, and the converters write what the loaders return. Playback depends on the image map, so
// the character file has to be loaded before phonemes are shown.
constexpr char kDocumentText[] = ".liptext";
constexpr char kDocumentBinary[] = ".lipbtex";
constexpr char kCharacterBinary[] = ".lipbcha";
constexpr uint32_t kDocumentMagic = 0x3130534C;  // "LS01"
constexpr uint32_t kCharacterMagic = 0x3130434C; // "LC01"
// A character text file is read whole; anything larger than this is not one.
constexpr uint32_t kMaxCharacterTextSize = 16u * 1024u * 1024u;

// Asks the engine first and the renderer second, so files can also be reached when there is no
// engine object. The result is null when neither supplies a file system, and callers have to test
// for that.
std::shared_ptr<IFileSystem> GetFiles()
{
    std::shared_ptr<IFileSystem> files;
    if (IZull* engine = GetEngine())
        files = engine->GetFileSystem();
    if (!files) {
        if (std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance())
            files = renderer->GetFileSystem();
    }
    return files;
}

// Bytes left after the read position. The comparison keeps the unsigned subtraction from wrapping
// to a huge value when the position is at or past the end. The readers check counts and lengths
// against this before they allocate or loop.
uint32_t Remaining(IStreamReader& reader)
{
    const uint32_t size = reader.GetSize();
    const uint32_t at = reader.Tell();
    return at < size ? size - at : 0;
}

// Builds the value from single bytes, lowest first, so the file format does not depend on the byte
// order of the machine. A short read returns false and leaves value untouched.
bool ReadU32(IStreamReader& reader, uint32_t& value)
{
    unsigned char bytes[4];
    if (reader.Read(bytes, 4) != 4)
        return false;
    value =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool ReadU16(IStreamReader& reader, uint16_t& value)
{
    unsigned char bytes[2];
    if (reader.Read(bytes, 2) != 2)
        return false;
    value = uint16_t(bytes[0] | bytes[1] << 8);
    return true;
}

bool WriteU32(IStreamWriter& writer, uint32_t value)
{
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                    uint8_t(value >> 24)};
    return writer.Write(bytes, 4) == 4;
}

bool WriteU16(IStreamWriter& writer, uint16_t value)
{
    const unsigned char bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    return writer.Write(bytes, 2) == 2;
}

// A missing attribute and one that does not start with a number both give 0.
int AttributeNumber(const IXMLNode& node, const char* name)
{
    const char* text = node.GetAttribute(name);
    return text ? std::atoi(text) : 0;
}

// Form 1: <lipsync><phn msStart=".." msSEnd="..">AA</phn>...</lipsync>.
bool ReadDocumentText(const std::shared_ptr<IStreamReader>& stream, CLipsync::Timeline& timeline)
{
    std::shared_ptr<IXMLNode> root = LoadXml(stream);
    if (!root || !root->NameIs("lipsync")) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CLipsync::LoadLipsyncDocument", "'%s' is not a lip-sync document",
                  stream->GetName().c_str());
        return false;
    }
    // Holds the end time of the last phoneme read. It stays 0 when the document has no phn
    // elements.
    int end = 0;
    for (unsigned i = 0; i < root->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = root->GetChild(i);
        if (!child || !child->NameIs("phn"))
            continue;
        // The key is the start time, so a later element with the same msStart replaces the earlier
        // one.
        timeline[AttributeNumber(*child, "msStart")] = MakePhonemeCode(child->GetValue());
        end = AttributeNumber(*child, "msSEnd");
    }
    // Closes the mouth at the end of the last phoneme and gives the timeline its final key, which
    // Update uses as the end of playback. Elements AA 0-120 and B 120-200 give the keys 0, 120 and
    // 200, the last one at rest. Without any phn element the result is a single rest entry at 0,
    // so a document that parses is never empty.
    timeline[end] = CLipsync::kRestPhoneme;
    return true;
}

// Form 2: "LS01", u32 count, count × (u32 time, 32-bit code).
bool ReadDocumentBinary(IStreamReader& reader, CLipsync::Timeline& timeline)
{
    const char* const where = "CLipsync::LoadLipsyncDocument";
    uint32_t magic = 0, count = 0;
    if (!ReadU32(reader, magic) || magic != kDocumentMagic) {
        TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': not a binary lip-sync document",
                  reader.GetName().c_str());
        return false;
    }
    // Each entry takes 8 bytes. The product is formed in 64 bits because a count of 0x20000000
    // times 8 would wrap to 0 in 32 bits and pass the check.
    if (!ReadU32(reader, count) || uint64_t(count) * 8 > Remaining(reader)) {
        TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': %u entries do not fit in the file",
                  reader.GetName().c_str(), count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t time = 0, code = 0;
        if (!ReadU32(reader, time) || !ReadU32(reader, code)) {
            TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': truncated at entry %u", reader.GetName().c_str(), i);
            return false;
        }
        // Only the low 16 bits of the stored code matter. Casting drops the sign extension that
        // WriteDocumentBinary adds, so the original code comes back.
        timeline[int(time)] = uint16_t(code);
    }
    return true;
}

// Refuses an empty timeline before anything is written. Entries go out in ascending time because
// the map is ordered. A code such as 0x4841 is stored as 0x00004841, while one with its top bit
// set gets 0xFFFF in the upper half.
bool WriteDocumentBinary(IStreamWriter& writer, const CLipsync::Timeline& timeline)
{
    if (timeline.empty())
        return false;
    if (!WriteU32(writer, kDocumentMagic) || !WriteU32(writer, uint32_t(timeline.size())))
        return false;
    for (const auto& [time, code] : timeline) {
        // The code is stored sign-extended to 32 bits.
        if (!WriteU32(writer, uint32_t(time)) || !WriteU32(writer, uint32_t(int32_t(int16_t(code)))))
            return false;
    }
    return true;
}

// Form 3: a "#bitmaps" line, then lines of four fields: phoneme, (unused), image name, (unused).
bool ReadCharacterText(IStreamReader& reader, CLipsync::MouthImages& images)
{
    const char* const where = "CLipsync::LoadCharacterFile";
    const uint32_t size = Remaining(reader);
    // The size is checked before the string is allocated, so a wrong or huge file costs no memory.
    if (size == 0 || size > kMaxCharacterTextSize) {
        TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': unusable size %u", reader.GetName().c_str(), size);
        return false;
    }
    std::string text(size, '\0');
    if (reader.Read(text.data(), size) != size) {
        TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': truncated", reader.GetName().c_str());
        return false;
    }
    std::vector<std::string> lines;
    SplitString(text, "\n", lines, true);
    if (lines.empty() || lines[0].find("#bitmaps") == std::string::npos) {
        TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': no #bitmaps header", reader.GetName().c_str());
        return false;
    }
    std::vector<std::string> fields;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#')
            continue;
        SplitString(line, " ", fields, true);
        // Lines with another number of fields are skipped without an error, and a phoneme listed
        // twice keeps its last image. A file with a valid header but no usable lines still
        // succeeds with an empty map.
        if (fields.size() == 4)
            images[MakePhonemeCode(fields[0])] = fields[2];
    }
    return true;
}

// Form 4: "LC01", u32 name count, u32 entry count, the names (u32 length + bytes), the entries (i16 code,
// i16 name index).
bool ReadCharacterBinary(IStreamReader& reader, CLipsync::MouthImages& images)
{
    const char* const where = "CLipsync::LoadCharacterFile";
    const char* const file = reader.GetName().c_str();
    uint32_t magic = 0, nameCount = 0, entryCount = 0;
    if (!ReadU32(reader, magic) || magic != kCharacterMagic) {
        TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': not a binary character file", file);
        return false;
    }
    // A name needs at least its 4-byte length and an entry is exactly 4 bytes, so this is the
    // smallest size the counts can describe. It bounds the reserve below. The sum is made in 64
    // bits so that two large counts cannot wrap.
    if (!ReadU32(reader, nameCount) || !ReadU32(reader, entryCount) ||
        (uint64_t(nameCount) + entryCount) * 4 > Remaining(reader)) {
        TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': %u names and %u entries do not fit in the file", file,
                  nameCount, entryCount);
        return false;
    }
    std::vector<std::string> names;
    names.reserve(nameCount);
    for (uint32_t i = 0; i < nameCount; ++i) {
        uint32_t length = 0;
        // Checked again for each name, because the test on the counts covers only the length
        // fields and not the characters that follow them.
        if (!ReadU32(reader, length) || length > Remaining(reader)) {
            TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': name %u does not fit in the file", file, i);
            return false;
        }
        std::string name(length, '\0');
        if (reader.Read(name.data(), length) != length) {
            TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': truncated in name %u", file, i);
            return false;
        }
        names.push_back(std::move(name));
    }
    for (uint32_t i = 0; i < entryCount; ++i) {
        uint16_t code = 0, index = 0;
        if (!ReadU16(reader, code) || !ReadU16(reader, index)) {
            TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': truncated at entry %u", file, i);
            return false;
        }
        // The index is compared as unsigned, so a stored -1 reads as 65535 and is rejected unless
        // there really are that many names. The message prints it as signed, the way the format
        // defines it.
        if (index >= names.size()) {
            TOVIK_LOG(nullptr, LOG_ERROR, where, "'%s': entry %u names image %d of %u", file, i,
                      int(int16_t(index)), nameCount);
            return false;
        }
        images[code] = names[index];
    }
    return true;
}

// Images shared by several phonemes are stored once and referred to by index. If three ascending
// codes use a, b and a, the names are a and b and the entries carry the indices 0, 1 and 0.
bool WriteCharacterBinary(IStreamWriter& writer, const CLipsync::MouthImages& images)
{
    if (images.empty())
        return false;
    // Each distinct name once, in the order the ascending codes first use it.
    std::vector<std::string> names;
    std::map<std::string, uint16_t> indices;
    for (const auto& entry : images) {
        // The size before the push is the index the new name will get. emplace leaves an existing
        // name's index alone and reports false, so the name is not added twice.
        if (indices.emplace(entry.second, uint16_t(names.size())).second)
            names.push_back(entry.second);
    }
    // Indices are stored as signed 16-bit values, so at most 0x7FFF names fit. The test comes
    // before the first write, so a map that is too large leaves no partial data in the stream.
    if (names.size() > 0x7FFF)
        return false;
    if (!WriteU32(writer, kCharacterMagic) || !WriteU32(writer, uint32_t(names.size())) ||
        !WriteU32(writer, uint32_t(images.size())))
        return false;
    for (const std::string& name : names) {
        if (!WriteU32(writer, uint32_t(name.size())) ||
            writer.Write(name.data(), unsigned(name.size())) != name.size())
            return false;
    }
    for (const auto& [code, name] : images) {
        if (!WriteU16(writer, code) || !WriteU16(writer, indices[name]))
            return false;
    }
    return true;
}

// The path without its last extension.
std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The file name after the last slash or backslash.
std::string BareName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of the path the file system stores the file under, without a trailing separator.
std::string StoredFolderOf(IFileSystem& files, const std::string& name)
{
    // Uses the name in the file system's own entry rather than the one passed in, so a converted
    // file can be placed beside its source. A stored path "lips/hero.liptext" gives "lips", and
    // one without a separator gives an empty folder.
    std::string path = files.GetFileEntry(name).name;
    const size_t slash = path.find_last_of("/\\");
    path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return path;
}

std::shared_ptr<IStreamWriter> CreateOutput(IFileSystem& files, const std::string& name,
                                            const std::string& folder, const char* where)
{
    std::shared_ptr<IStreamWriter> writer = files.OpenForWrite(name, folder, 0);
    if (!writer)
        TOVIK_LOG(nullptr, LOG_WARNING, where, "cannot create '%s' in '%s'", name.c_str(), folder.c_str());
    return writer;
}

} // namespace

// Packs the first two characters into one number, the first in the low byte: "AH" becomes 0x4841
// and "B" becomes 0x0042. Further characters are ignored, so names that share their first two
// characters get the same code, and an empty name gives 0. Documents and character files both go
// through this function, which is what makes their codes match.
uint16_t MakePhonemeCode(const std::string& name)
{
    const unsigned first = name.size() > 0 ? static_cast<unsigned char>(name[0]) : 0;
    const unsigned second = name.size() > 1 ? static_cast<unsigned char>(name[1]) : 0;
    return uint16_t(first | second << 8);
}

CLipsync::CLipsync() = default;

CLipsync::~CLipsync() = default;

// Copies the widget's size and blend mode to the drawable. It does nothing before the widget has
// joined a hierarchy, since the drawable does not exist until then.
void CLipsync::ApplyImageGeometry()
{
    if (!m_Image)
        return;
    m_Image->SetSize(m_Width, m_Height);
    m_Image->SetBlendMode(m_BlendMode);
}

void CLipsync::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::SetHierarchy(hierarchy);
    // One drawable for the widget's life, made when it first joins a hierarchy.
    if (!hierarchy || m_Image)
        return;
    m_Image = CreateGfxImage();
    ApplyImageGeometry();
}

// The images are loaded before SetPhoneme, which searches the map for the rest image. The geometry
// is applied again because the drawable may have been created before the loaded property values
// were in place.
void CLipsync::PostLoad()
{
    CWidget::PostLoad();
    LoadCharacterFile(m_CharacterFile, m_MouthImages);
    SetPhoneme(kRestPhoneme);
    ApplyImageGeometry();
}

void CLipsync::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // These names have to match the ones registered at the end of the file. A field renamed in
    // only one place would still be stored but would no longer take effect here.
    if (name == "Character File") {
        LoadCharacterFile(m_CharacterFile, m_MouthImages);
    } else if (name == kPropAlphaBlendMode) {
        if (m_Image)
            m_Image->SetBlendMode(m_BlendMode);
    } else if (name == kPropWidth || name == kPropHeight) {
        if (m_Image)
            m_Image->SetSize(m_Width, m_Height);
    }
}

void CLipsync::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    UpdateImageVisibility();
}

// The image shows only while the widget is visible in the tree. With auto-hide on, it must also be
// playing or in the editor, where it stays visible so that it can be placed. Play and Update call
// this whenever m_Playing changes.
void CLipsync::UpdateImageVisibility()
{
    if (!m_Image)
        return;
    std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    const bool editor = hierarchy && hierarchy->IsEditorMode();
    m_Image->SetVisible(IsVisibleInTree() && (!m_AutoHide || m_Playing || editor));
}

void CLipsync::Update(float dt)
{
    CWidget::Update(dt);
    if (!m_Playing || m_Timeline.empty())
        return;
    // The timeline is keyed in milliseconds, while dt and the sample position are in seconds.
    m_PlaybackTime += int(dt * 1000.0f);
    std::shared_ptr<CSoundInstance> voice = m_Voice.lock();
    // A voice with exactly one playing sample sets the time to that sample's position, so the mouth
    // follows the audio; otherwise the time runs with the frames.
    if (voice) {
        SoundHandleList playing;
        voice->CollectPlayingHandles(playing);
        if (playing.size() == 1)
            m_PlaybackTime = int(playing.front()->GetPosition() * 1000.0f);
    }
    // The voice is held weakly, so an expired pointer means the sound object is gone. m_HasSound
    // tells that apart from playback started without a voice, which runs until the timeline ends.
    const bool voiceEnded = !voice && m_HasSound;
    if (!voiceEnded && m_PlaybackTime < m_Timeline.rbegin()->first) {
        // Finds the first entry at or after the current time: with keys 0, 120 and 200, a time of
        // 50 selects the entry at 120. The condition above guarantees a key greater than the time,
        // so the iterator is never end() and can be dereferenced.
        const auto next = m_Timeline.lower_bound(m_PlaybackTime);
        SetPhoneme(next->second);
        return;
    }
    // Reached when the voice is gone or the last key has been passed. The mouth returns to rest,
    // and with auto-hide on the image disappears outside the editor.
    m_Playing = false;
    UpdateImageVisibility();
    SetPhoneme(kRestPhoneme);
}

// Restarts from time 0 and replaces a timeline that is still playing. The voice may be null, in
// which case frame time alone drives the mouth. The caller has to keep the voice alive, because
// only a weak reference is kept here.
void CLipsync::Play(const std::string& documentName, const std::shared_ptr<CSoundInstance>& voice)
{
    m_Playing = true;
    m_PlaybackTime = 0;
    UpdateImageVisibility();
    LoadLipsyncDocument(documentName, m_Timeline);
    m_Voice = voice;
    m_HasSound = voice != nullptr;
}

// A code without an image falls back to the rest image, and if that is missing too the texture
// name is set to empty. Returns false only when there is no drawable, so true does not mean that
// the code was found.
bool CLipsync::SetPhoneme(uint16_t code)
{
    auto found = m_MouthImages.find(code);
    if (found == m_MouthImages.end())
        found = m_MouthImages.find(kRestPhoneme);
    const std::string image = found == m_MouthImages.end() ? std::string() : found->second;
    if (!m_Image)
        return false;
    m_Image->SetTextureName(image);
    return true;
}

// Writes the binary forms next to their sources. The document is converted on every call, the
// character file only when its binary does not exist yet. The results of the conversions are not
// reported to the caller.
void CLipsync::PrepareBinaryFiles(const std::string& documentName)
{
    if (documentName.empty() || m_CharacterFile.empty())
        return;
    std::shared_ptr<IFileSystem> files = GetFiles();
    if (!files)
        return;
    const std::string text = documentName + kDocumentText;
    ConvertLipsyncDocument(text, StoredFolderOf(*files, text));
    if (!files->FileExists(GetCharacterBinaryName(m_CharacterFile)))
        ConvertCharacterFile(m_CharacterFile, StoredFolderOf(*files, m_CharacterFile));
}

// Takes the name without an extension and adds each form's own. An existing binary wins over the
// text, and the text is read when the binary cannot be opened or parsed. The timeline is cleared
// first, so a missing document leaves it empty rather than holding the previous one.
bool CLipsync::LoadLipsyncDocument(const std::string& documentName, Timeline& timeline)
{
    timeline.clear();
    std::shared_ptr<IFileSystem> files = GetFiles();
    if (!files)
        return false;
    const std::string binary = documentName + kDocumentBinary;
    if (files->FileExists(binary)) {
        if (std::shared_ptr<IStreamReader> stream = files->OpenFile(binary)) {
            if (ReadDocumentBinary(*stream, timeline))
                return true;
        }
        // The text form starts from an empty timeline.
        timeline.clear();
    }
    std::shared_ptr<IStreamReader> stream = files->OpenFile(documentName + kDocumentText);
    return stream && ReadDocumentText(stream, timeline);
}

// Unlike documents, the path here includes the text file's extension, and the binary name is
// derived from it. The map is cleared even when the path is empty, so clearing the property also
// removes the old images.
bool CLipsync::LoadCharacterFile(const std::string& path, MouthImages& images)
{
    images.clear();
    std::shared_ptr<IFileSystem> files = GetFiles();
    if (!files || path.empty())
        return false;
    const std::string binary = GetCharacterBinaryName(path);
    if (files->FileExists(binary)) {
        if (std::shared_ptr<IStreamReader> stream = files->OpenFile(binary)) {
            if (ReadCharacterBinary(*stream, images))
                return true;
        }
        // A binary that fails partway may already have added entries, and these must not mix with
        // those from the text file.
        images.clear();
    }
    std::shared_ptr<IStreamReader> stream = files->OpenFile(path);
    return stream && ReadCharacterText(*stream, images);
}

// The extension is removed because LoadLipsyncDocument adds its own, so a source named with either
// extension loads the same document. Loading comes before the output is created, so a failed load
// leaves no new file behind.
bool CLipsync::ConvertLipsyncDocument(const std::string& sourceName, const std::string& outputFolder)
{
    const std::string base = WithoutExtension(sourceName);
    Timeline timeline;
    // An empty timeline is not written at all.
    if (!LoadLipsyncDocument(base, timeline) || timeline.empty())
        return false;
    std::shared_ptr<IFileSystem> files = GetFiles();
    if (!files)
        return false;
    // The folder is passed separately, so only the bare file name goes into the output name.
    std::shared_ptr<IStreamWriter> writer = CreateOutput(*files, BareName(base) + kDocumentBinary,
                                                         outputFolder, "CLipsync::ConvertLipsyncDocument");
    return writer && WriteDocumentBinary(*writer, timeline);
}

bool CLipsync::ConvertCharacterFile(const std::string& path, const std::string& outputFolder)
{
    MouthImages images;
    // A character file that maps nothing is not written at all.
    if (!LoadCharacterFile(path, images) || images.empty())
        return false;
    std::shared_ptr<IFileSystem> files = GetFiles();
    if (!files)
        return false;
    std::shared_ptr<IStreamWriter> writer = CreateOutput(*files, BareName(GetCharacterBinaryName(path)),
                                                         outputFolder, "CLipsync::ConvertCharacterFile");
    return writer && WriteCharacterBinary(*writer, images);
}

// The set removes images shared by several phonemes and returns the names sorted. When loading
// fails, the list keeps its previous content.
bool CLipsync::ListCharacterImages(const std::string& path, std::vector<std::string>& list)
{
    MouthImages images;
    if (!LoadCharacterFile(path, images))
        return false;
    std::set<std::string> names;
    for (const auto& entry : images)
        names.insert(entry.second);
    list.assign(names.begin(), names.end());
    return true;
}

// Replaces the last extension, so "hero.txt" becomes "hero.lipbcha". Loading, conversion and the
// existence check all use this name, which keeps them on the same file.
std::string CLipsync::GetCharacterBinaryName(const std::string& path)
{
    return WithoutExtension(path) + kCharacterBinary;
}

TOVIK_IMPLEMENT_CLASS(CLipsync, 0)
{
    bind.Field(kPropAlphaBlendMode, &CLipsync::m_BlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Auto Hide If Inactive", &CLipsync::m_AutoHide);
    bind.Field("Character File", &CLipsync::m_CharacterFile, FIELD_FILE_NAME);
}

} // namespace Tovik
