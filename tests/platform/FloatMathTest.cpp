#include "FaultCause.h"
#include "FloatMath.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using plat::ShownBox;

const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(FloatFaults, DivisionByZeroAndInvalidDivision)
{
    EXPECT_THROW(fp::Div(1.0, 0.0), plat::EZeroDivide);
    EXPECT_THROW(fp::Div(-1.0, -0.0), plat::EZeroDivide);
    EXPECT_THROW(fp::Div(0.0, 0.0), plat::EInvalidOp);
    EXPECT_THROW(fp::Div(nan, 2.0), plat::EInvalidOp);
    EXPECT_THROW(fp::Div(1e308, 1e-10), plat::EOverflow);
    EXPECT_DOUBLE_EQ(fp::Div(1.0, 4.0), 0.25);
}

TEST(FloatFaults, ComparisonsMeetingNaNAreInvalid)
{
    EXPECT_THROW(fp::Lt(nan, 1.0), plat::EInvalidOp);
    EXPECT_THROW(fp::Le(1.0, nan), plat::EInvalidOp);
    EXPECT_THROW(fp::Gt(nan, nan), plat::EInvalidOp);
    EXPECT_THROW(fp::Ge(nan, 0.0), plat::EInvalidOp);
    EXPECT_THROW(fp::Eq(nan, 0.0), plat::EInvalidOp);
    EXPECT_THROW(fp::Ne(0.0, nan), plat::EInvalidOp);
    EXPECT_TRUE(fp::Lt(1.0, 2.0));
    EXPECT_TRUE(fp::Ge(2.0, 2.0));
}

TEST(FloatFaults, CheckedValues)
{
    EXPECT_THROW(fp::Chk(nan), plat::EInvalidOp);
    EXPECT_THROW(fp::Chk(HUGE_VAL), plat::EOverflow);
    EXPECT_THROW(fp::Chk(1e308 * 10.0), plat::EOverflow);
    EXPECT_THROW(fp::Exp(1000.0), plat::EOverflow);
    EXPECT_EQ(fp::Chk(3.0), 3.0);
}

TEST(FloatFaults, DomainErrorsShowTheMathBoxAndYieldNaN)
{
    plat::RecordingUi ui;
    EXPECT_TRUE(std::isnan(fp::Sqrt(-1.0, ui)));
    EXPECT_TRUE(std::isnan(fp::ArcSin(1.5, ui)));
    EXPECT_TRUE(std::isnan(fp::ArcCos(-1.0000001, ui)));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"sqrt: DOMAIN error", "asin: DOMAIN error", "acos: DOMAIN error"}));
    for (const auto& b : ui.shown)
        EXPECT_EQ(b.kind, ShownBox::Kind::MathError);
    // Inside the domain nothing is shown.
    plat::RecordingUi quiet;
    EXPECT_EQ(fp::Sqrt(0.0, quiet), 0.0);
    EXPECT_DOUBLE_EQ(fp::ArcCos(1.0, quiet), 0.0);
    EXPECT_DOUBLE_EQ(fp::ArcSin(-1.0, quiet), -std::acos(0.0));
    EXPECT_DOUBLE_EQ(fp::Pow(-2.0, 3.0, quiet), -8.0);
    EXPECT_TRUE(quiet.shown.empty());
    EXPECT_THROW(fp::Pow(0.0, -1.0, quiet), plat::EZeroDivide);
    // No real result: invalid at once, without the math-error box.
    EXPECT_THROW(fp::Pow(-2.0, 0.5, quiet), plat::EInvalidOp);
    EXPECT_THROW(fp::Log(-1.0, quiet), plat::EInvalidOp);
    EXPECT_TRUE(quiet.shown.empty());
    EXPECT_THROW(fp::Log(0.0, quiet), plat::EZeroDivide);
}

// A handler whose square root leaves its domain: the math box, then the error
// box at the first comparison, and nothing after the fault runs.
TEST(FloatFaults, HandlerIsAbandonedAtTheFaultAndTheErrorBoxShown)
{
    plat::RecordingUi ui;
    bool reachedAfterFault = false;
    const bool finished = plat::RunHandler(ui, [&] {
        const double r = fp::Sqrt(4.0 - 9.0, ui);
        if (fp::Gt(r, 0.0))
            reachedAfterFault = true;
        reachedAfterFault = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(reachedAfterFault);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0],
              (ShownBox{ShownBox::Kind::MathError, "sqrt: DOMAIN error", "", plat::Buttons::Ok, plat::Answer::Ok}));
    EXPECT_EQ(ui.shown[1].kind, ShownBox::Kind::Error);
    EXPECT_EQ(ui.shown[1].text, "Invalid floating point operation");
}

// What a calculation is at, as the source of a cause.
struct Stage : plat::ICauseSource {
    std::string now;
    std::string Cause() const override { return now; }
};

// The cause goes with the math-error box at once and with the fault that the
// not-a-number leads to, even when the calculation has moved on by then; the
// texts of the boxes stay as they are.
TEST(FaultCauses, ADomainErrorAndItsFaultCarryTheCauseOfWhereTheDomainWasLeft)
{
    plat::RecordingUi ui;
    Stage stage;
    plat::CauseUi cause(ui, stage);
    const auto calculation = [&](double radicand) {
        try {
            stage.now = "The rod cannot reach: check Rod.";
            const double r = fp::Sqrt(radicand, cause);
            stage.now = "The lever cannot be placed: check Lever.";
            fp::Div(r, 2.0);
            fp::Div(1.0, radicand - 9.0);
        } catch (plat::EMathError& e) {
            cause.Explain(e);
            throw;
        }
    };
    EXPECT_FALSE(plat::RunHandler(ui, [&] {
        cause.Begin();
        calculation(-1.0);
    }));
    // A new operation forgets the earlier domain error: a fault without one
    // has the cause of where it happens.
    EXPECT_FALSE(plat::RunHandler(ui, [&] {
        cause.Begin();
        calculation(9.0);
    }));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"sqrt: DOMAIN error", "Invalid floating point operation",
                                                    "Floating point division by zero"}));
    EXPECT_EQ(ui.Details(),
              (std::vector<std::string>{"The rod cannot reach: check Rod.", "The rod cannot reach: check Rod.",
                                        "The lever cannot be placed: check Lever."}));
    // A fault that has its cause keeps it; other errors have none.
    EXPECT_FALSE(plat::RunHandler(ui, [&] {
        plat::EOverflow e;
        e.SetCause("Its own.");
        cause.Explain(e);
        throw e;
    }));
    EXPECT_FALSE(plat::RunHandler(ui, [] { throw plat::EConvertError("'x' is not a valid floating point value"); }));
    EXPECT_EQ(ui.shown[3].detail, "Its own.");
    EXPECT_EQ(ui.shown[4].detail, "");
}

TEST(FloatFaults, HandlerBoundaryTexts)
{
    plat::RecordingUi ui;
    EXPECT_FALSE(plat::RunHandler(ui, [] { fp::Div(1.0, 0.0); }));
    EXPECT_FALSE(plat::RunHandler(ui, [] { fp::Chk(1e308 * 1e10); }));
    EXPECT_FALSE(plat::RunHandler(ui, [] { throw plat::EConvertError("'x' is not a valid floating point value"); }));
    EXPECT_FALSE(plat::RunHandler(ui, [] { throw plat::EAbort(); })); // silent
    EXPECT_TRUE(plat::RunHandler(ui, [] {}));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Floating point division by zero", "Floating point overflow",
                                                    "'x' is not a valid floating point value"}));
}

} // namespace
