// The Windows host's entry: console, COM apartment, the main window, the message loop.

#include "engine/startup_trace.h"
#include "engine_project.h"
#include "engine_window.h"
#include "host_utils.h"

#include <objbase.h>

#include <cstdio>
#include <memory>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    // Output reaches the prompt the program was started from; under a debugger without one, a
    // console of its own.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    // For the engine's and the plug-ins' COM use; a failure leaves them without it.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = EngineProject::forDataFolder(L"data");
    project.entryArguments = Utf8CommandLine();

    auto window = std::make_unique<EngineWindow>(project);
    if (!window->Open(L"voyalo", {10, 10}, {1280, 720})) {
        window.reset();
        return 1;
    }
    window->SetQuitWhenClosed(true);

    MSG message;
    // -1 is an error, not a message: looping on it would spin for ever.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    startupTrace("loop-ended");
    CoUninitialize();
    window.reset();
    startupTrace("host-ended");
    // Everything of the program has ended in order by now and its files are written; only the
    // runtime libraries' own unloading is left. That unloading runs after the system has stopped
    // every other thread wherever it was, and the C++ runtime's waited now and then for good on
    // a lock such a thread had held (seen under Wine: the window gone, the process never ending).
    // So the process ends here, with its output flushed, without unloading them.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}
