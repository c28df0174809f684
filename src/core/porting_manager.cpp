// The porting manager, the engine's device and the platform-type questions.
#include "core/porting_manager.h"

#include "core/string_utils.h"
#include "core/value_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Tovik {

namespace {

// Keeps the engine's device in one slot and answers the platform, density and drag-offset
// questions from it. The manager adds a map from device to dictionary text, which ApplyDevice
// splits into the current list. That one list serves both the chosen device and the engine's
// device, so the methods that read it first compare the device applied last with the one they need
// and apply again when they differ.
DeviceTypePtr& EngineDeviceSlot()
{
    // Created on first use, so it is ready even for a call made while other files' globals are
    // being constructed.
    static DeviceTypePtr device;
    return device;
}

} // namespace

void SetEngineDevice(const DeviceTypePtr& device)
{
    EngineDeviceSlot() = device;
}

DeviceTypePtr GetEngineDevice()
{
    return EngineDeviceSlot();
}

int GetEnginePlatformType()
{
    const DeviceTypePtr& device = EngineDeviceSlot();
    return device ? device->GetPlatformType() : PLATFORM_NONE;
}

bool IsPlatform(int type)
{
    return GetEnginePlatformType() == type;
}

// Without a device the type is PLATFORM_NONE, so both this and IsMobilePlatform answer false.
bool IsDesktopPlatform()
{
    const int type = GetEnginePlatformType();
    return type == PLATFORM_WINDOWS || type == PLATFORM_MACOSX;
}

bool IsMobilePlatform()
{
    const int type = GetEnginePlatformType();
    return type == PLATFORM_IOS || type == PLATFORM_ANDROID || type == PLATFORM_METRO ||
           type == PLATFORM_PHONE8;
}

float GetScreenDpi(bool emulatedDevice, const float* inputSourceDpi)
{
    if (emulatedDevice) {
        const DeviceTypePtr device = GetEngineDevice();
        const char* dpi = device ? device->GetSetting("DPI") : nullptr;
        return dpi ? static_cast<float>(std::atof(dpi)) : 96.0f;
    }
    return inputSourceDpi ? *inputSourceDpi : 96.0f;
}

DeviceTypePtr CPortingManager::GetDeviceTypeById(int id)
{
    for (const auto& device : GetDeviceTypeList()) {
        if (device->GetId() == id)
            return device;
    }
    return nullptr;
}

DeviceTypePtr CPortingManager::GetDeviceTypeByName(const char* name)
{
    if (!name)
        return nullptr;
    for (const auto& device : GetDeviceTypeList()) {
        if (std::strcmp(device->GetName(), name) == 0)
            return device;
    }
    return nullptr;
}

void CPortingManager::SetDeviceDictionaries(const DeviceTypePtr& device, const std::string& text)
{
    // The lookup adds an empty entry for a device not seen before, so giving such a device an
    // empty text counts as no change.
    std::string& stored = m_dictionaryOverrides[device];
    const bool changed = stored != text;
    // Stored before ApplyDevice runs, because that reads the text back from the map.
    stored = text;
    if (changed && device == m_currentDevice)
        ApplyDevice(device);
}

// The order of the active dictionaries decides, not that of the candidates, while the result is an
// index into the candidates: active "de", "en" with candidates "en", "de" gives 1.
int CPortingManager::FindDictionaryIndex(const std::vector<const char*>& candidates)
{
    const std::vector<std::string>* active = &m_explicitDictionaries;
    if (m_explicitDictionaries.empty()) {
        const DeviceTypePtr engineDevice = GetEngineDevice();
        // GetDictionaries may have left the chosen device's list in place. This switch happens
        // even when there are no candidates.
        if (engineDevice != m_currentDevice)
            ApplyDevice(engineDevice);
        active = &m_currentDictionaries;
    }
    if (candidates.empty())
        return -1;
    for (const std::string& name : *active) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            // A null candidate is skipped but still counts towards the index.
            if (candidates[i] && name == candidates[i])
                return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<DeviceTypePtr> CPortingManager::GetDeviceTypes()
{
    return GetDeviceTypeList();
}

void CPortingManager::SetDevice(const DeviceTypePtr& device)
{
    // Remembered apart from the applied device, so that GetDictionaries can return to it after
    // FindDictionaryIndex has applied the engine's.
    m_chosenDevice = device;
    ApplyDevice(device);
}

std::vector<std::string>& CPortingManager::GetDictionaries()
{
    if (m_chosenDevice != m_currentDevice)
        ApplyDevice(m_chosenDevice);
    // The caller gets the member itself, and its contents change with the next ApplyDevice.
    return m_currentDictionaries;
}

vec2 CPortingManager::GetDragOffset()
{
    const bool mirror = m_leftHanded ? m_leftHanded() : false;
    vec2 offset;
    const DeviceTypePtr device = GetEngineDevice();
    if (device) {
        if (const char* text = device->GetSetting("DragOffset"))
            offset = ParseVec2Text(text);
    }
    // Only the horizontal part is mirrored: (12, -40) becomes (-12, -40).
    if (mirror)
        return vec2{-offset.x, offset.y};
    return offset;
}

void CPortingManager::GetAllDictionaries(std::vector<std::string>& out)
{
    out.clear();
    // The map is ordered by device pointer, so the order of names from different devices can vary
    // between runs. A repeated name keeps its first place.
    for (const auto& entry : m_dictionaryOverrides) {
        std::vector<std::string> names;
        SplitString(entry.second, ",", names, true);
        for (const std::string& name : names) {
            if (std::find(out.begin(), out.end(), name) == out.end())
                out.push_back(name);
        }
    }
}

// Reads the device's own setting, not the texts given to SetDeviceDictionaries; "en,de" comes back
// as "en;de".
std::string CPortingManager::GetDeviceDictionariesText()
{
    const DeviceTypePtr device = GetEngineDevice();
    const char* text = device ? device->GetSetting("Dictionaries") : nullptr;
    if (!text)
        return std::string();
    std::string result = text;
    std::replace(result.begin(), result.end(), ',', ';');
    return result;
}

void CPortingManager::SetDictionaries(const std::vector<std::string>& dictionaries)
{
    // An empty list makes FindDictionaryIndex use the engine device's list again.
    m_explicitDictionaries = dictionaries;
}

// Rebuilds the list even for the device already applied, which SetDeviceDictionaries relies on
// after a text change. A null device leaves the list empty.
void CPortingManager::ApplyDevice(const DeviceTypePtr& device)
{
    m_currentDictionaries.clear();
    if (device)
        SplitString(m_dictionaryOverrides[device], ",", m_currentDictionaries, true);
    m_currentDevice = device;
}

} // namespace Tovik
