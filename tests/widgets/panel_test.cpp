// Panels: the drawable made and fed from the fields, texture changes, UV rectangles and tiling, the wide
// panel, the animation controls with their events, autostart, flights, and the animation state saved
// with the object and resumed from a map.
#include "panel_test_support.h"

#include "core/stream_memory.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "support/fake_atlas.h"
#include "support/log_counter.h"
#include "widgets/wide_panel.h"

#include <algorithm>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Returns the names from the field `first` to the end of the class's field list, so a test can
// leave out the inherited fields that stand before it. Prefixed fields are written as prefix, dot,
// name: prefix "Events" and name "OnPlay" give "Events.OnPlay". An unknown class or a `first` that
// is not found gives an empty list, which then fails the comparison with the expected names.
std::vector<std::string> PanelOwnFieldNames(const std::string& className, const std::string& first)
{
    std::vector<std::string> names;
    auto cls = FindClassByName(className);
    if (!cls)
        return names;
    bool on = false;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        const auto& field = cls->GetField(i);
        const std::string full =
            field->GetPrefix().empty() ? field->GetName() : field->GetPrefix() + "." + field->GetName();
        on = on || full == first;
        if (on)
            names.push_back(full);
    }
    return names;
}

// A missing property reads as false, the same as a property that holds false; a true result is the
// one that also shows the property exists.
bool GetBoolProperty(CRttiClass& object, const std::string& name)
{
    bool value = false;
    auto property = object.FindProperty(name, "");
    if (property)
        property->GetBool(value);
    return value;
}

// The overloads are chosen by the type of the argument: true goes to SetBool, -0.5f to SetFloat, 4
// to SetInt. A double such as 0.5 would match no overload better than another and would not
// compile. A failed ASSERT leaves just this helper; the calling test runs on with the failure
// recorded.
void SetProperty(CRttiClass& object, const std::string& name, bool value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetBool(value);
}

void SetProperty(CRttiClass& object, const std::string& name, float value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetFloat(value);
}

void SetProperty(CRttiClass& object, const std::string& name, int value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetInt(value);
}

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TEST_F(PanelTest, ClassesRegisterTheirFieldsFunctionsAndEvents)
{
    auto panel = FindClassByName("CPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetBaseClass(), FindClassByName("CWidget"));
    EXPECT_EQ(FindClassByName("CUVPanel")->GetBaseClass(), panel);
    EXPECT_EQ(FindClassByName("CWidePanel")->GetBaseClass(), FindClassByName("CWidget"));

    EXPECT_EQ(
        PanelOwnFieldNames("CPanel", "Texture Name"),
        (std::vector<std::string>{"Texture Name", "Alpha Blend Mode", "Preview Frame", "Looped", "Autostart",
                                  "Autostart Once", "Events.OnPlay", "Events.OnEnd", "Events.OnLoop"}));
    auto texture = panel->FindFieldByName("Texture Name", "");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetGroup(), "Graphics");
    EXPECT_NE(texture->GetFlags() & FIELD_FILE_NAME, 0u);
    EXPECT_EQ(texture->GetFileFilter(), "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image "
                                        "(*.zullimage);;All image formats (*.dds *.jpg *.jpeg *.png)");
    EXPECT_NE(panel->FindFieldByName("Alpha Blend Mode", "")->GetFlags() & FIELD_EDITOR_40, 0u);
    auto onPlay = panel->FindFieldByName("OnPlay", "Events");
    ASSERT_NE(onPlay, nullptr);
    EXPECT_EQ(onPlay->GetGroup(), "Events");
    EXPECT_NE(onPlay->GetFlags() & FIELD_EVENT_SLOT, 0u);
    EXPECT_NE(onPlay->GetValueListProvider(), nullptr);
    EXPECT_NE(panel->FindFunction("Play"), nullptr);
    EXPECT_NE(panel->FindFunction("Stop"), nullptr);
    // The triggers and the event fields have separate names: a start is the field OnPlay but the
    // trigger OnStart, and OnStop is a trigger with no event field of its own.
    for (const char* name : {"OnStart", "OnStop", "OnLoop", "OnEnd"})
        EXPECT_NE(panel->FindTriggerDef(name), nullptr) << name;

    EXPECT_EQ(PanelOwnFieldNames("CUVPanel", "Coords (Top)"),
              (std::vector<std::string>{"Coords (Top)", "Coords (Bottom)", "Coords (Left)", "Coords (Right)",
                                        "No Texture Clamp"}));
    auto wideTexture = FindClassByName("CWidePanel")->FindFieldByName("Texture Name", "");
    ASSERT_NE(wideTexture, nullptr);
    // Comparing with the full mask asks for both bits; a test for non-zero would pass with either
    // one.
    EXPECT_EQ(wideTexture->GetFlags() & 0x20004u, 0x20004u);
}

