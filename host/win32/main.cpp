// The Windows host's entry: console, COM apartment, the main window, the message loop.

#include "engine_project.h"
#include "engine_window.h"
#include "host_utils.h"

#include <objbase.h>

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

    CoUninitialize();
    window.reset();
    return 0;
}
