// Frames and frame decorators: the registration, the nine-slice layout, the background margin, measured
// and stored slice sizes, content fitting, draw order, decorator placement for every corner and offset
// kind, re-pinning on edits and moves, and the fields through a map.
#include "panel_test_support.h"

#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/frame.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

using FrameTest = PanelTest;

// The tests build CFrame objects in the hierarchy `h` of the fixture, change them, and compare the
// resulting images, sizes and positions with hand-computed numbers. Two ways of changing a frame
// are used. A direct write to a member stores the value and nothing more, while an edit through a
// property also runs the object's reaction to the change, such as measuring a texture, laying out
// slices or re-pinning a decorator's target. Tests that need a batch of raw values therefore write
// members first and finish with PostLoad or one property edit. The small setters look a property
// up by name and stop with that name in the message when it is absent.
void SetFrameFloat(CRttiClass& object, const std::string& name, float value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetFloat(value);
}

// Decorator tests use this on "Positioning" as the trigger: the edit makes the decorator pin its
// target again, and so picks up members written directly just before.
void SetInt(CRttiClass& object, const std::string& name, int value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetInt(value);
}

// For texture names the edit does more than store the text: a name creates and measures the image,
// and an empty string removes it.
void SetString(CRttiClass& object, const std::string& name, const std::string& value)
{
    auto property = object.FindProperty(name, "");
    ASSERT_NE(property, nullptr) << name;
    property->SetString(value);
}

// The offset is read from row 3 of the image's matrix, so the tests compare where an image is
// really placed and not a stored position.
vec2 Translation(const std::shared_ptr<IGfxImage2D>& image)
{
    return vec2{image->GetMatrix()(3, 0), image->GetMatrix()(3, 1)};
}

} // namespace

// Registration order matters here as well as the names, because the field lists are compared as
// ordered vectors.
TEST_F(FrameTest, ClassesRegisterTheirFields)
{
    auto cls = FindClassByName("CFrame");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    std::vector<std::string> own;
    // Collection starts at "Margin" and then takes all later fields, since `own` is no longer
    // empty. Fields listed before it are skipped, so a new frame field registered ahead of
    // "Margin" would go unnoticed, while one after it fails the comparison.
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
        if (cls->GetField(i)->GetName() == "Margin" || !own.empty())
            own.push_back(cls->GetField(i)->GetName());
    std::vector<std::string> expected{"Margin"};
    // The expected list is built from the slice names themselves, a texture and then a size for
    // each index, so it follows the slice numbering. The check of name 7 below ties that numbering
    // to a fixed text.
    for (int i = 0; i < CFrame::kSliceCount; ++i) {
        expected.push_back(CFrame::GetSliceName(i) + " Texture");
        expected.push_back(CFrame::GetSliceName(i) + " Size");
    }
    expected.push_back("Background Texture");
    expected.push_back("Frame Decorators");
    EXPECT_EQ(own, expected);
    EXPECT_EQ(CFrame::GetSliceName(7), "Bottom Right Corner");

    auto texture = cls->FindFieldByName("Top Left Corner Texture", "");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetGroup(), "Graphics");
    EXPECT_NE(texture->GetFlags() & FIELD_FILE_NAME, 0u);
    EXPECT_EQ(texture->GetDescription(), "Name of the image file to be used as a texture.");
    EXPECT_NE(cls->FindFieldByName("Left Edge Size", "")->GetFlags() & FIELD_EDITOR_1, 0u);
    auto list = cls->FindFieldByName("Frame Decorators", "");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetGroup(), "Graphics");
    EXPECT_NE(list->GetFlags() & FIELD_EVENT_SLOT, 0u);
    ASSERT_NE(list->GetValueListProvider(), nullptr);
    std::vector<std::string> offered;
    // The provider is called without an object, so it has to cope with null. The list it offers
    // starts with "..." ahead of the class name.
    list->GetValueListProvider()(offered, nullptr);
    EXPECT_EQ(offered, (std::vector<std::string>{"...", "CFrameDecorator"}));

    auto decorator = FindClassByName("CFrameDecorator");
    ASSERT_NE(decorator, nullptr);
    EXPECT_EQ(decorator->GetBaseClass(), FindClassByName("CHierarchyObject"));
    EXPECT_EQ(decorator->GetClassFlags(), 8u);
    EXPECT_NE(decorator->FindFieldByName("Positioning", "")->GetFlags() & FIELD_EDITOR_40, 0u);
    EXPECT_NE(decorator->FindFieldByName("Target object", ""), nullptr);
    EXPECT_NE(decorator->FindFieldByName("Offset", ""), nullptr);

    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    // A new frame has no textures and so nothing to draw; images appear when a texture is named.
    EXPECT_TRUE(frame->GetDrawables().empty());
    frame->ApplyClassDefaults();
    EXPECT_TRUE(frame->GetNoInput());
}

