// eng_cyl.dat, Prenmoor's engine record file, through the engine store.
#include "EngineRecordsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::LoadRecordFile<shed::PrenmoorEngine>(data, size, "eng_cyl.dat");
}
