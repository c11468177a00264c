// wal_data.dat, Kestrow's engine record file, through the engine store.
#include "EngineRecordsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::LoadRecordFile<shed::KestrowEngine>(data, size, "wal_data.dat");
}
