// valve.bin as it is read for a performance run: a file of any length gives
// the whole values it holds, bit for bit, and is whole only at 1560 bytes or
// more; a whole table written again gives the file's first 1560 bytes.
#include "FuzzFiles.h"
#include "LittleEndian.h"
#include "ValveTravelFile.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace shed;
    const std::string path = fuzz::WriteScratch(ValveFileName, data, size);

    ValveTable table;
    table.fill(-7.0); // what the slots held before
    std::size_t bytesRead = 0;
    const ValveFileStatus status = ReadValveFile(path, table, bytesRead);
    FUZZ_CHECK(bytesRead == std::min(size, ValveFileSize));
    FUZZ_CHECK((status == ValveFileStatus::Ok) == (size >= ValveFileSize));
    FUZZ_CHECK(status != ValveFileStatus::CannotOpen);
    const std::size_t values = bytesRead / 8;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i < values)
            FUZZ_CHECK(std::bit_cast<std::uint64_t>(table[i]) == le::GetU64(data + 8 * i));
        else
            FUZZ_CHECK(table[i] == -7.0);
    }

    ValveTable direct;
    direct.fill(-7.0);
    FUZZ_CHECK(DecodeValveTable(data, size, direct) ==
               static_cast<int>(std::min<std::size_t>(size / 8, valve_slot::Count)));
    for (std::size_t i = 0; i < direct.size(); ++i)
        FUZZ_CHECK(std::memcmp(&direct[i], &table[i], 8) == 0);
    if (status == ValveFileStatus::Ok) {
        const auto bytes = EncodeValveTable(table);
        FUZZ_CHECK(std::memcmp(bytes.data(), data, ValveFileSize) == 0);
    }
    return 0;
}
