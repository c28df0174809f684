// The hit maps of a map's hit-map components, made from the pictures of the game folder, and the check of
// the pieces of a minigame that overlap with no hit map.
#include "editor/map_hitmaps.h"

#include "core/mistake_text.h"
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "editor/map_ways.h"
#include "platform/log.h"
#include "reflection/type_info.h"
#include "renderer/image_data.h"
#include "widgets/hitmap_image.h"
#include "widgets/widget_component.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Tovik {

namespace {

const char* const kGuideSection = "Pieces that overlap";

std::string SmallLetters(std::string text)
{
    ToLowerAscii(text);
    return text;
}

std::string LeafOfName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Value(const std::map<std::string, std::string>& values, const char* name)
{
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

bool IsKindOf(const IXMLNode& object, const std::shared_ptr<CClassTypeInfo>& base)
{
    const char* name = object.GetAttribute("CLASSNAME");
    std::shared_ptr<CClassTypeInfo> cls = name ? FindClassByName(name) : nullptr;
    return cls && base && cls->IsKindOf(base.get());
}

// The OBJECT children of an element.
std::vector<std::shared_ptr<IXMLNode>> ObjectsOf(const IXMLNode& element)
{
    std::vector<std::shared_ptr<IXMLNode>> objects;
    for (unsigned i = 0; i < element.GetChildCount(); ++i)
        if (std::shared_ptr<IXMLNode> child = element.GetChild(i); child && child->NameIs("OBJECT"))
            objects.push_back(child);
    return objects;
}

std::shared_ptr<IStreamReader> OpenGameFile(const GameFilePaths& files, const std::string& name)
{
    auto found = files.find(SmallLetters(LeafOfName(name)));
    if (found == files.end())
        return nullptr;
    auto stream = std::make_shared<CStreamReader>(found->second);
    return stream->Open() ? stream : nullptr;
}

struct SHitmapWalk {
    const std::string& path;
    const GameFilePaths& files;
    std::map<std::string, std::vector<unsigned char>>& made;
    SHitmapWalk(const std::string& p, const GameFilePaths& f,
                std::map<std::string, std::vector<unsigned char>>& m)
        : path(p), files(f), made(m)
    {
    }
    std::shared_ptr<CClassTypeInfo> widget = FindClassByName("CWidget");
    std::shared_ptr<CClassTypeInfo> component = FindClassByName("CWidgetHitmapComponent");
    int warnings = 0;

    void Warn(const IXMLNode& object, const char* field, const std::string& what)
    {
        ++warnings;
        TOVIK_LOG(nullptr, LOG_WARNING, "MakeHitmapsOfMap", "%s",
                  FormatMistake({path, object.GetAttribute("NAME"), object.GetAttribute("CLASSNAME"), field},
                                what, kGuideSection)
                      .c_str());
    }

    void MakeFor(const IXMLNode& hitmap, IXMLNode& owner)
    {
        const auto settings = PropertiesOf(hitmap);
        const auto widgetValues = PropertiesOf(owner);
        const std::string picture =
            HitmapPictureName(Value(settings, "Hitmap generation base"), Value(widgetValues, "Texture Name"),
                              Value(widgetValues, "Texture"));
        bool isPng = false;
        const std::string name = MakeHitmapFileName(picture, isPng);
        if (name.empty()) {
            Warn(hitmap, "Hitmap generation base",
                 picture.empty()
                     ? "its widget has no picture to make a hit map of"
                     : "'" + picture + "' is neither a PNG nor a DDS picture: no hit map is made");
            return;
        }
        if (!made.count(name) && !files.count(SmallLetters(LeafOfName(name)))) {
            std::shared_ptr<IStreamReader> stream = OpenGameFile(files, picture);
            std::shared_ptr<CHitmapImage> mask =
                stream ? MakeHitmapOfPicture(stream, isPng,
                                             std::atoi(Value(settings, "Generation quality").c_str()))
                       : nullptr;
            std::vector<unsigned char> bytes;
            CMemoryStreamWriter writer(bytes);
            if (!mask || !mask->SaveBmp(writer)) {
                Warn(hitmap, "Hitmap generation base",
                     stream ? "'" + picture + "' gives no hit map (it does not decode)"
                            : "'" + picture + "' is not in the game folder: no hit map is made");
                return;
            }
            made[name] = std::move(bytes);
        }
        if (Value(widgetValues, "Hitmap file").empty())
            SetPropertyOf(owner, "Hitmap file", name);
    }

    void Walk(IXMLNode& element, IXMLNode* parent, IXMLNode* grandparent)
    {
        for (const std::shared_ptr<IXMLNode>& object : ObjectsOf(element)) {
            if (IsKindOf(*object, component)) {
                IXMLNode* owner = parent && IsKindOf(*parent, widget)             ? parent
                                  : grandparent && IsKindOf(*grandparent, widget) ? grandparent
                                                                                  : nullptr;
                if (owner)
                    MakeFor(*object, *owner);
                else
                    Warn(*object, "", "it lies under no widget: no hit map is made");
            }
            Walk(*object, object.get(), parent);
        }
    }
};

// A piece of a minigame as the check sees it: its rectangle on the screen and how it takes presses.
struct SPiece {
    std::string name;
    std::string className;
    std::string picture;
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    bool hasHitmap = false;
};

bool ReadPair(const std::string& text, float& x, float& y)
{
    return std::sscanf(text.c_str(), "%f:%f", &x, &y) == 2;
}

struct SOverlapWalk {
    const std::string& path;
    const GameFilePaths& files;
    SOverlapWalk(const std::string& p, const GameFilePaths& f) : path(p), files(f) {}
    std::shared_ptr<CClassTypeInfo> widget = FindClassByName("CWidget");
    std::shared_ptr<CClassTypeInfo> minigame = FindClassByName("CBaseMinigame");
    std::shared_ptr<CClassTypeInfo> component = FindClassByName("CWidgetHitmapComponent");
    // The pieces that take a press by a shape of their own (a wheel's band, a gear's disc) and never by
    // their picture's rectangle or hit map: their pictures' transparent corners take no press.
    std::vector<std::shared_ptr<CClassTypeInfo>> ownShapes = {FindClassByName("CCirclesMinigameElement"),
                                                              FindClassByName("CGear2Object")};
    std::map<std::string, std::shared_ptr<CHitmapImage>> masks;
    int warnings = 0;

    // The pieces under the element, in drawing order, their positions added up from x, y.
    void Gather(const IXMLNode& element, float x, float y, std::vector<SPiece>& pieces)
    {
        for (const std::shared_ptr<IXMLNode>& object : ObjectsOf(element)) {
            if (!IsKindOf(*object, widget))
                continue;
            const auto values = PropertiesOf(*object);
            float px = 0.0f, py = 0.0f, pivotX = 0.0f, pivotY = 0.0f;
            ReadPair(Value(values, "Position"), px, py);
            ReadPair(Value(values, "Pivot"), pivotX, pivotY);
            const std::string picture = Value(values, "Texture Name");
            const bool alpha = Value(values, "Alpha Blend Mode") == "1";
            const bool input = Value(values, "No Input") != "1" && Value(values, "Visible") != "0";
            const bool ownShape = std::any_of(ownShapes.begin(), ownShapes.end(),
                                              [&](const auto& cls) { return IsKindOf(*object, cls); });
            if (!picture.empty() && alpha && input && !ownShape) {
                SPiece piece{object->GetAttribute("NAME"), object->GetAttribute("CLASSNAME"), picture};
                piece.left = x + px - pivotX;
                piece.top = y + py - pivotY;
                piece.width = float(std::atof(Value(values, "Width").c_str()));
                piece.height = float(std::atof(Value(values, "Height").c_str()));
                piece.hasHitmap = !Value(values, "Hitmap file").empty();
                for (const std::shared_ptr<IXMLNode>& child : ObjectsOf(*object))
                    piece.hasHitmap = piece.hasHitmap || IsKindOf(*child, component);
                if (piece.width > 0.0f && piece.height > 0.0f)
                    pieces.push_back(piece);
            }
            Gather(*object, x + px, y + py, pieces);
        }
    }

    std::shared_ptr<CHitmapImage> MaskOf(const std::string& picture)
    {
        auto known = masks.find(picture);
        if (known != masks.end())
            return known->second;
        std::shared_ptr<CHitmapImage> mask;
        bool isPng = false;
        if (!MakeHitmapFileName(picture, isPng).empty() && isPng)
            if (std::shared_ptr<IStreamReader> stream = OpenGameFile(files, picture))
                if (auto image = SImageData::LoadPng(stream))
                    mask = CHitmapImage::FromAlpha(*image);
        return masks[picture] = mask;
    }

    // How the top piece's picture lies over the piece below.
    enum class EOver { kNowhere, kOverTransparent, kOverDrawn };

    // Whether the top piece's picture is transparent somewhere over the rectangle both pieces cover, and
    // whether it is so over a part of the piece below that is drawn (where the picture of the one below is
    // not transparent too: what the player sees there and means to press).
    EOver TransparentOver(const SPiece& top, const SPiece& below)
    {
        const float left = std::max(top.left, below.left),
                    right = std::min(top.left + top.width, below.left + below.width);
        const float upper = std::max(top.top, below.top),
                    lower = std::min(top.top + top.height, below.top + below.height);
        if (!(left < right && upper < lower))
            return EOver::kNowhere;
        std::shared_ptr<CHitmapImage> mask = MaskOf(top.picture);
        if (!mask || !mask->IsValid())
            return EOver::kNowhere;
        // A picture below whose alpha is not read counts as drawn over its whole rectangle.
        std::shared_ptr<CHitmapImage> under = MaskOf(below.picture);
        const bool underKnown = under && under->IsValid();
        EOver over = EOver::kNowhere;
        const int steps = 32;
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < steps; ++j) {
                const float x = left + (right - left) * (float(i) + 0.5f) / steps;
                const float y = upper + (lower - upper) * (float(j) + 0.5f) / steps;
                const float u = (x - top.left) / top.width, v = (y - top.top) / top.height;
                if (mask->Test(std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)))
                    continue;
                const float bu = (x - below.left) / below.width, bv = (y - below.top) / below.height;
                if (!underKnown || under->Test(std::clamp(bu, 0.0f, 1.0f), std::clamp(bv, 0.0f, 1.0f)))
                    return EOver::kOverDrawn;
                over = EOver::kOverTransparent;
            }
        return over;
    }

