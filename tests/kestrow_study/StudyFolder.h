// A scratch copy of the sample working folder for the study tests, removed
// afterwards, and the headless programs' entry points driven with argv.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace study::test {

class SampleFolder {
public:
    SampleFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "study_test_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        path_ = tmpl;
        for (const char* f : {"wal_data.dat", "eng_cyl.dat", "BINPSTM.BIN"})
            std::filesystem::copy_file(std::filesystem::path(STUDY_SAMPLES_DIR) / f, path_ / f);
    }
    ~SampleFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    std::string Str() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    void Remove(const std::string& name) const { std::filesystem::remove(path_ / name); }

private:
    std::filesystem::path path_;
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
    struct Back {
        std::filesystem::path old = std::filesystem::current_path();
        ~Back() { std::filesystem::current_path(old); }
    } back;
    std::filesystem::current_path(dir);
    return body();
}

} // namespace study::test