// Equal 16 x 16 corners keep the sums simple. Edges start 2 units inside the corners, which hides
// the seams: the top edge begins at 16 - 2 = 14 and is 200 - 2 * 14 = 172 wide, and the left edge
// is 100 - 2 * 14 = 72 high.
TEST_F(FrameTest, SlicesAreLaidOutAroundTheFrame)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    // Members are written directly on purpose. A property edit would measure the picture and
    // replace the 16 x 16 by the real size of a.png, which is 32 x 16.
    for (int i = 0; i < CFrame::kSliceCount; ++i) {
        (*frame).*CFrame::kSliceTextures[i] = "a.png";
        (*frame).*CFrame::kSliceSizes[i] = vec2{16.0f, 16.0f};
    }
    frame->m_Width = 200.0f;
    frame->m_Height = 100.0f;
    // Up to here the frame holds plain values without images; PostLoad creates the images and lays
    // them out from the stored sizes. Eight drawables result because no background texture is
    // named.
    frame->PostLoad();
    EXPECT_EQ(frame->GetDrawables().size(), 8u);

    struct Case {
        int slice;
        float x, y, width, height;
    } cases[] = {
        {CFrame::kTopEdge, 14, 0, 172, 16},         {CFrame::kBottomEdge, 14, 84, 172, 16},
        {CFrame::kLeftEdge, 0, 14, 16, 72},         {CFrame::kRightEdge, 184, 14, 16, 72},
        {CFrame::kTopLeftCorner, 0, 0, 16, 16},     {CFrame::kTopRightCorner, 184, 0, 16, 16},
        {CFrame::kBottomLeftCorner, 0, 84, 16, 16}, {CFrame::kBottomRightCorner, 184, 84, 16, 16},
    };
    // The floats are compared exactly, which works because all the inputs and results are whole
    // numbers.
    for (const Case& c : cases) {
        auto image = frame->GetSliceImage(c.slice);
        ASSERT_NE(image, nullptr) << c.slice;
        EXPECT_EQ(Translation(image).x, c.x) << CFrame::GetSliceName(c.slice);
        EXPECT_EQ(Translation(image).y, c.y) << CFrame::GetSliceName(c.slice);
        EXPECT_EQ(image->GetWidth(), c.width) << CFrame::GetSliceName(c.slice);
        EXPECT_EQ(image->GetHeight(), c.height) << CFrame::GetSliceName(c.slice);
        EXPECT_EQ(image->GetBlendMode(), 1);
    }
    // A new width lays the slices out again.
    SetFrameFloat(*frame, "Width", 300.0f);
    // The same sum with the new width: 300 - 2 * 14 = 272, and the right corners move to 300 - 16
    // = 284.
    EXPECT_EQ(frame->GetSliceImage(CFrame::kTopEdge)->GetWidth(), 272.0f);
    EXPECT_EQ(Translation(frame->GetSliceImage(CFrame::kBottomRightCorner)).x, 284.0f);
    // Corners wider than half the frame give an edge of negative length.
    SetFrameFloat(*frame, "Width", 20.0f);
    // 20 - 2 * 14 = -8: the length is passed on unclamped, unlike the background's size, which
    // stops at 0.
    EXPECT_EQ(frame->GetSliceImage(CFrame::kTopEdge)->GetWidth(), -8.0f);
}

