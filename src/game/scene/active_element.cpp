// Active and passive elements: state switching and measuring, the click and item-use events with the
// wrong-use reaction, the hover cursor, context text and highlight fade, and the classes' binding blocks.
#include "game/scene/active_element.h"

#include "core/zull.h"
#include "game/scene/object_highlight_settings.h"
#include "game/scene/scene_comments.h"
#include "game/scene/scene_inventory.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/unresolved_references.h"
#include "input/cursor.h"
#include "input/cursor_types.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/custom_actions.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/reference_ptr.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/hud_cursor_context.h"

#include <algorithm>

namespace Tovik {

namespace {

// Turns pointer events and item uses on location props into cursor changes, highlight fades and
// fired event lists. Entering or leaving a prop sets the hover cursor and context text and only
// marks the direction of the fade; Update then moves the fade level and recolours the overlay
// image. A click goes through UseObject to the event chosen by the cursor type, while UseOnObject
// looks at the item selected in the inventory. The looks of an active element are child states
// whose size is measured beforehand and applied by SetState. The free helpers serve both element
// classes, told apart by the passive argument.
const char kElementStatesList[] = "States";
const char kElementDefaultState[] = "Default";
constexpr std::string_view kElementCloseUpType = "Close Up";
constexpr std::string_view kElementSpeechType = "Speech";
constexpr std::string_view kElementUseType = "Use";
// The names of the element's events, in the order of its event lists.
constexpr std::string_view kElementEventNames[] = {"OnUse",           "OnUseItem", "OnClickWithNoItem",
                                                   "OnUseStaticItem", "OnCloseUp", "OnSpeech"};
const char kElementCloseUpSound[] = "Close_up";
const char kElementWrongUseSound[] = "Item_Wrong_Use";
const char kElementBadUseField[] = "Bad Use Item Action";
// The additive blend mode of the hover highlight.
constexpr int kElementHighlightBlend = 2;
// The floor of the fade times, so that a time of 0 fades in one frame.
constexpr float kElementMinFadeTime = 0.0001f;

// Gives an empty pointer when there is no engine, so callers test the result before touching a
// cursor layer.
std::shared_ptr<CCursor> ElementCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// The pointer leads into the shared settings object and does not own it, so use it at once and do
// not store it. It is null when there are no settings, in which case no fade starts or moves.
const SHighlightGroup* ElementHighlightGroup(bool passive)
{
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    if (!settings)
        return nullptr;
    return passive ? &settings->m_PasiveElement : &settings->m_ActiveElement;
}

// The element's colour with its alpha scaled by the fade level and the group's intensity.
void ApplyHighlightColor(CHierarchyObject2D& element, SElementHoverHighlight& highlight, bool passive)
{
    if (!highlight.drawable)
        return;
    std::shared_ptr<CObjectHighlightSettings> settings = CObjectHighlightSettings::GetInstance();
    if (!settings)
        return;
    const SHighlightGroup& group = passive ? settings->m_PasiveElement : settings->m_ActiveElement;
    color value = element.GetEffectiveColor();
    // The alpha is a product of three factors: an element at alpha 0.8, half faded in, with a
    // group intensity of 0.5 gives 0.8 * 0.5 * 0.5 = 0.2. A fading parent or element thus dims its
    // highlight as well.
    value.a *= highlight.level * group.intensity;
    highlight.drawable->SetColor(value);
}

// Starts the fade-in but leaves the level alone, so a pointer that returns during a fade-out
// continues from the current brightness instead of jumping to 0. A disabled group or an element
// without a texture gets no highlight.
void BeginHighlight(CPanel& element, SElementHoverHighlight& highlight, bool passive)
{
    const SHighlightGroup* group = ElementHighlightGroup(passive);
    if (!group || !group->enabled || element.GetTextureName().empty())
        return;
    // The image is made on the first hover and kept for later ones, so props that are never
    // hovered cost no image.
    if (!highlight.drawable) {
        std::shared_ptr<IGfxImage2D> image = element.CreateGfxImage();
        if (!image)
            return;
        image->SetBlendMode(kElementHighlightBlend);
        image->SetTextureName(element.GetTextureName());
        image->SetSize(element.GetWidth(), element.GetHeight());
        // The new image starts black, which adds nothing in the additive mode; the next
        // StepHighlight gives it its real colour.
        image->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        image->SetVisible(true);
        highlight.drawable = image;
    }
    highlight.fade = SElementHoverHighlight::FadeIn;
}

// Without an image no fade was ever started, and the state stays Idle so that StepHighlight can
// keep skipping the element.
void EndHighlight(SElementHoverHighlight& highlight)
{
    if (highlight.drawable)
        highlight.fade = SElementHoverHighlight::FadeOut;
}

void StepHighlight(CHierarchyObject2D& element, SElementHoverHighlight& highlight, bool passive, float dt)
{
    // An element that was never lit (most of a location's, every frame) has no level to move and no
    // image to colour.
    if (!highlight.drawable && highlight.fade == SElementHoverHighlight::Idle)
        return;
    const SHighlightGroup* group = ElementHighlightGroup(passive);
    if (!group)
        return;
    if (highlight.fade == SElementHoverHighlight::FadeIn) {
        // The step is the share of the fade time that passed: with a fade-in time of 0.5 and a dt
        // of 0.1 the level rises by 0.2, so a full fade takes about five updates. With a time of 0
        // the floor makes the step far larger than 1 and the clamp below ends the fade at once.
        highlight.level += dt / std::max(group->fadeInTime, kElementMinFadeTime);
        if (highlight.level >= 1.0f) {
            highlight.level = 1.0f;
            highlight.fade = SElementHoverHighlight::Idle;
        }
    } else if (highlight.fade == SElementHoverHighlight::FadeOut) {
        highlight.level -= dt / std::max(group->fadeOutTime, kElementMinFadeTime);
        if (highlight.level <= 0.0f) {
            highlight.level = 0.0f;
            highlight.fade = SElementHoverHighlight::Idle;
        }
    }
    // Runs for an idle element too once it has an image, so a change of the element's colour or of
    // the group's intensity still reaches the overlay.
    ApplyHighlightColor(element, highlight, passive);
}

void ResizeHighlight(CHierarchyObject2D& element, SElementHoverHighlight& highlight)
{
    if (highlight.drawable)
        highlight.drawable->SetSize(element.GetWidth(), element.GetHeight());
}

// The font report's pair of the HUD's cursor-context label font and an element's "Cursor Context" text,
// when the HUD and its label exist.
void RecordCursorContextFont(std::vector<FontUsageRecord>& records, const std::string& text)
{
    std::string font;
    if (GetHudCursorContextFontName(font))
        records.emplace_back(font, text);
}

// The HUD's cursor-context label: shown in white, or cleared.
void ShowElementCursorContext(const std::string& textKey, bool over)
{
    // The test stands before both branches on purpose: an element without a text must not clear a
    // label that another element put up when the pointer leaves it.
    if (textKey.empty())
        return;
    if (over)
        ShowHudCursorContext(textKey);
    else
        ClearHudCursorContext();
}

// Both element classes ask this before using themselves, so they react to the same kinds of click.
// Other kinds go only to the base class's click handling.
bool IsElementUseClick(int32_t kind)
{
    return kind == 0 || kind == 3;
}

void AddElementFontCategory(std::vector<std::string>& fonts, const char* category, int contentPart)
{
    fonts.push_back(category + CHierarchyObject::GetContentTypeSuffix(contentPart));
}

// Puts the state class itself second in the list that FillClassList made, keeping that list's
// first entry in front: two entries A and B become A, CActiveElementState, B. For an empty list
// the offset is 0, since inserting at position 1 would be past the end.
void MakeElementStateClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CActiveElementState");
    values.insert(values.begin() + (values.empty() ? 0 : 1), "CActiveElementState");
}

} // namespace

