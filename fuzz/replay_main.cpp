// The stand-alone driver of the ordinary build's fuzz targets: one program, fuzz_replay, holds every target
// (each one's entry point renamed by the build, see fuzz/CMakeLists.txt) and, instead of fuzzing, runs the
// target named by its first argument on each input once, as libFuzzer runs a corpus: the empty input, every
// file named on the command line and every file of a folder named there (in name order), and every entry
// of each libFuzzer dictionary named with -dict=<file>. A crash or a sanitizer report ends the run with the
// input's name printed last; an unknown target, or an input, folder or dictionary that cannot be read,
// fails it.
//   fuzz_replay <target> [files, folders, -dict=<file>...]
#include "replay_targets.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

int (*g_target)(const std::uint8_t* data, std::size_t size) = nullptr;

// Appends the byte two hexadecimal digits give; false when they are not two such digits.
bool HexByte(std::string_view digits, std::string& value)
{
    unsigned byte = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16);
    if (digits.size() != 2 || error != std::errc() || end != digits.data() + 2)
        return false;
    value += static_cast<char>(byte);
    return true;
}

// The value of one dictionary line, `"value"` or `name="value"`, with libFuzzer's escapes (\\, \" and
// \xNN); nothing for a line of another shape.
std::optional<std::string> DictionaryValue(std::string_view line)
{
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos || line.size() < open + 2 || line.back() != '"')
        return std::nullopt;
    const std::string_view name = line.substr(0, open);
    if (!name.empty() && (name.back() != '=' || name.find_first_of(" \t\"") != std::string_view::npos))
        return std::nullopt;
    const std::string_view quoted = line.substr(open + 1, line.size() - open - 2);
    std::string value;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            if (quoted[i] == '"')
                return std::nullopt;
            value += quoted[i];
            continue;
        }
        if (++i == quoted.size())
            return std::nullopt;
        if (quoted[i] == '\\' || quoted[i] == '"') {
            value += quoted[i];
        } else if (quoted[i] == 'x' && HexByte(quoted.substr(i + 1, 2), value)) {
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return value;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void Run(const std::string& name, const std::string& bytes)
{
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", name.c_str(), bytes.size());
    // A heap block of the input's own size, as libFuzzer gives, so that a read past its end is reported;
    // an empty input is a real (empty) block too, never a null pointer, as libFuzzer passes it.
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    g_target(copy.get(), bytes.size());
}

bool RunDictionary(const std::filesystem::path& path, int& count)
{
    std::string text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "replay: cannot read the dictionary '%s'\n", path.c_str());
        return false;
    }
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::optional<std::string> value = DictionaryValue(line);
        if (!value) {
            std::fprintf(stderr, "replay: %s:%d is not a dictionary entry\n", path.c_str(), number);
            return false;
        }
        Run(path.filename().string() + ":" + std::to_string(number), *value);
        ++count;
    }
    return true;
}

bool RunPath(const std::filesystem::path& path, int& count)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        if (error) {
            std::fprintf(stderr, "replay: cannot list '%s': %s\n", path.c_str(), error.message().c_str());
            return false;
        }
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    for (const auto& file : files) {
        std::string bytes;
        if (!ReadFile(file, bytes)) {
            std::fprintf(stderr, "replay: cannot read '%s'\n", file.c_str());
            return false;
        }
        Run(file.string(), bytes);
        ++count;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (std::size_t i = 0; argc > 1 && i < kReplayTargetCount; ++i)
        if (std::string_view(argv[1]) == kReplayTargets[i].name)
            g_target = kReplayTargets[i].run;
    if (!g_target) {
        std::fprintf(stderr, "usage: fuzz_replay <target> [files, folders, -dict=<file>...]; the targets:");
        for (std::size_t i = 0; i < kReplayTargetCount; ++i)
            std::fprintf(stderr, " %s", kReplayTargets[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    int count = 0;
    Run("the empty input", std::string());
    ++count;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool ok = argument.rfind("-dict=", 0) == 0
                            ? RunDictionary(std::string(argument.substr(6)), count)
                            : RunPath(std::string(argument), count);
        if (!ok)
            return 1;
    }
    std::fprintf(stderr, "replay: %s, %d inputs, each run once\n", argv[1], count);
    return 0;
}
