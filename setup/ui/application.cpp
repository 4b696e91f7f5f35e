/*
 * Runs the wizard's message loop. Messages for the main form and its children pass through the
 * dialog manager first. When the queue is empty, each registered TApplicationEvents gets one
 * OnIdle call before the thread sleeps in WaitMessage. Hooks join the list in their constructors
 * and leave it in their destructors. Exceptions thrown by idle handlers go to the main form.
 */
#include "setup/ui/application.h"

#include <commctrl.h>

#include <algorithm>

#include "common/text.h"
#include "setup/ui/form.h"

namespace stp::ui {

TApplication::TApplication() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&icc);
}

bool TApplication::ProcessMessage() {
  MSG msg;
  // Returns false only on an empty queue. WM_QUIT counts as handled and sets terminated_, so both
  // loops stop.
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  // Tab, the arrow keys, Enter and the Alt mnemonics go through the dialog
  // manager, which knows the controls' tab order.
  HWND main = mainForm_ ? mainForm_->Handle() : nullptr;
  if (main && (msg.hwnd == main || ::IsChild(main, msg.hwnd)) && ::IsDialogMessageW(main, &msg)) {
    return true;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::Idle() {
  // A copy: a handler may create or end hooks.
  std::vector<TApplicationEvents*> hooks = hooks_;
  for (TApplicationEvents* hook : hooks) {
    if (!hook->OnIdle) continue;
    try {
      hook->OnIdle();
    } catch (...) {
      // With no main form the exception is dropped, and the remaining hooks still run.
      if (mainForm_) mainForm_->HandleException(std::current_exception());
    }
  }
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_) {
    if (!ProcessMessage()) {
      Idle();
      if (!terminated_) ::WaitMessage();
    }
  }
}

void TApplication::Terminate() {
  // Only posts WM_QUIT. terminated_ is set when the loop takes that message out, so Run ends on a
  // later pass.
  if (!terminated_) ::PostQuitMessage(0);
}

int TApplication::MessageBox(const std::u16string& text, const std::u16string& caption,
                             UINT flags) {
  HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
  return ::MessageBoxW(owner, AsWide(text), AsWide(caption.empty() ? title_ : caption), flags);
}

void TApplication::ShowException(const std::u16string& message) {
  MessageBox(message, u"", MB_OK | MB_ICONERROR);
}

TApplicationEvents::TApplicationEvents(TApplication& application) : application_(application) {
  // The list holds raw pointers, so each TApplicationEvents must end before its TApplication.
  application_.hooks_.push_back(this);
}

TApplicationEvents::~TApplicationEvents() { std::erase(application_.hooks_, this); }

}  // namespace stp::ui
