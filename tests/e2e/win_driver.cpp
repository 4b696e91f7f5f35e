/*
 * Helpers for driving another process's windows from outside. They start and stop processes with a
 * chosen environment, find windows by process, class and text, and read text with timed messages
 * so that a hung target cannot block the caller. Input is sent by posting messages or through
 * SendInput. The many waits all go through WaitUntil, which polls every 50 ms.
 */
#include "tests/e2e/win_driver.h"

#include <algorithm>
#include <cwctype>

#include "common/text.h"

namespace stp::e2e {

namespace {

// Upper bound for every cross-process SendMessageTimeoutW. A hung target makes the call fail
// instead of blocking.
constexpr UINT kSendTimeoutMs = 5000;

// Compares two names case-insensitively, one character at a time with towupper, as Windows treats
// class and variable names.
bool SameName(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return std::towupper(x) == std::towupper(y); });
}

// The environment block of this process with the changes applied, sorted
// by name as Windows expects.
std::u16string EnvironmentBlock(const TEnvironmentChanges& changes) {
  // The comparator is case-insensitive, so a change to "path" replaces the inherited "Path"
  // instead of adding a second entry. It also sorts the entries the way CreateProcessW expects the
  // block to be sorted.
  std::map<std::u16string, std::u16string, bool (*)(const std::u16string&, const std::u16string&)>
      variables([](const std::u16string& a, const std::u16string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char16_t x, char16_t y) { return std::towupper(x) < std::towupper(y); });
      });
  wchar_t* block = ::GetEnvironmentStringsW();
  // The block is a sequence of NUL-terminated entries that ends with an empty entry.
  for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
    std::u16string entry = FromWide(p);
    // Entries such as "=C:=C:\x" keep their leading '='.
    auto equals = entry.find(u'=', 1);
    // Entries without a separator are dropped.
    if (equals == std::u16string::npos) continue;
    variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  ::FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : changes) {
    if (value) {
      variables[name] = *value;
    } else {
      // A nullopt change removes the variable. Erasing a name that does not exist does nothing.
      variables.erase(name);
    }
  }
  std::u16string result;
  for (const auto& [name, value] : variables) {
    result += name + u"=" + value;
    // Each entry ends with a NUL, and the extra NUL after the loop ends the block.
    result += u'\0';
  }
  result += u'\0';
  return result;
}

}  // namespace

