/*
 * Gathers the host's small Windows services: UTF-8 arguments, a debug console and the title bar's
 * theme. The command line is split by the system and each argument goes through the strict UTF-16
 * conversion. The theme is read from the registry on each call, so calling again follows a changed
 * setting.
 */
#include "host_utils.h"

#include "engine/voyalo_engine.h"

#include <dwmapi.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

namespace {
// Longer arguments cannot come from a Windows command line, which is capped at this length.
constexpr int kMaxUnits = 32767;
// DWMWA_USE_IMMERSIVE_DARK_MODE, named in SDKs from Windows 11's on only.
constexpr DWORD kUseImmersiveDarkMode = 20;
} // namespace

std::string Utf16ToUtf8(const wchar_t* text) {
    if (!text)
        return {};
    // The explicit count leaves the terminator out of the measured length: one unit of "é" gives 2
    // bytes. An empty text measures as 0 and returns just below.
    const int units = int(wcsnlen(text, kMaxUnits));
    // Strict: an unpaired surrogate fails instead of turning into U+FFFD.
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string result(std::size_t(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, result.data(), length, nullptr,
                            nullptr) != length)
        return {};
    return result;
}

std::vector<std::string> Utf8CommandLine(const wchar_t* commandLine) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return {};
    // An argument that cannot be converted stays in the list as an empty string, so later ones
    // keep their positions.
    std::vector<std::string> result;
    // The first one is the program's own path.
    for (int i = 1; i < count; ++i)
        result.push_back(Utf16ToUtf8(arguments[i]));
    // The system returns the pointers and their texts as one block, so one call frees both.
    LocalFree(arguments);
    return result;
}

std::vector<std::string> Utf8CommandLine() {
    return Utf8CommandLine(GetCommandLineW());
}

void OpenDebugConsole() {
    if (!AllocConsole())
        return;
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    VoyaloEngineResyncOutputStreams();
}

void ApplyTitleBarTheme(HWND window, SetWindowAttributeFunction setWindowAttribute) {
    DWORD light = 0;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
        return;
    // The attribute is also set for the light theme, as FALSE, so a window that was dark turns
    // light again.
    const BOOL dark = light == 0;
    setWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

void ApplyTitleBarTheme(HWND window) {
    ApplyTitleBarTheme(window, &DwmSetWindowAttribute);
}
