// The porting manager: hands out the built-in device types, tracks the text dictionaries chosen per device,
// and answers the platform-type questions and the drag offset and screen density of the engine's device.
#pragma once

#include "core/device_type_info.h"
#include "core/math_types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

using DeviceTypePtr = std::shared_ptr<IDeviceTypeInfo>;

// The engine's device: set once at start-up by the engine core, which wraps these in its own device
// getter and setter. Empty until set.
void SetEngineDevice(const DeviceTypePtr& device);
DeviceTypePtr GetEngineDevice();
// The platform type of the engine's device; -1 without a device.
int GetEnginePlatformType();

class IPortingManager {
public:
    virtual ~IPortingManager() = default;
    virtual DeviceTypePtr GetDeviceTypeById(int id) = 0;
    virtual DeviceTypePtr GetDeviceTypeByName(const char* name) = 0;
    virtual void SetDeviceDictionaries(const DeviceTypePtr& device, const std::string& text) = 0;
    virtual int FindDictionaryIndex(const std::vector<const char*>& candidates) = 0;
    virtual std::vector<DeviceTypePtr> GetDeviceTypes() = 0;
    virtual void SetDevice(const DeviceTypePtr& device) = 0;
    virtual DeviceTypePtr GetDevice() = 0;
    virtual void SetLabel(const std::string& label) = 0;
    virtual std::string& GetLabel() = 0;
    virtual std::vector<std::string>& GetDictionaries() = 0;
    virtual vec2 GetDragOffset() = 0;
    virtual bool AdjustScenesOnLoad() = 0;
    virtual void GetAllDictionaries(std::vector<std::string>& out) = 0;
    virtual std::string GetDeviceDictionariesText() = 0;
    virtual void SetDictionaries(const std::vector<std::string>& dictionaries) = 0;
    virtual void ClearMarker() = 0;
    virtual bool IsMarked() = 0;
    virtual void ApplyDevice(const DeviceTypePtr& device) = 0;
};

class CPortingManager : public IPortingManager {
public:
    // Tells whether the current player profile is in left-handed mode; the engine wires it to the profile
    // manager. Without it the player counts as right-handed.
    using LeftHandedFn = std::function<bool()>;

    CPortingManager() = default;

    DeviceTypePtr GetDeviceTypeById(int id) override;
    DeviceTypePtr GetDeviceTypeByName(const char* name) override;
    void SetDeviceDictionaries(const DeviceTypePtr& device, const std::string& text) override;
    int FindDictionaryIndex(const std::vector<const char*>& candidates) override;
    std::vector<DeviceTypePtr> GetDeviceTypes() override;
    void SetDevice(const DeviceTypePtr& device) override;
    DeviceTypePtr GetDevice() override { return m_chosenDevice; }
    void SetLabel(const std::string& label) override { m_label = label; }
    std::string& GetLabel() override { return m_label; }
    std::vector<std::string>& GetDictionaries() override;
    vec2 GetDragOffset() override;
    bool AdjustScenesOnLoad() override { return true; }
    void GetAllDictionaries(std::vector<std::string>& out) override;
    std::string GetDeviceDictionariesText() override;
    void SetDictionaries(const std::vector<std::string>& dictionaries) override;
    void ClearMarker() override { m_marker = false; }
    bool IsMarked() override { return m_marker; }
    void ApplyDevice(const DeviceTypePtr& device) override;

    void SetLeftHandedQuery(LeftHandedFn query) { m_leftHanded = std::move(query); }

private:
    std::map<DeviceTypePtr, std::string> m_dictionaryOverrides;
    DeviceTypePtr m_currentDevice;
    std::vector<std::string> m_currentDictionaries;
    std::vector<std::string> m_explicitDictionaries;
    DeviceTypePtr m_chosenDevice;
    std::string m_label;
    bool m_marker = false;
    LeftHandedFn m_leftHanded;
};

// Platform questions about the engine's device.
bool IsPlatform(int type);
// Platform type 0 or 1.
bool IsDesktopPlatform();
// Platform type 2, 3, 4 or 5.
bool IsMobilePlatform();

// The screen density: with emulatedDevice, the "DPI" setting of the engine's device (96 without one);
// otherwise the density the attached input source reports (inputSourceDpi, null when none is attached:
// 96).
float GetScreenDpi(bool emulatedDevice, const float* inputSourceDpi);

} // namespace Tovik