TProcess StartProgram(const std::u16string& exe, const std::u16string& arguments,
                      const TEnvironmentChanges& environment) {
  // The exe is quoted so that paths with spaces stay one argument.
  std::u16string commandLine = u"\"" + exe + u"\"";
  if (!arguments.empty()) commandLine += u" " + arguments;
  std::u16string block = EnvironmentBlock(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CREATE_UNICODE_ENVIRONMENT is required because the block is UTF-16. The command line is passed
  // as a writable buffer because CreateProcessW may modify it.
  if (!::CreateProcessW(AsWide(exe), const_cast<wchar_t*>(AsWide(commandLine)), nullptr, nullptr,
                        FALSE, CREATE_UNICODE_ENVIRONMENT, const_cast<wchar_t*>(AsWide(block)),
                        nullptr, &startup, &info)) {
    // A failed start throws, so callers never see a TProcess without a handle.
    ThrowLastError(u"CreateProcessW", exe);
  }
  ::CloseHandle(info.hThread);
  TProcess process;
  process.handle.Reset(info.hProcess);
  process.id = info.dwProcessId;
  return process;
}

std::optional<DWORD> WaitForExit(const TProcess& process, DWORD timeoutMs) {
  // A timeout and a failed wait both give nullopt.
  if (::WaitForSingleObject(process.handle.Get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(process.handle.Get(), &code);
  return code;
}

void KillProgram(const TProcess& process) {
  // Only a process that is still running, where a zero-time wait reports WAIT_TIMEOUT, is
  // terminated, with code 99. Up to 5 s is then allowed for it to be gone.
  if (process.handle && ::WaitForSingleObject(process.handle.Get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process.handle.Get(), 99);
    ::WaitForSingleObject(process.handle.Get(), 5000);
  }
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    // The condition runs before the deadline is checked, so it is evaluated at least once even
    // with a timeout of 0, and a late success still counts.
    if (condition()) return true;
    if (::GetTickCount64() >= end) return false;
    ::Sleep(50);
  }
}

void Settle() { ::Sleep(300); }

// EnumWindows takes a plain callback, so the filter and the results travel through LPARAM in a
// local struct.
std::vector<HWND> TopWindows(DWORD processId, const std::u16string& className) {
  struct Search {
    DWORD processId;
    const std::u16string* className;
    std::vector<HWND> found;
  } search{processId, &className, {}};
  ::EnumWindows(
      [](HWND wnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(wnd, &owner);
        if (owner == s->processId &&
            (s->className->empty() || SameName(ClassName(wnd), *s->className))) {
          s->found.push_back(wnd);
        }
        // Returning TRUE lets enumeration continue over all top-level windows.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Returns the first visible matching window, or null after the timeout.
HWND WaitForTopWindow(DWORD processId, const std::u16string& className, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND wnd : TopWindows(processId, className)) {
          if (::IsWindowVisible(wnd)) {
            found = wnd;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

std::u16string ClassName(HWND wnd) {
  wchar_t name[256] = {};
  ::GetClassNameW(wnd, name, 256);
  return FromWide(name);
}

std::u16string Text(HWND wnd) {
  DWORD_PTR length = 0;
  // A failed or timed-out length query yields empty text.
  if (!::SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &length)) {
    return u"";
  }
  // One extra unit leaves room for the terminating NUL that WM_GETTEXT writes.
  std::u16string text(length + 1, u'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied);
  // The result is trimmed to what was actually copied, never more than the reported length. If the
  // second call fails, copied stays 0 and the text is empty.
  text.resize(std::min<std::size_t>(copied, length));
  return text;
}

bool Shown(HWND wnd) { return wnd && ::IsWindowVisible(wnd); }
bool Enabled(HWND wnd) { return wnd && ::IsWindowEnabled(wnd); }

// EnumChildWindows visits nested descendants as well, not just direct children.
std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> found;
  ::EnumChildWindows(
      root,
      [](HWND wnd, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(wnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND FindControlIf(HWND root, const std::function<bool(HWND)>& predicate) {
  for (HWND wnd : Descendants(root)) {
    if (predicate(wnd)) return wnd;
  }
  return nullptr;
}

HWND FindControl(HWND root, const std::u16string& className, const std::u16string& caption) {
  return FindControlIf(root, [&](HWND wnd) {
    return (className.empty() || SameName(ClassName(wnd), className)) && Text(wnd) == caption;
  });
}

// Posting instead of sending returns at once, even when the click opens a modal window.
void Click(HWND button) { ::PostMessageW(button, BM_CLICK, 0, 0); }

void SetText(HWND edit, const std::u16string& text) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(AsWide(text)),
                        SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
}

bool BringToFront(HWND wnd) {
  ::SetForegroundWindow(wnd);
  // The foreground change can be refused or delayed, so the function waits up to 5 s and reports
  // whether it happened.
  return WaitUntil([&] { return ::GetForegroundWindow() == wnd; }, 5000);
}

// The events are queued as Alt down, key down, key up, Alt up, so the press happens while Alt is
// held.
void PressKey(WORD virtualKey, bool withAlt) {
  std::vector<INPUT> inputs;
  auto key = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // A scan code is filled in alongside the virtual key because some receivers read only the scan
    // code.
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (withAlt) key(VK_MENU, false);
  key(virtualKey, false);
  key(virtualKey, true);
  if (withAlt) key(VK_MENU, true);
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Settle();
}

HWND FocusOf(HWND wnd) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Looks up the GUI state of the window's own thread and returns null when that query fails.
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(wnd, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void RequestClose(HWND wnd) { ::PostMessageW(wnd, WM_CLOSE, 0, 0); }

}  // namespace stp::e2e
