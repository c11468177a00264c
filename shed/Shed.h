// The engine store: the engines of one record file as an ordered list in
// memory, the pick list of the main form filled with their names, lookup by
// name, and the file written anew when an engine is saved or deleted.
//
// Order rules: loading puts each record read at the front of the list, so the
// list is the file reversed; the writers write the list from front to back.
// Several records of one name: FindEngine takes the one nearest the start of
// the file, SaveEngine and DeleteEngine remove the one nearest its end.
//
// The record file is shared: several programs (two desktop programs in one
// folder, the command line beside them) may read and change it at once. So a
// change is never made to the list as it was loaded: every save and delete
// takes the exclusive lock of the file (FileLock.h, "<file>.lock" beside it),
// reads the file as it is now, makes just its one change (add, replace or
// delete by name), writes the file and lets go; a load takes the shared lock.
// No engine saved by another program is ever lost. The lock is never held
// while a message is shown.
//
// The file is replaced safely: the new contents are written beside it,
// flushed and renamed over it, so a failed write never loses the engines.
// A record file that exists but cannot be read is never written: the user is
// told why it cannot be read, and saving and deleting are refused, since the
// engines in it would be lost.
#pragma once

#include "AtomicFile.h"
#include "EngineRecords.h"
#include "FileLock.h"
#include "JsonText.h"
#include "RecordingUi.h"
#include "TextTools.h"
#include "UserInterface.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shed {

// The main form's engine pick list, as far as the store fills it.
class IPickList {
public:
    virtual ~IPickList() = default;
    virtual void AddItem(const std::string& name) = 0;
};

// A pick list for what shows no list: the names are dropped.
struct NoPickList : IPickList {
    void AddItem(const std::string&) override {}
};

// A pick list that keeps the names, in the order they are added.
struct NameList : IPickList {
    std::vector<std::string> names;
    void AddItem(const std::string& name) override { names.push_back(name); }
};

