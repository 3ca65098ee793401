// The program's entry: one main frame, the command line, the first idle,
// and the loop.
#include "dialogs/DialogLaunchers.h"
#include "platform/process.h"
#include "views/MainWindow.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    InstallDocumentDialogs(&ProgramDialogs());
    int exitCode = 0;
    MainWindow frame(MainWindow::ClassName, MainWindow::WindowName);
    bool started = false;
    {
        // The start's own questions run loops: an Exit taken in them waits
        // for the message loop.
        const CommandDeferral::Entry starting(frame.View().Deferral());
        started = frame.Initialise(instance, showCommand) != 0 && frame.OpenCommandLine(commandLine);
        if (started)
            frame.StartFirstIdle();
    }
    if (started)
        exitCode = frame.RunMessageLoop();
    // A start that ended early (the landscape guard) still lets the view
    // release its document.
    if (IsWindow(frame.Window()))
        DestroyWindow(frame.Window());
    return exitCode;
}
