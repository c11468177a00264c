#include "ResultFiles.h"
#include "TextTools.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace prenmoor {

namespace {

constexpr const char* Eol = "\r\n";

} // namespace

std::string FormatFixed(double v, int width, int precision)
{
    // to_chars with a precision gives the exact decimal rounding of printf's
    // %f and never looks at the locale.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    std::string s = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// A name that holds a control character (a record written elsewhere) is
// written with it escaped: the heading stays one line.
std::string ResultsHeadingLine(const std::string& engineName)
{
    return "Engine: " + plat::ControlsEscaped(engineName) + Eol;
}

std::string ResultsColumnLine()
{
    return std::string("Cut-off\tSpeed\tSt.cons\tSt,cMod\tIHP\tBackP\tITE\tMEP\tEffy\tCover") + Eol;
}

std::string ResultsUnitLine() { return std::string("  %\t mph\t lb/hr\t lb/hr \t \t psi\t  lb\t psi\t%\tdeg C") + Eol; }

std::string DetailColumnLine()
{
    return std::string("Angle Thick     DelT            Xi                Cond          v//vo          Tcov.") + Eol;
}

std::string ResultRowText(const TPerformance& p)
{
    std::string s;
    s += FormatFixed(p.CutOffFront(), 4, 1) + '\t';
    s += FormatFixed(p.Speed, 4, 1) + '\t';
    s += FormatFixed(p.SteamConsumption, 5, 0) + '\t';
    s += FormatFixed(p.ModifiedSteamConsumption, 5, 0) + '\t';
    s += FormatFixed(p.Ihp, 4, 0) + '\t';
    s += FormatFixed(p.BlastPsig, 4, 2) + '\t';
    s += FormatFixed(p.TractiveEffort, 5, 0) + '\t';
    s += FormatFixed(p.Mep, 4, 1) + '\t';
    s += FormatFixed(p.Efficiency, 4, 1) + '\t';
    s += FormatFixed(p.Tcover, 4, 0);
    return s + Eol;
}

std::string DetailRowText(int angle, double thick, double delT, double xi, double cond, double p, double cover)
{
    std::string s = std::to_string(angle);
    for (double v : {thick, delT, xi, cond, p, cover}) {
        s += ',';
        s += FormatFixed(v, 10, 6);
    }
    return s + Eol;
}

TResultFiles::TResultFiles(plat::FileReplacer& replacer) : replacer_(replacer) {}

TResultFiles::~TResultFiles() { Close(); }

namespace {

std::string Reason(const std::string& path, int err) { return path + ": " + plat::ErrorText(err); }

// Opens `path` for appending without emptying it; `created` tells whether
// the file was made here.
int OpenKept(const std::string& path, bool& created, std::string& problem)
{
    created = false;
    // A file that is a link is written where the link leads, made there
    // when it is not there yet.
    const std::string target = plat::FileReplacer::LinkTarget(path);
    int fd = plat::OpenRegular(target, O_WRONLY | O_APPEND);
    if (fd < 0 && errno == ENOENT) {
        fd = plat::OpenRegular(target, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        problem = Reason(path, errno);
    return fd;
}

// The end of an open file, to cut a failed run back to.
off_t EndOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The whole of a file; a file that is not there reads as empty.
bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        problem = Reason(path, errno);
        return false;
    }
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            problem = Reason(path, errno);
            ::close(fd);
            return false;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

// More lines than the heading lines: rows of runs.
bool HoldsRows(const std::vector<std::uint8_t>& bytes, int headingLines)
{
    int lines = 0;
    for (std::uint8_t b : bytes)
        lines += b == '\n';
    return lines > headingLines || (lines == headingLines && !bytes.empty() && bytes.back() != '\n');
}

} // namespace

bool TResultFiles::RowsToKeep(std::vector<plat::NewFile>& keep)
{
    std::vector<std::uint8_t> results, detail;
    std::string why;
    if (!ReadAll(resultsPath_, results, why) || !ReadAll(detailPath_, detail, why))
        return Fail(why);
    if (!HoldsRows(results, 3) && !HoldsRows(detail, 2))
        return true;
    keep.push_back({plat::JoinPath(folder_, ResultsPrevName), std::move(results)});
    keep.push_back({plat::JoinPath(folder_, DetailPrevName), std::move(detail)});
    return true;
}

bool TResultFiles::Fail(const std::string& problem)
{
    problem_ = problem;
    return false;
}

bool TResultFiles::Write(int fd, const std::string& path, const std::string& text)
{
    std::string why;
    if (replacer_.Append(fd, path, Bytes(text), why))
        return true;
    return Fail(why);
}

bool TResultFiles::Start(const std::string& folder, const std::string& engineName, Writing how)
{
    Close();
    problem_.clear();
    how_ = how;
    folder_ = folder;
    resultsPath_ = plat::JoinPath(folder, "Results.txt");
    detailPath_ = plat::JoinPath(folder, "detail.txt");
    pairPath_ = plat::JoinPath(folder, ResultsPairName);
    const std::string headings[2] = {
        ResultsHeadingLine(engineName) + ResultsColumnLine() + ResultsUnitLine(),
        ResultsHeadingLine(engineName) + DetailColumnLine(),
    };

    if (how == Writing::Whole) {
        std::string why;
        if (!plat::FileReplacer::CanReplace(resultsPath_, why) || !plat::FileReplacer::CanReplace(detailPath_, why))
            return Fail(why);
        resultsText_ = headings[0];
        detailText_ = headings[1];
        started_ = true;
        return true;
    }

    // Another program writing the files makes this one wait, then say so. A
    // lock file that cannot be made (a folder that cannot be written) is no
    // reason to stop here: opening the files says what is wrong.
    std::string why;
    if (!lock_.Acquire(pairPath_, plat::FileLock::Mode::Exclusive, why) && lock_.WasBusy())
        return Fail(why);
    // A batch killed between putting its two files in place: its pair first.
    plat::FileReplacer::FinishInterrupted(resultsPath_);

    // Both files are opened before either is emptied: a folder or file that
    // cannot be written leaves the previous results as they were.
    bool resultsCreated = false, detailCreated = false;
    results_ = OpenKept(resultsPath_, resultsCreated, why);
    detail_ = results_ >= 0 ? OpenKept(detailPath_, detailCreated, why) : -1;
    int err = 0;
    if (results_ >= 0 && detail_ >= 0) {
        // The rows of the runs before are kept before the files are emptied.
        std::vector<plat::NewFile> keep;
        if (!RowsToKeep(keep)) {
            why = problem_;
            err = -1;
        } else if (!keep.empty() && !replacer_.ReplaceTogether(keep, why)) {
            why = "the rows of the runs before cannot be kept: " + why;
            err = -1;
        } else if (::ftruncate(results_, 0) != 0) {
            why = Reason(resultsPath_, err = errno);
        } else if (::ftruncate(detail_, 0) != 0) {
            why = Reason(detailPath_, err = errno);
        }
    }
    if (results_ < 0 || detail_ < 0 || err != 0) {
        Close();
        if (resultsCreated)
            std::remove(plat::FileReplacer::LinkTarget(resultsPath_).c_str());
        if (detailCreated)
            std::remove(plat::FileReplacer::LinkTarget(detailPath_).c_str());
        return Fail(why);
    }
    started_ = true;
    // Lines end with CR LF, written out as they are.
    if (!Write(results_, resultsPath_, headings[0]) || !Write(detail_, detailPath_, headings[1])) {
        const std::string problem = problem_;
        Close();
        return Fail(problem);
    }
    return true;
}

bool TResultFiles::AppendRun(const std::string& resultRow, const std::string& detailRows)
{
    if (!started_)
        return true;
    if (how_ == Writing::Whole) {
        resultsText_ += resultRow;
        detailText_ += detailRows;
        return true;
    }
    const off_t resultsEnd = EndOf(results_), detailEnd = EndOf(detail_);
    if (Write(results_, resultsPath_, resultRow) && Write(detail_, detailPath_, detailRows))
        return true;
    // No part of the run stays: the files end with the run before.
    if (resultsEnd >= 0)
        (void)::ftruncate(results_, resultsEnd);
    if (detailEnd >= 0)
        (void)::ftruncate(detail_, detailEnd);
    return false;
}

bool TResultFiles::Finish()
{
    if (!started_)
        return true;
    if (how_ == Writing::Appended)
        return Close();
    std::string why;
    if (!lock_.Acquire(pairPath_, plat::FileLock::Mode::Exclusive, why) && lock_.WasBusy()) {
        Close();
        return Fail(why);
    }
    // The rows of the runs before go to their keeping place with the new
    // files. Results.txt goes first: the note of a group replacement under
    // way is named after it, and the next Prenmoor completes it from there.
    std::vector<plat::NewFile> files = {{resultsPath_, Bytes(resultsText_)}, {detailPath_, Bytes(detailText_)}};
    if (!RowsToKeep(files)) {
        const std::string problem = problem_;
        Close();
        return Fail(problem);
    }
    const bool ok = replacer_.ReplaceTogether(files, why);
    Close();
    return ok || Fail(why);
}

bool TResultFiles::Close()
{
    bool ok = true;
    for (auto [fd, path] : {std::pair{&results_, &resultsPath_}, std::pair{&detail_, &detailPath_}}) {
        if (*fd >= 0 && ::close(*fd) != 0 && ok)
            ok = Fail(Reason(*path, errno));
        *fd = -1;
    }
    resultsText_.clear();
    detailText_.clear();
    started_ = false;
    lock_.Release();
    return ok;
}

} // namespace prenmoor