// ---- CActiveElementState --------------------------------------------------------------------------------

CActiveElementState::CActiveElementState() = default;
CActiveElementState::~CActiveElementState() = default;

// Measuring is left to the owning element because it needs that element's texture property and
// image. When measuring fails, the old width and height stay in place but m_SizeOk turns false,
// and SetState then ignores them. A state outside an active element is not measured.
void CActiveElementState::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    if (!field || field->GetName() != "State Image")
        return;
    if (std::shared_ptr<CActiveElement> element = FindOwnerElement())
        m_SizeOk = element->MeasureTexture(m_StateImage, m_Width, m_Height);
}

std::shared_ptr<CActiveElement> CActiveElementState::FindOwnerElement() const
{
    // The walk begins at the parent and passes over ancestors of other classes, so a state need
    // not be a direct child of its element.
    for (HierarchyObjectPtr o = GetParentObject(); o; o = o->GetParentObject())
        if (auto element = CastByClassDescriptor<CActiveElement>(o))
            return element;
    return nullptr;
}

TOVIK_IMPLEMENT_CLASS(CActiveElementState, 0x8)
{
    bind.Field("State Name", &CActiveElementState::m_StateName);
    bind.Field("State Image", &CActiveElementState::m_StateImage, FIELD_FILE_NAME)
        .FileFilter("PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image "
                    "formats (*.dds *.jpg *.jpeg *.png)");
    bind.Field("m_Width", &CActiveElementState::m_Width).Flags(FIELD_EDITOR_1);
    bind.Field("m_Height", &CActiveElementState::m_Height).Flags(FIELD_EDITOR_1);
    bind.Field("SizeOk", &CActiveElementState::m_SizeOk).Flags(FIELD_EDITOR_1);
}

