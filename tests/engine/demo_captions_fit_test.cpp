// Every button of the demo holds its text in every language the demo ships: the engine started headless on
// the packs the build made, in English and in German, loads every map of the game and measures each
// button's caption, and each text laid out inside a widget that takes a click (a button's label, a
// switcher's name, a panel clicked as a button, a book's page), against the widget it stands on and the
// shape of its picture (a row's round ends), with the fonts of that language. The damaged-players box keeps
// its text and its names apart, so does the achievements list its titles and descriptions, and the padlock's
// chalked code stays clear of the help line's plate.
#include "core/stream.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "game/diary/book.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "logic/cutscene_invoker.h"
#include "platform/platform_files.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include "support/stb_image_static.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

// The room a text leaves between itself and its button's edges, across and down.
constexpr float kMarginAcross = 4.0f;
constexpr float kMarginDown = 1.0f;
// The room a text leaves between itself and the edge of its widget's picture, where the picture's own shape
// (a rim, a round end) stands inside the widget's rectangle.
constexpr float kPictureMargin = 8.0f;

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Holds(const Box& inner, float across, float down) const
    {
        return inner.left >= left + across && inner.right <= right - across && inner.top >= top + down &&
               inner.bottom <= bottom - down;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// A rectangle of the object's own frame on the screen.
Box OnScreen(CHierarchyObject2D& object, float left, float top, float right, float bottom)
{
    const vec2 a = object.LocalToWorld(vec2{left, top}, true),
               b = object.LocalToWorld(vec2{right, bottom}, true);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box WidgetBox(CHierarchyObject2D& widget)
{
    return OnScreen(widget, 0.0f, 0.0f, widget.GetWidth(), widget.GetHeight());
}

// Where the label's lines are drawn.
Box LinesBox(CBaseLabel& label)
{
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    const auto& lines = label.GetLines();
    for (unsigned i = 0; i < lines.size(); ++i) {
        if (!lines[i])
            continue;
        const float x = label.GetLineX(i);
        const Box line =
            OnScreen(label, x, label.GetLineY(i), x + lines[i]->GetTextWidth(), label.GetLineBottom(i));
        box = {std::min(box.left, line.left), std::min(box.top, line.top), std::max(box.right, line.right),
               std::max(box.bottom, line.bottom)};
    }
    return box;
}

// A picture's coverage, as the game's files hold it: one alpha value a pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;
    // Whether the point, in the picture's fractions of its widget (0..1 across and down), lies on it.
    bool Covers(float across, float down) const
    {
        const int x = std::clamp(int(across * float(width)), 0, width - 1),
                  y = std::clamp(int(down * float(height)), 0, height - 1);
        return alpha[size_t(y) * size_t(width) + size_t(x)] >= 128;
    }
};

// The pictures read so far, by name.
using Pictures = std::map<std::string, Picture>;

// The picture of the name, read from the engine's files once; empty when it cannot be read.
const Picture& PictureOf(IFileSystem& files, Pictures& pictures, const std::string& name)
{
    auto found = pictures.find(name);
    if (found != pictures.end())
        return found->second;
    Picture& picture = pictures[name];
    std::shared_ptr<IStreamReader> file = files.OpenFile(name, true);
    if (!file)
        return picture;
    std::vector<unsigned char> bytes(file->GetSize());
    if (bytes.empty() || file->Read(bytes.data(), unsigned(bytes.size())) != bytes.size())
        return picture;
    int channels = 0;
    unsigned char* rgba =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &picture.width, &picture.height, &channels, 4);
    if (!rgba)
        return picture;
    picture.alpha.resize(size_t(picture.width) * size_t(picture.height));
    for (size_t i = 0; i < picture.alpha.size(); ++i)
        picture.alpha[i] = rgba[i * 4 + 3];
    stbi_image_free(rgba);
    return picture;
}

// Whether the widget's picture (a panel's texture, stretched over the widget) covers every corner of the
// text grown by the margin: a text inside a rounded plate stays clear of its round ends.
bool PictureHolds(IFileSystem& files, Pictures& pictures, CWidget& widget, const Box& text, float margin)
{
    auto panel = CastByClassDescriptor<CPanel>(widget.GetSelfObject());
    if (!panel || panel->GetTextureName().empty())
        return true;
    const Picture& picture = PictureOf(files, pictures, panel->GetTextureName());
    if (picture.alpha.empty())
        return true;
    const Box box = WidgetBox(widget);
    const float w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0.0f || h <= 0.0f)
        return true;
    for (float x : {text.left - margin, text.right + margin})
        for (float y : {text.top - kMarginDown, text.bottom + kMarginDown})
            if (!picture.Covers((x - box.left) / w, (y - box.top) / h))
                return false;
    return true;
}

