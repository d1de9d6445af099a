// The Windows host's own code, run for real under Wine: text and command-line conversion, DPI
// scaling, the title-bar theme, the window procedure, the engine window with the test engine,
// and the resources of the built voyalo.exe.
//   win32_host_test [CASE]   runs every case, or the one named

#include "engine_window.h"
#include "host_utils.h"
#include "test_engine.h"
#include "win32_window.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <functional>
#include <io.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Total over the whole run: wmain compares it before and after a case to print PASS or FAIL, and
// derives the exit code from it.
int g_failures = 0;

// Quotes the text and writes double quotes and bytes outside printable ASCII as hex, so "é" in
// UTF-8 shows as \xc3\xa9. The loop variable is unsigned because a negative char would print as
// more than two hex digits.
std::string printable(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        char buffer[8];
        if (c >= 0x20 && c < 0x7f && c != '"')
            out += char(c);
        else
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c), out += buffer;
    }
    return out + "\"";
}

// Each item keeps its own quotes, so an empty argument stays visible: an empty text and x print as
// {"" "x" }.
std::string printable(const std::vector<std::string>& list) {
    std::string out = "{";
    for (const std::string& item : list)
        out += printable(item) + " ";
    return out + "}";
}

// Callers cast numbers to long long, which picks this overload and keeps both sides of a
// comparison the same type.
std::string printable(long long value) {
    return std::to_string(value);
}

std::string printable(const std::vector<long long>& list) {
    std::string out = "{";
    for (long long item : list)
        out += std::to_string(item) + " ";
    return out + "}";
}

// Only counts and prints. The case goes on after a failed check, so code that depends on the
// checked value needs its own guard.
void fail(const char* file, int line, const std::string& what) {
    ++g_failures;
    std::fprintf(stderr, "%s:%d: FAIL %s\n", file, line, what.c_str());
}

// The do-while makes the macro a single statement, so it can stand under an if without braces.
#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            fail(__FILE__, __LINE__, #condition);                                                            \
    } while (0)
// Each operand is evaluated once and bound to a reference, so calls with side effects are fine.
// The operand type needs a printable overload, and a braced list with commas needs parentheses
// around it, since the preprocessor would split it into several arguments.
#define CHECK_EQ(actual, expected, context)                                                                  \
    do {                                                                                                     \
        const auto& a_ = (actual);                                                                           \
        const auto& e_ = (expected);                                                                         \
        if (!(a_ == e_))                                                                                     \
            fail(__FILE__, __LINE__,                                                                         \
                 std::string(context) + ": " #actual " is " + printable(a_) + ", expected " +                \
                     printable(e_));                                                                         \
    } while (0)

// Runs the thread's messages until `done` holds, for at most five seconds.
bool pumpUntil(const std::function<bool()>& done) {
    // The condition is tested before the clock, so one that already holds succeeds without running
    // any message.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return false;
        MSG message;
        // Empties the queue on each turn. A WM_QUIT met here is removed like any other message, so
        // a case that wants to see it must call takeQuit instead of pumping first.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Gives up the processor between turns, which matters when the condition depends on
        // another process.
        Sleep(5);
    }
    return true;
}

// Takes a WM_QUIT out of the queue; true when there was one, with its code.
bool takeQuit(WPARAM* code) {
    MSG message;
    // The system hands out WM_QUIT only once the posted messages are used up, so those are
    // dispatched first. Cases also call this to clear a quit left by an earlier one. The code
    // stays untouched when there is none.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            *code = message.wParam;
            return true;
        }
        DispatchMessageW(&message);
    }
    return false;
}

// Ends in a backslash, ready for a file name; the cases expect voyalo.exe beside this test
// program.
std::wstring programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool classRegistered() {
    WNDCLASSEXW info{};
    // GetClassInfoExW needs the size set. The lookup uses this module's instance because window
    // classes are registered per module.
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::ClassName(), &info) != 0;
}

