// The developer console: a text panel in the graphics overlay with an input line, whose commands walk the
// object tree of the active map, print an object's flags and properties and switch the language.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchyObject;
class IFileSystem;
class IGfxImage2D;
class IGfxRenderer;
class IGfxScene2D;
class IGfxText2D;
class IHierarchy;
class ILocaleSystem;
class IZullAtlasManager;

struct SConsoleLine {
    std::string text;
    color colour;
};

// The engine services the "language" command uses; the engine core fills them.
struct SConsoleServices {
    std::shared_ptr<IFileSystem> fileSystem;
    std::shared_ptr<ILocaleSystem> localeSystem;
    std::shared_ptr<IZullAtlasManager> atlasManager;
};

class CConsole {
public:
    static constexpr size_t kMaxLines = 300;
    static constexpr size_t kShownLines = 36;

    static std::shared_ptr<CConsole> GetInstance();
    static void ReleaseInstance();

    // Creates the drawables in the renderer's overlay scene; false without a renderer or overlay scene, or
    // when it was done before.
    bool Init(const std::shared_ptr<IGfxRenderer>& renderer);
    void SetServices(SConsoleServices services) { m_services = std::move(services); }
    // The map to browse; its root becomes the current object.
    void SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy);
    const std::string& GetInputLine() const { return m_inputLine; }
    void SetInputLine(const std::string& line) { m_inputLine = line; }
    // Runs one command line; nothing happens while the console is closed or has no current object.
    void Execute(const std::string& line);
    // Once a frame: visibility, prompt and the newest output lines.
    void UpdateDrawables();
    void SetVisible(bool open);
    bool IsOpen() const { return m_open; }
    void AddLine(const std::string& text, const color& colour, bool addToHistory);
    void SetLanguage(const std::string& name);

    std::string GetCurrentPath() const;
    void EnsureCurrentObject();
    static void CountDescendants(const CHierarchyObject& object, int& counter);

    std::shared_ptr<CHierarchyObject> GetCurrentObject() const { return m_current.lock(); }
    const std::vector<SConsoleLine>& GetLines() const { return m_lines; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    size_t GetHistoryCursor() const { return m_historyCursor; }
    const std::shared_ptr<IGfxImage2D>& GetBackground() const { return m_background; }
    const std::shared_ptr<IGfxImage2D>& GetPromptBackground() const { return m_promptBackground; }
    const std::shared_ptr<IGfxText2D>& GetPrompt() const { return m_prompt; }
    const std::vector<std::shared_ptr<IGfxText2D>>& GetLineDrawables() const { return m_lineDrawables; }

private:
    void Print(const std::string& text) { AddLine(text, {1.0f, 1.0f, 1.0f, 1.0f}, false); }
    void PrintSubtree(const CHierarchyObject& object, const std::string& indent);
    void PrintObject();
    void ChangeDirectory(const std::string& name);

    bool m_open = false;
    std::vector<SConsoleLine> m_lines;
    std::string m_inputLine;
    std::weak_ptr<IHierarchy> m_hierarchy;
    std::weak_ptr<CHierarchyObject> m_current;
    std::weak_ptr<IGfxScene2D> m_overlay;
    std::weak_ptr<IGfxRenderer> m_renderer;
    std::shared_ptr<IGfxImage2D> m_background;
    std::shared_ptr<IGfxImage2D> m_promptBackground;
    std::shared_ptr<IGfxText2D> m_prompt;
    std::vector<std::shared_ptr<IGfxText2D>> m_lineDrawables;
    std::vector<std::string> m_history;
    size_t m_historyCursor = 0;
    SConsoleServices m_services;
};

} // namespace Tovik
