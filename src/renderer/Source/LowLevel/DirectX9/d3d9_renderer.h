// The Direct3D 9 backend that the engine creates: the fixed-function texture-stage setters, lighting, the
// state flush before each draw, desktop composition and the window snapshot; and its factory.
#pragma once

#include "renderer/Source/LowLevel/DirectX9/d3d9_base_renderer.h"

namespace Tovik {

namespace Gdi {
struct BitmapRecord;
}

class cD3D9Renderer : public cD3D9BaseRenderer {
public:
    cD3D9Renderer();
    ~cD3D9Renderer() override;

    bool Init(const OsData& window, int width, int height) override;
    bool Shutdown() override;
    int GetRendererType() override { return RENDERER_DIRECT3D9; }
    std::shared_ptr<IVertexDef> CreateVertexDef(uint32_t flags) override;
    bool StoreWindowSnapshot(int width, int height) override;
    bool DrawWindowSnapshot() override;
    void FreeD3DData(bool keepManaged) override;

    void InitStates() override;
    void RestoreStageStates() override;
    void ApplyStateChanges() override;
    void DoEnableLightening(bool enable) override;
    void DoSetTexCoordsIndex(uint8_t stage, uint8_t index) override;
    void DoEnableStage(uint8_t stage, bool enable) override;
    void DoSetColorOp(uint8_t stage, StageOp op) override;
    void DoSetAlphaOp(uint8_t stage, StageOp op) override;
    void DoSetColorArg(uint8_t stage, uint8_t which, StageArg arg) override;
    void DoSetAlphaArg(uint8_t stage, uint8_t which, StageArg arg) override;
    void DoSetStageConstColor(uint8_t stage, const color& value) override;

    struct StageCache {
        uint8_t texCoordIndex[8] = {};
        StageOp colorOp[8] = {};
        StageOp alphaOp[8] = {};
        StageArg colorArg[8][2] = {};
        StageArg alphaArg[8][2] = {};
        uint32_t packedConstColor[8] = {};
        color constColor[8];
        uint8_t lighting = 0;
    };
    const StageCache& GetStageCache() const { return m_stageCache; }
    bool IsCompositionEnabled() const { return m_composition != 0; }
    // Tests: the composition answer the snapshot checks (the platform's query is asked by Init).
    void SetCompositionEnabled(bool enabled);

private:
    struct Snapshot {
        Gdi::BitmapRecord* bitmap = nullptr;
        uint16_t bitmapWidth = 0, bitmapHeight = 0;
        uint16_t shownWidth = 0, shownHeight = 0;
    };

    StageCache m_stageCache;
    Snapshot* m_snapshot = nullptr;
    int32_t m_composition = 0;
    uint32_t m_stageArgTable[8] = {1, 2, 6, 0, 2, 2, 2, 2};
};

// The Direct3D 9 branch of CreateBackendRenderer: frees a module loaded before, loads "d3d9.dll" and
// only when that succeeds makes a cD3D9Renderer; empty otherwise.
std::shared_ptr<IRenderer> CreateD3D9Renderer();

} // namespace Tovik
