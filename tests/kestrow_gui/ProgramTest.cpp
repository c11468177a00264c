// The kestrow executable as a user starts it: a command line it does not
// know, and the desktop program on a machine without a display.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace kestrow::gui::test {
namespace {

struct Ended {
    bool normalExit; // not a crash (an abort is not a normal exit)
    int status;
    std::string err;
};

// Runs the built program with `args`, without any display unless
// `platform` names one.
Ended RunProgram(const QStringList& args, const QString& platform = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("KESTROW_SPLASH_MS"), QStringLiteral("0"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KESTROW_PROGRAM), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {false, -1, "did not end"};
    }
    return {p.exitStatus() == QProcess::NormalExit, p.exitCode(), p.readAllStandardError().toStdString()};
}

TEST(KestrowProgram, AnOptionItDoesNotKnowIsAWrongCommandLine)
{
    // With or without a display: the desktop program never starts for it.
    for (const QString& platform : {QString(), QStringLiteral("offscreen")}) {
        SCOPED_TRACE(platform.toStdString());
        const Ended e = RunProgram({QStringLiteral("--bogus")}, platform);
        EXPECT_TRUE(e.normalExit);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.err.rfind("kestrow: unknown argument '--bogus'\n", 0), 0u) << e.err;
        EXPECT_NE(e.err.find("Usage:"), std::string::npos);
    }
}

TEST(KestrowProgram, WithoutADisplayTheDesktopProgramSaysSoAndEnds)
{
    const Ended e = RunProgram({});
    EXPECT_TRUE(e.normalExit);
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.err, "kestrow: no display for the windows; for a run without them see kestrow --help\n");
}

} // namespace
} // namespace kestrow::gui::test