TEST_F(PanelTest, NewPanelHasTheDefaultsAndNoDrawable)
{
    auto panel = Make<CPanel>("CPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(GetBoolProperty(*panel, "Autostart Once"));
    EXPECT_FALSE(GetBoolProperty(*panel, "Autostart"));
    EXPECT_FALSE(GetBoolProperty(*panel, "Looped"));
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(panel->IsEnabled());
    EXPECT_EQ(panel->GetAlphaBlendMode(), 0);
    EXPECT_EQ(panel->GetPreviewFrame(), 0u);
    EXPECT_EQ(panel->GetTextureName(), "");
    EXPECT_EQ(panel->GetImage(), nullptr);

    // Without a drawable every animation operation does nothing.
    panel->Play();
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(panel->GetFrameCount(), 0u);
    EXPECT_FALSE(panel->SetFrameAtTime(0.0f));
    float remaining = 0;
    EXPECT_FALSE(panel->IsInFlight(remaining));
}

TEST_F(PanelTest, TextureNameMakesFeedsAndRemovesTheDrawable)
{
    auto panel = Make<CPanel>("CPanel");
    // Size and colour are set while there is no drawable, so the checks below show that a new
    // drawable is given the panel's current state, not just later changes.
    panel->SetWidth(50);
    panel->SetHeight(20);
    panel->SetColor({1.0f, 0.5f, 0.25f, 0.75f});
    panel->SetTextureName("a.png");
    auto image = panel->GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(panel->GetDrawables().size(), 1u);
    EXPECT_EQ(panel->GetDrawables()[0].get(), static_cast<IGfxObject2D*>(image.get()));
    EXPECT_EQ(image->GetTextureName(), "a.png");
    EXPECT_EQ(image->GetWidth(), 50.0f);
    EXPECT_EQ(image->GetHeight(), 20.0f);
    EXPECT_EQ(image->GetColor(), panel->GetEffectiveColor());
    // The field's initial 0 (opaque copy) reaches the drawable, whose own default differs.
    EXPECT_EQ(image->GetBlendMode(), 0);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_FALSE(image->GetWrap());

    panel->SetAlphaBlendMode(2);
    EXPECT_EQ(image->GetBlendMode(), 2);
    panel->SetWidth(64);
    EXPECT_EQ(image->GetWidth(), 64.0f);

    panel->SetTextureName("b.png");
    // A change from one name to another keeps the drawable, so a pointer taken earlier still
    // follows the panel. The empty name below removes it from the panel.
    EXPECT_EQ(panel->GetImage(), image);
    EXPECT_EQ(image->GetTextureName(), "b.png");

    panel->SetTextureName("");
    EXPECT_EQ(panel->GetImage(), nullptr);
    EXPECT_TRUE(panel->GetDrawables().empty());
    // Changes without a drawable are ignored quietly.
    panel->SetWidth(10);
    panel->SetAlphaBlendMode(1);
    EXPECT_EQ(panel->GetImage(), nullptr);
}

// A picture given to a panel is checked the first frame the panel is shown: one that does not exist is named
// once, with the panel and its field; one that exists, or one given and taken back before the panel is
// shown (as a tile's preview is in play), gives no word.
TEST_F(PanelTest, APictureThatDoesNotExistIsNamedTheFirstFrameThePanelIsShown)
{
    files->Put("here.png", MakeOpaquePng(4, 4));
    auto panel = Make<CPanel>("CPanel", "Box");
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    // The name is set and cleared with no update between: the check runs in Update, so by then
    // there is no name to look for.
    panel->SetTextureName("preview_only.png");
    panel->SetTextureName("");
    panel->Update(0.1f);
    panel->SetTextureName("here.png");
    panel->Update(0.1f);
    panel->SetVisible(false);
    panel->SetTextureName("box_gone.png");
    panel->Update(0.1f);
    EXPECT_EQ(log.errors(), 0) << log.last();
    panel->SetVisible(true);
    // Three frames but one message: the first frame makes the check and the next two must not
    // repeat it.
    for (int frame = 0; frame < 3; ++frame)
        panel->Update(0.1f);
    EXPECT_EQ(log.errors(), 1) << log.last();
    EXPECT_EQ(
        log.count(
            {"object 'Box' (CPanel), field \"Texture Name\": the picture \"box_gone.png\" does not "
             "exist in the game's folders or packs, so the placeholder (red and green stripes) is drawn "
             "in its place"}),
        1)
        << log.last();
}

// A panel hidden by a "Visible" flag (its own or a holder's) waits for its show without an update: the map's
// update walk passes it by, its picture unchecked; the show wakes it, and the next frame names a picture
// that does not exist, once.
TEST_F(PanelTest, AHiddenPanelsPictureWaitsForItsShowWithoutAnUpdate)
{
    const struct {
        const char* what;
        bool hideHolder;
        const char* picture;
    } cases[] = {{"its own flag", false, "gem_gone.png"}, {"its holder's flag", true, "tile_gone.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto holder = Make<CWidget>("CWidget", std::string("Holder ") + c.what);
        ASSERT_NE(holder, nullptr);
        auto panel = CastByClassDescriptor<CPanel>(h->CreateObjectByClassName("Gem", "CPanel", holder));
        ASSERT_NE(panel, nullptr);
        // In both rows the picture sits on the same kind of panel; only the widget whose flag is
        // cleared differs, so the second row shows that a holder's flag reaches its child.
        const std::shared_ptr<CWidget> hidden =
            c.hideHolder ? holder : std::static_pointer_cast<CWidget>(panel);
        TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
        hidden->SetVisible(false);
        panel->SetTextureName(c.picture);
        // The frames go through the hierarchy and not through panel->Update, because passing a
        // panel by is the work of the hierarchy's walk; a direct call would step around it.
        for (int frame = 0; frame < 3; ++frame)
            h->Update(0.1f);
        EXPECT_EQ(log.errors(), 0) << log.last();
        EXPECT_TRUE(panel->IsPassedByInUpdate()) << "a hidden panel has nothing to do each frame";
        hidden->SetVisible(true);
        for (int frame = 0; frame < 3; ++frame)
            h->Update(0.1f);
        EXPECT_EQ(log.count({"the picture \"" + std::string(c.picture) + "\" does not exist"}), 1)
            << log.last();
        EXPECT_TRUE(panel->IsPassedByInUpdate()) << "once checked the shown panel rests";
    }
}

// Where a panel's picture is drawn it covers the point: its opaque pixels in an alpha blend (those of its
// place in an atlas's picture for a picture packed into an atlas), its whole rectangle when copied ("Alpha
// Blend Mode" 0) or when its alpha cannot be read (a picture that does not decode, one that does not exist
// and shows the placeholder); nothing outside the panel or without a picture.
TEST_F(PanelTest, APictureCoversThePointsWhereItIsDrawn)
{
    // 4 x 4: the left half opaque, the right half transparent.
    std::vector<unsigned char> pixels(4 * 4 * 4, 0);
    // Each pixel takes four bytes, so pixel x of row y starts at (y * 4 + x) * 4: for y = 1 and x
    // = 1 that is byte 20. Columns 0 and 1 become opaque white; the zeros left in columns 2 and 3
    // are transparent.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            std::fill_n(pixels.begin() + (y * 4 + x) * 4, 4, 0xFF);
    files->Put("covers_half.png", MakePng(4, 4, pixels));
    files->Put("covers_undecodable.png", std::vector<unsigned char>(40, 0x41));
    // An atlas's picture, 8 x 4, opaque in its two left columns; the left half of it is the picture
    // "covers_packed.png", so that picture is opaque in its left half as well.
    std::vector<unsigned char> sheet(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        std::fill_n(sheet.begin() + y * 8 * 4, 2 * 4, 0xFF);
    files->Put("covers_sheet.png", MakePng(8, 4, sheet));
    auto atlas = std::make_shared<FakeAtlas>();
    // The rectangle from 0 to 0.5 across covers 4 of the sheet's 8 columns, so the packed picture
    // is 4 by 4. Its first two columns are opaque, which gives the same pattern as covers_half.png
    // and lets both share the test points.
    atlas->entries["covers_packed.png"] = {"covers_sheet.png", {0.0f, 0.0f, 0.5f, 1.0f}, false, 4, 4};
    renderer->SetAtlasManager(atlas);
    // The panel is 40 by 40 and the pictures that decode are 4 by 4, so a pixel covers 10 units.
    // Point 5 falls in column 0, which is opaque, and 35 in column 3, which is transparent; 45 and
    // -1 lie outside. At x = 35 covers_half.png gives false in a blend and true in mode 0.
    const struct {
        const char* picture;
        int blendMode;
        vec2 point;
        bool covered;
    } cases[] = {
        {"covers_half.png", 1, {5, 5}, true},
        {"covers_half.png", 1, {35, 35}, false},
        {"covers_half.png", 2, {35, 5}, false},
        {"covers_half.png", 0, {35, 5}, true},
        {"covers_half.png", 1, {45, 5}, false},
        {"covers_half.png", 1, {-1, 5}, false},
        {"covers_packed.png", 1, {5, 5}, true},
        {"covers_packed.png", 1, {35, 5}, false},
        {"covers_undecodable.png", 1, {35, 5}, true},
        {"covers_missing.png", 1, {35, 5}, true},
        {"", 0, {5, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " in mode " + std::to_string(c.blendMode) + " at " +
                     std::to_string(c.point.x) + ":" + std::to_string(c.point.y));
        auto panel = Make<CPanel>("CPanel", "Frame");
        panel->SetWidth(40);
        panel->SetHeight(40);
        panel->SetAlphaBlendMode(c.blendMode);
        panel->SetTextureName(c.picture);
        EXPECT_EQ(panel->DrawsPictureAt(c.point), c.covered);
        h->DeleteObject(panel);
    }
}

TEST_F(PanelTest, LoadingAMapMakesTheDrawablesOfNamedTexturesOnly)
{
    auto named = Make<CPanel>("CPanel", "named");
    named->SetTextureName("a.png");
    named->SetAlphaBlendMode(2);
    named->SetWidth(40);
    Make<CPanel>("CPanel", "plain");
    // The hidden panel is saved with a texture, so the load must still make its drawable and just
    // leave it invisible.
    auto hidden = Make<CPanel>("CPanel", "hidden");
    hidden->SetTextureName("b.png");
    hidden->Hide();

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CPanel>(copy->FindObjectByPath("named"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetImage(), nullptr);
    EXPECT_EQ(loaded->GetImage()->GetTextureName(), "a.png");
    EXPECT_EQ(loaded->GetImage()->GetBlendMode(), 2);
    EXPECT_EQ(loaded->GetImage()->GetWidth(), 40.0f);
    EXPECT_EQ(loaded->GetDrawables().size(), 1u);
    auto plain = CastByClassDescriptor<CPanel>(copy->FindObjectByPath("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetImage(), nullptr);
    auto loadedHidden = CastByClassDescriptor<CPanel>(copy->FindObjectByPath("hidden"));
    ASSERT_NE(loadedHidden, nullptr);
    ASSERT_NE(loadedHidden->GetImage(), nullptr);
    EXPECT_FALSE(loadedHidden->GetImage()->IsVisible());
}

TEST_F(PanelTest, AMapNamesTheTexturesItsGraphicsWillAskFor)
{
    auto first = Make<CPanel>("CPanel", "first");
    first->SetTextureName("a.png");
    Make<CPanel>("CPanel", "plain");
    auto hidden = Make<CPanel>("CPanel", "hidden");
    hidden->SetTextureName("b.png");
    hidden->Hide();
    auto again = Make<CPanel>("CPanel", "again");
    again->SetTextureName("a.png");

    // A map read before its graphics exist, as the project reads the maps it switches to.
    std::vector<unsigned char> bytes;
    // Saved and read by hand in place of RoundTrip, so that the copy can be examined before
    // CreateGraphics is called on it.
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    auto copy = CHierarchy::Create(false);
    others.push_back(copy);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    // In the order of the walk that makes the graphics; hidden panels load theirs too.
    EXPECT_EQ(copy->CollectTextureNames(), (std::vector<std::string>{"a.png", "b.png", "a.png"}));
    copy->CreateGraphics();
    EXPECT_TRUE(copy->CollectTextureNames().empty()) << "a map whose graphics exist asks for nothing more";
}

TEST_F(PanelTest, FitSizeToTextureTakesTheTextureSize)
{
    auto panel = Make<CPanel>("CPanel");
    panel->FitSizeToTexture();
    EXPECT_EQ(panel->GetWidth(), 100.0f);
    panel->SetTextureName("a.png");
    panel->FitSizeToTexture();
    EXPECT_EQ(panel->GetWidth(), 32.0f);
    EXPECT_EQ(panel->GetHeight(), 16.0f);
    // Each set reported its change, so the drawable follows.
    EXPECT_EQ(panel->GetImage()->GetWidth(), 32.0f);
    EXPECT_EQ(panel->GetImage()->GetHeight(), 16.0f);

    // Height first, each with its own change report.
    auto scripted = Make<CScriptedPanel>("CScriptedPanel", "scripted");
    scripted->animation->textureWidth = 20.0f;
    scripted->animation->textureHeight = 10.0f;
    scripted->FitSizeToTexture();
    EXPECT_EQ(scripted->changes, (std::vector<std::string>{"Height", "Width"}));
    // The size already matches, so the second call changes no field and reports nothing; the total
    // stays at two.
    scripted->FitSizeToTexture();
    EXPECT_EQ(scripted->changes.size(), 2u);

    auto wide = Make<CWidePanel>("CWidePanel", "wide");
    wide->SetTextureName("b.png");
    wide->FitSizeToTexture();
    EXPECT_EQ(wide->GetWidth(), 8.0f);
    EXPECT_EQ(wide->GetHeight(), 4.0f);
}

TEST_F(PanelTest, WidePanelMakesFeedsAndRemovesItsDrawable)
{
    auto wide = Make<CWidePanel>("CWidePanel");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetImage(), nullptr);
    wide->SetWidth(30);
    wide->SetTextureName("a.png");
    auto image = wide->GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureName(), "a.png");
    EXPECT_EQ(image->GetWidth(), 30.0f);
    EXPECT_EQ(image->GetBlendMode(), 0);
    SetProperty(*wide, "Alpha Blend Mode", 3);
    EXPECT_EQ(image->GetBlendMode(), 3);
    wide->SetHeight(12);
    EXPECT_EQ(image->GetHeight(), 12.0f);

    auto copy = RoundTrip();
    // Make was called without a name, which gives the object the name "p" used in this path.
    auto loaded = CastByClassDescriptor<CWidePanel>(copy->FindObjectByPath("p"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetImage(), nullptr);
    EXPECT_EQ(loaded->GetImage()->GetTextureName(), "a.png");
    EXPECT_EQ(loaded->GetImage()->GetBlendMode(), 3);

    wide->SetTextureName("");
    EXPECT_EQ(wide->GetImage(), nullptr);
    EXPECT_TRUE(wide->GetDrawables().empty());
}

TEST_F(PanelTest, ClassDefaultsSetNoInputOnPlainPanelsOnly)
{
    auto panel = Make<CPanel>("CPanel", "a");
    auto uv = Make<CUVPanel>("CUVPanel", "b");
    auto wide = Make<CWidePanel>("CWidePanel", "c");
    // CUVPanel derives from CPanel and still keeps its input, while CWidePanel, which derives from
    // CWidget, gives it up: the result does not simply follow the line of descent.
    panel->ApplyClassDefaults();
    uv->ApplyClassDefaults();
    wide->ApplyClassDefaults();
    EXPECT_TRUE(panel->GetNoInput());
    EXPECT_FALSE(uv->GetNoInput());
    EXPECT_TRUE(wide->GetNoInput());
}

TEST_F(PanelTest, UVPanelHandsItsRectangleAndTilingToTheDrawable)
{
    auto plain = Make<CUVPanel>("CUVPanel", "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_Left, 0.0f);
    EXPECT_EQ(plain->m_Top, 0.0f);
    EXPECT_EQ(plain->m_Right, 1.0f);
    EXPECT_EQ(plain->m_Bottom, 1.0f);
    EXPECT_FALSE(plain->IsTextureTiled());

    auto uv = Make<CScriptedUVPanel>("CScriptedUVPanel");
    ASSERT_NE(uv, nullptr);
    auto& image = *uv->animation;
    SetProperty(*uv, "Coords (Left)", -0.5f);
    // Each coordinate written hands over a whole rectangle at once, so the newest record holds the
    // values set so far.
    ASSERT_FALSE(image.uvRects.empty());
    EXPECT_EQ(image.uvRects.back().left, -0.5f);
    SetProperty(*uv, "Coords (Right)", 2.5f);
    SetProperty(*uv, "Coords (Top)", 0.25f);
    SetProperty(*uv, "Coords (Bottom)", 3.0f);
    // The reference points into the vector of records, so it is taken after the last coordinate is
    // written; another record added while it is in use could move the storage and leave it
    // dangling.
    const STextureRect& last = image.uvRects.back();
    // Passed as they stand: neither clamped nor ordered.
    EXPECT_EQ(last.left, -0.5f);
    EXPECT_EQ(last.top, 0.25f);
    EXPECT_EQ(last.right, 2.5f);
    EXPECT_EQ(last.bottom, 3.0f);
    EXPECT_TRUE(image.wraps.empty());
    SetProperty(*uv, "No Texture Clamp", true);
    ASSERT_EQ(image.wraps.size(), 1u);
    EXPECT_TRUE(image.wraps.back());

    // A texture load gives the drawable the rectangle and the tiling again.
    uv->SetTextureName("a.png");
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CScriptedUVPanel>(copy->FindObjectByPath("p"));
    ASSERT_NE(loaded, nullptr);
    // The loaded panel has an animation of its own, so the records found here come from the load
    // and not from the writes above.
    ASSERT_FALSE(loaded->animation->uvRects.empty());
    const STextureRect& rect = loaded->animation->uvRects.back();
    EXPECT_EQ(rect.left, -0.5f);
    EXPECT_EQ(rect.top, 0.25f);
    EXPECT_EQ(rect.right, 2.5f);
    EXPECT_EQ(rect.bottom, 3.0f);
    ASSERT_FALSE(loaded->animation->wraps.empty());
    EXPECT_TRUE(loaded->animation->wraps.back());
}

TEST_F(PanelTest, PlayRaisesTheStartEventsOnceAndStopRaisesNothing)
{
    auto panel = Make<CScriptedPanel>("CScriptedPanel");
    ASSERT_NE(panel, nullptr);
    ConnectTriggers(panel);
    h->CreateObjectByClassName("OnPlay_1", "CHierarchyObject", panel);
    // A frame other than 0 makes the rewind visible: Play sets frame 0 before it starts the
    // drawable.
    panel->animation->frame = 4;

    panel->Play();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(panel->animation->frame, 0);
    EXPECT_EQ(panel->animation->calls, (std::vector<std::string>{"SetFrame(0)", "Play(0)"}));
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"started", "OnStart"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"OnPlay_1"}));

    panel->Play();
    EXPECT_EQ(panel->animation->calls.size(), 2u);
    EXPECT_EQ(panel->hooks.size(), 2u);

    panel->Stop();
    EXPECT_FALSE(panel->IsPlaying());
    // A stop by hand is silent; OnStop is raised when an animation reaches its end or is finished
    // by FinishFlight.
    EXPECT_EQ(panel->hooks.size(), 2u);
    EXPECT_EQ(actions.size(), 1u);

    // The script functions reach the same operations.
    panel->SetLooped(true);
    EXPECT_TRUE(Contains(panel->animation->calls, "SetLooped(1)"));
    panel->Play();
    EXPECT_TRUE(panel->animation->looped);
}

TEST_F(PanelTest, UpdateRaisesTheLoopAndEndEvents)
{
    auto panel = Make<CScriptedPanel>("CScriptedPanel");
    ConnectTriggers(panel);
    h->CreateObjectByClassName("OnLoop_1", "CHierarchyObject", panel);
    h->CreateObjectByClassName("OnEnd_1", "CHierarchyObject", panel);
    panel->animation->frameCount = 3;

    panel->SetLooped(true);
    panel->Play();
    panel->hooks.clear();
    // Each step of 0.1 moves one frame, so with three frames the animation wraps at the third and
    // the sixth step, which gives two loops.
    for (int i = 0; i < 6; ++i)
        panel->Update(0.1f);
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"looped", "OnLoop", "looped", "OnLoop"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"OnLoop_1", "OnLoop_1"}));

    // Play does nothing on a panel that is already playing, so the looped run is stopped first;
    // without that the unlooped run would not begin.
    panel->Stop();
    panel->SetLooped(false);
    panel->Play();
    panel->hooks.clear();
    actions.clear();
    // Five steps pass the end of three frames with some to spare, which shows that the end is
    // reported once and not again in each later frame.
    for (int i = 0; i < 5; ++i)
        panel->Update(0.1f);
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"ended", "OnEnd", "OnStop"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"OnEnd_1"}));
    EXPECT_FALSE(panel->IsPlaying());

    // Both in one frame: loop first.
    panel->hooks.clear();
    panel->animation->wrapped = true;
    panel->animation->finished = true;
    // The flags are set by hand. The qualified call runs CPanel's own Update, past any override in
    // the scripted class, and no time passes, so both flags are still set when the panel looks at
    // them.
    panel->CPanel::Update(0.0f);
    EXPECT_EQ(panel->hooks, (std::vector<std::string>{"looped", "OnLoop", "ended", "OnEnd", "OnStop"}));
}

