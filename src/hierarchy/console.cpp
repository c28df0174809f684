// CConsole: the process-wide console, its overlay drawables, the output lines and the command words.
#include "hierarchy/console.h"

#include "core/string_utils.h"
#include "core/value_text.h"
#include "filesystem/file_system.h"
#include "filesystem/locale_system.h"
#include "filesystem/lookup.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "reflection/property.h"
#include "renderer/atlas_manager.h"

namespace Tovik {

namespace {

// Keeps one console for the process, which shows text lines over the picture and runs typed
// commands on a current object of the map. Init builds the drawables in the renderer's overlay
// scene, hidden at first, and SetHierarchy starts the current object at the root. Execute appends
// its echo and results to the stored lines, and UpdateDrawables later copies the newest of them
// into the drawables. The map, the current object, the overlay and the renderer are held weakly,
// so each use locks them first and copes with their being gone.
std::shared_ptr<CConsole> g_console;

const color kEcho{0.0f, 1.0f, 0.0f, 1.0f};
const color kBlank{0.0f, 0.0f, 0.0f, 1.0f};

// Command words match whatever their case, so "CLS" works like "cls".
bool Is(const std::string& word, const char* command)
{
    return CompareNoCase(word.c_str(), command) == 0;
}

// The widget flag "Enabled" in the object's flag word.
constexpr uint32_t kEnabledFlag = 0x08;

} // namespace

std::shared_ptr<CConsole> CConsole::GetInstance()
{
    if (!g_console)
        g_console = std::make_shared<CConsole>();
    return g_console;
}

// Drops only this reference: a caller that still holds the console keeps it alive, while the next
// GetInstance makes a new one that needs its own Init.
void CConsole::ReleaseInstance()
{
    g_console.reset();
}

bool CConsole::Init(const std::shared_ptr<IGfxRenderer>& renderer)
{
    // A second Init is refused while the overlay scene of the first is alive, which keeps the
    // drawables from being added to it twice.
    if (!renderer || m_overlay.lock())
        return false;
    std::shared_ptr<IGfxScene2D> overlay = renderer->GetOverlayScene();
    if (!overlay)
        return false;
    m_overlay = overlay;
    m_renderer = renderer;

    auto makeImage = [&](const char* texture, const color& tint, float height, uint32_t order, float y) {
        std::shared_ptr<IGfxImage2D> image = renderer->CreateImage2D();
        // A drawable the renderer cannot make leaves its member empty; Init goes on without it and
        // still returns true.
        if (!image)
            return image;
        image->SetTextureName(texture);
        image->SetBlendMode(1);
        image->SetColor(tint);
        image->SetSize(1920.0f, height);
        image->SetOrder(order);
        image->Load();
        image->SetVisible(false);
        image->SetMatrix(TranslationMatrix(0.0f, y, 0.0f));
        return image;
    };
    m_background = makeImage("_blacktex.png", {1.0f, 1.0f, 1.0f, 0.5f}, 384.0f, 65000, 0.0f);
    // The prompt strip starts at 370 and is 14 high, so it ends at 384, the height of the
    // background.
    m_promptBackground = makeImage("_whitetex.png", {1.0f, 1.0f, 1.0f, 0.2f}, 14.0f, 65001, 370.0f);

    m_prompt = renderer->CreateText2D();
    if (m_prompt) {
        m_prompt->SetOrder(65002);
        m_prompt->Load();
        m_prompt->SetText("root > ");
        m_prompt->SetMatrix(TranslationMatrix(0.0f, 370.0f, 0.0f));
        m_prompt->SetVisible(false);
    }

    if (m_background)
        overlay->AddObject(m_background);
    if (m_promptBackground)
        overlay->AddObject(m_promptBackground);
    if (m_prompt)
        overlay->AddObject(m_prompt);

    for (size_t i = 0; i < kShownLines; ++i) {
        std::shared_ptr<IGfxText2D> line = renderer->CreateText2D();
        if (!line)
            continue;
        line->SetOrder(65002);
        line->Load();
        line->SetColor({0.8f, 0.8f, 0.8f, 1.0f});
        line->SetText("");
        line->SetMatrix(TranslationMatrix(0.0f, float(i) * line->GetLineHeight(), 0.0f));
        line->SetVisible(false);
        overlay->AddObject(line);
        m_lineDrawables.push_back(line);
    }
    return true;
}

void CConsole::SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy)
{
    // An empty hierarchy clears only the map; the current object stays until it dies or another
    // map is set.
    m_hierarchy = hierarchy;
    if (hierarchy)
        m_current = hierarchy->GetRoot();
}

