/*
 * Passes the windows' requests on to two parts, the engine store and the performance session. The
 * store exists from construction, but the session only from MakeCalculator on, so every method
 * that goes through session_, Current and Loco included, needs that call first. The session holds
 * the current engine record, and saving or deleting hands that record to the store.
 */
#include "SessionLink.h"

namespace prenmoor::gui {

TSessionLink::TSessionLink(plat::IUserInterface& ui, shed::IPickList& pickList)
    : ui_(ui), store_(EngineFileName, ui, pickList)
{
}

TSessionLink::~TSessionLink() = default;

int TSessionLink::LoadEngines() { return store_.LoadEngines(); }

int TSessionLink::ReloadEngines() { return store_.ReloadEngines(); }

void TSessionLink::MakeCalculator(char decimalSeparator)
{
    sep_ = decimalSeparator;
    // A second call replaces the session, and with it the current record and the display set on
    // the old one.
    session_ = std::make_unique<TPerformanceSession>(ui_);
    session_->SetDecimalSeparator(sep_);
}

void TSessionLink::SetDisplay(IPerformanceDisplay* display) { session_->SetDisplay(display); }

const shed::PrenmoorEngine& TSessionLink::Current() const { return session_->Engine(); }

int TSessionLink::Loco() const { return Current().Loco; }

bool TSessionLink::PickEngine(const std::string& name, TEngineFields& fields)
{
    // Begins with a copy of the current record, so that a name the store does not find leaves Pick
    // with the record as it was.
    shed::PrenmoorEngine engine = Current();
    store_.FindEngine(name, engine);
    return session_->Pick(engine, fields);
}

void TSessionLink::CloseResultFiles() { session_->Runs().CloseResultFiles(); }

const std::string& TSessionLink::ResultFilesProblem() const { return session_->Runs().ResultFilesProblem(); }

int TSessionLink::ReadEngineFields(const TEngineFields& fields) { return session_->ReadFields(fields); }

void TSessionLink::SaveEngine() { store_.SaveEngine(session_->Engine()); }

void TSessionLink::DeleteEngine(const std::string& name)
{
    // The store is given a record, not a name, so the name goes into the current record first and
    // stays there afterwards.
    session_->SetEngineName(name);
    store_.DeleteEngine(session_->Engine());
}

void TSessionLink::GetPerformance(const TEngineFields& fields, bool outsideAdmission)
{
    session_->SetOutsideAdmission(outsideAdmission);
    session_->GetPerformance(fields);
}

} // namespace prenmoor::gui
