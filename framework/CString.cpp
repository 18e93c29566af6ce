/*
 * Implements CString on a std::string. Null text pointers read as empty throughout, and indexes
 * and counts are clamped or ignored instead of failing. Format measures the text with one
 * vsnprintf pass and writes it with a second. LoadString reads the program's string table through
 * AfxFindString.
 */
#include "framework/CString.h"

#include "framework/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// A null text reads as the empty string, as the original's conversions do.
const char* orEmpty(LPCSTR text)
{
    return text ? text : "";
}

// clamp(7, 0, 5) is 5. When high is below low, the result is low.
int clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

CString::CString(LPCSTR text)
    : m_text(orEmpty(text))
{
}

// The text must hold at least length characters, and embedded zeros are kept. A zero or negative
// length gives an empty string.
CString::CString(LPCSTR text, int length)
    : m_text(text && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string())
{
}

// A negative repeat gives an empty string.
CString::CString(char ch, int repeat)
    : m_text(static_cast<std::size_t>(std::max(repeat, 0)), ch)
{
}

CString& CString::operator=(LPCSTR text)
{
    m_text = orEmpty(text);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? m_text[static_cast<std::size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_text[static_cast<std::size_t>(index)] = ch;
}

// Grows the string but never shrinks it. The pointer stays valid until the length next changes.
LPSTR CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(static_cast<std::size_t>(minLength));
    return m_text.data();
}

LPSTR CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

// With -1 the length runs up to the first zero in the buffer, or the whole buffer if it has none.
// A length past the current one is cut to it, so this never grows the string: GetBuffer(10),
// writing "abc" and then ReleaseBuffer() gives length 3.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(::strnlen(m_text.data(), m_text.size()));
    m_text.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    va_list measure;
    // The list is copied because vsnprintf consumes it; this first pass, with a null buffer, only
    // returns the length needed.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, orEmpty(format), measure);
    va_end(measure);
    // A format error leaves the string empty.
    if (length < 0) {
        m_text.clear();
        return;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    // The size plus 1 leaves room for the terminator that std::string keeps past its size.
    std::vsnprintf(text.data(), text.size() + 1, orEmpty(format), args);
    m_text = std::move(text);
}

BOOL CString::LoadString(UINT id)
{
    const char* text = AfxFindString(id);
    m_text = orEmpty(text);
    return text != nullptr;
}

CString CString::Left(int count) const
{
    return CString(m_text.c_str(), clamp(count, 0, GetLength()));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = clamp(first, 0, GetLength());
    // "hello".Mid(3, 10) clamps the count to 2 and gives "lo"; Mid(9) clamps first to 5 and gives
    // an empty string.
    count = clamp(count, 0, GetLength() - first);
    return CString(m_text.c_str() + first, count);
}

CString CString::Right(int count) const
{
    count = clamp(count, 0, GetLength());
    // "hello".Right(3) starts at index 2 and gives "llo".
    return CString(m_text.c_str() + GetLength() - count, count);
}

int CString::Find(char ch, int start) const
{
    // A start equal to the length returns -1 here, while the substring Find below accepts it, so
    // an empty sub is found at the end.
    if (start < 0 || start >= GetLength())
        return -1;
    const auto at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    const auto at = m_text.find(orEmpty(sub), static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCSTR chars) const
{
    const auto at = m_text.find_first_of(orEmpty(chars));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    const auto at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Compare(LPCSTR other) const
{
    return std::strcmp(m_text.c_str(), orEmpty(other));
}

int CString::CompareNoCase(LPCSTR other) const
{
    return ::strcasecmp(m_text.c_str(), orEmpty(other));
}

void CString::MakeUpper()
{
    for (char& c : m_text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower()
{
    for (char& c : m_text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft()
{
    auto first = std::find_if(m_text.begin(), m_text.end(), [](unsigned char c) { return !std::isspace(c); });
    m_text.erase(m_text.begin(), first);
}

void CString::TrimRight()
{
    while (!m_text.empty() && std::isspace(static_cast<unsigned char>(m_text.back())))
        m_text.pop_back();
}

void CString::Trim()
{
    TrimRight();
    TrimLeft();
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_text)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

int CString::Replace(LPCSTR from, LPCSTR to)
{
    const std::string needle = orEmpty(from);
    const std::string replacement = orEmpty(to);
    // An empty needle changes nothing, which also keeps the loop below from running forever.
    if (needle.empty())
        return 0;
    int count = 0;
    // Searching resumes after the inserted replacement, so text the replacement brings in is not
    // replaced again: "a" by "aa" in "aa" gives "aaaa" and a count of 2.
    for (std::size_t at = m_text.find(needle); at != std::string::npos;
         at = m_text.find(needle, at + replacement.size())) {
        m_text.replace(at, needle.size(), replacement);
        ++count;
    }
    return count;
}

int CString::Remove(char ch)
{
    const auto before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, LPCSTR text)
{
    // A negative index inserts at the front and one past the end appends; the new length is
    // returned.
    m_text.insert(static_cast<std::size_t>(clamp(index, 0, GetLength())), orEmpty(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // erase stops at the end of the string, so Delete(3, 10) on "hello" leaves "hel". An index
    // outside the string changes nothing.
    if (index >= 0 && index < GetLength() && count > 0)
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text)
{
    m_text += orEmpty(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(LPCSTR a, const CString& b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(const CString& a, char b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(char a, const CString& b)
{
    // The char constructor's default repeat of 1 makes a one-character string.
    CString out(a);
    out += b;
    return out;
}
