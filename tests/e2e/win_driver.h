// Drives a Windows program from outside as a user (or a screen reader)
// would: finds its windows and controls by class and caption, reads their
// text and state, clicks buttons and types into boxes, and waits for the
// program to react.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shellutil/win_owned.h"

namespace stp::e2e {

// A started program; the handle is closed with the object.
struct TProcess {
  OwnedFile handle;
  DWORD id = 0;
};

// Environment changes for a started program: a value replaces the
// variable, nullopt removes it.
using TEnvironmentChanges = std::map<std::u16string, std::optional<std::u16string>>;

TProcess StartProgram(const std::u16string& exe, const std::u16string& arguments = u"",
                      const TEnvironmentChanges& environment = {});
// The exit code, or nullopt when the program is still running after the
// timeout.
std::optional<DWORD> WaitForExit(const TProcess& process, DWORD timeoutMs);
// Ends a program that a failed check left running.
void KillProgram(const TProcess& process);

// Polls the condition until it holds or the timeout has passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000);
// Gives the program time to reach its next idle moment.
void Settle();

// Top-level windows of a process (visible or not) of the class, "" for any.
std::vector<HWND> TopWindows(DWORD processId, const std::u16string& className = u"");
HWND WaitForTopWindow(DWORD processId, const std::u16string& className, DWORD timeoutMs = 20000);

std::u16string ClassName(HWND wnd);
// The text as the control itself reports it (WM_GETTEXT), which also works
// for edit boxes of another process.
std::u16string Text(HWND wnd);
// Shown on the screen: the window and all its parents are visible.
bool Shown(HWND wnd);
bool Enabled(HWND wnd);

// Every descendant window, in the order EnumChildWindows gives.
std::vector<HWND> Descendants(HWND root);
// The first descendant of the class ("" for any) whose text is exactly
// caption, or null.
HWND FindControl(HWND root, const std::u16string& className, const std::u16string& caption);
HWND FindControlIf(HWND root, const std::function<bool(HWND)>& predicate);

// Presses a button without waiting for its handler, which may open a modal
// window.
void Click(HWND button);
// Replaces the text of an edit box, as typing over it would.
void SetText(HWND edit, const std::u16string& text);
// Makes the window the one that takes keyboard input.
bool BringToFront(HWND wnd);
// Presses and releases a key through the system's input queue, with Alt
// held when asked, as the keyboard would.
void PressKey(WORD virtualKey, bool withAlt = false);
// The control with the keyboard focus in the window's thread.
HWND FocusOf(HWND wnd);

// Asks a window to close, as its title-bar close box does.
void RequestClose(HWND wnd);

}  // namespace stp::e2e
