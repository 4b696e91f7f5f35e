// The information message box of the wizard, and the application title it
// falls back to for its caption.
#pragma once

#include <string>

namespace stp {

// Shows a modal box with Message, an OK button and the information icon,
// owned by the program's active window; the program's other visible windows
// are disabled while it is open. An empty Caption means the application
// title.
void ShowInfoBox(const std::u16string& Message, const std::u16string& Caption = u"");

// The program's title (set once by the entry), the default caption of its
// message boxes.
void SetApplicationTitle(const std::u16string& Title);
const std::u16string& ApplicationTitle();

}  // namespace stp
