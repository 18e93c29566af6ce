// Basic types, handles and structures of the platform API, declared by us
// under the names the converter calls them by.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPINT = INT*;
using LPLONG = LONG*;
// Wide text is UTF-16, as on the original, whatever the C library's wchar_t is.
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using HRESULT = std::int32_t;
using COLORREF = DWORD;
using ATOM = WORD;

// Message parameters are pointer-sized, as on the 64-bit platform, because
// several messages carry pointers inside one process. Values that travel
// between processes are checked at the boundary.
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define CALLBACK
#define WINAPI
#define APIENTRY

// Distinct handle types keep a window from being passed where a menu is wanted.
#define LUMO_DECLARE_HANDLE(name) \
    struct name##__;              \
    using name = name##__*
LUMO_DECLARE_HANDLE(HWND);
LUMO_DECLARE_HANDLE(HMENU);
LUMO_DECLARE_HANDLE(HINSTANCE);
LUMO_DECLARE_HANDLE(HKEY);
LUMO_DECLARE_HANDLE(HDC);
LUMO_DECLARE_HANDLE(HGDIOBJ_);
LUMO_DECLARE_HANDLE(HPEN);
LUMO_DECLARE_HANDLE(HBRUSH);
LUMO_DECLARE_HANDLE(HFONT);
LUMO_DECLARE_HANDLE(HBITMAP);
LUMO_DECLARE_HANDLE(HRGN);
LUMO_DECLARE_HANDLE(HICON);
LUMO_DECLARE_HANDLE(HRSRC);
LUMO_DECLARE_HANDLE(HGLOBAL_);
#undef LUMO_DECLARE_HANDLE
using HANDLE = void*;
using HGDIOBJ = void*;
using HGLOBAL = void*;
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using FARPROC = void (*)();

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// A window handle is a 32-bit number that names the same window in every
// process of the session; these convert between the handle and that number.
inline std::uint32_t HandleToWindowNumber(HWND h)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}
inline HWND WindowNumberToHandle(std::uint32_t n)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(n));
}

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

#define MAX_PATH 260

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#define MAKELONG(a, b) \
    (static_cast<LONG>(static_cast<WORD>(a) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#define RGB(r, g, b) \
    (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>(c))
#define GetGValue(c) (static_cast<BYTE>((c) >> 8))
#define GetBValue(c) (static_cast<BYTE>((c) >> 16))
