// Every button of the demo holds its text in every language the demo ships: the engine started headless on
// the packs the build made, in English and in German, loads every map of the game and measures each
// button's caption, and each text laid out inside a widget that takes a click (a button's label, a
// switcher's name, a panel clicked as a button), against the widget it stands on, with the fonts of that
// language.
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "logic/cutscene_invoker.h"
#include "platform/platform_files.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/button.h"
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

// The room a text leaves between itself and its button's edges, across and down.
constexpr float kMarginAcross = 4.0f;
constexpr float kMarginDown = 1.0f;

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

// The widgets clicked as buttons: the buttons, the switchers (a game's row on the Puzzles page, say) and the
// panels that cutscenes take as their skip buttons.
std::vector<std::shared_ptr<CWidget>> ButtonsOf(const std::vector<HierarchyObjectPtr>& objects)
{
    std::vector<std::shared_ptr<CWidget>> buttons;
    for (const HierarchyObjectPtr& object : objects) {
        if (CastByClassDescriptor<CButton>(object) || CastByClassDescriptor<CHierarchySwitcher>(object))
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

class DemoCaptionsFitTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { DestroyEngine(); }
};

TEST_P(DemoCaptionsFitTest, EveryButtonsTextFitsItsButton)
{
    const char* language = GetParam();
    // The build writes the demo's packs into <build>/demo and the test programs into <build>/tests.
    const std::string folder = GetExecutableDirectory() + "/../demo";
    const std::string configPath = folder + "/tovik", rootPaths = folder + "/Game";
    SEngineStartParams params;
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.language = language;
    params.rendererType = "Null";
    IZull* engine = CreateEngine(params);
    ASSERT_NE(engine, nullptr) << GetStartupError();
    ASSERT_EQ(engine->GetCurrentLanguage(), language);

    // The packed maps; each is named by its source's name.
    std::vector<SFileListEntry> packed;
    engine->GetFileSystem()->FindFilesByExtension({"zullbin"}, packed, true);
    std::vector<std::string> maps;
    for (const SFileListEntry& entry : packed)
        maps.push_back(entry.name.substr(0, entry.name.size() - 7) + "zullmap");
    std::sort(maps.begin(), maps.end());
    ASSERT_GE(maps.size(), 40u);

    int captions = 0, labels = 0;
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
        }
    }
    // The menus', dialogs', tabs' and minigames' buttons, the puzzles' rows and the skip buttons.
    EXPECT_GE(captions, 20);
    EXPECT_GE(labels, 130);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, DemoCaptionsFitTest, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