TEST_F(PanelTest, FinishFlightStopsOnTheLastFrameWithTheEndEvents)
{
    struct Case {
        int frames;
        int expectedFrame;
    };
    // The last frame is the count minus one, held at 0 from below: 10 gives 9, 1 gives 0, and 0
    // gives 0 instead of -1.
    for (const Case& c : {Case{10, 9}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.frames);
        auto panel = Make<CScriptedPanel>("CScriptedPanel", "f" + std::to_string(c.frames));
        ConnectTriggers(panel);
        panel->animation->frameCount = c.frames;
        panel->Play();
        panel->animation->frame = 5;
        float remaining = 0;
        EXPECT_TRUE(panel->IsInFlight(remaining));
        panel->hooks.clear();
        panel->FinishFlight();
        EXPECT_FALSE(panel->IsPlaying());
        EXPECT_EQ(panel->animation->calls.back(), "SetFrame(" + std::to_string(c.expectedFrame) + ")");
        // With no frames the call SetFrame(0) is still made, but the drawable's frame is not
        // compared, as it has no frame 0 to show.
        if (c.frames > 0) {
            EXPECT_EQ(panel->animation->frame, c.expectedFrame);
        }
        EXPECT_EQ(panel->hooks, (std::vector<std::string>{"ended", "OnEnd", "OnStop"}));
        EXPECT_FALSE(panel->IsInFlight(remaining));
        panel->hooks.clear();
        // Finishing twice must not raise the end events again: the first call stopped the panel,
        // so there is no flight left.
        panel->FinishFlight();
        EXPECT_TRUE(panel->hooks.empty());
    }

    // A looped animation is never a flight and keeps playing.
    auto looped = Make<CScriptedPanel>("CScriptedPanel", "looped");
    ConnectTriggers(looped);
    looped->SetLooped(true);
    looped->Play();
    float remaining = 0;
    EXPECT_FALSE(looped->IsInFlight(remaining));
    looped->hooks.clear();
    looped->FinishFlight();
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_TRUE(looped->hooks.empty());
}

