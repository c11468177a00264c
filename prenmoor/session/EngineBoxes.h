// The engine-definition form's boxes as texts, and the two ways between them
// and the current engine record: the display of a picked engine and
// ReadEngineFields. Whatever is calculated or saved passes through the boxes,
// so each double is taken as shown with 3 significant digits and the
// compression index gains 0.0001 each time the boxes are read.
#pragma once

#include "EngineFields.h"
#include "EngineRecords.h"
#include "Errors.h"
#include "RunCause.h"

#include <span>
#include <string>
#include <string_view>

namespace prenmoor {

// The values the engine-definition form keeps beside the engine record.
struct TFormValues {
    double Tcover = 0; // cylinder cover temperature, deg C
    double Cb = 0;     // blast discharge coefficient (locomotives)
};

struct TEngineFields {
    std::string EdName, EdLoco;
    std::string Ed_Lap, Ed_lead, Ed_Lex, Ed_pw, Ed_perim, Ed_Cd, Ed_xicv, Ed_n, Ed_m, Ed_c_s;
    std::string Ed_po, Ed_suptemp, Ed_Dp, Ed_stroke, Ed_Nc, Ed_Db, Ed_wdia, Ed_pex;
    std::string Ed_Cb = "0.9";
    std::string Ed_Tcover, EdSpeed;

    bool operator==(const TEngineFields&) const = default;

    // The form's boxes: the control name and the text here. The record's
    // fields come first, by the boxes the record's table names, then the
    // blast coefficient, the cover temperature, the speed and the name.
    struct Box {
        RunField field;
        const char* control;
        std::string TEngineFields::*text;
    };
    static std::span<const Box> Boxes();
    // The box of a field, and the text of the box of a control name.
    static const Box& BoxOf(RunField field);
    std::string& Text(std::string_view control);
};

// What a pick shows: the name, Loco and Nc as integers, every double with 3
// significant digits (a value that is not a finite number leaves its box
// empty); a locomotive shows "0" as exhaust pressure, a stationary engine "0"
// as wheel and blast-orifice diameters.
void ShowEngineFields(const shed::PrenmoorEngine& engine, TEngineFields& fields, char sep = '.');

// A box that is not a number: the conversion error's text after the box's
// label ("Discharge coefficient: '0,6x' is not a valid floating point
// value"), and the control name of the box, for the form to put the focus
// there.
class EFieldConvertError : public plat::EConvertError {
public:
    EFieldConvertError(std::string control, const std::string& text)
        : plat::EConvertError(text), control_(std::move(control))
    {
    }
    const std::string& Control() const { return control_; }

private:
    std::string control_;
};

// The number in the box of `field` (as `fields` holds it).
double ReadBox(RunField field, const TEngineFields& fields, char sep);

// shed::RangeProblem and shed::NonFiniteProblem in the form's words: each
// field by the label beside its box (runs of blanks as one)
// ("Engine "Pacific 20x28": Discharge coefficient = 0 is outside its range ...").
std::string EngineRangeProblem(const shed::PrenmoorEngine& engine);
std::string EngineNonFiniteProblem(const shed::PrenmoorEngine& engine);

// Returns 1 (and changes nothing) when the name box is empty, else copies the
// boxes into the record and the form values, field by field, and returns 0.
// A box that is not a number raises EFieldConvertError at that box; the
// fields before it have then been taken.
int ReadEngineFields(const TEngineFields& fields, shed::PrenmoorEngine& engine, TFormValues& values, char sep = '.');

} // namespace prenmoor
