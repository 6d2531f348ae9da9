/*
 * Checks what a message box answers when nobody can click, and that a process exit can be caught
 * inside a test. The default answer follows from the flags alone, and a headless box returns it.
 * While a ScopedMessageBoxScript is alive, boxes take its answers in order and are recorded.
 */
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"

#include <gtest/gtest.h>

TEST(MessageBox, DefaultAnswerFollowsButtonSetAndDefaultButton)
{
    struct Case {
        unsigned flags;
        int expected;
    };
    // The default button number picks from the set in its order: for MB_YESNO the second is IDNO,
    // for MB_YESNOCANCEL the third is IDCANCEL.
    const Case cases[] = {
        {plat::MB_OK | plat::MB_ICONERROR, plat::IDOK},
        {plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDYES},
        {plat::MB_YESNO | plat::MB_DEFBUTTON2, plat::IDNO},
        {plat::MB_RETRYCANCEL, plat::IDRETRY},
        {plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON3, plat::IDCANCEL},
        {plat::MB_OK | plat::MB_DEFBUTTON3, plat::IDOK},  // no third button: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::DefaultMessageBoxResult(c.flags), c.expected) << c.flags;
}

TEST(MessageBox, HeadlessBoxAnswersTheDefault)
{
    // The tests run with the dummy video driver: nothing may wait for a click.
    EXPECT_EQ(plat::ShowMessageBox("text", "caption", plat::MB_YESNO | plat::MB_DEFBUTTON2), plat::IDNO);
}

TEST(MessageBox, ScriptAnswersInOrderAndRecords)
{
    plat::ScopedMessageBoxScript script({plat::IDNO, plat::IDRETRY});
    EXPECT_EQ(plat::ShowMessageBox("Use 3D?", "Question", plat::MB_YESNO | plat::MB_ICONQUESTION), plat::IDNO);
    EXPECT_EQ(plat::ShowMessageBox("Failed to connect to server.", "Connection Failed", plat::MB_RETRYCANCEL),
              plat::IDRETRY);
    // The script held two answers and both are used up, so this third box falls back to the
    // default of MB_OK, and is still recorded.
    EXPECT_EQ(plat::ShowMessageBox("Can't find bass.dll.", "Error", plat::MB_OK | plat::MB_ICONERROR), plat::IDOK);
    ASSERT_EQ(script.Calls().size(), 3u);
    EXPECT_EQ(script.Calls()[1].caption, "Connection Failed");
    EXPECT_EQ(script.Calls()[2].flags, plat::MB_OK | plat::MB_ICONERROR);
}

TEST(ProcessExit, TestsCanInterceptTheExitCode)
{
    plat::ScopedExitInterception intercept;
    try {
        plat::ExitProcess(3);
        // Reached only if ExitProcess comes back; while intercepted it must leave by throwing
        // ExitRequested.
        FAIL() << "ExitProcess returned";
    } catch (const plat::ExitRequested& exit) {
        EXPECT_EQ(exit.code, 3);
    }
}
