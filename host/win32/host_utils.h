#pragma once

#include <windows.h>

#include <string>
#include <vector>

// UTF-8 form of a UTF-16 text: at most its first 32767 code units; empty when the text is absent,
// empty, or not valid UTF-16 (an unpaired surrogate).
std::string Utf16ToUtf8(const wchar_t* text);

// The process's arguments without the program's path, as UTF-8, read from the wide command line
// (never through the ANSI code page). Empty when the command line cannot be split.
std::vector<std::string> Utf8CommandLine();
// The same for a given command line, split by the system's rules.
std::vector<std::string> Utf8CommandLine(const wchar_t* commandLine);

// A console of the process's own, for a start under a debugger without a parent console.
void OpenDebugConsole();

// Dark title bar exactly when the user's "AppsUseLightTheme" is 0; nothing when it cannot be
// read as a 32-bit number.
void ApplyTitleBarTheme(HWND window);
using SetWindowAttributeFunction = HRESULT(WINAPI*)(HWND window, DWORD attribute, LPCVOID value, DWORD size);
// The same with the attribute setter given: the desktop window manager's setter is a no-op where
// there is none to draw the title bar (Wine), so the tests watch what is asked of it.
void ApplyTitleBarTheme(HWND window, SetWindowAttributeFunction setWindowAttribute);
