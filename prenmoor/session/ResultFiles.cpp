#include "ResultFiles.h"
#include "TextTools.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <system_error>

namespace prenmoor {

namespace {

constexpr const char* Eol = "\r\n";

void Put(std::FILE* f, const std::string& text)
{
    if (f != nullptr)
        std::fwrite(text.data(), 1, text.size(), f); // write errors go unnoticed, like the text files always did
}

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

std::string ResultsHeadingLine(const std::string& engineName) { return "Engine: " + engineName + Eol; }

std::string ResultsColumnLine()
{
    return std::string("Cut-off\tSpeed\tSt.cons\tSt,cMod\tIHP\tBackP\tITE\tMEP\tEffy\tCover") + Eol;
}

std::string ResultsUnitLine()
{
    return std::string("  %\t mph\t lb/hr\t lb/hr \t \t psi\t  lb\t psi\t%\tdeg C") + Eol;
}

std::string DetailColumnLine()
{
    return std::string("Angle Thick     DelT            Xi                Cond          v//vo          Tcov.") +
           Eol;
}

std::string ResultRowText(const TResultRow& r)
{
    std::string s;
    s += FormatFixed(r.CutOff, 4, 1) + '\t';
    s += FormatFixed(r.Speed, 4, 1) + '\t';
    s += FormatFixed(r.SteamCons, 5, 0) + '\t';
    s += FormatFixed(r.SteamConsMod, 5, 0) + '\t';
    s += FormatFixed(r.Ihp, 4, 0) + '\t';
    s += FormatFixed(r.BackPsig, 4, 2) + '\t';
    s += FormatFixed(r.TractiveEffort, 5, 0) + '\t';
    s += FormatFixed(r.Mep, 4, 1) + '\t';
    s += FormatFixed(r.Efficiency, 4, 1) + '\t';
    s += FormatFixed(r.Cover, 4, 0);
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

TResultFiles::~TResultFiles() { Close(); }

namespace {

// Opens `path` for writing without emptying it; `created` tells whether the
// file was made here.
std::FILE* OpenKept(const std::string& path, bool& created)
{
    created = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr)
        ::close(fd);
    return f;
}

} // namespace

bool TResultFiles::Start(const std::string& folder, const std::string& engineName)
{
    Close();
    // Both files are opened before either is emptied: a folder or file that
    // cannot be written leaves the previous results as they were.
    const std::string resultsPath = plat::JoinPath(folder, "Results.txt");
    const std::string detailPath = plat::JoinPath(folder, "detail.txt");
    bool resultsCreated = false, detailCreated = false;
    results_ = OpenKept(resultsPath, resultsCreated);
    detail_ = results_ != nullptr ? OpenKept(detailPath, detailCreated) : nullptr;
    if (results_ == nullptr || detail_ == nullptr ||
        ::ftruncate(::fileno(results_), 0) != 0 || ::ftruncate(::fileno(detail_), 0) != 0) {
        Close();
        if (resultsCreated)
            std::remove(resultsPath.c_str());
        if (detailCreated)
            std::remove(detailPath.c_str());
        return false;
    }
    // Binary mode: the CR LF line ends are written out explicitly.
    Put(results_, ResultsHeadingLine(engineName));
    Put(detail_, ResultsHeadingLine(engineName));
    Put(results_, ResultsColumnLine());
    Put(detail_, DetailColumnLine());
    Put(results_, ResultsUnitLine());
    Flush();
    return true;
}

void TResultFiles::Close()
{
    if (results_ != nullptr)
        std::fclose(results_);
    if (detail_ != nullptr)
        std::fclose(detail_);
    results_ = nullptr;
    detail_ = nullptr;
}

void TResultFiles::AppendResult(const std::string& text) { Put(results_, text); }
void TResultFiles::AppendDetail(const std::string& text) { Put(detail_, text); }

void TResultFiles::Flush()
{
    if (results_ != nullptr)
        std::fflush(results_);
    if (detail_ != nullptr)
        std::fflush(detail_);
}

} // namespace prenmoor