std::string CConsole::GetCurrentPath() const
{
    std::shared_ptr<CHierarchyObject> current = m_current.lock();
    return current ? current->GetFullName() : std::string();
}

void CConsole::EnsureCurrentObject()
{
    // A current object that has been destroyed is replaced by the root of the map, if there is
    // one.
    if (m_current.lock())
        return;
    if (std::shared_ptr<IHierarchy> hierarchy = m_hierarchy.lock())
        m_current = hierarchy->GetRoot();
}

void CConsole::CountDescendants(const CHierarchyObject& object, int& counter)
{
    // Adds to the counter without resetting it, so the caller starts it at 0. The object itself is
    // not counted: two children, one of them with three of its own, give 2 + 3 = 5.
    counter += int(object.GetChildCount());
    for (unsigned i = 0; i < object.GetChildCount(); ++i)
        if (const HierarchyObjectPtr& child = object.GetChildObject(i))
            CountDescendants(*child, counter);
}

void CConsole::AddLine(const std::string& text, const color& colour, bool addToHistory)
{
    // Copied first: the text may be an element of the output or of the history, which can move as they
    // grow.
    SConsoleLine line{text, colour};
    if (addToHistory) {
        m_history.push_back(line.text);
        // The cursor goes one past the newest entry.
        m_historyCursor = m_history.size();
    }
    m_lines.push_back(std::move(line));
    // Lines come in one at a time, so dropping the single oldest one is enough to keep the limit.
    if (m_lines.size() > kMaxLines)
        m_lines.erase(m_lines.begin());
}

void CConsole::SetVisible(bool open)
{
    m_open = open;
    if (m_prompt)
        m_prompt->SetVisible(open);
    if (m_promptBackground)
        m_promptBackground->SetVisible(open);
    if (m_background)
        m_background->SetVisible(open);
    for (const std::shared_ptr<IGfxText2D>& line : m_lineDrawables)
        line->SetVisible(open);
}

void CConsole::UpdateDrawables()
{
    if (!m_background)
        return;
    // The background's visibility stands for that of all the drawables. A command may change
    // m_open alone, and the difference is noticed and applied here.
    if (m_background->IsVisible() != m_open)
        SetVisible(m_open);
    if (!m_open)
        return;
    EnsureCurrentObject();
    if (m_prompt)
        m_prompt->SetText(GetCurrentPath() + " > " + m_inputLine);
    const long n = long(m_lines.size());
    for (size_t i = 0; i < m_lineDrawables.size(); ++i) {
        // The newest line goes to the last place: i = kShownLines - 1 gives k = n - 1. With three
        // lines stored, the last three places get k = 0, 1 and 2, and those before them get a
        // negative k and are blanked. The arithmetic is signed because an unsigned difference
        // would wrap instead of going below 0.
        const long k = n - long(kShownLines) + long(i);
        IGfxText2D& drawable = *m_lineDrawables[i];
        if (k >= 0) {
            drawable.SetText(m_lines[size_t(k)].text);
            drawable.SetColor(m_lines[size_t(k)].colour);
        } else {
            drawable.SetText("");
            drawable.SetColor(kBlank);
        }
    }
}

// Prints parents before their children, each level two spaces further in, so a grandchild of the
// starting object is indented by four.
void CConsole::PrintSubtree(const CHierarchyObject& object, const std::string& indent)
{
    Print(indent + object.GetName());
    for (unsigned i = 0; i < object.GetChildCount(); ++i)
        if (const HierarchyObjectPtr& child = object.GetChildObject(i))
            PrintSubtree(*child, indent + "  ");
}

void CConsole::PrintObject()
{
    std::shared_ptr<CHierarchyObject> object = m_current.lock();
    if (!object)
        return;
    Print("Object " + object->GetFullName() + " [" + object->GetClassName() + "] properties:");
    Print("Globals:");
    Print("  Visible: " + FormatInt(object->IsVisibleInTree() ? 1 : 0));
    IHierarchyWidgets* widgets = HierarchyWidgets();
    // Without the widget service the object counts as no widget, and the lines on its input state
    // and position are left out.
    const int state = widgets ? widgets->WidgetInputState(*object) : int(WIDGET_NONE);
    if (state != WIDGET_NONE) {
        Print("  Enabled: " + FormatInt((object->GetObjectWord() & kEnabledFlag) ? 1 : 0));
        Print("  No input: " + FormatInt(state == WIDGET_NO_INPUT ? 1 : 0));
        // A widget that is no 2D object keeps this zero position and prints it.
        vec2 position{};
        if (auto object2D = CastByClassDescriptor<CHierarchyObject2D>(object))
            position = object2D->GetWorldPosition();
        Print("  Absolute position: " + FloatToString(position.x) + ", " + FloatToString(position.y));
    }
    Print("Locals:");
    const unsigned count = object->GetPropertyCount();
    for (unsigned i = 0; i < count; ++i) {
        std::shared_ptr<IProperty> property = object->GetProperty(i);
        if (property)
            Print("  " + property->GetName() + ": " + property->AsString());
    }
}