// A window whose content is a plain child, as the engine's view would be.
struct WindowWithContent {
    // The window is the content's parent, so destroying it destroys the content too and the struct
    // needs no destructor.
    Win32Window window;
    HWND content = nullptr;

    bool open() {
        if (!window.Open(L"test", {10, 10}, {640, 480}))
            return false;
        // Starts at 10 by 10, unlike the client area of a 640 by 480 window, so content that fills
        // the client area must have been resized.
        content = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                  window.WindowHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        window.EmbedContent(content);
        return content != nullptr;
    }
};

RECT childRectInParent(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // From screen to parent coordinates. The count of 2 treats the rectangle as two points, its
    // top left and bottom right corners.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// --- text and command line -------------------------------------------------------------------

void utf16ToUtf8() {
    // The table below holds only pointers into these strings, so they must outlive the loop. Two
    // are longer than the cap of 32767 units and one fits it exactly.
    const std::wstring longAscii(40000, L'a');
    const std::wstring longAccented(40000, L'\u00e9');
    const std::wstring exactCap(32767, L'b');
    // An unpaired surrogate empties the whole result: the text a, lone surrogate, z gives nothing,
    // not even the a. Absent and empty input give an empty text as well.
    struct Case {
        const char* name;
        const wchar_t* input;
        std::string expected;
    } cases[] = {
        {"absent", nullptr, ""},
        {"empty", L"", ""},
        {"ascii", L"Yaounde", "Yaounde"},
        {"accented", L"Yaound\u00e9", "Yaound\xc3\xa9"},
        {"surrogate pair", L"\U0001F30D", "\xf0\x9f\x8c\x8d"},
        {"unpaired high surrogate", L"a\xd800z", ""},
        {"unpaired low surrogate", L"\xdc00", ""},
        {"capped at 32767 units", longAscii.c_str(), std::string(32767, 'a')},
        {"cap counts units, not bytes", longAccented.c_str(),
         [] {
             // Each é is one UTF-16 unit but two bytes, so the capped result has 2 * 32767 = 65534
             // bytes; a cap on bytes would cut it short.
             std::string s;
             for (int i = 0; i < 32767; ++i)
                 s += "\xc3\xa9";
             return s;
         }()},
        {"exactly at the cap", exactCap.c_str(), std::string(32767, 'b')},
    };
    for (const Case& c : cases)
        CHECK_EQ(Utf16ToUtf8(c.input), c.expected, c.name);
}

void commandLineSplitting() {
    using List = std::vector<std::string>;
    // The first word is the program path and is dropped. Backslashes count specially only before a
    // quote: 2n of them give n and the quote delimits, 2n + 1 give n and a literal quote. So three
    // backslashes and a quote between a and b come out as one backslash and a quote.
    struct Case {
        const char* name;
        const wchar_t* commandLine;
        List expected;
    } cases[] = {
        {"program path only", L"voyalo.exe", {}},
        {"quoted program path skipped", L"\"C:\\Program Files\\Voyalo\\voyalo.exe\" one two", {"one", "two"}},
        {"quoted argument with spaces", L"voyalo.exe \"two words\" x", {"two words", "x"}},
        {"empty arguments kept", L"voyalo.exe \"\" x \"\"", {"", "x", ""}},
        {"backslashes not before a quote are literal",
         L"voyalo.exe C:\\dir\\ a\\\\b",
         {"C:\\dir\\", "a\\\\b"}},
        {"escaped quote", L"voyalo.exe a\\\"b", {"a\"b"}},
        {"even backslashes before a quote halve", L"voyalo.exe \"a\\\\\" b", {"a\\", "b"}},
        {"odd backslashes before a quote halve and keep it", L"voyalo.exe \"a\\\\\\\"b\" c", {"a\\\"b", "c"}},
        {"order and UTF-8",
         L"voyalo.exe Yaound\u00e9 \u65e5\u672c \U0001F30D",
         {"Yaound\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x8c\x8d"}},
        {"unpaired surrogate arrives empty", L"voyalo.exe a \xd800 b", {"a", "", "b"}},
    };
    for (const Case& c : cases)
        CHECK_EQ(Utf8CommandLine(c.commandLine), c.expected, c.name);
}

// The process's real command line, as the system gives it to a started program.
void processCommandLine() {
    // Runs this same test program again with --print-arguments, which wmain handles before any
    // case, and reads back what the child received.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A std::wstring rather than a literal, since CreateProcessW may write into the command line
    // it is given.
    std::wstring commandLine =
        L"\"" + std::wstring(self) + L"\" --print-arguments Yaound\u00e9 \"\" \"deux mots\" \u65e5\u672c";

    // The child can write to the pipe only if its handle is inheritable and CreateProcessW is told
    // to inherit handles.
    SECURITY_ATTRIBUTES inherit{};
    inherit.nLength = sizeof(inherit);
    inherit.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CHECK(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    // The read end stays in this process; the child has no use for it.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    // This copy of the write end must go before reading starts: while it is open, ReadFile would
    // not report the end of the pipe after the child exits and the loop would hang.
    CloseHandle(writeEnd);
    CHECK(started);
    std::string output;
    if (started) {
        char buffer[256];
        DWORD read = 0;
        // Read to the end before waiting for the child, because a child blocked on a full pipe
        // would not exit.
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
            output.append(buffer, read);
        CHECK(WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    // One argument a line, NUL-free since the texts are plain.
    std::vector<std::string> received;
    std::size_t start = 0;
    // Text after the last newline is dropped, and an empty line is kept as an empty argument.
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        received.push_back(output.substr(start, end - start));
    // The switch itself comes first in the list, since splitting removes only the program path.
    CHECK_EQ(received,
             (std::vector<std::string>{"--print-arguments", "Yaound\xc3\xa9", "", "deux mots",
                                       "\xe6\x97\xa5\xe6\x9c\xac"}),
             "arguments of a started process");
}

int printArguments() {
    // Bytes as they are: no CR before each line end.
    _setmode(_fileno(stdout), _O_BINARY);
    for (const std::string& argument : Utf8CommandLine())
        std::printf("%s\n", argument.c_str());
    return 0;
}

// --- DPI scaling, title bar --------------------------------------------------------------------

void dpiScaling() {
    // Position and size both scale by dpi / 96: at 120 DPI 1280 becomes 1280 * 120 / 96 = 1600 and
    // 720 becomes 900, while at 144 the position 10 becomes 15.
    struct Case {
        unsigned dpi;
        RECT expected; // left, top, right, bottom of the outer rectangle
    } cases[] = {
        {96, {10, 10, 10 + 1280, 10 + 720}},
        {120, {12, 12, 12 + 1600, 12 + 900}}, // 12.5 is cut to 12
        {144, {15, 15, 15 + 1920, 15 + 1080}},
    };
    for (const Case& c : cases) {
        // Must be set before Open, because the expected outer rectangle is checked right after it.
        testEngine().monitorDpi = c.dpi;
        Win32Window window;
        CHECK(window.Open(L"voyalo", {10, 10}, {1280, 720}));
        RECT outer{};
        GetWindowRect(window.WindowHandle(), &outer);
        const std::string context = "at " + std::to_string(c.dpi) + " DPI";
        CHECK_EQ(
            std::vector<long long>({outer.left, outer.top, outer.right, outer.bottom}),
            std::vector<long long>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}),
            context.c_str());
        // The frame and caption are part of the outer size: the client area is smaller.
        const RECT client = window.ClientArea();
        CHECK(client.right - client.left < outer.right - outer.left);
        CHECK(client.bottom - client.top < outer.bottom - outer.top);
        // Opening alone leaves the window hidden.
        CHECK(!IsWindowVisible(window.WindowHandle()));
    }
    // The engine state is shared by all cases, so the default goes back for those that follow.
    testEngine().monitorDpi = 96;
}

std::vector<std::vector<BYTE>> g_attributeCalls;
// Has the signature of DwmSetWindowAttribute, so it can be passed in its place. It stores each
// call as flat bytes, the four of the attribute number and then the value, which lets one
// comparison cover number, value and size.
HRESULT WINAPI recordAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
    std::vector<BYTE> call(reinterpret_cast<const BYTE*>(&attribute),
                           reinterpret_cast<const BYTE*>(&attribute) + 4);
    call.insert(call.end(), static_cast<const BYTE*>(value), static_cast<const BYTE*>(value) + size);
    g_attributeCalls.push_back(call);
    return S_OK;
}

void titleBarTheme() {
    const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    HKEY personalize = nullptr;
    CHECK(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &personalize,
                          nullptr) == ERROR_SUCCESS);
    const DWORD zero = 0, one = 1;
    const ULONGLONG wideZero = 0;
    // Only a 32-bit number counts. The text "0" with its terminator also takes 4 bytes, so only
    // its type tells it from a DWORD, and a 64-bit zero would read as dark if the type were
    // ignored. In both cases no attribute may be set.
    struct Case {
        const char* name;
        DWORD type; // REG_NONE: the value is absent
        const void* data;
        DWORD size;
        int expectedDark; // -1: nothing set
    } cases[] = {
        {"light off", REG_DWORD, &zero, 4, 1},          {"light on", REG_DWORD, &one, 4, 0},
        {"absent", REG_NONE, nullptr, 0, -1},           {"text instead of a number", REG_SZ, L"0", 4, -1},
        {"64-bit number", REG_QWORD, &wideZero, 8, -1},
    };
    for (const Case& c : cases) {
        // Removes the previous row's value; otherwise the absent row would still find the one
        // written before it.
        RegDeleteValueW(personalize, L"AppsUseLightTheme");
        if (c.type != REG_NONE)
            RegSetValueExW(personalize, L"AppsUseLightTheme", 0, c.type, static_cast<const BYTE*>(c.data),
                           c.size);
        g_attributeCalls.clear();
        // A null window is enough, as the recorder ignores it.
        ApplyTitleBarTheme(nullptr, &recordAttribute);
        if (c.expectedDark < 0) {
            CHECK_EQ((long long)g_attributeCalls.size(), 0LL, c.name);
        } else {
            // Attribute 20, then a 32-bit BOOL.
            const std::vector<BYTE> expected{20, 0, 0, 0, BYTE(c.expectedDark), 0, 0, 0};
            CHECK_EQ((long long)g_attributeCalls.size(), 1LL, c.name);
            // The count check above does not stop the case, so an empty list must be ruled out
            // before the first call is read.
            CHECK(g_attributeCalls.empty() || g_attributeCalls[0] == expected);
        }
    }
    RegDeleteValueW(personalize, L"AppsUseLightTheme");
    RegCloseKey(personalize);
}

