// The application library for the Windows host's tests: it writes the arguments its entry point
// receives, each followed by a NUL byte, to the file named by VOYALO_TEST_ARGUMENTS_FILE, and
// refuses to start when VOYALO_TEST_APP_REFUSES is set.

#include <windows.h>

#include <cstdio>
#include <cstring>

extern "C" __declspec(dllexport) bool voyalo_app_main(int argc, const char* const* argv) {
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"VOYALO_TEST_ARGUMENTS_FILE", path, MAX_PATH) > 0) {
        if (FILE* file = _wfopen(path, L"wb")) {
            for (int i = 0; i < argc; ++i)
                std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
            std::fclose(file);
        }
    }
    return GetEnvironmentVariableW(L"VOYALO_TEST_APP_REFUSES", nullptr, 0) == 0;
}