TEST_F(PanelTest, AutostartPlaysOnActivationAndOnceClearsIt)
{
    auto once = Make<CScriptedPanel>("CScriptedPanel", "once");
    SetProperty(*once, "Autostart", true);
    auto every = Make<CScriptedPanel>("CScriptedPanel", "every");
    SetProperty(*every, "Autostart", true);
    SetProperty(*every, "Autostart Once", false);
    auto idle = Make<CScriptedPanel>("CScriptedPanel", "idle");

    h->Activate();
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_FALSE(GetBoolProperty(*once, "Autostart"));
    EXPECT_TRUE(every->IsPlaying());
    EXPECT_TRUE(GetBoolProperty(*every, "Autostart"));
    EXPECT_FALSE(idle->IsPlaying());
    // No triggers are connected in this test, so the list holds the panel's own hook without an
    // OnStart behind it.
    EXPECT_EQ(every->hooks, (std::vector<std::string>{"started"}));

    // A second activation: the once-panel stays idle; the other one plays again only once it has stopped.
    h->Deactivate();
    h->Activate();
    EXPECT_EQ(every->hooks.size(), 1u);
    once->Stop();
    every->Stop();
    h->Deactivate();
    h->Activate();
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(every->IsPlaying());
    EXPECT_EQ(every->hooks.size(), 2u);
}

