// The configuration store: reading the ".zull" file into case-insensitive dotted keys, the typed getters and
// setters, the wide-screen flag and the built-in defaults.
#include "core/config.h"

#include "core/stream_file.h"
#include "core/xml.h"
#include "platform/log.h"
#include "platform/platform_files.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Tovik {

namespace {

// Longest key the file may give; real keys are a few dozen bytes.
constexpr std::size_t kMaxKeyLength = 4096;

// Process-wide cache of the wide-screen answer, shared by every store (there is only one).
bool g_wideScreenPending = true;
bool g_wideScreenAnswer = false;

bool IsNumberBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi's reading of a text (leading blanks, a sign, the digits up to the first other character; no digits
// give 0), with numbers beyond the int range held at its limits instead of being undefined.
int TextToInt(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// atof's reading of a text in the C locale whatever the user's locale: leading blanks, a sign, the longest
// number that fits; no number gives 0. Hexadecimal floating-point texts are not read.
double TextToDouble(const std::string& text)
{
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && IsNumberBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes no sign of its own here, so "+-1" and "--1" give no number, as with atof.
    if (p < end && (*p == '+' || *p == '-'))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    // Out of range (value left unset): a negative exponent underflows to 0, anything else overflows.
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view number(p, static_cast<size_t>(result.ptr - p));
        const bool underflow =
            number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
        value = underflow ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

std::string FormatFixed3(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 3);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

// The configuration file's name when no path is given: the executable's file name without its extension
// (a Linux program usually has none, and then its whole name is used).
std::string DefaultConfigBaseName()
{
    return GetExecutableBaseName(false);
}

} // namespace

CConfig::CConfig(const char* path)
{
    std::string fileName = path != nullptr ? std::string(path) : DefaultConfigBaseName();
    fileName += ".zull";

    std::shared_ptr<IXMLNode> root;
    auto stream = std::make_shared<CStreamReader>(fileName);
    if (stream->Open()) {
        root = LoadXml(stream);
        // A readable document always has a root element; none means an empty or damaged file, whose
        // settings are all dropped.
        if (!root || root->GetName()[0] == '\0')
            TOVIK_LOG(this, LOG_ERROR, "CConfig::CConfig",
                      "configuration file '%s' holds no readable document; no settings read",
                      fileName.c_str());
    } else {
        TOVIK_LOG(this, LOG_WARNING, "CConfig::CConfig",
                  "configuration file '%s' cannot be opened; no settings read", fileName.c_str());
        root = CreateXmlNode();
    }
    Load(root, std::string());
}

CConfig::~CConfig() = default;

void CConfig::Load(const std::shared_ptr<IXMLNode>& node, const std::string& prefix)
{
    if (!node)
        return;
    if (!node->NameIs("OPTION")) {
        const unsigned count = node->GetChildCount();
        for (unsigned i = 0; i < count; ++i)
            Load(node->GetChild(i), prefix);
        return;
    }
    const std::string name = node->GetAttribute("NAME");
    if (name.empty())
        return;
    // Every level of a nested option copies its whole key, so a damaged file nesting long names deeply
    // would need memory in the square of its size; such keys are dropped.
    if (prefix.size() + name.size() >= kMaxKeyLength) {
        TOVIK_LOG(this, LOG_ERROR, "CConfig::Load",
                  "option key longer than %u bytes skipped with its subtree",
                  static_cast<unsigned>(kMaxKeyLength));
        return;
    }
    const std::string key = prefix.empty() ? name : prefix + "." + name;
    if (!node->HasNoValue()) {
        // emplace keeps an earlier entry (and its key text): the first occurrence in the file wins.
        m_settings.emplace(key, node->GetValue());
        return;
    }
    const unsigned count = node->GetChildCount();
    for (unsigned i = 0; i < count; ++i)
        Load(node->GetChild(i), key);
}

const std::string* CConfig::FindValue(const std::string& key) const
{
    auto it = m_settings.find(key);
    if (it == m_settings.end() || it->second.empty())
        return nullptr;
    return &it->second;
}

bool CConfig::GetString(const std::string& key, std::string& out) const
{
    const std::string* value = FindValue(key);
    if (value == nullptr)
        return false;
    out = *value;
    return true;
}

bool CConfig::GetBool(const std::string& key, bool& out) const
{
    int value = 0;
    if (!GetInt(key, value))
        return false;
    out = value != 0;
    return true;
}

bool CConfig::GetDouble(const std::string& key, double& out) const
{
    const std::string* value = FindValue(key);
    if (value == nullptr)
        return false;
    out = TextToDouble(*value);
    return true;
}

bool CConfig::GetFloat(const std::string& key, float& out) const
{
    const std::string* value = FindValue(key);
    if (value == nullptr)
        return false;
    out = static_cast<float>(TextToDouble(*value));
    return true;
}

bool CConfig::GetInt(const std::string& key, int& out) const
{
    const std::string* value = FindValue(key);
    if (value == nullptr)
        return false;
    out = TextToInt(*value);
    return true;
}

void CConfig::SetString(const std::string& key, const std::string& value)
{
    if (key.empty() || value.empty())
        return;
    auto it = m_settings.find(key);
    if (it != m_settings.end())
        it->second = value;
    else
        m_settings.emplace(key, value);
}

void CConfig::SetBool(const std::string& key, bool value)
{
    SetInt(key, value ? 1 : 0);
}

void CConfig::SetFloat(const std::string& key, double value)
{
    if (key.empty())
        return;
    SetString(key, FormatFixed3(value));
}

void CConfig::SetInt(const std::string& key, int value)
{
    if (key.empty())
        return;
    SetString(key, std::to_string(value));
}

bool CConfig::QueryFlag(bool) const
{
    return false;
}

bool CConfig::IsWideScreen(bool refresh)
{
    if (!g_wideScreenPending && !refresh)
        return g_wideScreenAnswer;
    g_wideScreenPending = false;
    int value = 0;
    if (!GetInt("WIDESCREEN", value))
        SetInt("WIDESCREEN", 0);
    g_wideScreenAnswer = value != 0;
    return g_wideScreenAnswer;
}

int CConfig::GetDefaultScreenWidth()
{
    return IsWideScreen(false) ? 1280 : 1024;
}

int CConfig::GetDefaultScreenHeight()
{
    return 768;
}

void ApplyConfigDefaults(IConfig& config)
{
    // The game's folders are the one other key a configuration file may set (a relative folder lies beside
    // the executable, an absolute one anywhere): overwritten, a game kept elsewhere would find no project.
    std::string rootPaths;
    if (!config.GetString("FileSystem.RootPaths", rootPaths) || rootPaths.empty())
        config.SetString("FileSystem.RootPaths", "Game");
    // So may a start in a window ("FULLSCREEN" 0), for a game maker who works beside the game.
    int fullScreen = 1;
    if (!config.GetInt("FULLSCREEN", fullScreen))
        config.SetInt("FULLSCREEN", 1);
    config.SetInt("Helpers.Enabled", 0);
    config.SetInt("USE_SAVE", 1);
    config.SetInt("UseAtlas", 1);
    config.SetInt("NO_SOUND", 0);
    config.SetInt("NO_MUSIC", 0);
    config.SetString("FONT_FILE", "fonts.zullfont");
    // Where the profiles live a configuration file may change too: a game that keeps its players' files
    // beside itself says so here.
    int profilesInGameFolder = 0;
    if (!config.GetInt("PROFILES_IN_GAME_DIR", profilesInGameFolder))
        config.SetInt("PROFILES_IN_GAME_DIR", 0);
}

} // namespace Tovik