// The margin is taken off on both sides, so a margin of (10, 5) in a 200 x 100 frame leaves 180 x
// 90 at offset (10, 5).
TEST_F(FrameTest, BackgroundIsInsetByTheMargin)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    SetFrameFloat(*frame, "Width", 200.0f);
    SetFrameFloat(*frame, "Height", 100.0f);
    SetString(*frame, "Background Texture", "b.png");
    // This pointer is kept across the margin edits below, so the checks also require that the
    // existing image is updated in place and not replaced by a new one.
    auto background = frame->GetBackgroundImage();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetTextureName(), "b.png");
    EXPECT_EQ(background->GetBlendMode(), 0);

    auto margin = frame->FindProperty("Margin", "");
    ASSERT_NE(margin, nullptr);
    margin->SetVec2(vec2{10.0f, 5.0f});
    EXPECT_EQ(Translation(background).x, 10.0f);
    EXPECT_EQ(Translation(background).y, 5.0f);
    EXPECT_EQ(background->GetWidth(), 180.0f);
    EXPECT_EQ(background->GetHeight(), 90.0f);
    // 200 - 2 * 120 = -40 is clamped to 0. The height is worked out separately and stays 90.
    margin->SetVec2(vec2{120.0f, 5.0f});
    EXPECT_EQ(background->GetWidth(), 0.0f);
    EXPECT_EQ(background->GetHeight(), 90.0f);

    SetString(*frame, "Background Texture", "");
    EXPECT_EQ(frame->GetBackgroundImage(), nullptr);
    EXPECT_TRUE(frame->GetDrawables().empty());
}

// Two sources of a slice size are set against each other: picking a texture overwrites the size
// with the picture's own, while loading must keep what was stored, or sizes edited by hand would
// be lost.
TEST_F(FrameTest, ChoosingATextureMeasuresTheSliceButAMapKeepsTheStoredSize)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    SetString(*frame, "Top Left Corner Texture", "a.png");
    // The measured size of a.png, 32 x 16, which later tests rely on too.
    EXPECT_EQ(frame->GetSliceSize(CFrame::kTopLeftCorner).x, 32.0f);
    EXPECT_EQ(frame->GetSliceSize(CFrame::kTopLeftCorner).y, 16.0f);
    ASSERT_NE(frame->GetSliceImage(CFrame::kTopLeftCorner), nullptr);
    EXPECT_EQ(frame->GetSliceImage(CFrame::kTopLeftCorner)->GetWidth(), 32.0f);

    // A size edit is stored and changes nothing else until the next layout.
    auto size = frame->FindProperty("Top Left Corner Size", "");
    ASSERT_NE(size, nullptr);
    size->SetVec2(vec2{5.0f, 6.0f});
    EXPECT_EQ(frame->GetSliceImage(CFrame::kTopLeftCorner)->GetWidth(), 32.0f);

    // The stored 5 x 6 differs from both the picture's 32 x 16 and the image still shown in the
    // live frame, so the loaded values can come from the map alone.
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CFrame>(copy->FindObjectByPath("f"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSliceTexture(CFrame::kTopLeftCorner), "a.png");
    EXPECT_EQ(loaded->GetSliceSize(CFrame::kTopLeftCorner).x, 5.0f);
    ASSERT_NE(loaded->GetSliceImage(CFrame::kTopLeftCorner), nullptr);
    // Loading counts as the next layout, so the edited size now reaches the image.
    EXPECT_EQ(loaded->GetSliceImage(CFrame::kTopLeftCorner)->GetWidth(), 5.0f);
    EXPECT_EQ(loaded->GetSliceImage(CFrame::kTopLeftCorner)->GetHeight(), 6.0f);
    EXPECT_EQ(loaded->GetDrawables().size(), 1u);

    // Clearing the texture removes the slice's drawable.
    SetString(*frame, "Top Left Corner Texture", "");
    EXPECT_EQ(frame->GetSliceImage(CFrame::kTopLeftCorner), nullptr);
    EXPECT_TRUE(frame->GetDrawables().empty());
}

