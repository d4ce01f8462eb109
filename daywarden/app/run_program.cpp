/*
 * Takes one start of the program from the single-instance check to the exit code. The check comes
 * first, so a second start neither writes the guide nor sets up controls.
 */
#include "app/run_program.h"

#include <aygshell.h>
#include <commctrl.h>
#include <winlib/message_loop.h>
#include <winlib/module.h>

#include "app/activate_previous_instance.h"
#include "app/help_file.h"
#include "app/main_frame.h"
#include "app/program.h"
#include "res/resource.h"

int runProgram(HINSTANCE instance, LPCWSTR commandLine, ProgramParts parts) {
    // Class name and title must match those the frame is created with, or a running instance is
    // not found.
    if (activatePreviousInstance(instance, u"DAYWARDEN", IDS_APP_TITLE, commandLine) != nullptr) {
        return 0;
    }
    if (!installHelpFile(instance)) {
        // The program runs on without it; only Help then has nothing to show.
        OutputDebugStringW(u"Daywarden: the user guide could not be written to \\Windows\\Daywarden.htm\n");
    }
    SHInitExtraControls();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES;
    InitCommonControlsEx(&controls);

    winlib::Module& module = winlib::module();
    module.init(instance);
    int exitCode = 1;
    {
        MainFrame frame(appSettings(), pimSession(), std::move(parts));
        winlib::MessageLoop loop;
        // Must precede frame.create: ShellFrame looks up the loop during WM_CREATE to add itself
        // as a filter, and without one the accelerators would not work.
        module.addMessageLoop(&loop);
        WCHAR title[128] = {};
        LoadStringW(instance, IDS_APP_TITLE, title, 128);
        if (frame.create(title) != nullptr) {
            exitCode = loop.run();
        }
        module.removeMessageLoop();
        module.term();
        // The loop goes, then the frame with its font and watchers.
    }
    return exitCode;
}
