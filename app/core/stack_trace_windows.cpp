#include "stack_trace.h"

#include <QFileInfo>

#include <windows.h>

QString currentStackTrace() {
    // Without debugging symbols in the program, a frame is named by its module and the offset in it,
    // which addr2line turns into a line of source on the build machine.
    void* frames[64];
    const USHORT count = CaptureStackBackTrace(1, 64, frames, nullptr);
    QString text;
    for (USHORT i = 0; i < count; ++i) {
        HMODULE module = nullptr;
        wchar_t name[MAX_PATH] = {};
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(frames[i]), &module))
            GetModuleFileNameW(module, name, MAX_PATH);
        const quintptr offset = quintptr(frames[i]) - quintptr(module);
        text += QStringLiteral("#%1 %2+0x%3\n")
                    .arg(i)
                    .arg(QFileInfo(QString::fromWCharArray(name)).fileName())
                    .arg(offset, 0, 16);
    }
    return text;
}
