/*
 * Creates and runs a native top-level window and routes its messages to a C++ object. Open passes
 * the object to the window procedure, which stores it with the window and sends later messages to
 * the virtual HandleMessage. Destruction can start from Teardown or from the system; both call
 * OnClosing, so overrides must bear being called twice. A count of live objects decides when the
 * shared window class is unregistered.
 */
#include "win32_window.h"

#include "engine/voyalo_engine.h"
#include "host_utils.h"

#include <cmath>

namespace {
constexpr wchar_t kClassName[] = L"VOYALO_HOST_WINDOW";
constexpr int kIconResource = 101;
// Not in every SDK's headers.
constexpr UINT kDwmColorizationColorChanged = 0x0320;
constexpr UINT kDpiChanged = 0x02E0;

// Live window objects: the class goes when the last one does.
int g_liveWindows = 0;

class WindowClass {
public:
    static WindowClass& instance() {
        // Lives until the process ends: a window may still be torn down during static destruction.
        static WindowClass* holder = new WindowClass;
        return *holder;
    }

    // Registers the class on first use. A failed registration leaves the flag false, so the next
    // Open tries again.
    const wchar_t* name(WNDPROC procedure) {
        if (!m_registered) {
            WNDCLASSW windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpszClassName = kClassName;
            windowClass.lpfnWndProc = procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            m_registered = RegisterClassW(&windowClass) != 0;
        }
        return kClassName;
    }

    void unregister() {
        // Refused while a window of the class still exists (during its own WM_DESTROY): then the
        // class stays marked, and the next attempt, after DestroyWindow, takes it away.
        if (m_registered && UnregisterClassW(kClassName, GetModuleHandleW(nullptr)))
            m_registered = false;
    }

private:
    bool m_registered = false;
};

// Rounds towards zero: 10 at scale 1.25 is 12.5 and becomes 12.
int scaled(int value, double scale) {
    return int(std::trunc(value * scale));
}
} // namespace

Win32Window::Win32Window() {
    ++g_liveWindows;
}

Win32Window::~Win32Window() {
    // Counted down before Teardown, which unregisters the class only when it finds the count at 0.
    --g_liveWindows;
    Teardown();
}

const wchar_t* Win32Window::ClassName() {
    return kClassName;
}

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size) {
    Teardown();

    const wchar_t* className = WindowClass::instance().name(&Win32Window::WindowProcedure);

    const POINT point{origin.x, origin.y};
    const HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    // At 144 DPI the scale is 1.5, so 1280 by 720 at (10, 10) becomes 1920 by 1080 at (15, 15).
    const double scale = VoyaloMonitorDpi(monitor) / 96.0;

    const HWND window =
        CreateWindowExW(0, className, title.c_str(), WS_OVERLAPPEDWINDOW, scaled(origin.x, scale),
                        scaled(origin.y, scale), scaled(size.width, scale), scaled(size.height, scale),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // The member m_window was already set during WM_NCCREATE, so only the local result is tested
    // here.
    if (!window)
        return false;

    ApplyTitleBarTheme(window);
    return OnOpened();
}

bool Win32Window::Reveal() {
    return m_window && ShowWindow(m_window, SW_SHOWNORMAL) != 0;
}

void Win32Window::Teardown() {
    OnClosing();
    if (m_window) {
        // Sends WM_DESTROY before it returns, so HandleMessage runs inside this call and OnClosing
        // is called a second time.
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (g_liveWindows == 0)
        WindowClass::instance().unregister();
}

void Win32Window::EmbedContent(HWND content) {
    m_content = content;
    SetParent(content, m_window);
    const RECT frame = ClientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content);
}

void Win32Window::SetQuitWhenClosed(bool quitWhenClosed) {
    m_quitWhenClosed = quitWhenClosed;
}

RECT Win32Window::ClientArea() const {
    RECT frame{};
    GetClientRect(m_window, &frame);
    return frame;
}

bool Win32Window::OnOpened() {
    return true;
}

void Win32Window::OnClosing() {}

// WM_NCCREATE carries the object given to CreateWindowExW. Messages that arrive before it find no
// object stored and get the system's default handling.
LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));

        // Scaled caption and borders on the first Windows 10 releases' per-monitor mode; later
        // systems do it by themselves and older ones lack the function.
        if (HMODULE user32 = LoadLibraryW(L"User32.dll")) {
            using EnableFunction = BOOL(WINAPI*)(HWND);
            if (auto enable = reinterpret_cast<EnableFunction>(
                    reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
                enable(window);
            FreeLibrary(user32);
        }
        // Set before CreateWindowExW returns, so messages handled during creation can already use
        // the handle, as ClientArea does.
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so a Teardown reached from OnClosing does not destroy the same window
        // again.
        m_window = nullptr;
        OnClosing();
        if (g_liveWindows == 0)
            WindowClass::instance().unregister();
        if (m_quitWhenClosed)
            PostQuitMessage(0);
        return 0;
    case kDpiChanged: {
        // The system suggests a rectangle for the new DPI; taking it changes the size, and WM_SIZE
        // then refits the content.
        const auto suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (m_content) {
            const RECT frame = ClientArea();
            MoveWindow(m_content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                       TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        // Activation gives the focus to the frame, so it is handed on to the content, which would
        // otherwise get no keys.
        if (m_content)
            SetFocus(m_content);
        return 0;
    case kDwmColorizationColorChanged:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
