// A user interface for tests and for the headless tools: it records every box
// in the order shown and answers questions from a queue (OK when the queue is
// empty).
#pragma once

#include "UserInterface.h"

#include <deque>
#include <string>
#include <vector>

namespace plat {

struct ShownBox {
    enum class Kind { Message, Error, MathError };
    Kind kind;
    std::string text;
    std::string caption; // empty for the error boxes
    Buttons buttons = Buttons::Ok;
    Answer answer = Answer::Ok;
    std::string detail{}; // the cause shown behind "Show Details..."; empty: none

    bool operator==(const ShownBox&) const = default;
};

class RecordingUi : public IUserInterface {
public:
    std::vector<ShownBox> shown;
    // Answers to the questions (OK/Cancel and Save/Discard/Cancel boxes),
    // front first; when it is empty, OK and Save.
    std::deque<Answer> answers;

    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                      const std::string& detail = {}) override
    {
        Answer a = buttons == Buttons::SaveDiscardCancel ? Answer::Save : Answer::Ok;
        if (buttons != Buttons::Ok && !answers.empty()) {
            a = answers.front();
            answers.pop_front();
        }
        shown.push_back({ShownBox::Kind::Message, text, caption, buttons, a, detail});
        return a;
    }
    void ErrorBox(const std::string& text, const std::string& detail = {}) override
    {
        shown.push_back({ShownBox::Kind::Error, text, {}, Buttons::Ok, Answer::Ok, detail});
    }
    void MathErrorBox(const std::string& text, const std::string& detail = {}) override
    {
        shown.push_back({ShownBox::Kind::MathError, text, {}, Buttons::Ok, Answer::Ok, detail});
    }

    // The texts of all boxes shown so far, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& b : shown)
            t.push_back(b.text);
        return t;
    }
    // The details of all boxes shown so far, in order (empty for a box without).
    std::vector<std::string> Details() const
    {
        std::vector<std::string> d;
        for (const auto& b : shown)
            d.push_back(b.detail);
        return d;
    }
};

} // namespace plat
