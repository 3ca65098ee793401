// Files and folders of the device namespace (see device.h for the paths).
//
// Names are found whatever their case. The read-only attribute is kept in
// the host file's write permission bits and enforced by these calls
// themselves (a superuser would otherwise still write). A folder named
// "Storage Card" in the root is the device's storage card: it reports
// FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, like a mounted card.
// Share modes are accepted and not enforced.
#pragma once

#include "platform/time.h"
#include "platform/types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD FILE_SHARE_WRITE = 2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

constexpr int MAX_PATH = 260;

// The folder names of the device's storage cards, as found in the root.
inline constexpr const WCHAR* STORAGE_CARD_NAME = u"Storage Card";

// Opens or creates a file. The creation dispositions above; with CREATE_ALWAYS
// or OPEN_ALWAYS on an existing file the call succeeds and sets the last error
// to ERROR_ALREADY_EXISTS. A read-only file cannot be opened for writing or
// replaced (ERROR_ACCESS_DENIED). FILE_ATTRIBUTE_READONLY in flags makes a
// newly created file read-only; the new handle keeps its write access.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                   HANDLE templ);
// Reads up to toRead bytes; at the end of the file it succeeds with *read 0.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
// Returns the low 32 bits of the new position (the high ones in *distanceHigh
// when given); INVALID_SET_FILE_POINTER with the last error set on failure.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* high);
// Cuts or extends the file to the current position.
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
// Closes a handle of any kind (file, find, event, mutex, thread, process).
BOOL CloseHandle(HANDLE handle);

BOOL DeleteFileW(LPCWSTR path);
// Moves or renames a file or folder; fails with ERROR_ALREADY_EXISTS when the
// target exists, unless it is the same file named in another case.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
// MoveFileW; with MOVEFILE_REPLACE_EXISTING a file takes the place of an
// existing file at once (a read-only one is refused with
// ERROR_ACCESS_DENIED), and with MOVEFILE_WRITE_THROUGH the change of the
// folder is on the disk when the call returns.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
// Copies contents, read-only attribute and last-write time. Refuses to copy a
// file onto itself (ERROR_SHARING_VIOLATION), also when the two names differ
// in case only. The target is replaced whole or left as it was.
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
BOOL CreateDirectoryW(LPCWSTR path, void* security);
BOOL RemoveDirectoryW(LPCWSTR path);

DWORD GetFileAttributesW(LPCWSTR path);
// Only FILE_ATTRIBUTE_READONLY is kept, and only for files; the other bits
// are accepted and ignored.
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    WCHAR cFileName[MAX_PATH];
};

// The pattern's last component may hold the wildcards * and ?, matched
// whatever the case ("*.*" matches every name). Entries come in
// case-insensitive name order, without "." and "..". No match:
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when
// the folder is missing).
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);

// Test hook: the nth of the points named from now on fails as a failing
// device would (the call fails, the last error set; a failed write has
// written part of its bytes), or, with FILE_FAULT_END_PROCESS, the process
// is killed there (SIGKILL) before the point's work is done. The points are
// those of files and registry hives: their writes (WriteFile, copies,
// hives), flushes (FlushFileBuffers, the close of a handle that wrote, the
// syncs of copies and hives) and renames (MoveFileW, MoveFileExW, copies,
// hives). Only points on a host path holding pathPart (ASCII letters in any
// case; null or empty: any file) count. One fault at a time: a new call
// replaces it, nth 0 removes it, and it is gone once it struck. Nothing
// calls this but tests; the test probe (window.h) reaches it in a program.
constexpr DWORD FILE_FAULT_WRITE = 0x1;
constexpr DWORD FILE_FAULT_FLUSH = 0x2;
constexpr DWORD FILE_FAULT_RENAME = 0x4;
constexpr DWORD FILE_FAULT_END_PROCESS = 0x100;
BOOL InjectFileFault(DWORD points, UINT nth, LPCWSTR pathPart);