// ---- CActiveElement -------------------------------------------------------------------------------------

CActiveElement::CActiveElement() = default;
CActiveElement::~CActiveElement() = default;

void CActiveElement::Update(float dt)
{
    CGameObject::Update(dt);
    StepHighlight(*this, m_highlight, false, dt);
}

// Maps a text field to the font category that draws it, with the suffix of the content part
// appended. The strings must equal the names bound in the class's binding block; a renamed field
// would fall through to the base class.
bool CActiveElement::CollectFontNames(const std::string& fieldName, int contentPart,
                                      std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (fieldName == "GPAction Hint" || fieldName == "Hint text on switcher") {
        AddElementFontCategory(fonts, "BlackBar", contentPart);
        return true;
    }
    if (fieldName == "Cursor Context") {
        AddElementFontCategory(fonts, "CursorContext", contentPart);
        return true;
    }
    return CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CActiveElement::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    std::string font;
    // The two hint texts are reported with the font of minor scene comments, and only when that
    // font's name can be found; the context text is reported separately with the HUD label's font.
    if (GetMinorSceneCommentFontName(font)) {
        records.emplace_back(font, m_GPActionHint);
        records.emplace_back(font, m_HintTextOnSwitcher);
    }
    RecordCursorContextFont(records, m_CursorContext);
}

void CActiveElement::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CGameObject::SetHierarchy(hierarchy);
    // A detach arrives as an empty hierarchy and has nothing to register.
    if (!hierarchy)
        return;
    RegisterMechanicsSound(kElementWrongUseSound);
    RegisterMechanicsSound(kElementCloseUpSound);
}

void CActiveElement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kPropTextureName) {
        std::shared_ptr<CHierarchy> owner = GetOwner();
        // In the running game SetState changes the same property, and copying there would replace
        // the default look with the image of a state.
        if (owner && owner->IsEditorMode())
            m_DefaultTexture = m_TextureName;
    } else if (name == kPropWidth) {
        m_DefTexWidth = GetWidth();
        ResizeHighlight(*this, m_highlight);
    } else if (name == kPropHeight) {
        m_DefTexHeight = GetHeight();
        ResizeHighlight(*this, m_highlight);
    }
}

// The highlight has an image of its own, so it is recoloured here as well; otherwise it would show
// the old colour until the next Update.
void CActiveElement::ApplyColorToGfx()
{
    CGameObject::ApplyColorToGfx();
    ApplyHighlightColor(*this, m_highlight, false);
}

