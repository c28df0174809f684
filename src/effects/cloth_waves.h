// CCloth2D: a widget that shows its texture on a mesh whose control points wave with sums of sine terms
// (a flag, a curtain, a banner): wave points written as text or generated as columns, rows or a grid.
#pragma once

#include "core/math_types.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CVertexImage;

// One wave term of a wave point: amplitude, speed (radians per second) and phase (radians) per axis.
struct SClothWaveTerm {
    float xAmplitude = 0.0f;
    float xSpeed = 1.0f;
    float xPhase = 0.0f;
    float yAmplitude = 1.0f;
    float ySpeed = 1.0f;
    float yPhase = 0.0f;
};

// Term j of a wave point record (x, y, then six values per term), its missing values at their defaults;
// false when the record has no term j.
bool GetWaveTerm(const std::vector<float>& record, size_t j, SClothWaveTerm& term);

class CCloth2D : public CWidget {
    TOVIK_CLASS(CCloth2D, CWidget)
public:
    // "Cloth type" values.
    static constexpr int kTypeText = 0;
    static constexpr int kTypeColumns = 1;
    static constexpr int kTypeRows = 2;
    static constexpr int kTypeGrid = 3;

    CCloth2D();
    ~CCloth2D() override;

    // The widget's update, then (in the game, while visible) one frame of the waves.
    void Update(float dt) override;
    void PrepareRender() override;
    // The activation of the scene ends the incremental mode.
    void Enter() override;
    void DetachAll() override;
    // The widget's post-load, then the drawable and the mesh.
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // A new relative wave-point text: the mesh is rebuilt and the cloth moves on from its current shape.
    void SetRelativePoints(const std::string& text);

    // Parses a wave-point text and appends its records to the wave point list.
    void ParseWavePoints(const std::string& text);
    // The wave point list from "Cloth type" and its fields.
    void GenerateWavePoints();
    // One frame of the waves at time t, p being the time of the frame before.
    void Animate(float t, float p);

    const std::vector<std::vector<float>>& GetWavePoints() const { return m_wavePoints; }
    const std::vector<vec2>& GetCurrentPositions() const { return m_current; }
    const std::shared_ptr<CVertexImage>& GetVertexImage() const { return m_vertexImage; }
    bool IsIncremental() const { return m_incremental; }

    int32_t m_AlphaBlendMode = 0;
    std::string m_TextureName;
    int32_t m_ClothType = 0;
    std::string m_PointsDescription;
    std::string m_PointsDescriptionRelative;
    float m_TimeMultiplier = 1.0f;
    float m_XConstAmplitude = 0.0f;
    float m_XIncrementalAmplitude = -20.0f;
    float m_XSpeed = 10.0f;
    uint32_t m_XDensity = 10;
    float m_YConstAmplitude = 5.0f;
    float m_YIncrementalAmplitude = 0.0f;
    float m_YSpeed = 10.0f;
    uint32_t m_YDensity = 10;
    float m_XGlobalPhaseShift = 0.0f;
    float m_YGlobalPhaseShift = 0.0f;

private:
    void Rebuild();
    void LoadTextPoints();
    void MakeColumnWaves();
    void MakeRowWaves();
    void MakeGridWaves();
    void CreateDrawable();
    void ReleaseDrawable();
    // The amplitude at x of a column wave, and at y of a row wave.
    float AmplitudeA(float x) const;
    float AmplitudeB(float y) const;

    float m_startTime = 0.0f;
    std::vector<std::vector<float>> m_wavePoints;
    std::vector<vec2> m_current;
    std::shared_ptr<IGfxAnimatedCustom2D> m_drawable;
    std::shared_ptr<CVertexImage> m_vertexImage;
    bool m_incremental = false;
};

} // namespace Tovik