template <class Rec>
class TShed {
public:
    // Makes sure the record file exists (created empty when missing). A
    // missing file that cannot be created asks "Open new file?"; on OK it is
    // created empty. A file that exists but cannot be read is left as it is:
    // a message names it and gives the system's reason, and ReadProblem()
    // tells the caller. Temporary files that a killed save left beside the
    // file are removed.
    TShed(const std::string& fileName, plat::IUserInterface& ui, IPickList& pickList,
          plat::FileReplacer& replacer = plat::FileReplacer::Default())
        : fileName_(fileName), ui_(ui), pickList_(pickList), replacer_(replacer)
    {
        plat::FileReplacer::RemoveLeftovers(fileName_);
        struct stat st {};
        if (::stat(fileName_.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                CannotRead(EISDIR);
            else if (!S_ISREG(st.st_mode))
                CannotRead(plat::NotRegularFile);
            else if (std::FILE* f = std::fopen(fileName_.c_str(), "rb"))
                std::fclose(f);
            else
                CannotRead(errno);
            return;
        }
        if (errno != ENOENT) {
            CannotRead(errno);
            return;
        }
        if (std::FILE* f = std::fopen(fileName_.c_str(), "a+b")) {
            std::fclose(f);
            return;
        }
        if (ui_.MessageBox("Open new file?", "Failed to find data file", plat::Buttons::OkCancel) == plat::Answer::Ok) {
            if (std::FILE* f = std::fopen(fileName_.c_str(), "wb"))
                std::fclose(f);
        }
    }

    ~TShed() { list_.clear(); }
    TShed(const TShed&) = delete;
    TShed& operator=(const TShed&) = delete;

    // Reads every whole record of the file, each to the front of the list,
    // and adds its name to the pick list. Returns the number read. The caller
    // empties the pick list first and calls this only while the list is empty.
    // A file that exists but cannot be read (or fails while being read)
    // reads as nothing and is marked as in the constructor. A file that
    // another program keeps locked for longer than the lock's wait reads as
    // nothing, with a message naming it; LoadFailed() then tells the caller.
    int LoadEngines()
    {
        loadFailed_ = false;
        std::vector<Rec> records;
        std::string locked;
        int err = 0;
        {
            plat::FileLock lock;
            if (lock.Acquire(fileName_, plat::FileLock::Mode::Shared, locked))
                err = ReadRecords(records);
        }
        if (!locked.empty()) {
            loadFailed_ = true;
            ui_.MessageBox("Cannot read " + fileName_ + ": " + locked, "Message");
            return 0;
        }
        if (err != 0 && err != ENOENT) {
            loadFailed_ = true;
            CannotRead(err);
        }
        for (const Rec& r : records) {
            list_.push_front(r);
            pickList_.AddItem(NameText(r.Name));
        }
        return static_cast<int>(records.size());
    }

    // LoadEngines after emptying the list (the caller empties the pick list):
    // the pick list then shows the engines of the file as it is now.
    int ReloadEngines()
    {
        list_.clear();
        return LoadEngines();
    }

    // Copies the engine called `name` into `rec`. With several of that name
    // the last match in list order wins (the one nearest the start of the
    // file). None: "Engine not found", and `rec` is left as it was.
    bool FindEngine(const std::string& name, Rec& rec)
    {
        nameBuffer_ = name.substr(0, MaxNameChars);
        bool found = false;
        for (const Rec& r : list_) {
            if (NameText(r.Name) == nameBuffer_) {
                work_ = r;
                found = true;
            }
        }
        if (!found) {
            ui_.MessageBox("Engine not found", "Message");
            return false;
        }
        rec = work_;
        return true;
    }

    // Replaces the engine of the record's name (the first in the list), or
    // adds it, at the front, and writes the file: under the file's lock, on
    // the engines the file holds at that moment. Empties the list.
    bool SaveEngine(const Rec& rec)
    {
        nameBuffer_ = NameText(rec.Name);
        ui_.MessageBox(nameBuffer_, "Saving ");
        const bool stored = Change([&](std::list<Rec>& list) {
            RemoveFirst(list, rec.Name);
            list.push_front(rec);
            return true;
        });
        if (stored)
            ui_.MessageBox("Records stored", "Message");
        return stored;
    }

    // Removes the first engine of the record's name in the list, if any, and
    // writes the file (also when nothing was removed): under the file's lock,
    // on the engines the file holds at that moment. Empties the list.
    bool DeleteEngine(const Rec& rec)
    {
        return Change([&](std::list<Rec>& list) {
            RemoveFirst(list, rec.Name);
            return true;
        });
    }

    // The one way the file is changed. Under the exclusive lock of the file:
    // reads the file as it is now into the list (front: the last record),
    // lets `edit` change the list and, unless `edit` returns false, writes
    // the list from front to back in place of the file; then lets the lock
    // go and empties the list. Returns false with `problem` (the reason) when
    // the file could not be locked, read or written; it is then unchanged.
    // Nothing is shown.
    template <class Edit>
    bool Update(Edit&& edit, std::string& problem)
    {
        problem.clear();
        list_.clear();
        if (!readProblem_.empty()) {
            problem = readProblem_;
            return false;
        }
        int err = 0;
        {
            plat::FileLock lock;
            if (!lock.Acquire(fileName_, plat::FileLock::Mode::Exclusive, problem))
                return false;
            std::vector<Rec> records;
            err = ReadRecords(records);
            if (err == 0 || err == ENOENT) {
                for (const Rec& r : records)
                    list_.push_front(r);
                if (edit(list_))
                    WriteList(problem);
                else
                    trailing_ = 0; // nothing written, nothing dropped
            }
        }
        list_.clear();
        if (err != 0 && err != ENOENT) {
            CannotRead(err);
            problem = readProblem_;
        }
        return problem.empty();
    }

    // After an Update that wrote the file: the bytes it held after its last
    // whole record (a piece of a record, left by a write cut short or by
    // another program), which the file written no longer holds, said in a
    // sentence; empty when there were none.
    std::string DroppedText() const
    {
        if (trailing_ == 0)
            return {};
        return fileName_ + " ended in " + std::to_string(trailing_) + (trailing_ == 1 ? " byte" : " bytes") +
               " that made no whole engine record (" + std::to_string(Rec::RecordSize) +
               " bytes); the file written no longer holds them.";
    }

    const std::string& FileName() const { return fileName_; }
    std::size_t Count() const { return list_.size(); }
    // The engines as loaded, front first (the file's last record first).
    const std::list<Rec>& Engines() const { return list_; }

    // The last LoadEngines read nothing because the file could not be read
    // or locked (it has said why).
    bool LoadFailed() const { return loadFailed_; }

    // Why the record file cannot be read (the system's text), or empty when
    // it can. While it is set, saving and deleting leave the file alone.
    const std::string& ReadProblem() const { return readProblem_; }

private:
    // The file exists but cannot be read: say so once, keep the reason.
    void CannotRead(int err)
    {
        if (!readProblem_.empty())
            return;
        readProblem_ = plat::ErrorText(err);
        ui_.MessageBox("Cannot read " + fileName_ + ": " + readProblem_ +
                           ". The file is left as it is; no engine can be saved to it.",
                       "Message");
    }

    // Every whole record of the file in file order: 0, or the errno of the
    // failure (ENOENT: no file), with the records read before it.
    // `trailing_` is set to the bytes after the last whole record.
    int ReadRecords(std::vector<Rec>& records) { return ReadRecordsOf(fileName_, records, trailing_); }

    static int ReadRecordsOf(const std::string& fileName, std::vector<Rec>& records, std::size_t& trailing)
    {
        trailing = 0;
        errno = 0;
        // Never waiting on a FIFO or a device named as the file.
        const int fd = plat::OpenRegular(fileName, O_RDONLY);
        if (fd < 0)
            return errno ? errno : EIO;
        std::FILE* f = ::fdopen(fd, "rb");
        if (!f) {
            const int err = errno;
            ::close(fd);
            return err ? err : EIO;
        }
        std::uint8_t bytes[Rec::RecordSize];
        Rec r{};
        std::size_t n = 0;
        while ((n = std::fread(bytes, 1, Rec::RecordSize, f)) == Rec::RecordSize) {
            r.Decode(bytes);
            records.push_back(r);
        }
        trailing = n;
        const int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
        std::fclose(f);
        return err;
    }

    static void RemoveFirst(std::list<Rec>& list, const EngineName& name)
    {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (SameName(it->Name, name)) {
                list.erase(it);
                return;
            }
        }
    }