TEST_F(PanelTest, FrameOperationsFollowTheDrawable)
{
    auto panel = Make<CScriptedPanel>("CScriptedPanel");
    EXPECT_EQ(panel->GetFrameCount(), 10u);
    // A scripted frame lasts 0.1 seconds, so 0.35 falls in frame 3, the part of a frame being
    // dropped. The time 5.0 below would be frame 50, and the animation has 10.
    EXPECT_TRUE(panel->SetFrameAtTime(0.35f));
    EXPECT_EQ(panel->animation->frame, 3);
    // Past the last frame: false, frame unchanged.
    EXPECT_FALSE(panel->SetFrameAtTime(5.0f));
    EXPECT_EQ(panel->animation->frame, 3);
    panel->SetFrame(7);
    EXPECT_EQ(panel->animation->frame, 7);

    // "Preview Frame" shows that frame and reads back what the drawable shows.
    SetProperty(*panel, "Preview Frame", 4);
    EXPECT_EQ(panel->animation->frame, 4);
    EXPECT_EQ(panel->GetPreviewFrame(), 4u);
    // A preview frame past the last one leaves the drawable where it is, and the getter reads the
    // drawable, so 4 comes back and not 50.
    SetProperty(*panel, "Preview Frame", 50);
    EXPECT_EQ(panel->GetPreviewFrame(), 4u);

    // SetLooped reports only a change.
    panel->animation->calls.clear();
    panel->SetLooped(true);
    panel->SetLooped(true);
    EXPECT_EQ(panel->animation->calls, (std::vector<std::string>{"SetLooped(1)"}));
}