// The widgets clicked as buttons: the buttons, the switchers (a game's row on the Puzzles page, say), the
// panels that cutscenes take as their skip buttons, and the pages of a book (turned by a click or a drag).
std::vector<std::shared_ptr<CWidget>> ButtonsOf(const std::vector<HierarchyObjectPtr>& objects)
{
    std::vector<std::shared_ptr<CWidget>> buttons;
    for (const HierarchyObjectPtr& object : objects) {
        if (CastByClassDescriptor<CButton>(object) || CastByClassDescriptor<CHierarchySwitcher>(object) ||
            CastByClassDescriptor<CBookPage>(object))
            buttons.push_back(CastByClassDescriptor<CWidget>(object));
        if (auto cutscene = CastByClassDescriptor<CCutsceneInvoker>(object))
            if (std::shared_ptr<CWidget> skip = cutscene->GetSkipButton())
                buttons.push_back(skip);
    }
    return buttons;
}

// The button a label's text stands on: the nearest widget above it, when that is one of the buttons.
std::shared_ptr<CWidget> ButtonUnder(const CBaseLabel& label,
                                     const std::vector<std::shared_ptr<CWidget>>& buttons)
{
    for (HierarchyObjectPtr up = label.GetParentObject(); up; up = up->GetParentObject())
        if (auto widget = CastByClassDescriptor<CWidget>(up))
            return std::find(buttons.begin(), buttons.end(), widget) != buttons.end() ? widget : nullptr;
    return nullptr;
}

// The engine started headless on the packs the build made, in the language; null (with the reason) when
// it does not start.
IZull* StartTheDemo(const char* language)
{
    // The build writes the demo's packs into <build>/demo and the test programs into <build>/tests.
    const std::string folder = GetExecutableDirectory() + "/../demo";
    const std::string configPath = folder + "/tovik", rootPaths = folder + "/Game";
    SEngineStartParams params;
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.language = language;
    params.rendererType = "Null";
    return CreateEngine(params);
}

// The packed maps; each is named by its source's name.
std::vector<std::string> PackedMaps(IZull& engine)
{
    std::vector<SFileListEntry> packed;
    engine.GetFileSystem()->FindFilesByExtension({"zullbin"}, packed, true);
    std::vector<std::string> maps;
    for (const SFileListEntry& entry : packed)
        maps.push_back(entry.name.substr(0, entry.name.size() - 7) + "zullmap");
    std::sort(maps.begin(), maps.end());
    return maps;
}

// The demo's map whose file name ends so, loaded; empty when there is none.
std::shared_ptr<CHierarchy> LoadPackedMap(IZull& engine, const std::string& ending)
{
    for (const std::string& name : PackedMaps(engine))
        if (name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            std::shared_ptr<CHierarchy> map = CHierarchy::Create(false);
            map->Load(name, true);
            return map;
        }
    return nullptr;
}

// The first object of the map with the name.
HierarchyObjectPtr FindByName(CHierarchy& map, const std::string& name)
{
    std::vector<HierarchyObjectPtr> objects;
    map.CollectObjects(objects);
    for (const HierarchyObjectPtr& object : objects)
        if (object->GetName() == name)
            return object;
    return nullptr;
}

bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A dialog of the demo's dialogs map, loaded with the engine started in a language, with its plate and its
// OK button.
struct SDialogOnPlate {
    std::shared_ptr<CHierarchy> map;
    HierarchyObjectPtr dialog;
    std::shared_ptr<CWidget> plate, ok;
};

void LoadDialog(const char* language, const char* name, const char* okName, SDialogOnPlate& out)
{
    IZull* engine = StartTheDemo(language);
    ASSERT_NE(engine, nullptr) << GetStartupError();
    out.map = LoadPackedMap(*engine, "dialogs.zullmap");
    ASSERT_TRUE(out.map);
    out.dialog = FindByName(*out.map, name);
    ASSERT_TRUE(out.dialog) << name;
    out.plate = CastByClassDescriptor<CWidget>(out.dialog->FindChild("Plate"));
    out.ok = CastByClassDescriptor<CWidget>(out.dialog->FindChild(okName));
    ASSERT_TRUE(out.plate && out.ok) << name;
}

class DemoCaptionsFitTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { DestroyEngine(); }
};