void CConsole::ChangeDirectory(const std::string& name)
{
    std::shared_ptr<CHierarchyObject> current = m_current.lock();
    if (!current)
        return;
    // Direct children are tried first, and the first whose name matches in any case wins. Only
    // then is the name looked up as a path in the whole map; if that fails too, the current object
    // stays.
    for (unsigned i = 0; i < current->GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = current->GetChildObject(i);
        if (child && CompareNoCase(child->GetName(), name) == 0) {
            m_current = child;
            return;
        }
    }
    if (std::shared_ptr<IHierarchy> hierarchy = m_hierarchy.lock())
        if (HierarchyObjectPtr found = hierarchy->FindObjectByPath(name))
            m_current = found;
}

void CConsole::Execute(const std::string& line)
{
    std::shared_ptr<CHierarchyObject> current = m_current.lock();
    // A closed console, or one whose current object has died, ignores the line without even
    // echoing it.
    if (!current || !m_open)
        return;
    AddLine(line, kEcho, true);
    // Characters outside this set separate tokens. "cd.." is one token and goes to the parent,
    // while "cd .." is two and looks for something named "..". A name with a space in it makes
    // three tokens and matches no command.
    const std::vector<std::string> tokens = RegexSearch("[.A-Za-z0-9_-]+", line);
    if (tokens.empty())
        return;
    const std::string& word = tokens[0];
    if (tokens.size() == 1) {
        if (Is(word, "cls")) {
            // The echo of "cls" itself goes too, but the history keeps it.
            m_lines.clear();
        } else if (Is(word, "cd..")) {
            // The root has no parent, so there the command changes nothing.
            if (HierarchyObjectPtr parent = current->GetParentObject())
                m_current = parent;
        } else if (Is(word, "roots")) {
            std::shared_ptr<IHierarchy> hierarchy = current->GetHierarchy();
            HierarchyObjectPtr root = hierarchy ? hierarchy->GetRoot() : nullptr;
            if (root)
                AddLine(root->GetName(), {1.0f, 1.0f, 1.0f, 1.0f}, true);
        } else if (Is(word, "dir")) {
            for (unsigned i = 0; i < current->GetChildCount(); ++i)
                if (const HierarchyObjectPtr& child = current->GetChildObject(i))
                    Print(child->GetName());
        } else if (Is(word, "subtree")) {
            PrintSubtree(*current, "");
        } else if (Is(word, "chcount")) {
            int counter = 0;
            CountDescendants(*current, counter);
            Print(FormatInt(counter));
        } else if (Is(word, "print")) {
            PrintObject();
        } else if (Is(word, "exit")) {
            // Only the flag changes here; the drawables are hidden by the next UpdateDrawables.
            m_open = false;
        }
        return;
    }
    if (tokens.size() == 2 && Is(word, "cd")) {
        ChangeDirectory(tokens[1]);
    } else if (tokens.size() == 2 && Is(word, "language")) {
        SetLanguage(tokens[1]);
    }
    // "dump" with its arguments is accepted and prints nothing.
}

void CConsole::SetLanguage(const std::string& name)
{
    // The language is switched before the dictionaries and atlases are loaded again, so that they
    // load with the new one in force. Each service may be absent and is then passed over.
    if (m_services.fileSystem)
        m_services.fileSystem->SetLanguage(name);
    if (m_services.localeSystem)
        m_services.localeSystem->LoadDictionaries("");
    if (m_services.atlasManager)
        m_services.atlasManager->Reload();
    std::shared_ptr<CHierarchyObject> current = m_current.lock();
    // The map is taken from the current object; without one, its graphics are not rebuilt.
    std::shared_ptr<CHierarchy> hierarchy =
        current ? std::dynamic_pointer_cast<CHierarchy>(current->GetHierarchy()) : nullptr;
    if (hierarchy)
        hierarchy->ReleaseGraphics();
    // This comes between releasing and creating the graphics, so that buffers the old graphics
    // gave up can be freed before new ones are made.
    if (std::shared_ptr<IGfxRenderer> renderer = m_renderer.lock())
        renderer->ReleaseFreeBuffers(true);
    if (hierarchy)
        hierarchy->CreateGraphics();
}

} // namespace Tovik
