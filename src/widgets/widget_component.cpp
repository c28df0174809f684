// The widget component base and the hit-map component: the editor's generation of a widget's hit-map
// file from a PNG or DDS picture.
#include "widgets/widget_component.h"

#include "core/stream.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy_services.h"
#include "platform/log.h"
#include "platform/regex.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "renderer/image_data.h"
#include "widgets/hitmap_image.h"
#include "widgets/widget.h"

namespace Tovik {

namespace {
// Turns a widget's picture into a hit-map bitmap and enters that file in the widget's "Hitmap
// file". A change of one of the two generate fields reaches OnPropertyChanged, which clears the
// request and calls Generate. Generate finds the widget, picks the picture, derives the output
// name, builds the mask, chooses a folder and writes; the widget's property is set last, so a
// failure leaves the old name in place. The free functions do the naming and decoding without
// needing a component.
FieldHandle s_generateField;
FieldHandle s_generateNowField;

// A run of characters that are none of \ / : * ? " < > |, then a point and the extension.
const char* const kPngPattern = "[^\\\\/:*?\"<>|]+[.]PNG";
// Both patterns are in upper case, so the text must be raised with AsciiUpper first. At least one
// character must stand before the point: ".PNG" alone does not match.
const char* const kDdsPattern = "[^\\\\/:*?\"<>|]+[.]DDS";

// Converts just a to z, independent of the locale; other bytes pass unchanged and the length stays
// the same.
std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool Contains(const std::string& pattern, const std::string& text)
{
    CRegex regex(pattern);
    size_t start = 0, end = 0;
    // Any result other than Found, a failed search included, counts as not contained.
    return regex.Find(text, 0, start, end) == ERegexResult::Found;
}

std::string ReplaceAll(const std::string& pattern, const std::string& text, const std::string& with)
{
    CRegex regex(pattern);
    std::string out;
    size_t at = 0, start = 0, end = 0;
    // The end > start test stops at an empty match, which would not move the position and would
    // loop forever.
    while (at <= text.size() && regex.Find(text, at, start, end) == ERegexResult::Found && end > start) {
        out.append(text, at, start - at);
        out += with;
        at = end;
    }
    // Adds the rest after the last match, or the whole text when nothing matched. The std::min
    // keeps the start within the text, as append throws beyond it.
    out.append(text, std::min(at, text.size()), std::string::npos);
    return out;
}

// The path up to and including its last backslash or slash; empty when there is none.
std::string FolderOf(const std::string& path)
{
    // "ui/door.png" gives "ui/", and "door.png" gives an empty string.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Text of a field of the widget, empty when the widget has no such field.
std::string FieldText(CWidget& widget, const char* name)
{
    auto property = widget.FindProperty(name, "");
    return property ? property->AsString() : std::string();
}
} // namespace

CWidgetComponent::CWidgetComponent() = default;
CWidgetComponent::~CWidgetComponent() = default;

CWidgetHitmapComponent::CWidgetHitmapComponent() = default;
CWidgetHitmapComponent::~CWidgetHitmapComponent() = default;

std::shared_ptr<CWidget> CWidgetHitmapComponent::GetOwnerWidget() const
{
    const HierarchyObjectPtr& parent = GetParentObject();
    if (!parent)
        return nullptr;
    // The widget may be the direct parent or one level above it; the search goes no higher.
    if (auto widget = CastByClassDescriptor<CWidget>(parent))
        return widget;
    return CastByClassDescriptor<CWidget>(parent->GetParentObject());
}

std::string MakeHitmapFileName(const std::string& imageName, bool& isPng)
{
    const std::string upper = AsciiUpper(imageName);
    // isPng is set even when the function returns empty; it is false then, so callers must test
    // the name first.
    isPng = Contains(kPngPattern, upper);
    if (!isPng && !Contains(kDdsPattern, upper))
        return std::string();
    // "UI/Door.PNG" becomes "ui/door_hitmap.bmp": folders are lowered along with the name.
    return AsciiLower(ReplaceAll(isPng ? "[.]PNG" : "[.]DDS", upper, "_hitmap.bmp"));
}

std::string HitmapPictureName(const std::string& base, const std::string& textureName,
                              const std::string& texture)
{
    // The component's own base image wins, then "Texture Name", then "Texture"; the result is
    // empty when all three are.
    return !base.empty() ? base : !textureName.empty() ? textureName : texture;
}

std::shared_ptr<CHitmapImage> MakeHitmapOfPicture(const std::shared_ptr<IStreamReader>& picture, bool isPng,
                                                  int32_t quality)
{
    if (!picture)
        return nullptr;
    auto image = isPng ? SImageData::LoadPng(picture) : SImageData::LoadDds(picture);
    if (!image || !image->pixels)
        return nullptr;
    // Quality 0 passes 2 to the mask; all other values pass 1.
    auto mask = std::make_shared<CHitmapImage>(*image, quality == 0 ? 2 : 1);
    // An invalid mask is returned as null, so the caller has a single failure test.
    return mask->IsValid() ? mask : nullptr;
}

void CWidgetHitmapComponent::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidgetComponent::OnPropertyChanged(field);
    const bool now = s_generateNowField.Matches(field.get());
    // The button carries no value of its own, so a click raises the flag and then follows the same
    // path as the "Generate hitmap" field.
    if (now)
        m_Generate = true;
    if (!(now || s_generateField.Matches(field.get())) || !m_Generate)
        return;
    // The request is cleared before the work begins, so one request gives one generation. Clearing
    // it through the property also leaves m_Generate false for the test above if the change is
    // reported back here.
    if (auto property = FindProperty("Generate hitmap", ""))
        property->SetBool(false);
    // Covers the case where the property was not found.
    m_Generate = false;
    Generate();
}

void CWidgetHitmapComponent::Generate()
{
    // Every failure ends the generation silently: nothing is written, "Hitmap file" stays.
    auto widget = GetOwnerWidget();
    auto fs = GetHierarchyServices().fileSystem;
    if (!widget || !fs)
        return;
    std::string name = m_BaseImage;
    name = HitmapPictureName(name, FieldText(*widget, "Texture Name"), FieldText(*widget, "Texture"));
    if (name.empty())
        return;
    bool isPng = false;
    const std::string output = MakeHitmapFileName(name, isPng);
    if (output.empty())
        return;
    // The picture is opened under the name as written; the lowered form is used just to look up
    // its folder.
    auto stream = fs->OpenFile(name, true);
    if (!stream)
        return;
    std::shared_ptr<CHitmapImage> made = MakeHitmapOfPicture(stream, isPng, m_Quality);
    if (!made)
        return;
    const CHitmapImage& mask = *made;

    // An existing hit map is replaced where it lies; a new one goes to the folder of its picture.
    std::string folder = fs->FileExists(output) ? FolderOf(fs->GetFileEntry(output).name)
                                                : FolderOf(fs->GetFileEntry(AsciiLower(name)).name);
    // The name's own folders are placed below the folder once: a source stored as ".../ui/door.png"
    // named "ui/door.png" gets its hit map beside it.
    const std::string nameFolder = FolderOf(output);
    // With folder "data/ui/" and name folder "ui/", the last 3 of 8 characters match and "data/"
    // remains. The size test keeps the subtraction from wrapping below zero.
    if (!nameFolder.empty() && folder.size() >= nameFolder.size() &&
        AsciiLower(folder.substr(folder.size() - nameFolder.size())) == AsciiLower(nameFolder))
        folder.erase(folder.size() - nameFolder.size());
    // Trailing separators go too, so "data/" is passed as "data".
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    auto writer = fs->OpenForWrite(output, folder, 0);
    if (!writer) {
        TOVIK_LOG(this, LOG_WARNING, "CWidgetHitmapComponent::Generate", "cannot create '%s' in '%s'",
                  output.c_str(), folder.c_str());
        return;
    }
    const bool written = mask.SaveBmp(*writer);
    // The writer is released before the result is tested and before the widget learns the name, so
    // this function no longer holds the file when the property changes.
    writer.reset();
    if (!written) {
        TOVIK_LOG(this, LOG_WARNING, "CWidgetHitmapComponent::Generate", "writing '%s' failed",
                  output.c_str());
        return;
    }
    // Set through the property, not the member; a widget without this field keeps its state though
    // the file has been written.
    if (auto property = widget->FindProperty("Hitmap file", ""))
        property->SetString(output);
}

TOVIK_IMPLEMENT_CLASS(CWidgetComponent, CLASS_NOT_LISTED) {}

TOVIK_IMPLEMENT_CLASS(CWidgetHitmapComponent, 0)
{
    bind.Field("Generate hitmap", &CWidgetHitmapComponent::m_Generate, FIELD_EDITOR_1)
        .Handle(s_generateField);
    // No member stands behind the button, so OnPropertyChanged recognises it by this handle.
    bind.Add(MakeEventField("", "Generate hitmap now"), FIELD_ACTION_BUTTON)
        .Description("When this button is clicked hitmap will be generated.")
        .Handle(s_generateNowField);
    bind.Field("Generation quality", &CWidgetHitmapComponent::m_Quality, FIELD_EDITOR_40)
        .Description("Select the desired hitmap generation quality from the drop-down list.");
    // When left empty, the widget's own texture fields supply the picture.
    bind.Field("Hitmap generation base", &CWidgetHitmapComponent::m_BaseImage, FIELD_FILE_NAME)
        .FileFilter("")
        .Description("An image file name to use as a base for hitmap generation.");
}

} // namespace Tovik
