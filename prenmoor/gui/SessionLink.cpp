#include "SessionLink.h"

namespace prenmoor::gui {

TSessionLink::TSessionLink(plat::IUserInterface& ui, shed::IPickList& pickList)
    : ui_(ui), store_(EngineFileName, ui, pickList)
{
}

TSessionLink::~TSessionLink() = default;

int TSessionLink::LoadEngines() { return store_.LoadEngines(); }

void TSessionLink::MakeCalculator()
{
    calc_ = std::make_unique<TPCalcUnit>(ui_);
    calc_->SetResultFiles(&files_);
    calc_->SetFormValues(&values_);
    calc_->SetDisplay(display_);
}

void TSessionLink::SetDisplay(IPerformanceDisplay* display)
{
    display_ = display;
    if (calc_)
        calc_->SetDisplay(display);
}

void TSessionLink::PickEngine(const std::string& name, TEngineFields& fields, char sep)
{
    store_.FindEngine(name, current_);
    ShowEngineFields(current_, fields, sep);
}

std::string TSessionLink::CurrentName() const { return shed::NameText(current_.Name); }

bool TSessionLink::StartResultFiles() { return files_.Start("", CurrentName()); }

void TSessionLink::CloseResultFiles() { files_.Close(); }

int TSessionLink::ReadEngineFields(const TEngineFields& fields, char sep)
{
    return prenmoor::ReadEngineFields(fields, current_, values_, sep);
}

void TSessionLink::SaveEngine() { store_.SaveEngine(current_); }

void TSessionLink::DeleteEngine(const std::string& name)
{
    shed::SetNameText(current_.Name, name.substr(0, shed::MaxNameChars));
    store_.DeleteEngine(current_);
}

void TSessionLink::RunPerformance(double speed, bool outsideAdmission, char sep)
{
    calc_->SetDecimalSeparator(sep);
    calc_->SetAdmission(outsideAdmission ? TAdmission::Outside : TAdmission::Inside);
    calc_->RunPerformance(current_, speed);
}

} // namespace prenmoor::gui
