// The configuration store: the engine's table of named settings, filled once from the XML file beside the
// executable, then overwritten by the built-in defaults and the start options; it is never written back.
#pragma once

#include "core/string_utils.h"

#include <map>
#include <memory>
#include <string>

namespace Tovik {

class IXMLNode;

class IConfig {
public:
    virtual ~IConfig() = default;

    // The getters return false and leave out unchanged when the key is missing or its value is empty.
    virtual bool GetString(const std::string& key, std::string& out) const = 0;
    virtual bool GetBool(const std::string& key, bool& out) const = 0;
    virtual bool GetDouble(const std::string& key, double& out) const = 0;
    virtual bool GetFloat(const std::string& key, float& out) const = 0;
    virtual bool GetInt(const std::string& key, int& out) const = 0;

    // An empty key (and, for SetString, an empty value) is ignored; there is no way to clear a key.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetFloat(const std::string& key, double value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;

    virtual bool QueryFlag(bool flag) const = 0;
    virtual bool IsWideScreen(bool refresh) = 0;
    virtual int GetDefaultScreenWidth() = 0;
    virtual int GetDefaultScreenHeight() = 0;
};

class CConfig : public IConfig {
public:
    // Reads path + ".zull"; without a path, the executable's base name + ".zull". A name without a folder
    // lies beside the executable. A missing or unreadable file leaves the store empty.
    explicit CConfig(const char* path);
    ~CConfig() override;

    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    bool GetString(const std::string& key, std::string& out) const override;
    bool GetBool(const std::string& key, bool& out) const override;
    bool GetDouble(const std::string& key, double& out) const override;
    bool GetFloat(const std::string& key, float& out) const override;
    bool GetInt(const std::string& key, int& out) const override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetFloat(const std::string& key, double value) override;
    void SetInt(const std::string& key, int value) override;

    // Always false in this store; the argument is ignored.
    bool QueryFlag(bool flag) const override;
    // The cached answer "WIDESCREEN" != 0, read on the first call or on a refresh (and stored as 0 when the
    // key is missing). The cache is process-wide.
    bool IsWideScreen(bool refresh) override;
    // 1280 on a wide screen, else 1024.
    int GetDefaultScreenWidth() override;
    // 768.
    int GetDefaultScreenHeight() override;

private:
    // Fills the map from the element tree: nested "OPTION" elements named by their "NAME" attribute give
    // dotted keys; the first occurrence of a key wins.
    void Load(const std::shared_ptr<IXMLNode>& node, const std::string& prefix);
    // The value stored under the key, or nullptr when it is missing or empty.
    const std::string* FindValue(const std::string& key) const;

    std::map<std::string, std::string, LessNoCaseFn> m_settings;
};

// Writes the engine's nine built-in values over whatever the file gave; run once right after the store is
// created, before the start options are applied.
void ApplyConfigDefaults(IConfig& config);

} // namespace Tovik