void CActiveElement::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    // Holds a reference to the element for the whole handler, since the members below are still
    // used after the base class has run its own handling.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseEnter(from, position);
    m_pointerOver = true;
    UpdateHoverCursor();
    BeginHighlight(*this, m_highlight, false);
}

void CActiveElement::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseLeave(to, position);
    m_pointerOver = false;
    UpdateHoverCursor();
    EndHighlight(m_highlight);
}

// The use comes first and the base class's click second, so the element's actions have already run
// when the base handles the click. The self reference keeps the element alive even if one of those
// actions removes it from the scene.
void CActiveElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (IsElementUseClick(kind)) {
        HideAllSceneComments();
        UseObject(nullptr);
    }
    CGameObject::HandleMouseClick(kind, position);
}

void CActiveElement::UseObject(const std::shared_ptr<CHierarchyObject>&)
{
    HideAllSceneComments();
    FireClickEvent(false);
}

void CActiveElement::UseOnObject(const std::shared_ptr<CHierarchyObject>&)
{
    HideAllSceneComments();
    FireItemUseEvent(false);
}

std::string CActiveElement::GetHoverCursorName() const
{
    if (m_CursorType == kElementUseType && !m_CustomUseCursor.empty())
        return m_CustomUseCursor;
    return m_CursorType;
}

// Serves both entering and leaving, so m_pointerOver must be set before the call. On entry an
// empty cursor name leaves the layer as it is. The context text is handled even when there is no
// cursor object.
void CActiveElement::UpdateHoverCursor()
{
    std::shared_ptr<CCursor> cursor = ElementCursor();
    if (m_pointerOver) {
        const std::string name = GetHoverCursorName();
        if (cursor && !name.empty())
            cursor->SetImageByName(kCursorLayer, name);
    } else if (cursor) {
        cursor->SetImageByName(kCursorLayer, "");
    }
    ShowElementCursorContext(m_CursorContext, m_pointerOver);
}

void CActiveElement::SetCursorType(const std::string& type)
{
    m_CursorType = type;
    if (IsActive())
        UpdateHoverCursor();
}

// Appends to the vector without clearing it, and passes over members of the list that are not
// states.
void CActiveElement::CollectStates(std::vector<std::shared_ptr<CActiveElementState>>& states) const
{
    VisitListMembers(*this, kElementStatesList, [&](const HierarchyObjectPtr& member) {
        if (auto state = CastByClassDescriptor<CActiveElementState>(member))
            states.push_back(state);
        return true;
    });
}

std::shared_ptr<CActiveElementState> CActiveElement::FindState(const std::string& name) const
{
    std::shared_ptr<CActiveElementState> found;
    VisitListMembers(*this, kElementStatesList, [&](const HierarchyObjectPtr& member) {
        auto state = CastByClassDescriptor<CActiveElementState>(member);
        if (state && state->m_StateName == name)
            found = state;
        // Returning false stops the visit, so with two states of the same name the earlier one in
        // the list wins.
        return !found;
    });
    return found;
}

void CActiveElement::GetStateNames(std::vector<std::string>& names) const
{
    names.push_back(kElementDefaultState);
    std::vector<std::shared_ptr<CActiveElementState>> states;
    CollectStates(states);
    for (const auto& state : states)
        names.push_back(state->m_StateName);
}

// Names the state as the source only while the element still shows that state's image. If the
// state was renamed or removed, or the texture has been changed since, the base class answers
// instead.
SMistakePlace CActiveElement::PictureAsker(const std::string& picture) const
{
    if (m_CurState != kElementDefaultState)
        if (std::shared_ptr<CActiveElementState> state = FindState(m_CurState))
            if (!state->m_StateImage.empty() && state->m_StateImage == GetTextureName())
                return MistakePlaceInPlay(*state, "State Image");
    return CGameObject::PictureAsker(picture);
}