TEST_P(DemoCaptionsFitTest, EveryButtonsTextFitsItsButton)
{
    const char* language = GetParam();
    IZull* engine = StartTheDemo(language);
    ASSERT_NE(engine, nullptr) << GetStartupError();
    ASSERT_EQ(engine->GetCurrentLanguage(), language);
    const std::vector<std::string> maps = PackedMaps(*engine);
    ASSERT_GE(maps.size(), 40u);

    int captions = 0, labels = 0;
    Pictures pictures;
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        std::shared_ptr<CHierarchy> map = CHierarchy::Create(false);
        map->Load(name, true);
        std::vector<HierarchyObjectPtr> objects;
        map->CollectObjects(objects);
        ASSERT_FALSE(objects.empty());
        const std::vector<std::shared_ptr<CWidget>> buttons = ButtonsOf(objects);
        for (const HierarchyObjectPtr& object : objects) {
            if (auto button = CastByClassDescriptor<CButton>(object);
                button && !button->GetCaption().empty()) {
                const std::shared_ptr<IGfxText2D>& caption = button->GetCaptionText();
                ASSERT_TRUE(caption) << button->GetName();
                ++captions;
                EXPECT_LE(caption->GetTextWidth(), button->GetWidth() - 2 * kMarginAcross)
                    << button->GetName() << " '" << button->GetCaption() << "'";
                EXPECT_LE(float(caption->GetFontHeight()), button->GetHeight())
                    << button->GetName() << " '" << button->GetCaption() << "'";
            }
            auto label = CastByClassDescriptor<CBaseLabel>(object);
            if (!label || label->GetLines().empty())
                continue;
            std::shared_ptr<CWidget> under = ButtonUnder(*label, buttons);
            if (!under)
                continue;
            ++labels;
            const Box box = WidgetBox(*under), text = LinesBox(*label);
            EXPECT_TRUE(box.Holds(text, kMarginAcross, kMarginDown))
                << under->GetName() << "." << label->GetName() << ": " << label->GetLineCount()
                << " lines at " << text << " on " << box;
            EXPECT_TRUE(PictureHolds(*engine->GetFileSystem(), pictures, *under, text, kPictureMargin))
                << under->GetName() << "." << label->GetName() << ": " << label->GetLineCount()
                << " lines at " << text << " leave the shape of the picture on " << box;
            // A page's picture draws its own frame inside its edge; the text's box is laid inside that
            // frame, and its lines keep to the box.
            if (CastByClassDescriptor<CBookPage>(under)) {
                const Box own = WidgetBox(*label);
                EXPECT_TRUE(text.left >= own.left && text.right <= own.right)
                    << under->GetName() << "." << label->GetName() << ": " << label->GetLineCount()
                    << " lines at " << text << " wider than their box " << own;
            }
        }
    }
    // The menus', dialogs', tabs' and minigames' buttons, the puzzles' rows and the skip buttons.
    EXPECT_GE(captions, 20);
    EXPECT_GE(labels, 130);
}

// The damaged-players box, with names as long as the name screen takes: its text, each name line and its
// OK button keep to their own places on its plate, none over another, in each language.
TEST_P(DemoCaptionsFitTest, TheDamagedPlayersBoxKeepsItsTextAndItsNamesApart)
{
    SDialogOnPlate box;
    ASSERT_NO_FATAL_FAILURE(LoadDialog(GetParam(), "Damaged", "DamagedOK", box));
    // A name as long as the name screen takes (sixteen characters).
    const std::string longest = "Annemarie-Louisa";
    std::vector<std::pair<std::string, Box>> texts;
    for (const char* name : {"Text", "Name0", "Name1"}) {
        SCOPED_TRACE(name);
        auto label = CastByClassDescriptor<CLabel>(box.dialog->FindChild(name));
        ASSERT_TRUE(label);
        if (std::string(name) != "Text") {
            label->SetTextKey(longest);
            label->Layout();
            label->PositionLines();
        }
        ASSERT_FALSE(label->GetLines().empty());
        const Box own = WidgetBox(*label), lines = LinesBox(*label);
        EXPECT_TRUE(own.Holds(lines, 0.0f, 0.0f))
            << label->GetLineCount() << " lines at " << lines << " in " << own;
        EXPECT_TRUE(WidgetBox(*box.plate).Holds(lines, kPictureMargin, kMarginDown))
            << lines << " off the plate";
        texts.emplace_back(name, lines);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(Overlap(texts[i].second, WidgetBox(*box.ok))) << texts[i].first << " over the OK button";
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(Overlap(texts[i].second, texts[j].second))
                << texts[i].first << " over " << texts[j].first;
    }
    EXPECT_TRUE(WidgetBox(*box.plate).Holds(WidgetBox(*box.ok), 0.0f, 0.0f));
}

