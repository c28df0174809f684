// The overlays and the dock object: a dock object's place for every alignment in a scene's zoom limits
// (also through a scene view that is not 1:1, larger than the limits and outside a scene); the text
// overlay sized by its text; the texture overlay's drawable set from its fields and the fade test's pulse.
#include "scene_test_fixture.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/text_drawable.h"
#include "reflection/property.h"
#include "scenario/overlays.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace {

class OverlaysTest : public SceneFixture {
protected:
    std::shared_ptr<CDockObject2D> Dock(const std::shared_ptr<CHierarchyObject>& parent, float w, float h2,
                                        int horizontal, int vertical)
    {
        auto dock =
            CastByClassDescriptor<CDockObject2D>(h->CreateObjectByClassName("Dock", "CDockObject2D", parent));
        dock->SetWidth(w);
        dock->SetHeight(h2);
        dock->FindProperty("Horizontal Align", "")->SetInt(horizontal);
        dock->FindProperty("Vertical Align", "")->SetInt(vertical);
        return dock;
    }
};

TEST_F(OverlaysTest, DockObjectsSitAtTheEdgesCornersOrCentreOfTheZoomLimits)
{
    auto scene = MakeScene("Scene");
    scene->GetLimits().topLeft = {0.0f, 0.0f};
    scene->GetLimits().bottomRight = {1024.0f, 768.0f};
    struct Case {
        int horizontal, vertical;
        float x, y;
    };
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f},   {0, 1, 0.0f, 0.0f},     {1, 1, 924.0f, 0.0f},   {2, 1, 462.0f, 0.0f},
        {0, 2, 0.0f, 359.0f}, {2, 2, 462.0f, 359.0f}, {1, 3, 924.0f, 718.0f}, {0, 3, 0.0f, 718.0f},
        {7, 9, 0.0f, 0.0f}, // unknown values: the top-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        auto dock = Dock(scene, 100.0f, 50.0f, c.horizontal, c.vertical);
        ExpectVec(dock->GetWorldPosition(), c.x, c.y);
        // Moved away, it docks again when its transform is rebuilt for drawing.
        dock->SetPosition({3.0f, 4.0f});
        dock->GetWorldMatrix();
        ExpectVec(dock->GetWorldPosition(), c.x, c.y);
        h->DeleteObject(dock);
    }
}

TEST_F(OverlaysTest, DockingFollowsTheSceneViewAndMayPassTheEdges)
{
    auto scene = MakeScene("Scene");
    scene->GetLimits().topLeft = {100.0f, 50.0f};
    scene->GetLimits().bottomRight = {612.0f, 434.0f};
    // A view of half the native size: scene units are drawn twice as large.
    scene->SetOffset({100.0f, 50.0f});
    scene->SetSize({512.0f, 384.0f});
    auto dock = Dock(scene, 12.0f, 4.0f, 1, 3);
    const vec2 expected = scene->SceneToScreen({600.0f, 430.0f});
    ExpectVec(dock->GetWorldPosition(), expected.x, expected.y);

    // Bigger than the limits: the free space is negative and the object moves past the left and top.
    auto big = Dock(scene, 612.0f, 434.0f, 1, 3);
    const vec2 past = scene->SceneToScreen({0.0f, 0.0f});
    ExpectVec(big->GetWorldPosition(), past.x, past.y);

    // Outside any scene the object keeps its position.
    auto loose = Dock(h->GetRoot(), 10.0f, 10.0f, 0, 0);
    loose->SetPosition({7.0f, 8.0f});
    loose->PostLoad();
    ExpectVec(loose->GetWorldPosition(), 7.0f, 8.0f);
}

TEST_F(OverlaysTest, TheTextOverlayTakesTheSizeOfItsText)
{
    auto scene = MakeScene("Scene");
    auto overlay =
        CastByClassDescriptor<CTextOverlay>(h->CreateObjectByClassName("Text", "CTextOverlay", scene));
    ASSERT_NE(overlay->GetTextDrawable(), nullptr);
    overlay->m_Caption = "HELLO_KEY";
    overlay->PostLoad();
    const std::shared_ptr<IGfxText2D>& text = overlay->GetTextDrawable();
    // Without a localisation system the key shows as itself.
    EXPECT_EQ(text->GetText(), "HELLO_KEY");
    EXPECT_EQ(text->GetFontName(), "Default");
    EXPECT_FLOAT_EQ(overlay->GetWidth(), text->GetTextWidth());
    EXPECT_FLOAT_EQ(overlay->GetHeight(), text->GetTextHeight());

    // A width set by hand is undone by the next frame.
    const float width = overlay->GetWidth();
    overlay->SetWidth(width + 40.0f);
    overlay->Update(0.01f);
    EXPECT_FLOAT_EQ(overlay->GetWidth(), width);

    overlay->FindProperty("Caption", "")->SetString("OTHER");
    EXPECT_EQ(text->GetText(), "OTHER");
    overlay->FindProperty("Color", "")->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_FLOAT_EQ(text->GetColor().g, 0.0f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.5f);
}

