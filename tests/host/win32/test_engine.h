#pragma once

// The engine layer for the Windows host's tests: what the Qt engine does, with a plain child
// window as the view, so that the host's Win32 code runs for real under Wine. It loads the
// application library and runs its entry point like the real one.

#include <windows.h>

#include <string>
#include <vector>

struct TestEngineState {
    unsigned monitorDpi = 96;
    // When set, the engine handles this top-level message itself with this result.
    UINT claimedMessage = 0;
    LRESULT claimedResult = 0;

    // What the host asked for.
    std::wstring applicationLibrary;
    std::vector<std::string> entryArguments;
    int viewWidth = 0;
    int viewHeight = 0;
    int liveEngines = 0;
    int fontReloads = 0;
    std::vector<UINT> offeredMessages;
};

TestEngineState& testEngine();
