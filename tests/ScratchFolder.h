// The one scratch folder of the tests: a folder of its own under the
// system's temporary folder, optionally holding copies of some files (the
// samples' record files, the steam table), removed with all it holds when it
// goes out of scope. WorkingDirectory makes a folder the working directory
// while it lives, for the forms and command lines that work there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "steam_test_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        path_ = tmpl;
    }
    // With copies of `files` (names) of the folder `from`.
    ScratchFolder(const std::filesystem::path& from, std::initializer_list<const char*> files) : ScratchFolder()
    {
        for (const char* f : files)
            std::filesystem::copy_file(from / f, path_ / f);
    }
    ~ScratchFolder()
    {
        // A test may have taken its write permission away.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    void Remove(const std::string& name) const { std::filesystem::remove(path_ / name); }
    // `name` becomes a folder.
    void MakeFolder(const std::string& name) const
    {
        std::filesystem::remove(path_ / name);
        std::filesystem::create_directory(path_ / name);
    }

private:
    std::filesystem::path path_;
};

// The working directory is `folder` while this lives, and then what it was.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& folder) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectory()
    {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path old_;
};
