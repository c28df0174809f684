// The minigame section of docs/contributing.md quotes compiled files: each of its code blocks names the
// file it comes from, and every piece of it (the pieces split at "// ..." lines) stands in that file as it
// is, in order; the section quotes the first rotating game's pair of files, the collection's class list and
// references file, the collections' list and the game's test file.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace MinigameTest {

namespace {

std::string RepositoryRoot()
{
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/minigames/"));
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SQuote {
    std::string file;
    std::string code;
};

// The code blocks of the page's section, each with the file named on the line before it ("`path`:").
std::vector<SQuote> QuotesOfSection(const std::string& page, const std::string& heading)
{
    std::vector<SQuote> quotes;
    const size_t start = page.find("\n" + heading + "\n");
    if (start == std::string::npos)
        return quotes;
    const size_t end = page.find("\n## ", start + 1);
    const std::string section =
        page.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string open = "```cpp\n", close = "\n```\n";
    for (size_t at = section.find(open); at != std::string::npos; at = section.find(open, at)) {
        const size_t codeStart = at + open.size();
        const size_t codeEnd = section.find(close, codeStart);
        if (codeEnd == std::string::npos)
            break;
        // The line before the blank line above the block.
        const size_t lineEnd = section.rfind("\n\n", at);
        const size_t lineStart = lineEnd == std::string::npos ? 0 : section.rfind('\n', lineEnd - 1) + 1;
        std::string line = lineEnd == std::string::npos ? "" : section.substr(lineStart, lineEnd - lineStart);
        std::string file;
        if (line.size() > 3 && line.front() == '`' && line.compare(line.size() - 2, 2, "`:") == 0)
            file = line.substr(1, line.size() - 3);
        quotes.push_back({file, section.substr(codeStart, codeEnd - codeStart + 1)});
        at = codeEnd + close.size();
    }
    return quotes;
}

} // namespace

TEST(ContributingPageTest, TheMinigameSnippetsAreQuotedFromCompiledFiles)
{
    const std::string root = RepositoryRoot();
    const std::string page = ReadText(root + "/docs/contributing.md");
    ASSERT_FALSE(page.empty());
    const std::vector<SQuote> quotes = QuotesOfSection(page, "## A minigame");
    ASSERT_FALSE(quotes.empty());
    std::set<std::string> files;
    for (const SQuote& quote : quotes) {
        SCOPED_TRACE(quote.code.substr(0, quote.code.find('\n')));
        ASSERT_FALSE(quote.file.empty()) << "the block names no file on the line before it";
        files.insert(quote.file);
        const std::string code = ReadText(root + "/" + quote.file);
        ASSERT_FALSE(code.empty()) << quote.file;
        const std::string cut = "\n// ...\n";
        size_t from = 0, piece = 0;
        while (piece <= quote.code.size()) {
            size_t next = quote.code.find(cut, piece);
            const std::string text =
                quote.code.substr(piece, next == std::string::npos ? std::string::npos : next + 1 - piece);
            const size_t found = code.find(text, from);
            EXPECT_NE(found, std::string::npos) << quote.file << " does not hold, in order:\n" << text;
            if (found == std::string::npos || next == std::string::npos)
                break;
            from = found + text.size();
            piece = next + cut.size();
        }
    }
    for (const char* file :
         {"src/minigames/rotating/rotating_fields_minigame.h",
          "src/minigames/rotating/rotating_fields_minigame.cpp",
          "src/minigames/rotating/register_rotating.cpp", "src/minigames/rotating/rotating_references.cpp",
          "src/minigames/register_minigames.cpp",
          "tests/minigames/rotating/rotating_fields_minigame_test.cpp"})
        EXPECT_EQ(files.count(file), 1u) << "the section quotes nothing of " << file;
}

} // namespace MinigameTest