// Content size is the inner area: the frame becomes 100 + 2 * 10 = 120 by 50 + 2 * 5 = 60. The
// centred pivot is set because a resize then has to move the pivot, and the position must not
// drift with it.
TEST_F(FrameTest, ContentSizeAddsTheMarginAndKeepsThePosition)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    frame->m_Margin = vec2{10.0f, 5.0f};
    frame->SetPivotInCenter(true);
    frame->SetPosition(vec2{30.0f, 40.0f});
    EXPECT_TRUE(frame->SetContentSize(100.0f, 50.0f));
    EXPECT_EQ(frame->GetWidth(), 120.0f);
    EXPECT_EQ(frame->GetHeight(), 60.0f);
    EXPECT_EQ(frame->GetPosition().x, 30.0f);
    EXPECT_EQ(frame->GetPosition().y, 40.0f);
    // -50 + 20 = -30 is clamped to 0, yet the call still reports success. The height is 2 + 10 =
    // 12.
    EXPECT_TRUE(frame->SetContentSize(-50.0f, 2.0f));
    EXPECT_EQ(frame->GetWidth(), 0.0f);
    EXPECT_EQ(frame->GetHeight(), 12.0f);

    // Null content is refused by the return value and is not treated as content of size zero.
    EXPECT_FALSE(frame->FitToContent(nullptr));
    auto content = Make<CPanel>("CPanel", "content");
    content->SetWidth(64.0f);
    content->SetHeight(32.0f);
    // The size comes from the panel: 64 + 20 = 84 and 32 + 10 = 42.
    EXPECT_TRUE(frame->FitToContent(content));
    EXPECT_EQ(frame->GetWidth(), 84.0f);
    EXPECT_EQ(frame->GetHeight(), 42.0f);
}

// All textures are set before the draw order is handed out, so the nine images exist when they
// receive their numbers.
TEST_F(FrameTest, DrawOrderPutsBordersOverTheBackgroundAndCornersOverEdges)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    SetString(*frame, "Background Texture", "b.png");
    for (int i = 0; i < CFrame::kSliceCount; ++i)
        SetString(*frame, CFrame::GetSliceName(i) + " Texture", "a.png");
    renderer->SetDrawOrderCounter(100);
    frame->SetDrawOrder(uint32_t(renderer->NextDrawOrder()));
    uint32_t previous = frame->GetBackgroundImage()->GetOrder();
    // Orders must rise strictly with the slice index, starting above the background. Renumbering
    // the slices therefore changes which one covers another, and two equal orders fail as well.
    for (int i = 0; i < CFrame::kSliceCount; ++i) {
        const uint32_t order = frame->GetSliceImage(i)->GetOrder();
        EXPECT_GT(order, previous) << CFrame::GetSliceName(i);
        previous = order;
    }
}

// The decorator is not a direct child of the frame but sits in a folder named "Frame Decorators",
// and it must still find the frame above that folder.
TEST_F(FrameTest, DecoratorsPinTheirTargetToACorner)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    frame->SetWidth(200.0f);
    frame->SetHeight(300.0f);
    auto folder = h->CreateObjectByClassName("Frame Decorators", "CHierarchyObject", frame);
    auto decorator =
        CastByClassDescriptor<CFrameDecorator>(h->CreateObjectByClassName("d", "CFrameDecorator", folder));
    ASSERT_NE(decorator, nullptr);
    EXPECT_EQ(decorator->m_Positioning, 0x31);
    auto target = Make<CPanel>("CPanel", "target");
    decorator->m_TargetObject = target;

    // Positioning is read digit by digit in hex. The last digit picks the corner, the middle one
    // the axis (1 vertical, 2 horizontal, 3 none), and 0x100 makes the offset a percentage of the
    // frame's size on that axis. Offsets point inward, so they are subtracted at the right and
    // bottom. For 0x114, 50 % of 300 is 150, which gives 300 - 149 = 151 after rounding.
    struct Case {
        int positioning;
        float offset;
        float x, y;
    } cases[] = {
        {0x31, 10, 0, 0},      // top left, no offset
        {0x32, 10, 200, 0},    // top right
        {0x33, 10, 0, 300},    // bottom left
        {0x34, 10, 200, 300},  // bottom right
        {0x37, 10, 0, 0},      // any other corner is the top left
        {0x22, 10, 191, 0},    // -10 + 0.5 truncates to -9
        {0x21, 10, 10, 0},     // 10.5 truncates to 10
        {0x114, 50, 200, 151}, // -150 + 0.5 truncates to -149
        {0x121, 10, 20, 0},    // 10 % of the width
        {0x13, 10, 0, 291},    // bottom left, vertical shift upward
        {0x41, 10, 0, 0},      // an unknown axis gives no offset
    };
    for (const Case& c : cases) {
        // The offset goes in silently first; the Positioning edit that follows applies both
        // together.
        decorator->m_Offset = c.offset;
        SetInt(*decorator, "Positioning", c.positioning);
        EXPECT_EQ(target->GetPosition().x, c.x) << std::hex << c.positioning;
        EXPECT_EQ(target->GetPosition().y, c.y) << std::hex << c.positioning;
    }

    // The frame's pivot is taken off: the anchor is measured from its upper left corner.
    frame->SetPivot(vec2{10.0f, 20.0f});
    // The bottom right corner (200, 300) less the pivot (10, 20) gives (190, 280). The edit is
    // what re-pins the target here.
    SetInt(*decorator, "Positioning", 0x34);
    EXPECT_EQ(target->GetPosition().x, 190.0f);
    EXPECT_EQ(target->GetPosition().y, 280.0f);
}