// Works out the texture and size first and changes the element afterwards, so an unknown name
// returns false with the old look whole. The size starts as the default one and is replaced only
// by a measured state: with a 10 by 10 default, a state whose m_SizeOk is false gives 10 by 10.
bool CActiveElement::SetState(const std::string& name, bool resize)
{
    float width = m_DefTexWidth;
    float height = m_DefTexHeight;
    std::string texture;
    if (name == kElementDefaultState) {
        texture = m_DefaultTexture;
    } else {
        std::shared_ptr<CActiveElementState> state = FindState(name);
        if (!state)
            return false;
        texture = state->m_StateImage;
        if (state->m_SizeOk) {
            width = state->m_Width;
            height = state->m_Height;
        }
    }
    // Set before the texture, so that a PictureAsker call made after the texture name changes
    // already finds the new state.
    m_CurState = name;
    // Through the property, so that the change is announced like an edit.
    if (std::shared_ptr<IProperty> property = FindProperty(kPropTextureName, ""))
        property->SetString(texture);
    else
        SetTextureName(texture);
    // Only a size of 0 by 0 counts as no size; 0 by 50 would still be applied.
    if (resize && !(width == 0.0f && height == 0.0f)) {
        SetWidth(width);
        SetHeight(height);
    }
    return true;
}

// Borrows the element's own image: it sets the picture through the texture property, reads the
// size and puts the old name back. The outputs are written only on success, so a caller keeps its
// earlier values when the picture does not load.
bool CActiveElement::MeasureTexture(const std::string& image, float& width, float& height)
{
    // This must be a copy, because setting the property below overwrites m_TextureName.
    const std::string kept = m_TextureName;
    std::shared_ptr<IProperty> property = FindProperty(kPropTextureName, "");
    if (!property)
        return false;
    property->SetString(image);
    bool measured = false;
    if (m_Image && m_Image->HasImage()) {
        width = m_Image->GetTextureWidth();
        height = m_Image->GetTextureHeight();
        measured = true;
    }
    property->SetString(kept);
    return measured;
}

// Builds the whole array on first use, so an element whose events are never asked for carries only
// a null pointer. The list value indexes both this array and kElementEventNames, so the enum and
// the name table must keep the same order.
CKeptListMembers& CActiveElement::KeptEventList(EEventList list) const
{
    if (!m_eventLists)
        m_eventLists = std::make_unique<std::array<CKeptListMembers, kEventListCount>>();
    return (*m_eventLists)[list];
}

template <class F> void CActiveElement::VisitEventList(EEventList list, F&& visit) const
{
    KeptEventList(list).Visit(*this, kElementEventNames[list], std::forward<F>(visit));
}

// The element's events are its own class's, so they are fired without asking the class for them.
bool CActiveElement::FireEventList(EEventList list)
{
    return FireListActions(*this, kElementEventNames[list], &KeptEventList(list));
}

// A silent call returns after the first event, before the sound and before "OnClickWithNoItem". In
// a normal click the result of the first event is dropped: if an "OnUse" action ran but no
// "OnClickWithNoItem" action did, the answer is false.
bool CActiveElement::FireClickEvent(bool silent)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (m_CursorType == kElementCloseUpType) {
        const bool ran = FireEventList(kOnCloseUpList);
        if (silent)
            return ran;
        PlayMechanicsSound(kElementCloseUpSound);
    } else {
        const bool ran = FireEventList(m_CursorType == kElementSpeechType ? kOnSpeechList : kOnUseList);
        if (silent)
            return ran;
    }
    return FireEventList(kOnClickWithNoItemList);
}

// Tells an event without actions from one whose actions all declined, which the result of firing
// alone cannot do. The visit ends at the first action found.
bool CActiveElement::HasEventActions(EEventList list) const
{
    bool any = false;
    VisitEventList(list, [&](const HierarchyObjectPtr& member) {
        any = AsAction(*member) != nullptr;
        return !any;
    });
    return any;
}

