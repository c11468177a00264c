// Engines as text, for both programs: the engines of a record file as a JSON
// array of engine objects, each with
//   "name"       the engine name (bytes above 126 are Latin-1 characters),
//   every numeric record field by its key ("conrod_in"), in record order, as
//                a number in the record's units (EngineFields.h),
//   "name_tail"  only when they are not all zero: the bytes of the 32-byte
//                name field after the name, in hex (what a form left there),
//   "reserved"   Prenmoor only, only when not all zero: the 24 reserved bytes
//                in hex,
//   "units"      an object naming each field's unit ("in", "deg", "psig",
//                "degC", "" for a plain number or a code).
// So an engine read back from its text is its record byte for byte. Lines
// end with CR LF. Texts exported before the keys took their units ("Name",
// "Conrod", "NameTail", "Reserved", units by the record's names) still read.
//
// Reading checks every engine of the text and refuses the text when any is
// wrong: a field missing, not a number, not finite, not a whole number where
// the record holds an integer, or outside its range (EngineFields.h); a
// unit other than the field's; a member that is no field; a name that is
// empty, longer than 29 characters, not single-byte, or given twice.
#pragma once

#include "EngineRecords.h"

#include <atomic>
#include <string>
#include <vector>

namespace shed {

// The text of `engines`, in their order. False with `problem` (naming the
// engine and the field) when a field is not a finite number, which JSON
// cannot hold; nothing is written then.
template <class Rec>
bool EnginesToText(const std::vector<Rec>& engines, std::string& text, std::string& problem);

// The engines of `text`, in their order; false with every problem found, one
// message each naming the engine and the field, when any engine is refused
// (`engines` is then empty). `asStored`: the fields' ranges are not checked,
// as a record file may hold an engine outside them (a value that is not a
// finite number is still refused). The text is read an engine at a time,
// in the memory of one engine; at most 100 problems are listed, the rest
// counted. `stop`, when given and set, ends the reading between two engines
// (false, nothing taken).
template <class Rec>
bool EnginesFromText(const std::string& text, std::vector<Rec>& engines, std::vector<std::string>& problems,
                     bool asStored = false, const std::atomic<bool>* stop = nullptr);

} // namespace shed
