/*
 * Replaces files so that a reader finds the old contents or the new ones, not a half-written file.
 * New contents go to a temporary file in the target's own folder, are synced, and are then renamed
 * over the target. ReplaceTogether does this for one file or several and renames only when all
 * temporaries are ready. For a group it first leaves a note of the pending renames, from which
 * FinishInterrupted can complete them after a kill. Temporary names carry the process id, by which
 * RemoveLeftovers tells abandoned files from those in use.
 */
#include "AtomicFile.h"

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The result can always be opened as a folder: "a.txt" gives ".", "/a.txt" gives "/" and
// "x/y/a.txt" gives "x/y".
std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

constexpr const char* TempMark = ".new-";
constexpr std::size_t SuffixChars = 6;
constexpr char SuffixAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// "<path>.new-<pid>-", to which six letters or digits are added.
std::string TempPrefix(const std::string& path)
{
    return path + TempMark + std::to_string(static_cast<long>(::getpid())) + '-';
}

std::string RandomSuffix()
{
    static thread_local std::minstd_rand gen(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    // sizeof counts the closing NUL and indices start at 0, hence the 2: 62 characters make a size
    // of 63 and a last index of 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof SuffixAlphabet - 2);
    std::string s(SuffixChars, 'x');
    for (char& c : s)
        c = SuffixAlphabet[pick(gen)];
    return s;
}

bool ProcessRuns(long pid)
{
    if (pid <= 0)
        return true; // not a process of ours: leave the file alone
    // Signal 0 sends nothing and only tests whether the process exists. EPERM means that it does,
    // but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Gives the complete unnamed file `fd` the name `temp`: a fresh temporary
// name next to the target. The caller renames it over the target at once.
bool LinkUnnamed(int fd, const std::string& path, std::string& temp, int& err)
{
    // Linking through /proc does not need the privilege that AT_EMPTY_PATH asks for, so it is
    // tried first.
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TempPrefix(path) + RandomSuffix();
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0)
            return true; // no /proc, but the privilege to link a descriptor
        // Only a name already taken is worth another try with a new suffix; other errors would
        // come back each time.
        if (errno != EEXIST) {
            err = errno;
            return false;
        }
    }
    err = EEXIST;
    return false;
}

} // namespace

FileReplacer& FileReplacer::Default()
{
    static FileReplacer replacer;
    return replacer;
}

// write may take fewer bytes than asked, so the loop goes on from `done`. A call interrupted by a
// signal is repeated.
bool FileReplacer::WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool FileReplacer::Sync(int fd) { return ::fsync(fd) == 0; }