// The achievements list, each achievement locked and earned: every title and description keeps to its own
// label, on the plate, clear of every other text of the list and of the OK button, in each language.
TEST_P(DemoCaptionsFitTest, TheAchievementsListKeepsEveryTitleAndDescriptionApart)
{
    SDialogOnPlate list;
    ASSERT_NO_FATAL_FAILURE(LoadDialog(GetParam(), "AchievementsScreen", "AchievementsClose", list));
    const Box okBox = WidgetBox(*list.ok);
    EXPECT_TRUE(WidgetBox(*list.plate).Holds(okBox, 0.0f, 0.0f));
    // The list shows each entry either locked or earned: the texts of one state are shown together.
    const std::pair<const char*, std::vector<const char*>> states[] = {
        {"Locked", {"LockedTitle", "LockedText"}}, {"Unlocked", {"Title", "Text"}}};
    for (const auto& [state, names] : states) {
        SCOPED_TRACE(state);
        std::vector<std::pair<std::string, Box>> texts;
        for (int entry = 0;; ++entry) {
            const std::string entryName = "Entry" + std::to_string(entry);
            HierarchyObjectPtr item = list.dialog->FindChild(entryName);
            if (!item)
                break;
            HierarchyObjectPtr content = item->FindChild(state);
            ASSERT_TRUE(content) << entryName;
            for (const char* name : names) {
                auto label = CastByClassDescriptor<CLabel>(content->FindChild(name));
                ASSERT_TRUE(label) << entryName << "." << name;
                ASSERT_FALSE(label->GetLines().empty()) << entryName << "." << name;
                const Box own = WidgetBox(*label), lines = LinesBox(*label);
                const std::string what = entryName + "." + name + " (" + label->GetText() + ")";
                EXPECT_TRUE(own.Holds(lines, 0.0f, 0.0f))
                    << what << ": " << label->GetLineCount() << " lines at " << lines << " in " << own;
                EXPECT_TRUE(WidgetBox(*list.plate).Holds(lines, kPictureMargin, kMarginDown))
                    << what << " off the plate";
                EXPECT_FALSE(Overlap(lines, okBox)) << what << ": " << label->GetLineCount() << " lines at "
                                                    << lines << " under the OK button at " << okBox;
                texts.emplace_back(what, lines);
            }
        }
        ASSERT_EQ(texts.size(), 6u);
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Overlap(texts[i].second, texts[j].second))
                    << texts[i].first << " at " << texts[i].second << " over " << texts[j].first << " at "
                    << texts[j].second;
    }
}

// The padlock's code is chalked on the toolbox's lid: the HUD's plate of a minigame's help line, along the
// top of the screen, covers none of it.
TEST(DemoPadlockClue, TheHelpLinesPlateLeavesTheChalkedCodeClear)
{
    IZull* engine = StartTheDemo("en");
    ASSERT_NE(engine, nullptr) << GetStartupError();
    std::shared_ptr<CHierarchy> hud = LoadPackedMap(*engine, "hud.zullmap");
    ASSERT_TRUE(hud);
    auto plate = CastByClassDescriptor<CWidget>(FindByName(*hud, "MinigameHelpPlate"));
    ASSERT_TRUE(plate);
    const Box covered = WidgetBox(*plate);
    std::shared_ptr<IStreamReader> file = engine->GetFileSystem()->OpenFile("padlock_board.png", true);
    ASSERT_TRUE(file);
    std::vector<unsigned char> bytes(file->GetSize());
    ASSERT_EQ(file->Read(bytes.data(), unsigned(bytes.size())), bytes.size());
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(width, 1024);
    // The chalk is the picture's only light grey-white: the red lid and the brass hold little blue.
    int chalk = 0, underThePlate = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
            if (p[1] < 150 || p[2] < 150)
                continue;
            ++chalk;
            if (x >= covered.left - kMarginAcross && x <= covered.right + kMarginAcross &&
                y >= covered.top - kMarginAcross && y <= covered.bottom + kMarginAcross)
                ++underThePlate;
        }
    stbi_image_free(rgba);
    EXPECT_GT(chalk, 500) << "the code is chalked on the lid";
    EXPECT_EQ(underThePlate, 0) << "of the chalk's pixels lie under the help line's plate at " << covered;
    DestroyEngine();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, DemoCaptionsFitTest, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