// The reaction is configured on the HUD object as the key of a custom action. Should the HUD, the
// field or the action be absent, the method returns before the sound, so the sound is heard only
// together with the action.
void CActiveElement::GiveWrongUseReaction()
{
    ISwitcherHud* hudRoom = SwitcherHud();
    HierarchyObjectPtr hud = hudRoom ? hudRoom->GetHud() : nullptr;
    std::shared_ptr<IProperty> field = hud ? hud->FindProperty(kElementBadUseField, "") : nullptr;
    if (!field)
        return;
    ZULL_GUID key{};
    field->GetGuid(key);
    reference_ptr<CCustomAction> reference;
    reference.SetKey(key);
    std::shared_ptr<CCustomAction> action = reference.Lock();
    if (!action)
        return;
    action->Trigger(false);
    PlayMechanicsSound(kElementWrongUseSound);
}

// With no item selected it answers false and gives no reaction. Suppose "OnUseItem" holds three
// actions and none accepts the item: the reaction plays. If the list holds no action at all, the
// element does not handle such items and stays quiet.
bool CActiveElement::FireItemUseEvent(bool silent)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<ISceneInventory> inventory = GetSceneInventory();
    std::shared_ptr<CHierarchyObject> item = inventory ? inventory->GetSelectedItem() : nullptr;
    if (!item)
        return false;
    const EEventList event = inventory->IsCollectable(item) ? kOnUseItemList : kOnUseStaticItemList;
    const bool ran = FireEventList(event);
    if (!ran && !silent && HasEventActions(event))
        GiveWrongUseReaction();
    return ran;
}

// Gathers the items for which the element's item-use actions could run, without firing them. An
// action that cannot name its single item ends the search with false, and the vector may then hold
// a partial list that the caller must not use. Duplicates are kept, and an action that answers
// with an empty item adds nothing.
bool CActiveElement::ListItemUseCandidates(std::vector<std::shared_ptr<CHierarchyObject>>& out) const
{
    out.clear();
    bool known = true;
    for (const EEventList event : {kOnUseItemList, kOnUseStaticItemList}) {
        VisitEventList(event, [&](const HierarchyObjectPtr& member) {
            // Members that are no actions never fire.
            CActionLogic* action = AsAction(*member);
            if (!action)
                return true;
            std::shared_ptr<CHierarchyObject> item;
            known = action->GetOnlyProbeItem(item);
            if (known && item)
                out.push_back(item);
            return known;
        });
        // The inner return ends only the visit of one list; this test keeps the second event from
        // overwriting the answer.
        if (!known)
            return false;
    }
    return true;
}

// The six event slots carry the same names as kElementEventNames, which is how the fired lists
// find the actions filed under them. Change a name in both places or the event finds nothing.
TOVIK_IMPLEMENT_CLASS(CActiveElement, 0)
{
    bind.Group("Logic");
    bind.EventSlot("OnUse").Values(&MakeActionClassList);
    bind.EventSlot("OnUseItem").Values(&MakeActionClassList);
    bind.EventSlot("OnClickWithNoItem").Values(&MakeActionClassList);
    bind.EventSlot("OnUseStaticItem").Values(&MakeActionClassList);
    bind.EventSlot("OnCloseUp").Values(&MakeActionClassList);
    bind.EventSlot("OnSpeech").Values(&MakeActionClassList);
    bind.Add(MakeEventField("", kElementStatesList), FIELD_EVENT_SLOT).Values(&MakeElementStateClassList);
    bind.Field("Default Texture", &CActiveElement::m_DefaultTexture).Flags(FIELD_EDITOR_1);
    bind.Field("Def Tex Width", &CActiveElement::m_DefTexWidth).Flags(FIELD_EDITOR_1);
    bind.Field("Def Tex Height", &CActiveElement::m_DefTexHeight).Flags(FIELD_EDITOR_1);
    bind.Field("m_CurState", &CActiveElement::m_CurState).Flags(FIELD_EDITOR_1);
    bind.Field("GPAction Hint", &CActiveElement::m_GPActionHint, FIELD_TEXT)
        .Description("Hint text for GPA action on this ActiveElement object.");
    bind.Field("Hint text on switcher", &CActiveElement::m_HintTextOnSwitcher, FIELD_TEXT);
    bind.Field("Cursor type", &CActiveElement::m_CursorType).Flags(FIELD_EDITOR_40);
    bind.Field("Custom Use Cursor", &CActiveElement::m_CustomUseCursor, FIELD_FILE_NAME);
    bind.Field("Cursor Context", &CActiveElement::m_CursorContext, FIELD_TEXT);
    bind.Function(MakeFunctionDef("UseOnObject", &CActiveElement::UseOnObject));
}

