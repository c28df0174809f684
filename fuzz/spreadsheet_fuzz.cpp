// Fuzz target for spreadsheet import and the game's text files: the input is imported as a workbook in
// both worksheet flavours, and loaded as a text file by the localisation system.
#include "core/stream_memory.h"
#include "filesystem/locale_system.h"
#include "filesystem/spreadsheet.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 20))
        return 0;
    for (int variant : {SPREADSHEET_WORKSHEET, SPREADSHEET_SS_WORKSHEET}) {
        TextTable table;
        ImportSpreadsheet(std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.xml"), table,
                          variant);
    }
    SLocaleServices services;
    services.fileSystem = TovikFuzz::PutInput("fuzz.xml", data, size);
    if (auto locale = CLocaleSystem::Create(services)) {
        locale->LoadTextFiles({"fuzz.xml"});
        std::string text;
        locale->GetText("KEY", text);
    }
    return 0;
}