    void Check(const IXMLNode& game)
    {
        std::vector<SPiece> pieces;
        Gather(game, 0.0f, 0.0f, pieces);
        for (size_t t = 1; t < pieces.size(); ++t) {
            const SPiece& top = pieces[t];
            if (top.hasHitmap)
                continue;
            // Pieces of one kind (the rings of a board, its tiles) are the ones a player presses in turn;
            // a token over its slot is meant to take the press. The piece named is the one drawn where the
            // top piece is transparent, the nearest below it first (an inner ring's corners lie over the
            // middle ring's band, not over the outer ring it lies in too); with none drawn there, the
            // first piece it lies over.
            const SPiece* named = nullptr;
            for (size_t b = t; b-- > 0 && !named;)
                if (pieces[b].className == top.className &&
                    TransparentOver(top, pieces[b]) == EOver::kOverDrawn)
                    named = &pieces[b];
            for (size_t b = 0; b < t && !named; ++b)
                if (pieces[b].className == top.className &&
                    TransparentOver(top, pieces[b]) != EOver::kNowhere)
                    named = &pieces[b];
            if (!named)
                continue;
            ++warnings;
            TOVIK_LOG(nullptr, LOG_WARNING, "WarnOfOverlapsWithoutHitmaps", "%s",
                      FormatMistake({path, top.name, top.className, "Hitmap file"},
                                    "this piece of the minigame '" + std::string(game.GetAttribute("NAME")) +
                                        "' lies over '" + named->name +
                                        "' where its picture is transparent, and has no hit map: a press "
                                        "there takes it; give it a CWidgetHitmapComponent",
                                    kGuideSection)
                          .c_str());
        }
    }

    void Walk(const IXMLNode& element)
    {
        for (const std::shared_ptr<IXMLNode>& object : ObjectsOf(element)) {
            if (IsKindOf(*object, minigame))
                Check(*object);
            Walk(*object);
        }
    }
};

} // namespace

int MakeHitmapsOfMap(IXMLNode& document, const std::string& path, const GameFilePaths& files,
                     std::map<std::string, std::vector<unsigned char>>& made)
{
    SHitmapWalk walk{path, files, made};
    if (!walk.widget || !walk.component)
        return 0;
    walk.Walk(document, nullptr, nullptr);
    return walk.warnings;
}

int WarnOfOverlapsWithoutHitmaps(const IXMLNode& document, const std::string& path,
                                 const GameFilePaths& files)
{
    SOverlapWalk walk{path, files};
    if (!walk.widget || !walk.minigame || !walk.component)
        return 0;
    walk.Walk(document);
    return walk.warnings;
}

} // namespace Tovik