    // Update, with the store's messages: on failure the user is told that
    // nothing was stored and why.
    template <class Edit>
    bool Change(Edit&& edit)
    {
        std::string problem;
        if (Update(std::forward<Edit>(edit), problem)) {
            if (const std::string dropped = DroppedText(); !dropped.empty())
                ui_.MessageBox(dropped, "Message");
            return true;
        }
        ui_.MessageBox("Engines not stored, " + fileName_ + " is unchanged: " + problem, "Message");
        return false;
    }

    // Writes the list from front to back in place of the file; false with
    // `error` when the old file stays as it was.
    bool WriteList(std::string& error)
    {
        std::vector<std::uint8_t> bytes(list_.size() * Rec::RecordSize);
        std::size_t at = 0;
        for (const Rec& r : list_) {
            work_ = r;
            work_.Encode(bytes.data() + at);
            at += Rec::RecordSize;
        }
        return replacer_.Replace(fileName_, bytes, error);
    }

    std::string fileName_;
    std::string readProblem_;
    std::string nameBuffer_;
    std::size_t trailing_ = 0;
    bool loadFailed_ = false;
    Rec work_{};
    plat::IUserInterface& ui_;
    IPickList& pickList_;
    plat::FileReplacer& replacer_;
    std::list<Rec> list_;
};