// Two ways of belonging to a frame's list are covered: a child of the "Frame Decorators" folder,
// and a direct child of the frame whose name is "Frame Decorators_2".
TEST_F(FrameTest, DecoratorsFollowEditsAndFrameChanges)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    frame->SetWidth(200.0f);
    frame->SetHeight(100.0f);
    auto folder = h->CreateObjectByClassName("Frame Decorators", "CHierarchyObject", frame);
    auto inFolder =
        CastByClassDescriptor<CFrameDecorator>(h->CreateObjectByClassName("d", "CFrameDecorator", folder));
    auto byName = CastByClassDescriptor<CFrameDecorator>(
        h->CreateObjectByClassName("Frame Decorators_2", "CFrameDecorator", frame));
    ASSERT_NE(inFolder, nullptr);
    ASSERT_NE(byName, nullptr);
    auto first = Make<CPanel>("CPanel", "first");
    auto second = Make<CPanel>("CPanel", "second");

    // Changing the target re-pins at once.
    inFolder->m_Positioning = 0x34;
    inFolder->m_TargetObject = first;
    // The reference is assigned directly, so the change is announced by hand with the field it
    // belongs to. Without this call the target would stay where it was.
    inFolder->NotifyPropertyChanged(inFolder->GetClass()->FindFieldByName("Target object", ""));
    EXPECT_EQ(first->GetPosition().x, 200.0f);
    SetFrameFloat(*byName, "Offset", 0.0f);
    byName->m_TargetObject = second;
    SetInt(*byName, "Positioning", 0x32);
    EXPECT_EQ(second->GetPosition().x, 200.0f);
    EXPECT_EQ(second->GetPosition().y, 0.0f);

    // A resize lays the frame out and re-pins every decorator of its list.
    SetFrameFloat(*frame, "Width", 400.0f);
    EXPECT_EQ(first->GetPosition().x, 400.0f);
    EXPECT_EQ(second->GetPosition().x, 400.0f);

    // Moving the frame rebuilds its transform, which re-pins them too.
    first->SetPosition(vec2{1.0f, 1.0f});
    second->SetPosition(vec2{1.0f, 1.0f});
    frame->SetPosition(vec2{50.0f, 60.0f});
    // Called for its effect, with the result dropped: asking for the matrix brings the moved
    // frame's transform up to date. The targets return to (400, 100) and x = 400 without the
    // frame's (50, 60), since anchors are relative to the frame.
    frame->GetWorldMatrix();
    EXPECT_EQ(first->GetPosition().x, 400.0f);
    EXPECT_EQ(first->GetPosition().y, 100.0f);
    EXPECT_EQ(second->GetPosition().x, 400.0f);

    // Outside a frame, or without a target, a decorator does nothing.
    auto loose = CastByClassDescriptor<CFrameDecorator>(
        h->CreateObjectByClassName("loose", "CFrameDecorator", h->GetRoot()));
    ASSERT_NE(loose, nullptr);
    loose->m_TargetObject = first;
    // Corner 0x31 would send the target to x = 0 if it were applied, so an unchanged 400 shows
    // that nothing happened. The check after the target is cleared works the same way.
    SetInt(*loose, "Positioning", 0x31);
    EXPECT_EQ(first->GetPosition().x, 400.0f);
    inFolder->m_TargetObject = reference_ptr<CHierarchyObject2D>();
    SetInt(*inFolder, "Positioning", 0x31);
    EXPECT_EQ(first->GetPosition().x, 400.0f);
}