int FileReplacer::OpenUnnamed(const std::string& folder)
{
#ifdef O_TMPFILE
    // Opened for the owner alone; WriteNewFile sets the final mode with fchmod, which the umask
    // does not alter.
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#else
    (void)folder;
    // Fails as a file system without unnamed files does, so that the caller falls back to a named
    // one.
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// For the target a.txt, the entry a.txt.new-123-Ab3xY9 matches and gives pid 123, while
// a.txt.new-123-Ab3 fails on its short suffix. `pid` is set only on a match.
bool FileReplacer::IsTemporaryName(const std::string& fileName, const std::string& entry, long& pid)
{
    const std::string head = fileName + TempMark;
    if (entry.size() <= head.size() || entry.compare(0, head.size(), head) != 0)
        return false;
    std::size_t i = head.size();
    const std::size_t digitsAt = i;
    long value = 0;
    // The limit of ten digits bounds the value; an eleventh digit would stand where the dash must
    // be, so such a name is refused.
    while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && i - digitsAt < 10)
        value = value * 10 + (entry[i++] - '0');
    if (i == digitsAt || i >= entry.size() || entry[i] != '-')
        return false;
    ++i;
    if (entry.size() - i != SuffixChars)
        return false;
    for (; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    pid = value;
    return true;
}

int FileReplacer::RemoveLeftovers(const std::string& path)
{
    const std::string folder = DirectoryOf(path);
    const std::string name = BaseNameOf(path);
    DIR* d = ::opendir(folder.c_str());
    // Cleaning up is a courtesy: a folder that cannot be read counts as nothing removed and does
    // not stop the replacement.
    if (d == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        long pid = 0;
        // This process counts as running too, so temporaries that another of its threads is
        // writing are kept.
        if (!IsTemporaryName(name, e->d_name, pid) || ProcessRuns(pid))
            continue;
        const std::string full = folder + '/' + e->d_name;
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

// On success `temp` names a complete, synced file that the caller must rename or unlink; on
// failure it is empty. linkFailed is set only when the contents were written but could not be
// given a name, which tells Prepare that a second try with a named file makes sense.
bool FileReplacer::WriteNewFile(const std::string& path, unsigned mode, const std::vector<std::uint8_t>& bytes,
                                bool unnamedIfPossible, std::string& temp, std::string& error, bool& linkFailed)
{
    temp.clear();
    linkFailed = false;
    int fd = unnamedIfPossible ? OpenUnnamed(DirectoryOf(path)) : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        // The six X's, which mkstemp fills in, match SuffixChars, so that IsTemporaryName
        // recognises a leftover of this kind as well.
        temp = TempPrefix(path) + "XXXXXX";
        fd = ::mkstemp(temp.data());
        if (fd < 0) {
            error = ErrnoText(path.c_str(), errno);
            temp.clear();
            return false;
        }
    }
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    if (!ok)
        error = ErrnoText("fchmod", errno);
    if (ok && !WriteAll(fd, bytes)) {
        ok = false;
        error = ErrnoText(path.c_str(), errno ? errno : EIO);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an empty or partial file.
    if (ok && !Sync(fd)) {
        ok = false;
        error = ErrnoText(path.c_str(), errno ? errno : EIO);
    }
    if (ok && unnamed) {
        int err = 0;
        if (!LinkUnnamed(fd, path, temp, err)) {
            ok = false;
            linkFailed = true;
            // LinkUnnamed leaves the last name it tried here. That name may belong to someone
            // else's file, so it is cleared before the unlink below.
            temp.clear();
            error = ErrnoText(DirectoryOf(path).c_str(), err);
        }
    }
    // Closes in every case, but reports a close error only if nothing failed earlier, so the first
    // error is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText(path.c_str(), errno);
    }
    if (!ok && !temp.empty()) {
        ::unlink(temp.c_str());
        temp.clear();
    }
    return ok;
}

namespace {

// Whether `path` may be replaced; its permission bits in `mode` (0644 for a
// new file).
bool Replaceable(const std::string& path, mode_t& mode, std::string& error)
{
    mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = ErrnoText(path.c_str(), EISDIR);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = path + " is not a regular file";
            return false;
        }
        // rename needs rights to the folder only and would replace a read-only file, so the write
        // bits are tested here.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            error = path + " is read-only";
            return false;
        }
        // Keeps the set-id and sticky bits along with the permissions, for the new file to take
        // over.
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        error = ErrnoText(path.c_str(), errno);
        return false;
    }
    // A folder that cannot be written: the file cannot be, and that is what
    // the message says.
    if (::access(DirectoryOf(path).c_str(), W_OK | X_OK) != 0) {
        error = ErrnoText(path.c_str(), errno);
        return false;
    }
    return true;
}

} // namespace

bool FileReplacer::CanReplace(const std::string& path, std::string& error)
{
    mode_t mode = 0;
    // Resolves links first, as ReplaceTogether does, so that both judge the same file.
    return Replaceable(LinkTarget(path), mode, error);
}

bool FileReplacer::Prepare(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& temp,
                           std::string& error)
{
    temp.clear();
    mode_t mode = 0644;
    if (!Replaceable(path, mode, error))
        return false;

    // Deletes temporaries of dead processes, which could include those a group's note still lists.
    // That is why ReplaceTogether calls FinishInterrupted before it prepares anything.
    RemoveLeftovers(path);

    // The new contents: an unnamed file where the file system has them,
    // otherwise (or where it cannot be given a name) a named one that a kill
    // may leave behind.
    bool linkFailed = false;
    bool ok = WriteNewFile(path, mode, bytes, true, temp, error, linkFailed);
    if (!ok && linkFailed)
        ok = WriteNewFile(path, mode, bytes, false, temp, error, linkFailed);
    return ok;
}

bool FileReplacer::Replace(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    return ReplaceTogether({NewFile{path, bytes}}, error);
}

// The final target need not exist: a path that lstat cannot find is returned as it is, so a
// dangling link leads to the file to create.
std::string FileReplacer::LinkTarget(const std::string& path)
{
    std::string at = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n <= 0)
            return at;
        to.resize(static_cast<std::size_t>(n));
        // A relative link counts from its own folder: /a/b/k pointing to ../c becomes /a/b/../c.
        at = to.front() == '/' ? to : DirectoryOf(at) + '/' + to;
    }
    return at; // a loop of links: replacing fails on it and says so
}

