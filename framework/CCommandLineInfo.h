// The framework's standard command-line parser: what the program was asked
// to do at start, and whether a start-up screen may appear.
#pragma once

#include "framework/CString.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, FileNothing = -1 };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One argument at a time; flag is TRUE for a switch, whose leading '-'
    // or '/' is already gone; last is TRUE for the final argument.
    virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

    // Whether an argument is a switch: '-' always starts one; '/' only
    // before a switch the parser knows, because on this system '/' also
    // starts every absolute path.
    static bool IsSwitch(LPCSTR argument);

private:
    void parseSwitch(LPCSTR name);
    void parseValue(LPCSTR value);
    void parseLast(BOOL last);
};