TEST_F(OverlaysTest, RemadeGraphicsSetTheOverlaysUpFromTheirFieldsAgain)
{
    auto scene = MakeScene("Scene");
    scene->GetLimits().topLeft = {0.0f, 0.0f};
    scene->GetLimits().bottomRight = {1024.0f, 768.0f};
    auto text =
        CastByClassDescriptor<CTextOverlay>(h->CreateObjectByClassName("Text", "CTextOverlay", scene));
    text->m_Caption = "HELLO_KEY";
    auto image =
        CastByClassDescriptor<CTextureOverlay>(h->CreateObjectByClassName("Image", "CTextureOverlay", scene));
    image->m_TextureName = "_whitetex.png";
    auto dock = Dock(scene, 100.0f, 50.0f, 1, 3);
    h->RunLoadHooks();
    ASSERT_EQ(text->GetTextDrawable()->GetText(), "HELLO_KEY");

    // What the drawables showed is gone with the graphics (as around a change of language); making them
    // again lays each overlay out from its fields.
    text->GetTextDrawable()->SetText("stale");
    image->GetImageDrawable()->SetTextureName("stale.png");
    scene->GetLimits().bottomRight = {800.0f, 600.0f};
    h->ReleaseGraphics();
    h->CreateGraphics();
    EXPECT_EQ(text->GetTextDrawable()->GetText(), "HELLO_KEY");
    EXPECT_FLOAT_EQ(text->GetWidth(), text->GetTextDrawable()->GetTextWidth());
    EXPECT_EQ(image->GetImageDrawable()->GetTextureName(), "_whitetex.png");
    ExpectVec(dock->GetWorldPosition(), 700.0f, 550.0f);

    // The text-refresh hook only shows the caption's text again.
    text->GetTextDrawable()->SetText("stale");
    text->SetWidth(3.0f);
    text->RefreshTexts();
    EXPECT_EQ(text->GetTextDrawable()->GetText(), "HELLO_KEY");
    EXPECT_FLOAT_EQ(text->GetWidth(), 3.0f);
}

TEST_F(OverlaysTest, TheTextureOverlayHandsItsFieldsToItsImage)
{
    auto scene = MakeScene("Scene");
    auto overlay =
        CastByClassDescriptor<CTextureOverlay>(h->CreateObjectByClassName("Image", "CTextureOverlay", scene));
    ASSERT_NE(overlay->GetImageDrawable(), nullptr);
    overlay->m_TextureName = "_whitetex.png";
    overlay->m_AlphaBlendMode = 2;
    overlay->SetWidth(64.0f);
    overlay->SetHeight(32.0f);
    overlay->PostLoad();
    const std::shared_ptr<IGfxImage2D>& image = overlay->GetImageDrawable();
    EXPECT_EQ(image->GetTextureName(), "_whitetex.png");
    EXPECT_EQ(image->GetBlendMode(), 2);
    EXPECT_FLOAT_EQ(image->GetWidth(), 64.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 32.0f);

    overlay->FindProperty("Width", "")->SetFloat(80.0f);
    EXPECT_FLOAT_EQ(image->GetWidth(), 80.0f);
    overlay->FindProperty("Alpha Blend Mode", "")->SetInt(1);
    EXPECT_EQ(image->GetBlendMode(), 1);

    // The fade test pulses the colour between transparent black and opaque white.
    float previous = -1.0f;
    for (int i = 0; i < 3; ++i) {
        overlay->FadeTest();
        const color c = overlay->GetColor();
        EXPECT_FLOAT_EQ(c.r, c.a);
        EXPECT_GE(c.a, 0.0f);
        EXPECT_LE(c.a, 1.0f);
        EXPECT_NE(c.a, previous);
        previous = c.a;
    }
}

} // namespace
