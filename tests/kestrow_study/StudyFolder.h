// A scratch copy of the sample working folder for the study tests, removed
// afterwards, and the headless programs' entry points driven with argv.
#pragma once

#include "../ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace study::test {

// A scratch copy of the sample working folder.
class SampleFolder : public ScratchFolder {
public:
    SampleFolder() : ScratchFolder(STUDY_SAMPLES_DIR, {"wal_data.dat", "eng_cyl.dat", "BINPSTM.BIN"}) {}
};

// argv for an entry point that takes (argc, argv).
class Args {
public:
    Args(std::initializer_list<std::string> a) : text_(a)
    {
        for (auto& s : text_)
            ptrs_.push_back(s.data());
        ptrs_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(text_.size()); }
    char** argv() { return ptrs_.data(); }

private:
    std::vector<std::string> text_;
    std::vector<char*> ptrs_;
};

// Runs `body` with the working directory set to `dir`.
template <class F>
auto InFolder(const std::string& dir, F&& body)
{
    const WorkingDirectory here(dir);
    return body();
}

} // namespace study::test
