// The engine store: the engines of one record file as an ordered list in
// memory, the pick list of the main form filled with their names, lookup by
// name, and the whole file written anew when an engine is saved or deleted.
//
// Order rules: loading puts each record read at the front of the list, so the
// list is the file reversed; the writers write the list from front to back.
// Several records of one name: FindEngine takes the one nearest the start of
// the file, SaveEngine and DeleteEngine remove the one nearest its end.
//
// The file is replaced safely: the new contents are written beside it,
// flushed and renamed over it, so a failed write never loses the engines.
// A record file that exists but cannot be read is never written: the user is
// told why it cannot be read, and saving and deleting are refused, since the
// engines in it would be lost.
#pragma once

#include "AtomicFile.h"
#include "EngineRecords.h"
#include "RecordingUi.h"
#include "TextTools.h"
#include "UserInterface.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace shed {

// The main form's engine pick list, as far as the store fills it.
class IPickList {
public:
    virtual ~IPickList() = default;
    virtual void AddItem(const std::string& name) = 0;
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
                CannotRead(EINVAL);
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
        if (ui_.MessageBox("Open new file?", "Failed to find data file", plat::Buttons::OkCancel) ==
            plat::Answer::Ok) {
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
    // reads as nothing and is marked as in the constructor.
    int LoadEngines()
    {
        std::FILE* f = std::fopen(fileName_.c_str(), "rb");
        if (!f) {
            if (errno != ENOENT)
                CannotRead(errno);
            return 0;
        }
        int count = 0;
        std::uint8_t bytes[Rec::RecordSize];
        while (std::fread(bytes, 1, Rec::RecordSize, f) == Rec::RecordSize) {
            work_.Decode(bytes);
            list_.push_front(work_);
            pickList_.AddItem(NameText(work_.Name));
            ++count;
        }
        if (std::ferror(f))
            CannotRead(errno ? errno : EIO);
        std::fclose(f);
        return count;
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
    // adds it, at the front, and writes the file. Empties the list.
    bool SaveEngine(const Rec& rec)
    {
        nameBuffer_ = NameText(rec.Name);
        ui_.MessageBox(nameBuffer_, "Saving ");
        RemoveFirst(rec.Name);
        list_.push_front(rec);
        const bool stored = WriteList();
        list_.clear();
        if (stored)
            ui_.MessageBox("Records stored", "Message");
        return stored;
    }

    // Removes the first engine of the record's name in the list, if any, and
    // writes the file (also when nothing was removed). Empties the list.
    bool DeleteEngine(const Rec& rec)
    {
        RemoveFirst(rec.Name);
        const bool stored = WriteList();
        list_.clear();
        return stored;
    }

    const std::string& FileName() const { return fileName_; }
    std::size_t Count() const { return list_.size(); }

    // Why the record file cannot be read (the system's text), or empty when
    // it can. While it is set, saving and deleting leave the file alone.
    const std::string& ReadProblem() const { return readProblem_; }

private:
    // The file exists but cannot be read: say so once, keep the reason.
    void CannotRead(int err)
    {
        if (!readProblem_.empty())
            return;
        readProblem_ = std::strerror(err);
        ui_.MessageBox("Cannot read " + fileName_ + ": " + readProblem_ +
                           ". The file is left as it is; no engine can be saved to it.",
                       "Message");
    }

    void RemoveFirst(const EngineName& name)
    {
        for (auto it = list_.begin(); it != list_.end(); ++it) {
            if (SameName(it->Name, name)) {
                list_.erase(it);
                return;
            }
        }
    }

    // Writes the list from front to back in place of the file. On failure the
    // old file stays as it was and the user is told.
    bool WriteList()
    {
        if (!readProblem_.empty()) {
            ui_.MessageBox("Engines not stored, " + fileName_ + " is unchanged: " + readProblem_, "Message");
            return false;
        }
        std::vector<std::uint8_t> bytes(list_.size() * Rec::RecordSize);
        std::size_t at = 0;
        for (const Rec& r : list_) {
            work_ = r;
            work_.Encode(bytes.data() + at);
            at += Rec::RecordSize;
        }
        std::string error;
        if (replacer_.Replace(fileName_, bytes, error))
            return true;
        ui_.MessageBox("Engines not stored, " + fileName_ + " is unchanged: " + error, "Message");
        return false;
    }

    std::string fileName_;
    std::string readProblem_;
    std::string nameBuffer_;
    Rec work_{};
    plat::IUserInterface& ui_;
    IPickList& pickList_;
    plat::FileReplacer& replacer_;
    std::list<Rec> list_;
};

// The engine called `name` in the record file `dataFile`, read without a
// form (the studies): false, with `problem` saying why, when the file is
// missing or cannot be read or holds no such engine. The file is never
// created or changed, and nothing is shown.
template <class Rec>
bool ReadStoredEngine(const std::string& dataFile, const std::string& name, Rec& engine, std::string& problem)
{
    if (const std::string why = plat::FileReadProblem(dataFile); !why.empty()) {
        problem = "cannot read the engine file " + dataFile + ": " + why;
        return false;
    }
    struct NoPickList : IPickList {
        void AddItem(const std::string&) override {}
    } names;
    plat::RecordingUi ui;
    TShed<Rec> store(dataFile, ui, names);
    if (!store.ReadProblem().empty()) {
        problem = "cannot read " + dataFile + ": " + store.ReadProblem();
        return false;
    }
    store.LoadEngines();
    if (!store.FindEngine(name, engine)) {
        problem = "no engine named '" + name + "' in " + dataFile;
        return false;
    }
    return true;
}

} // namespace shed