// --- window procedure ----------------------------------------------------------------------

void contentFollowsTheClientArea() {
    WindowWithContent w;
    CHECK(w.open());
    HWND window = w.window.WindowHandle();
    CHECK(GetParent(w.content) == window);
    CHECK(sameRect(childRectInParent(w.content), w.window.ClientArea()));

    // The flags leave position, stacking order and activation alone, so only the size changes.
    SetWindowPos(window, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT client = w.window.ClientArea();
    // The whole window was 640 wide before, frame included, so a client area wider than 640 proves
    // the resize happened.
    CHECK(client.right > 640); // the resize took
    CHECK(sameRect(childRectInParent(w.content), client));

    // The system's suggested rectangle on a DPI change is taken as it is.
    RECT suggested{40, 50, 40 + 1000, 50 + 800};
    // The new DPI of 120 must not scale the rectangle a second time: it stays 1000 by 800 rather
    // than becoming 1250 by 1000.
    SendMessageW(window, 0x02E0, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(window, &outer);
    CHECK(sameRect(outer, suggested));
    CHECK(sameRect(childRectInParent(w.content), w.window.ClientArea()));
}

void activationFocusesTheContent() {
    WindowWithContent w;
    CHECK(w.open());
    // Moves the focus to the top-level window first, so the last check can pass only if the
    // activation message moved it to the content.
    SetFocus(w.window.WindowHandle());
    CHECK(GetFocus() != w.content);
    SendMessageW(w.window.WindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    CHECK(GetFocus() == w.content);
}

void destructionPostsQuitOnlyWhenAsked() {
    for (bool quitWhenClosed : {false, true}) {
        WPARAM code = 99;
        // Drops a quit left in the queue by an earlier case, which would otherwise be taken for
        // this window's.
        takeQuit(&code);
        Win32Window window;
        CHECK(window.Open(L"test", {10, 10}, {320, 240}));
        window.SetQuitWhenClosed(quitWhenClosed);
        // What the system does on the close button.
        SendMessageW(window.WindowHandle(), WM_CLOSE, 0, 0);
        // SendMessageW returns after the close was handled, so the handle is already cleared here
        // without pumping.
        CHECK(window.WindowHandle() == nullptr);
        // A value the window does not post, so that the 0 checked below must come from the quit
        // message.
        code = 99;
        const bool quit = takeQuit(&code);
        const std::string context = quitWhenClosed ? "quit when closed" : "kept running";
        CHECK_EQ((long long)quit, (long long)quitWhenClosed, context.c_str());
        if (quit)
            CHECK_EQ((long long)code, 0LL, context.c_str());
    }
}

void windowClassLivesWithTheWindows() {
    // Holds only if the cases before this one destroyed all their windows.
    CHECK(!classRegistered());
    {
        // Held by pointer so that each window can be destroyed at a chosen moment: the class must
        // survive the first and go with the second.
        auto first = std::make_unique<Win32Window>();
        auto second = std::make_unique<Win32Window>();
        CHECK(first->Open(L"one", {10, 10}, {320, 240}));
        CHECK(second->Open(L"two", {20, 20}, {320, 240}));
        CHECK(classRegistered());
        first.reset();
        CHECK(classRegistered());
        second.reset();
        CHECK(!classRegistered());
    }
    // A window opened after the last one went registers the class again.
    {
        Win32Window again;
        CHECK(again.Open(L"again", {10, 10}, {320, 240}));
        CHECK(again.WindowHandle() != nullptr);
        CHECK(classRegistered());
    }
    CHECK(!classRegistered());
}

// --- the engine window ---------------------------------------------------------------------

EngineProject testProject(std::vector<std::string> arguments) {
    EngineProject project = EngineProject::forDataFolder(L"data");
    project.entryArguments = std::move(arguments);
    return project;
}

void engineWindowStartsTheEngineAndShowsAfterTheFirstFrame() {
    // Clears the counters, recorded arguments and claimed message of earlier cases, which the
    // exact counts below rely on.
    testEngine() = TestEngineState{};
    WPARAM code;
    takeQuit(&code);
    {
        // An accented and an empty argument show that the list reaches the engine unchanged, with
        // nothing converted again or dropped.
        EngineWindow window(testProject({"first", "Yaound\xc3\xa9", ""}));
        CHECK(window.Open(L"voyalo", {10, 10}, {1280, 720}));
        CHECK(testEngine().applicationLibrary == L"data\\app.so");
        CHECK_EQ(testEngine().entryArguments, (std::vector<std::string>{"first", "Yaound\xc3\xa9", ""}),
                 "entry arguments");
        const RECT client = window.ClientArea();
        // The client area starts at 0, 0, so its right and bottom are the width and height.
        CHECK_EQ((long long)testEngine().viewWidth, (long long)client.right, "view width");
        CHECK_EQ((long long)testEngine().viewHeight, (long long)client.bottom, "view height");
        HWND view = window.Content();
        CHECK(view != nullptr && GetParent(view) == window.WindowHandle());
        CHECK(GetFocus() == view);
        // Hidden until the engine's frame reaches the loop.
        CHECK(!IsWindowVisible(window.WindowHandle()));
        // The test engine posts its frame message to the view, and pumping delivers it; the
        // callback it runs is what leads to the window being shown.
        CHECK(pumpUntil([&] { return IsWindowVisible(window.WindowHandle()) != 0; }));

        // The engine is offered each message first; one it handles goes no further.
        testEngine().claimedMessage = WM_USER + 7;
        // The number itself means nothing to the host; 42 coming back shows that the engine's
        // result was returned.
        testEngine().claimedResult = 42;
        CHECK_EQ((long long)SendMessageW(window.WindowHandle(), WM_USER + 7, 0, 0), 42LL, "claimed message");
        // Not claimed by the engine, so it goes on to the host, which must pass it on as one font
        // reload.
        SendMessageW(window.WindowHandle(), WM_FONTCHANGE, 0, 0);
        CHECK_EQ((long long)testEngine().fontReloads, 1LL, "font reloads");

        window.SetQuitWhenClosed(true);
        SendMessageW(window.WindowHandle(), WM_CLOSE, 0, 0);
        // The engine goes when the window closes, not when the EngineWindow object does, which is
        // still alive here.
        CHECK_EQ((long long)testEngine().liveEngines, 0LL, "engines after closing");
        CHECK(takeQuit(&code));
    }
    CHECK(!classRegistered());
}

void engineWindowWithoutAView() {
    testEngine() = TestEngineState{};
    // The test engine reads this when asked for a view controller; it then deletes the engine and
    // returns null.
    SetEnvironmentVariableW(L"VOYALO_TEST_NO_VIEW", L"1");
    {
        EngineWindow window(testProject({}));
        CHECK(!window.Open(L"voyalo", {10, 10}, {1280, 720}));
        // Creation raised the count to 1 and the failed view controller brought it back to 0, so
        // Open has no engine left to free.
        CHECK_EQ((long long)testEngine().liveEngines, 0LL, "engines after a failed view");
    }
    // Cleared so that later cases, and the programs they start with this environment, get a view
    // again.
    SetEnvironmentVariableW(L"VOYALO_TEST_NO_VIEW", nullptr);
    CHECK(!classRegistered());
}

// --- resources of the built program ---------------------------------------------------------

std::wstring versionString(const std::vector<BYTE>& info, const wchar_t* name) {
    // The block named 040904b0 holds the strings for US English in Unicode.
    std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return L"(none)";
    // The value points into the version data, so it is copied out. The (none) above differs from
    // every expected value and so counts as a mismatch.
    return std::wstring(value);
}

void programResources() {
    const std::wstring program = programFolder() + L"voyalo.exe";
    // Mapped as data for its resources only; no code of the program runs.
    HMODULE image =
        LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    CHECK(image != nullptr);
    if (!image)
        return;

#pragma pack(push, 2)
    // Packed to 2 because an entry is 14 bytes, which default alignment would pad to 16, and
    // because entries start right after the 6-byte header, where the DWORD is aligned only to 2.
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct GroupHeader {
        WORD reserved, type, count;
    };
#pragma pack(pop)
    HRSRC group = FindResourceW(image, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    CHECK(group != nullptr);
    if (group) {
        auto header = static_cast<const GroupHeader*>(LockResource(LoadResource(image, group)));
        CHECK_EQ((long long)header->count, 1LL, "icon images");
        auto entry = reinterpret_cast<const GroupEntry*>(header + 1);
        CHECK_EQ((std::vector<long long>{entry->width, entry->height, entry->bitCount}),
                 (std::vector<long long>{48, 48, 32}), "icon image");
        // The group only describes its images; the id in the entry leads to the icon resource
        // itself, whose size must match the entry.
        HRSRC icon = FindResourceW(image, MAKEINTRESOURCEW(entry->id), MAKEINTRESOURCEW(3) /* RT_ICON */);
        CHECK(icon != nullptr && SizeofResource(image, icon) == entry->bytes);
        if (icon) {
            // An icon's bitmap header gives twice the image height, for the colour rows and the
            // mask: 2 * 48 = 96.
            auto bitmap = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(image, icon)));
            CHECK_EQ((std::vector<long long>{bitmap->biWidth, bitmap->biHeight, bitmap->biBitCount}),
                     (std::vector<long long>{48, 96, 32}), "icon bitmap");
        }
    }

    HRSRC manifestResource =
        FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    CHECK(manifestResource != nullptr);
    if (manifestResource) {
        // Resource data has no terminating NUL, so the length comes from the resource size.
        const std::string manifest(
            static_cast<const char*>(LockResource(LoadResource(image, manifestResource))),
            SizeofResource(image, manifestResource));
        for (const char* needle : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
            CHECK_EQ((long long)(manifest.find(needle) != std::string::npos), 1LL, needle);
    }
    FreeLibrary(image);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
    CHECK(size > 0);
    std::vector<BYTE> info(size);
    CHECK(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    struct Field {
        const wchar_t* name;
        const wchar_t* value;
    } fields[] = {{L"FileVersion", L"0.1.0+1"},
                  {L"ProductVersion", L"0.1.0+1"},
                  {L"FileDescription", L"voyalo"},
                  {L"InternalName", L"voyalo"},
                  {L"ProductName", L"voyalo"}};
    // Calls fail directly because printable has no overload for wide strings.
    for (const Field& field : fields)
        if (versionString(info, field.name) != field.value)
            fail(__FILE__, __LINE__, "version field does not match");
}

// --- the program as a process ------------------------------------------------------------

struct ProcessWindow {
    DWORD processId;
    HWND found;
};

// Returning FALSE ends the enumeration at the first match. The class name leaves out other windows
// the process may own, and requiring visibility makes the caller wait until the program has shown
// its window.
BOOL CALLBACK findProcessWindow(HWND window, LPARAM parameter) {
    auto wanted = reinterpret_cast<ProcessWindow*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (processId == wanted->processId && std::wcscmp(className, Win32Window::ClassName()) == 0 &&
        IsWindowVisible(window)) {
        wanted->found = window;
        return FALSE;
    }
    return TRUE;
}

// The program started as from a shortcut set to "minimised": its window shows in the normal state,
// and closing it ends the program with 0.
void startedProgramShowsNormalAndExitsWithZero() {
    const std::wstring program = programFolder() + L"voyalo.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Without this flag the minimised state below would be ignored and the case would prove
    // nothing.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINIMIZED;
    PROCESS_INFORMATION process{};
    const std::wstring folder = programFolder();
    CHECK(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         folder.c_str(), &startup, &process));
    // The struct starts zeroed, so a null handle means the program did not start and there is
    // nothing to wait for.
    if (!process.hProcess)
        return;
    ProcessWindow wanted{process.dwProcessId, nullptr};
    // Windows are enumerated again on each turn, since the program's may appear at any time within
    // the five seconds.
    CHECK(pumpUntil([&] {
        EnumWindows(findProcessWindow, reinterpret_cast<LPARAM>(&wanted));
        return wanted.found != nullptr;
    }));
    if (wanted.found) {
        CHECK(!IsIconic(wanted.found));
        CHECK(!IsZoomed(wanted.found));
        // Posted rather than sent, so this test does not block on the other process while it
        // closes.
        PostMessageW(wanted.found, WM_CLOSE, 0, 0);
    }
    DWORD exitCode = 99;
    // A program that hangs, or whose window was not found and so got no WM_CLOSE, is ended after
    // ten seconds with a code other than 0, which fails the check below instead of stalling the
    // run.
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CHECK_EQ((long long)exitCode, 0LL, "exit code after closing");
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

// A process without a console gets one, and writing to the standard streams then succeeds. (Under
// Wine the streams of a process without a console already write somewhere, so whether they lead
// to the new console shows only on Windows.)
int openConsoleAndReport() {
    OpenDebugConsole();
    // The flush forces the buffered text out, so a stream that cannot be written shows up here.
    const bool printed = std::fprintf(stdout, "out\n") > 0 && std::fflush(stdout) == 0;
    const bool printedError = std::fprintf(stderr, "err\n") > 0 && std::fflush(stderr) == 0;
    // One bit for each failure: 1 for no console, 2 for standard output, 4 for standard error. An
    // exit code of 6 means that the console exists but neither stream could be written.
    return (GetConsoleWindow() ? 0 : 1) | (printed ? 0 : 2) | (printedError ? 0 : 4);
}

void debugConsole() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --open-console";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // DETACHED_PROCESS starts the child without this process's console, so one it reports must
    // have been opened by itself.
    CHECK(CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                         nullptr, &startup, &process));
    if (!process.hProcess)
        return;
    DWORD exitCode = 99;
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CHECK_EQ((long long)exitCode, 0LL, "console child");
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

struct TestCase {
    const char* name;
    void (*run)();
};
// Cases run in this order, in one process with shared state, so each must close its windows and
// undo its settings. A new case runs only once it is listed here.
const TestCase kCases[] = {
    {"utf16ToUtf8", utf16ToUtf8},
    {"commandLineSplitting", commandLineSplitting},
    {"processCommandLine", processCommandLine},
    {"dpiScaling", dpiScaling},
    {"titleBarTheme", titleBarTheme},
    {"contentFollowsTheClientArea", contentFollowsTheClientArea},
    {"activationFocusesTheContent", activationFocusesTheContent},
    {"destructionPostsQuitOnlyWhenAsked", destructionPostsQuitOnlyWhenAsked},
    {"windowClassLivesWithTheWindows", windowClassLivesWithTheWindows},
    {"engineWindowStartsTheEngineAndShowsAfterTheFirstFrame",
     engineWindowStartsTheEngineAndShowsAfterTheFirstFrame},
    {"engineWindowWithoutAView", engineWindowWithoutAView},
    {"programResources", programResources},
    {"startedProgramShowsNormalAndExitsWithZero", startedProgramShowsNormalAndExitsWithZero},
    {"debugConsole", debugConsole},
};
} // namespace

int wmain(int argc, wchar_t* argv[]) {
    // The child modes come before the case loop; there the switch would be taken for a case name
    // and end with "no such case".
    if (argc > 1 && std::wcscmp(argv[1], L"--print-arguments") == 0)
        return printArguments();
    if (argc > 1 && std::wcscmp(argv[1], L"--open-console") == 0)
        return openConsoleAndReport();
    int ran = 0;
    for (const TestCase& test : kCases) {
        if (argc > 1) {
            std::wstring wanted = argv[1];
            // The case names are plain ASCII, so widening them char by char gives the exact text
            // to compare.
            if (std::wstring(test.name, test.name + std::strlen(test.name)) != wanted)
                continue;
        }
        const int before = g_failures;
        test.run();
        std::printf("%s %s\n", g_failures == before ? "PASS" : "FAIL", test.name);
        ++ran;
    }
    // A mistyped name must not pass as a run without failures, so it exits with 2, apart from the
    // 1 for failed checks.
    if (ran == 0) {
        std::fprintf(stderr, "no such case\n");
        return 2;
    }
    std::printf("%d failure(s)\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
