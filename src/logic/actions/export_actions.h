// Actions that reach outside the scene graph: CRenderToTextureAction asks a 2D scene to render itself into
// its render texture, CSaveWallpaperAction gives the player a wallpaper in the desktop or documents folder
// (composed with corner logos at a chosen size, or copied unchanged), and COpenURLAction opens a web
// address with the desktop's handler.
#pragma once

#include "logic/actions/action_logic.h"

#include <string>

namespace Tovik {

class CRenderToTextureAction : public CActionLogic {
    TOVIK_CLASS(CRenderToTextureAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override { return false; }

    int m_RenderTextureDownscale = 1;
    std::string m_TextureName;
};

class CSaveWallpaperAction : public CActionLogic {
    TOVIK_CLASS(CSaveWallpaperAction, CActionLogic)
public:
    bool Execute() override;

    // The picture size of a "Resolution" value (1920 x 1080 for unknown values).
    static void GetResolutionSize(int resolution, int& width, int& height);

    std::string m_WallpaperFile;
    std::string m_TopLeft;
    std::string m_TopRight;
    std::string m_BottomLeft;
    std::string m_BottomRight;
    int m_Resolution = 0;
    bool m_SaveToDesktop = false;
};

class COpenURLAction : public CActionLogic {
    TOVIK_CLASS(COpenURLAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override { return false; }

    // Only http and https addresses are handed to the desktop's handler.
    static bool IsWebAddress(const std::string& text);

    std::string m_URL;
    bool m_InternalBrowser = false;
};

} // namespace Tovik
