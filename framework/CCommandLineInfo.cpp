/*
 * Parses the command line one argument at a time. IsSwitch decides which arguments are switches.
 * ParseParam sends switches to parseSwitch and values to parseValue, and on the last argument
 * settles the shell command and the splash flag. Values fill the file name first; the printer,
 * driver and port follow only after the print-to switch.
 */
#include "framework/CCommandLineInfo.h"

#include <strings.h>

namespace {

const char* const knownSwitches[] = {"p", "pt", "dde", "Automation", "Embedding"};

} // namespace

bool CCommandLineInfo::IsSwitch(LPCSTR argument)
{
    // A lone "-" or "/" is not a switch, so it is treated as a value.
    if (!argument || (argument[0] != '-' && argument[0] != '/') || argument[1] == '\0')
        return false;
    // Any "-name" counts as a switch; parseSwitch then ignores names it does not know.
    if (argument[0] == '-')
        return true;
    // The match ignores case: "/P" is a switch, while "/home/clip.avi" is a path.
    for (const char* name : knownSwitches)
        if (::strcasecmp(argument + 1, name) == 0)
            return true;
    return false;
}

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last)
{
    if (flag)
        parseSwitch(param);
    else
        parseValue(param);
    parseLast(last);
}

void CCommandLineInfo::parseSwitch(LPCSTR name)
{
    if (::strcasecmp(name, "pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (::strcasecmp(name, "p") == 0)
        m_nShellCommand = FilePrint;
    else if (::strcasecmp(name, "dde") == 0)
        m_nShellCommand = FileDDE;
    else if (::strcasecmp(name, "Embedding") == 0)
        m_bRunEmbedded = TRUE;
    else if (::strcasecmp(name, "Automation") == 0)
        m_bRunAutomated = TRUE;
}

void CCommandLineInfo::parseValue(LPCSTR value)
{
    // The first value is the document; print-to takes three more.
    if (m_strFileName.IsEmpty())
        m_strFileName = value;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = value;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = value;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = value;
}

void CCommandLineInfo::parseLast(BOOL last)
{
    if (!last)
        return;
    // A file name without a shell command means opening it: "prog clip.avi" ends as FileOpen,
    // while "prog -p clip.avi" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    // This is decided only at the last argument; with no arguments ParseParam never runs and
    // m_bShowSplash keeps its default TRUE.
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