TEST_F(PanelTest, AnimationStateIsSavedAndResumedThroughAMap)
{
    // The word is built from the state: 0x8000 for playing, 0x2000 for looped, 0x4000 for paused,
    // and the frame in the low bits. The looped row gives 0xA005 and the paused row 0xC003. On
    // resume the frame is cut to eight bits: 300 = 256 + 44 comes back as frame 44.
    struct Case {
        const char* name;
        int frames;
        bool play, looped, pause;
        int frame;
        uint32_t word;
        std::vector<std::string> resumed; // calls after the preview frame is shown
        int shownFrame;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"looped", 10, true, true, false, 5, 0x8000u | 0x2000u | 5u, {"Play(1)", "SetFrame(5)"}, 5, true},
        {"paused",
         10,
         true,
         false,
         true,
         3,
         0x8000u | 0x4000u | 3u,
         {"Play(0)", "Pause", "SetFrame(3)"},
         3,
         true},
        {"idle on frame 6", 10, false, false, false, 6, 6u, {"SetFrame(6)"}, 6, false},
        {"frame 300", 400, false, false, false, 300, 300u, {"SetFrame(44)"}, 44, false},
        {"idle on frame 0", 10, false, false, false, 0, 0u, {"SetFrame(0)"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->Clear();
        // The loaded panel makes its animation during the load, before the test can reach it, so
        // the frame count is set outside the panels, where the copy's animation takes it from as
        // well.
        ScriptedFrameCount() = c.frames;
        auto panel = Make<CScriptedPanel>("CScriptedPanel");
        panel->SetTextureName("a.png");
        // "Preview Frame" 7 is saved but a state word of frame 0 overrides it after the load.
        SetProperty(*panel, "Preview Frame", 7);
        auto& image = *panel->animation;
        // The drawable is driven directly, since the panel's Play would rewind to frame 0 and lose
        // the frame of the case.
        image.frame = c.frame;
        if (c.play)
            image.Play(c.looped);
        if (c.pause)
            image.Pause();

        auto copy = RoundTrip();
        auto loaded = CastByClassDescriptor<CScriptedPanel>(copy->FindObjectByPath("p"));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetSavedAnimationState(), c.word);
        const auto& calls = loaded->animation->calls;
        auto preview = std::find(calls.begin(), calls.end(), "SetFrame(7)");
        ASSERT_NE(preview, calls.end());
        // The frame is set after Play and Pause, so the frame shown is the saved one whatever
        // those two do to it. An idle word of 0 still sets frame 0 over the preview.
        EXPECT_EQ(std::vector<std::string>(preview + 1, calls.end()), c.resumed);
        EXPECT_EQ(loaded->animation->frame, c.shownFrame);
        EXPECT_EQ(loaded->GetPreviewFrame(), uint32_t(c.shownFrame));
        EXPECT_EQ(loaded->IsPlaying(), c.playing);
    }
}