// Textures are set by property here, so the sizes that go through the map are measured ones: 32
// wide for a.png and 8 x 4 for b.png.
TEST_F(FrameTest, FieldsSurviveAMap)
{
    auto frame = Make<CFrame>("CFrame", "f");
    ASSERT_NE(frame, nullptr);
    SetFrameFloat(*frame, "Width", 200.0f);
    SetFrameFloat(*frame, "Height", 100.0f);
    auto margin = frame->FindProperty("Margin", "");
    ASSERT_NE(margin, nullptr);
    margin->SetVec2(vec2{4.0f, 3.0f});
    SetString(*frame, "Background Texture", "b.png");
    SetString(*frame, "Bottom Edge Texture", "a.png");
    SetString(*frame, "Bottom Right Corner Texture", "b.png");
    auto folder = h->CreateObjectByClassName("Frame Decorators", "CHierarchyObject", frame);
    auto decorator =
        CastByClassDescriptor<CFrameDecorator>(h->CreateObjectByClassName("d", "CFrameDecorator", folder));
    auto target = Make<CPanel>("CPanel", "target");
    decorator->m_TargetObject = target;
    decorator->m_Offset = 25.0f;
    SetInt(*decorator, "Positioning", 0x124);

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CFrame>(copy->FindObjectByPath("f"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMargin().x, 4.0f);
    EXPECT_EQ(loaded->GetMargin().y, 3.0f);
    EXPECT_EQ(loaded->m_BackgroundTexture, "b.png");
    EXPECT_EQ(loaded->GetSliceTexture(CFrame::kBottomEdge), "a.png");
    EXPECT_EQ(loaded->GetSliceSize(CFrame::kBottomEdge).x, 32.0f);
    EXPECT_EQ(loaded->GetSliceSize(CFrame::kBottomRightCorner).x, 8.0f);
    EXPECT_EQ(loaded->GetSliceSize(CFrame::kBottomRightCorner).y, 4.0f);
    // One background and two slices; slices without a texture add no drawable.
    EXPECT_EQ(loaded->GetDrawables().size(), 3u);
    ASSERT_NE(loaded->GetBackgroundImage(), nullptr);
    // The two values of 192 have different origins: here it is the width less the margins, 200 - 2
    // * 4, and for the corner's position it is the width less the slice, 200 - 8.
    EXPECT_EQ(loaded->GetBackgroundImage()->GetWidth(), 192.0f);
    EXPECT_EQ(Translation(loaded->GetSliceImage(CFrame::kBottomRightCorner)).x, 192.0f);

    auto loadedFolder = loaded->FindChild("Frame Decorators");
    ASSERT_NE(loadedFolder, nullptr);
    auto loadedDecorator = CastByClassDescriptor<CFrameDecorator>(loadedFolder->FindChild("d"));
    ASSERT_NE(loadedDecorator, nullptr);
    EXPECT_EQ(loadedDecorator->m_Positioning, 0x124);
    EXPECT_EQ(loadedDecorator->m_Offset, 25.0f);
    auto loadedTarget = CastByClassDescriptor<CPanel>(copy->FindObjectByPath("target"));
    // The reference has to resolve to the target inside the loaded copy; one still pointing at the
    // original panel would fail.
    EXPECT_EQ(loadedDecorator->m_TargetObject.Lock(), loadedTarget);
    // Bottom right, 25 % of the width to the left: -50 + 0.5 truncates to -49.
    EXPECT_EQ(loadedTarget->GetPosition().x, 151.0f);
    EXPECT_EQ(loadedTarget->GetPosition().y, 100.0f);
}
