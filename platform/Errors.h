// Errors that abandon an event handler. The handler boundary (RunHandler in
// UserInterface.h) turns them into the application's error box, or, for
// EAbort, into nothing at all because the message has already been shown.
#pragma once

#include <stdexcept>
#include <string>

namespace plat {

// Base of every error that escapes a handler and is shown in the error box.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // What caused the error, in plain words for the user (what was being
    // worked out, where, and what to check); the box shows it as its details.
    // Empty when nothing more is known than the text.
    const std::string& Cause() const noexcept { return cause_; }
    void SetCause(std::string cause) { cause_ = std::move(cause); }

private:
    std::string cause_;
};

// Text that is not a number where a number is read.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point faults. The texts are the ones the error box shows.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// Abandons the running handler silently: whoever throws it has already told
// the user why (a message box), so the boundary shows nothing more.
class EAbort : public std::exception {
public:
    EAbort() = default;
    explicit EAbort(std::string why) : why_(std::move(why)) {}
    const char* what() const noexcept override { return why_.empty() ? "Operation aborted" : why_.c_str(); }

private:
    std::string why_;
};

} // namespace plat
