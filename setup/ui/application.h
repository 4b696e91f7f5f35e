// The application object: title, message loop with an idle event, pending
// message processing and message boxes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace stp::ui {

class TForm;
class TApplicationEvents;

class TApplication {
 public:
  // Registers the common controls the layer uses (the progress bar).
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  const std::u16string& Title() const { return title_; }
  void SetTitle(const std::u16string& title) { title_ = title; }

  // Borrowed; closing the main form ends the message loop.
  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* form) { mainForm_ = form; }

  // Shows the main form and runs the message loop until it is closed. Each
  // time the queue has been emptied the idle event is raised once, then the
  // loop waits for the next message.
  void Run();
  // Handles every message already waiting, then returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // A modal message box owned by the main form; an empty caption means the
  // application title.
  int MessageBox(const std::u16string& text, const std::u16string& caption, UINT flags);
  void ShowException(const std::u16string& message);

 private:
  friend class TApplicationEvents;
  bool ProcessMessage();
  void Idle();

  std::u16string title_;
  TForm* mainForm_ = nullptr;
  std::vector<TApplicationEvents*> hooks_;  // borrowed
  bool terminated_ = false;
};

// Delivers the application's events to a form's handler, as long as it
// lives.
class TApplicationEvents {
 public:
  explicit TApplicationEvents(TApplication& application);
  ~TApplicationEvents();
  TApplicationEvents(const TApplicationEvents&) = delete;
  TApplicationEvents& operator=(const TApplicationEvents&) = delete;

  // Raised once each time the message queue has been emptied.
  std::function<void()> OnIdle;

 private:
  TApplication& application_;
};

}  // namespace stp::ui
