// Widget components: small objects the editor attaches to a widget's "WidgetComponents" list, and the
// hit-map component that turns a picture's opaque pixels into the widget's 1-bit hit map file.
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Tovik {

class CWidget;
class CHitmapImage;
class IStreamReader;
class IStreamWriter;

class CWidgetComponent : public CHierarchyObject {
    TOVIK_CLASS(CWidgetComponent, CHierarchyObject)
public:
    CWidgetComponent();
    ~CWidgetComponent() override;
};

class CWidgetHitmapComponent : public CWidgetComponent {
    TOVIK_CLASS(CWidgetHitmapComponent, CWidgetComponent)
public:
    CWidgetHitmapComponent();
    ~CWidgetHitmapComponent() override;

    // "Generate hitmap" switched on or "Generate hitmap now" pressed: builds the hit map of the image
    // and stores its file name in the owner widget's "Hitmap file".
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // The parent when it is a widget, else the parent's parent when that is a widget, else empty.
    std::shared_ptr<CWidget> GetOwnerWidget() const;

    bool m_Generate = false;
    int32_t m_Quality = 0;
    std::string m_BaseImage;

private:
    void Generate();
};

// The hit-map file name for an image name: a match of "[.]PNG" or "[.]DDS" (after the name is put in
// capitals) replaced by "_hitmap.bmp", then all in small letters; empty when the name is neither.
// isPng tells which decoder the image needs.
std::string MakeHitmapFileName(const std::string& imageName, bool& isPng);

// The picture a hit-map component builds from: its "Hitmap generation base", else its widget's
// "Texture Name", else the widget's "Texture"; empty when all three are.
std::string HitmapPictureName(const std::string& base, const std::string& textureName,
                              const std::string& texture);

// The hit map a component makes of a PNG (isPng) or DDS picture: at half the picture's size for
// "Generation quality" 0, at its full size otherwise, cleaned and grown (CHitmapImage). Empty when the
// picture does not decode or gives no mask. The editor's component and the pack tool both make theirs so.
std::shared_ptr<CHitmapImage> MakeHitmapOfPicture(const std::shared_ptr<IStreamReader>& picture, bool isPng,
                                                  int32_t quality);

} // namespace Tovik
