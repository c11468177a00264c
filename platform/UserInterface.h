// The seam through which the calculation cores speak to the user. The windows
// implement it with real message boxes; tests implement it with a recorder
// (RecordingUi.h) that answers the boxes and keeps what was shown, in order.
#pragma once

#include "Errors.h"

#include <string>
#include <utility>
#include <vector>

namespace plat {

// SaveDiscardCancel: the question whether to save changes before they are
// left (AskToSaveChanges).
enum class Buttons { Ok, OkCancel, SaveDiscardCancel };
enum class Answer { Ok, Cancel, Save, Discard };

class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // Every box may carry a detail: the cause in plain words, which the
    // windows show in the box under its text and the command line prints on
    // a line of its own. The box's text stays as it is.

    // Modal application message box. A question goes on only on Answer::Ok.
    virtual Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                              const std::string& detail = {}) = 0;

    // The application's standard error box (an error that escaped a handler).
    virtual void ErrorBox(const std::string& text, const std::string& detail = {}) = 0;

    // The run time's math-error box, captioned with the program's file name,
    // for example "sqrt: DOMAIN error".
    virtual void MathErrorBox(const std::string& text, const std::string& detail = {}) = 0;

    // An event handler begins, and has ended (RunHandler tells, nested
    // handlers included). The windows keep a math-error box met inside a
    // handler until the fault it leads to, and show both as one box.
    virtual void HandlerBegins() {}
    virtual void HandlerEnded() {}
};

// Passes every box to `ui`, except while held: then a box is not shown but
// its text is kept (a question counts as answered Ok), for a caller that
// tells the user in its own way, such as a live move of the reverser.
class HeldBoxesUi : public IUserInterface {
public:
    explicit HeldBoxesUi(IUserInterface& ui) : ui_(ui) {}

    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                      const std::string& detail = {}) override
    {
        if (!holding_)
            return ui_.MessageBox(text, caption, buttons, detail);
        held_.push_back(text);
        return Answer::Ok;
    }
    void ErrorBox(const std::string& text, const std::string& detail = {}) override
    {
        if (!holding_)
            return ui_.ErrorBox(text, detail);
        held_.push_back(text);
    }
    void MathErrorBox(const std::string& text, const std::string& detail = {}) override
    {
        if (!holding_)
            return ui_.MathErrorBox(text, detail);
        held_.push_back(text);
    }
    void HandlerBegins() override { ui_.HandlerBegins(); }
    void HandlerEnded() override { ui_.HandlerEnded(); }

    // Runs `work` with the boxes held and returns the texts of those it met.
    // What `work` throws is passed on (the boxes it met are dropped).
    template <class F>
    std::vector<std::string> Holding(F&& work)
    {
        held_.clear();
        holding_ = true;
        struct Release {
            bool& holding;
            ~Release() { holding = false; }
        } release{holding_};
        std::forward<F>(work)();
        return std::move(held_);
    }

private:
    IUserInterface& ui_;
    bool holding_ = false;
    std::vector<std::string> held_;
};

// Before the changes of an engine shown on a form are left behind (another
// engine picked, the program ended): "The engine "NAME" has changes that are
// not saved. Save them?" (caption "Query") with Save, Discard and Cancel.
// Closing the box is Cancel.
inline Answer AskToSaveChanges(IUserInterface& ui, const std::string& engineName)
{
    return ui.MessageBox("The engine \"" + engineName + "\" has changes that are not saved. Save them?", "Query",
                         Buttons::SaveDiscardCancel);
}

// Runs one event handler to its end. An error that escapes it abandons it and
// is shown in the error box, with its cause as the details; the program
// carries on. Returns true when the handler ran to its end.
template <class F>
bool RunHandler(IUserInterface& ui, F&& handler)
{
    ui.HandlerBegins();
    struct Ended {
        IUserInterface& ui;
        ~Ended() { ui.HandlerEnded(); }
    } ended{ui};
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        ui.ErrorBox(e.what(), e.Cause());
        return false;
    }
}

} // namespace plat