// ---- CPassiveElement ------------------------------------------------------------------------------------

CPassiveElement::CPassiveElement() = default;
CPassiveElement::~CPassiveElement() = default;

void CPassiveElement::Update(float dt)
{
    CGameObject::Update(dt);
    StepHighlight(*this, m_highlight, true, dt);
}

bool CPassiveElement::CollectFontNames(const std::string& fieldName, int contentPart,
                                       std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (fieldName == "Cursor Context") {
        AddElementFontCategory(fonts, "CursorContext", contentPart);
        return true;
    }
    return CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CPassiveElement::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    RecordCursorContextFont(records, m_CursorContext);
}

void CPassiveElement::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CGameObject::SetHierarchy(hierarchy);
    if (hierarchy)
        RegisterMechanicsSound(kElementCloseUpSound);
}

void CPassiveElement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    // Either dimension leads to the same call, because ResizeHighlight reads both width and height
    // anew.
    if (field && (field->GetName() == kPropWidth || field->GetName() == kPropHeight))
        ResizeHighlight(*this, m_highlight);
}

void CPassiveElement::ApplyColorToGfx()
{
    CGameObject::ApplyColorToGfx();
    ApplyHighlightColor(*this, m_highlight, true);
}

const std::string& CPassiveElement::GetHoverCursorName() const
{
    return GetCursorTypeName(uint32_t(m_CursorType));
}

// Without the close-up flag the cursor layer is left alone on entry and on leaving alike, while
// the context text is shown and cleared regardless of the flag.
void CPassiveElement::UpdateHoverCursor(bool over)
{
    if (HasCloseUpCursor())
        if (std::shared_ptr<CCursor> cursor = ElementCursor()) {
            if (over)
                cursor->SetCursorType(kCursorLayer, uint32_t(m_CursorType));
            else
                cursor->SetImageByName(kCursorLayer, "");
        }
    ShowElementCursorContext(m_CursorContext, over);
}

void CPassiveElement::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseEnter(from, position);
    UpdateHoverCursor(true);
    BeginHighlight(*this, m_highlight, true);
}

void CPassiveElement::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CGameObject::HandleMouseLeave(to, position);
    UpdateHoverCursor(false);
    EndHighlight(m_highlight);
}

void CPassiveElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (IsElementUseClick(kind)) {
        HideAllSceneComments();
        UseObject(nullptr);
    }
    CGameObject::HandleMouseClick(kind, position);
}

// Unlike an active element's click there is no choice by cursor type and no second event, and the
// sound plays whether or not an action ran.
void CPassiveElement::UseObject(const std::shared_ptr<CHierarchyObject>&)
{
    HideAllSceneComments();
    FireEvent("OnCloseUp");
    PlayMechanicsSound(kElementCloseUpSound);
}

void CPassiveElement::UseOnObject(const std::shared_ptr<CHierarchyObject>&)
{
    HideAllSceneComments();
}

TOVIK_IMPLEMENT_CLASS(CPassiveElement, 0)
{
    bind.Group("Logic");
    // Stored as a bit of the object word and not as a member; HasCloseUpCursor reads the same bit.
    bind.Flag("Close up cursor", CPassiveElement::kCloseUpCursor);
    bind.Field("Cursor Context", &CPassiveElement::m_CursorContext, FIELD_TEXT);
    bind.EventSlot("OnCloseUp").Values(&MakeActionClassList);
    bind.Field("Cursor type", &CPassiveElement::m_CursorType).Flags(FIELD_EDITOR_40);
    bind.Function(MakeFunctionDef("UseOnObject", &CPassiveElement::UseOnObject));
}

} // namespace Tovik