// A record file opened and read without a form, by the command lines and the
// studies: the file is never created or changed. The store's own boxes (a
// file that exists but cannot be read or stays locked, "Engine not found")
// go to `ui`; what went wrong is also kept as one line, Problem().
template <class Rec>
class StoredEngines {
public:
    StoredEngines(std::string dataFile, plat::IUserInterface& ui) : file_(std::move(dataFile)), ui_(ui) {}

    // Opens the store on the file. False when it cannot be read: Told() says
    // whether the store's box has said why already (a file that exists but
    // cannot be read) or not (no such file, which is not created).
    bool Open()
    {
        if (const std::string why = plat::FileReadProblem(file_); !why.empty())
            return Fail("cannot read the engine file " + file_ + ": " + why, false);
        store_.emplace(file_, ui_, names_);
        if (!store_->ReadProblem().empty())
            return Fail("cannot read " + file_ + ": " + store_->ReadProblem(), true);
        return true;
    }
    // Reads the engines of the opened file; false when it cannot be read or
    // stays locked (the store's box has said why).
    bool Load()
    {
        store_->LoadEngines();
        return !store_->LoadFailed() || Fail("cannot read " + file_, true);
    }
    // The engine called `name`, as the form's pick finds it (the one nearest
    // the start of the file); false after the store's "Engine not found".
    bool Find(const std::string& name, Rec& engine)
    {
        return store_->FindEngine(name, engine) ||
               Fail("no engine named '" + plat::PrintableText(name) + "' in " + file_, true);
    }

    // The names in the file's order, and the engines as the store holds them
    // (the file's last record first).
    const std::vector<std::string>& Names() const { return names_.names; }
    const std::list<Rec>& Engines() const { return store_->Engines(); }
    const std::string& File() const { return file_; }
    const std::string& Problem() const { return problem_; }
    bool Told() const { return told_; }

private:
    bool Fail(std::string problem, bool told)
    {
        problem_ = std::move(problem);
        told_ = told;
        return false;
    }

    std::string file_;
    plat::IUserInterface& ui_;
    NameList names_;
    std::optional<TShed<Rec>> store_;
    std::string problem_;
    bool told_ = false;
};

// The engine called `name` in the record file `dataFile`, read without a
// form (the studies): false, with `problem` saying why, when the file is
// missing or cannot be read or holds no such engine. The file is never
// created or changed, and nothing is shown.
template <class Rec>
bool ReadStoredEngine(const std::string& dataFile, const std::string& name, Rec& engine, std::string& problem)
{
    plat::RecordingUi ui;
    StoredEngines<Rec> file(dataFile, ui);
    if (!file.Open()) {
        problem = file.Problem();
        return false;
    }
    if (const std::string tooLong = EngineNameProblem("the engine name", name); !tooLong.empty()) {
        problem = tooLong;
        return false;
    }
    if (!file.Load()) {
        problem = ui.shown.empty() ? file.Problem() : ui.shown.back().text;
        return false;
    }
    if (!file.Find(name, engine)) {
        problem = file.Problem();
        return false;
    }
    return true;
}

// Reads the engine `name` from the record file of its kind (Rec::FileName)
// in `dir` (empty: the working folder), for a study or a command line, as
// ReadStoredEngine does.
template <class Rec>
bool LoadStoredEngine(const std::string& dir, const std::string& name, Rec& engine, std::string& problem)
{
    return ReadStoredEngine(plat::JoinPath(dir, Rec::FileName), name, engine, problem);
}

// The names of the engines in the record file of kind Rec in `dir`, in the
// file's order; empty when there is none or no file. Nothing is shown.
template <class Rec>
std::vector<std::string> StoredEngineNames(const std::string& dir)
{
    const std::string dataFile = plat::JoinPath(dir, Rec::FileName);
    struct stat st {};
    if (::stat(dataFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    NameList names;
    plat::RecordingUi ui;
    TShed<Rec> store(dataFile, ui, names);
    store.LoadEngines();
    return names.names;
}

} // namespace shed
