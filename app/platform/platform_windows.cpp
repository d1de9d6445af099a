#include "platform.h"

#include "path_inside.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

QString folderOfLibraryHolding(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return {};
    wchar_t name[32768];
    const DWORD length = GetModuleFileNameW(module, name, DWORD(std::size(name)));
    if (length == 0 || length >= std::size(name))
        return {};
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(name, int(length)))).absolutePath();
}

long long monotonicNanoseconds() {
    LARGE_INTEGER frequency{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // In two steps: counter * 10^9 would overflow after a few days of uptime at 10 MHz.
    const long long seconds = now.QuadPart / frequency.QuadPart;
    const long long rest = now.QuadPart % frequency.QuadPart;
    return seconds * 1000000000LL + rest * 1000000000LL / frequency.QuadPart;
}

void returnLargeBlocksWhenFreed() {
    // The Windows heap maps blocks of more than 512 KiB (64-bit) by themselves and unmaps them when
    // freed: nothing to set.
}

namespace {

struct Handle {
    HANDLE value;
    ~Handle() {
        if (value != INVALID_HANDLE_VALUE)
            CloseHandle(value);
    }
};

HANDLE openShared(const QString& path, DWORD access) {
    return CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file on a disk that is not a folder: pipes, consoles and devices ("NUL", "\\.\pipe\x") are not.
bool isDiskFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool isRegularFileInside(const QString& path, const QString& folder) {
    // No access asked: only the file's kind is read.
    const Handle file{openShared(path, 0)};
    return file.value != INVALID_HANDLE_VALUE && isDiskFile(file.value) && staysInside(path, folder);
}

LocalFileRead readRegularFile(const QString& path, qint64 maxBytes, const QString& folder) {
    using Outcome = LocalFileRead::Outcome;
    const Handle file{openShared(path, GENERIC_READ)};
    if (file.value == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Outcome::Missing
                                                                                : Outcome::Unreadable,
                {}};
    }
    if (!isDiskFile(file.value) || !staysInside(path, folder))
        return {Outcome::NotRegular, {}};
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.value, buffer, sizeof buffer, &got, nullptr))
            return {Outcome::Unreadable, {}};
        if (got == 0)
            break;
        // The cap holds while reading, whatever size the file reports.
        if (content.size() + qint64(got) > maxBytes)
            return {Outcome::TooLarge, {}};
        content.append(buffer, qsizetype(got));
    }
    return {Outcome::Read, std::move(content)};
}
