// Why a calculation met a floating-point fault, told to the user as the
// details of its boxes.
//
// A calculation keeps, as plain numbers and names, what it is working out at
// each moment (which construction or quantity, at which angle) and makes a
// text of it only when a fault is to be explained: it is an ICauseSource.
// It shows its boxes through a CauseUi, which gives each math-error box that
// cause as its details and keeps the first one of the operation: a domain
// error yields not-a-number, and the fault that the next comparison raises
// has the same cause, wherever it is raised. The boundary of the operation
// gives the escaping fault its cause (Explain); RunHandler then shows it
// with the error box. The texts of the boxes stay as they are.
#pragma once

#include "Errors.h"
#include "UserInterface.h"

#include <string>

namespace plat {

class ICauseSource {
public:
    virtual ~ICauseSource() = default;
    // The cause of a fault met now, in plain words; empty when nothing is known.
    virtual std::string Cause() const = 0;
};

class CauseUi : public IUserInterface {
public:
    CauseUi(IUserInterface& ui, const ICauseSource& source) : ui_(ui), source_(source) {}

    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                      const std::string& detail = {}) override
    {
        return ui_.MessageBox(text, caption, buttons, detail);
    }
    void ErrorBox(const std::string& text, const std::string& detail = {}) override { ui_.ErrorBox(text, detail); }
    void MathErrorBox(const std::string& text, const std::string& detail = {}) override
    {
        const std::string cause = detail.empty() ? source_.Cause() : detail;
        if (first_.empty())
            first_ = cause;
        ui_.MathErrorBox(text, cause);
    }
    void HandlerBegins() override { ui_.HandlerBegins(); }
    void HandlerEnded() override { ui_.HandlerEnded(); }

    // A new operation begins: the cause of an earlier domain error is
    // forgotten, or replaced by `carried`, the cause of a domain error whose
    // not-a-number the new operation takes over (from values an earlier
    // operation made).
    void Begin(std::string carried = {}) { first_ = std::move(carried); }

    // The cause of the first domain error of the operation; empty when none.
    const std::string& DomainCause() const { return first_; }

    // The cause of a fault met now: the first domain error's of the
    // operation, else what the source tells.
    std::string FaultCause() const { return first_.empty() ? source_.Cause() : first_; }

    // Gives a fault its cause, unless it already has one.
    void Explain(EMathError& e) const
    {
        if (e.Cause().empty())
            e.SetCause(FaultCause());
    }

private:
    IUserInterface& ui_;
    const ICauseSource& source_;
    std::string first_;
};

} // namespace plat
