// Replacing a file without ever leaving a half-written one behind: the new
// contents go to a file beside the old one, are flushed to disk and then
// renamed over it. On any failure the old file is untouched.
//
// The new contents are written to an unnamed file in the target's folder
// (O_TMPFILE), which vanishes by itself if the process dies before it is
// done; only once it is complete does it get a name, "<file>.new-<pid>-XXXXXX",
// and that name is renamed over the file straight away. Where the file system
// has no unnamed files the named file is written instead. Either way a
// process killed at the wrong moment can leave a named file behind; the next
// replacement of the same file, and RemoveLeftovers, delete those whose
// process no longer runs.
//
// Files that belong together (a results table and the data file made with
// it) are replaced as a group: every new file is written and flushed first,
// then a note "<first file>.replacing" naming each new file and the file it
// replaces is put in place, and only then are they renamed over the old
// ones, one right after the other; the note goes last. A process killed
// between the renames leaves the note: the next replacement of the group,
// and every reader that calls FinishInterrupted first, completes the renames
// it names, so that the group is the new one whole. A kill before the note
// is in place leaves the old group whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// One file of a group replacement.
struct NewFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

class FileReplacer {
public:
    virtual ~FileReplacer() = default;

    // Replaces (or creates) `path` with `bytes`. Returns false and sets
    // `error` when the file was not replaced; the old file is then unchanged.
    // A file whose write permission bits are all cleared is read-only to the
    // user and is never replaced, whoever runs the program. The new file keeps
    // the old one's permission bits.
    // `error` names the file and gives the system's reason
    // ("results.txt: No space left on device").
    bool Replace(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

    // Replaces every file of `files` as Replace does, as a group: all the new
    // files are written and flushed before the first is renamed over its old
    // one, and the renames follow one right after the other in the order
    // given. When a new file cannot be written no file is replaced; `failed`
    // (when given) is then the index of the file that failed, and `error`
    // names it. (A rename that fails after an earlier one succeeded, which a
    // full disk cannot cause, leaves the files before it replaced.)
    bool ReplaceTogether(const std::vector<NewFile>& files, std::string& error, std::size_t* failed = nullptr);

    // Appends all of `bytes` to the open descriptor `fd` of the file `path`
    // (as the tests' replacers write, so a simulated full disk fails it too).
    // False with `error` naming the file and the system's reason.
    bool Append(int fd, const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

    // The file a replacement of `path` writes: `path`, or where the symbolic
    // link(s) at `path` lead (a link that leads nowhere yet included).
    static std::string LinkTarget(const std::string& path);

    // The note of a group replacement whose first file is `firstPath`.
    static std::string GroupNoteName(const std::string& firstPath) { return firstPath + ".replacing"; }
    // Completes the group replacement that a kill interrupted, when its note
    // is there: each new file it names that is still there is renamed over
    // its file, then the note goes. Returns whether there was a note. Only
    // new files named as this file's temporary files, in its folder, are
    // renamed.
    static bool FinishInterrupted(const std::string& firstPath);

    // Whether `path` could be replaced now (a regular file that is not
    // read-only, or none, in a folder that can be written); false with
    // `error` naming the file and the reason.
    static bool CanReplace(const std::string& path, std::string& error);

    // The replacer every store uses unless told otherwise.
    static FileReplacer& Default();

    // Deletes the temporary files that replacements of `path` left in its
    // folder when their process was killed before renaming them (names of the
    // pattern above whose process id no longer runs). Other files, and those
    // of processes still running, are left alone. Returns how many were
    // deleted.
    static int RemoveLeftovers(const std::string& path);

    // True when `entry` (a name in the folder of a file called `fileName`,
    // both without folder) is a temporary name of a replacement of that file;
    // `pid` is then the process that made it.
    static bool IsTemporaryName(const std::string& fileName, const std::string& entry, long& pid);

protected:
    // Called after the `index`-th file of a group has been renamed over its
    // old one; tests end the process here to be killed between renames.
    virtual void Renamed(std::size_t index) { (void)index; }
    // Writes all of `bytes` to the open descriptor; tests override this to
    // simulate a full disk or an I/O error.
    virtual bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes);
    // Flushes the descriptor to disk.
    virtual bool Sync(int fd);
    // Opens an unnamed file for writing in `folder`; -1 (with errno) where
    // the file system has none. Tests override it to take the named way.
    virtual int OpenUnnamed(const std::string& folder);

private:
    // Checks that `path` may be replaced and writes its new file beside it;
    // `temp` is the new file's name.
    bool Prepare(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& temp,
                 std::string& error);
    // Writes, flushes and names the new file beside `path`; `temp` is its
    // name. `linkFailed`: an unnamed file was written but could not be named
    // (no /proc and no privilege to link a descriptor).
    bool WriteNewFile(const std::string& path, unsigned mode, const std::vector<std::uint8_t>& bytes,
                      bool unnamedIfPossible, std::string& temp, std::string& error, bool& linkFailed);
};

} // namespace plat