TEST_F(PanelTest, DamagedAnimationStateChunksAreSkipped)
{
    auto panel = Make<CPanel>("CPanel");
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        uint32_t expected;
    };
    // The rows share one panel, so the row whose chunk is accepted stands last; earlier in the
    // list its value might still be there for a row that expects 0.
    const std::vector<Case> cases = {
        {"short chunk", {2, 0, 0, 0, 1, 0, 0, 0, 0xAA, 0xBB}, 0u},
        {"other id", {4, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0}, 0u},
        {"size past the end", {64, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}, 0u},
        {"header cut", {4, 0, 0}, 0u},
        {"longer chunk", {8, 0, 0, 0, 1, 0, 0, 0, 9, 0x80, 0, 0, 1, 2, 3, 4}, 0x8009u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = std::make_shared<CMemoryStreamReader>(c.bytes, "custom");
        // A damaged chunk does not fail the load: the call returns true in all five rows, and the
        // saved word tells whether the chunk was taken.
        EXPECT_TRUE(panel->ReadCustomData(reader, {}));
        EXPECT_EQ(panel->GetSavedAnimationState(), c.expected);
    }
}

TEST_F(PanelTest, StopMotionImagePlaysToItsEndAndResumesFromAMap)
{
    // Ten frames of one strip at 5 frames a second.
    std::string document = "<AnimatedImage fps=\"5\">";
    // Frame i takes one tenth of the strip: frame 3 runs from 0.3 to 0.4, which is 10 of the
    // picture's 100 pixels.
    for (int i = 0; i < 10; ++i)
        document += "<frame source=\"strip.png\" left=\"" + std::to_string(i / 10.0) + "\" right=\"" +
                    std::to_string((i + 1) / 10.0) + "\"/>";
    document += "</AnimatedImage>";
    files->Put("strip.png", MakeOpaquePng(100, 10));
    files->Put("walk.zullimage", document);

    auto panel = Make<CPanel>("CPanel");
    // The panel under test is a plain CPanel with a real image and keeps no record itself, so a
    // second, scripted panel is connected to write down its triggers in the order they arrive.
    auto recorder = Make<CScriptedPanel>("CScriptedPanel", "recorder");
    ASSERT_TRUE(panel->ConnectTrigger("OnStart", recorder, "RecordStart"));
    ASSERT_TRUE(panel->ConnectTrigger("OnStop", recorder, "RecordStop"));
    ASSERT_TRUE(panel->ConnectTrigger("OnLoop", recorder, "RecordLoop"));
    ASSERT_TRUE(panel->ConnectTrigger("OnEnd", recorder, "RecordEnd"));
    panel->SetTextureName("walk.zullimage");
    ASSERT_EQ(panel->GetFrameCount(), 10u);
    panel->Play();
    ASSERT_TRUE(panel->IsPlaying());
    // At 5 frames a second a frame lasts 0.2 seconds, so 0.5 seconds reach 2.5 frames, which is
    // frame 2.
    panel->Update(0.5f);
    EXPECT_EQ(panel->GetImage()->GetCurrentFrame(), 2);

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CPanel>(copy->FindObjectByPath("p"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSavedAnimationState(), 0x8000u | 2u);
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_EQ(loaded->GetImage()->GetCurrentFrame(), 2);
    EXPECT_EQ(loaded->GetPreviewFrame(), 2u);

    // Twelve steps of 0.2 add 2.4 seconds to the 0.5 already played, well past the 2.0 seconds
    // that ten frames last.
    for (int i = 0; i < 12; ++i)
        panel->Update(0.2f);
    EXPECT_FALSE(panel->IsPlaying());
    // OnLoop is connected too and stays absent, since the panel is not looped; at the end OnEnd
    // comes before OnStop.
    EXPECT_EQ(recorder->hooks, (std::vector<std::string>{"OnStart", "OnEnd", "OnStop"}));
}