namespace {

// Syncing a file does not make its name durable; the folder needs an fsync of its own. Failures
// are not reported.
void SyncFolder(const std::string& folder)
{
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

bool FileReplacer::FinishInterrupted(const std::string& firstPath)
{
    // The note is named after the group's first file, so an interrupted group is found only when
    // the same file leads the list again.
    const std::string note = GroupNoteName(LinkTarget(firstPath));
    // O_NOFOLLOW refuses a symbolic link in the note's place, and O_NONBLOCK keeps the open from
    // waiting on a FIFO.
    const int fd = ::open(note.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < 65536;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    // Pairs of names, each ended by a NUL: the new file, the file it replaces.
    std::vector<std::string> names;
    // A last name without its NUL is dropped, and the loop below passes over a name without a
    // partner, so a note cut short does no harm to other pairs.
    for (std::size_t at = 0, end; (end = text.find('\0', at)) != std::string::npos; at = end + 1)
        names.push_back(text.substr(at, end - at));
    std::vector<std::string> folders;
    for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
        const std::string &temp = names[i], &file = names[i + 1];
        long pid = 0;
        // The pair must share a folder and the first name must be a temporary name of the second;
        // other pairs are skipped.
        if (DirectoryOf(temp) != DirectoryOf(file) || !IsTemporaryName(BaseNameOf(file), BaseNameOf(temp), pid))
            continue;
        struct stat st {};
        // A temporary that no longer exists was renamed before the kill, so its pair needs nothing
        // more.
        if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::rename(temp.c_str(), file.c_str()) == 0)
            folders.push_back(DirectoryOf(file));
    }
    // The renames are made durable before the note goes, or a crash could lose both.
    for (const std::string& f : folders)
        SyncFolder(f);
    ::unlink(note.c_str());
    SyncFolder(DirectoryOf(note));
    return true;
}

// `given` must hold at least one file, as its first path is read in any case. Up to the note, a
// failure leaves this call's targets unreplaced; a rename that fails later leaves the files before
// it replaced. `failed` receives the index of the file that stopped the work, or 0 when it was the
// note.
bool FileReplacer::ReplaceTogether(const std::vector<NewFile>& given, std::string& error, std::size_t* failed)
{
    // A file that is a symbolic link (a record file shared between folders)
    // is written through: its target is replaced, in the target's folder,
    // and the link stays a link.
    std::vector<NewFile> files = given;
    for (NewFile& f : files)
        f.path = LinkTarget(f.path);
    const bool group = files.size() > 1;
    // A group that a kill left half replaced is completed before anything.
    if (group)
        FinishInterrupted(files.front().path);
    std::vector<std::string> temps;
    const auto dropTemps = [&temps] {
        for (const std::string& t : temps)
            ::unlink(t.c_str());
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string temp;
        if (!Prepare(files[i].path, files[i].bytes, temp, error)) {
            dropTemps();
            if (failed != nullptr)
                *failed = i;
            return false;
        }
        temps.push_back(temp);
    }
    // The note of the group, in place before the first rename.
    const std::string note = GroupNoteName(files.front().path);
    if (group) {
        std::vector<std::uint8_t> text;
        for (std::size_t i = 0; i < files.size(); ++i)
            for (const std::string* name : {&temps[i], &files[i].path}) {
                text.insert(text.end(), name->begin(), name->end());
                text.push_back(0);
            }
        std::string noteTemp;
        if (!Prepare(note, text, noteTemp, error) || ::rename(noteTemp.c_str(), note.c_str()) != 0) {
            // Prepare leaves the name empty when it fails and has then set the error. A name here
            // means that the rename failed, so errno is its own.
            if (!noteTemp.empty()) {
                error = ErrnoText(note.c_str(), errno);
                ::unlink(noteTemp.c_str());
            }
            dropTemps();
            if (failed != nullptr)
                *failed = 0;
            return false;
        }
        // The note's name has to be on disk before the first rename, or a crash could leave a
        // half-replaced group without it.
        SyncFolder(DirectoryOf(note));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
            error = ErrnoText(files[i].path.c_str(), errno);
            // Starts at i because the earlier temporaries have already become their targets.
            for (std::size_t j = i; j < temps.size(); ++j)
                ::unlink(temps[j].c_str());
            // With the remaining temporaries deleted, the note has nothing left to complete.
            if (group)
                ::unlink(note.c_str());
            if (failed != nullptr)
                *failed = i;
            return false;
        }
        Renamed(i);
    }
    // Make the renames themselves durable, then the note goes.
    std::vector<std::string> synced;
    for (const NewFile& f : files) {
        const std::string folder = DirectoryOf(f.path);
        // Files that share a folder need only one sync of it.
        if (std::find(synced.begin(), synced.end(), folder) != synced.end())
            continue;
        synced.push_back(folder);
        SyncFolder(folder);
    }
    if (group) {
        ::unlink(note.c_str());
        SyncFolder(DirectoryOf(note));
    }
    return true;
}

// Writes straight to the caller's open descriptor without a temporary file, so a failure may leave
// part of the bytes written.
bool FileReplacer::Append(int fd, const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    // Cleared so that a failure which sets no errno is reported as EIO and not as an error left by
    // an earlier call.
    errno = 0;
    if (WriteAll(fd, bytes))
        return true;
    error = ErrnoText(path.c_str(), errno ? errno : EIO);
    return false;
}

} // namespace plat
