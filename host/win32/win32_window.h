#pragma once

#include <windows.h>

#include <string>

// A top-level window of the host: created hidden at a DPI-scaled geometry, its title bar in the
// user's light or dark mode, and one child window as its content, kept filling the client area.
class Win32Window {
public:
    // Logical units: 96 DPI is scale 1.
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the native window, hidden, at origin and size scaled by the DPI of the monitor
    // nearest the origin; then OnOpened decides.
    bool Open(const std::wstring& title, const Point& origin, const Size& size);
    // Shows the window in its normal state; true when it was visible before.
    bool Reveal();
    // OnClosing, then destroys the native window.
    void Teardown();
    // Makes `content` the child that fills the client area and has the keyboard focus.
    void EmbedContent(HWND content);
    // Posts the quit message when the native window is destroyed.
    void SetQuitWhenClosed(bool quitWhenClosed);
    RECT ClientArea() const;

    HWND WindowHandle() const { return m_window; }
    HWND Content() const { return m_content; }

    // The window class all host windows share, registered while one of them is open.
    static const wchar_t* ClassName();

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnOpened();
    virtual void OnClosing();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_content = nullptr;
};
