// Entry of setup.exe: refuses to run beside the application it installs,
// then shows the wizard until its window is closed. Arguments are ignored.
#include <ole2.h>
#include <windows.h>

#include <cstdlib>

#include "common/errors.h"
#include "common/text.h"
#include "setup/SetupForm.h"
#include "setup/product.h"
#include "setup/ui/application.h"
#include "shellutil/info_box.h"

namespace {

// OLE for the main thread for the whole run: the folder dialog and the
// shell link object need a single-threaded apartment.
class OleSession {
 public:
  OleSession() : ok_(SUCCEEDED(::OleInitialize(nullptr))) {}
  ~OleSession() {
    if (ok_) ::OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;

 private:
  bool ok_;
};

}  // namespace

// The toolkit's default terminate handler demangles the type of the
// exception for a console message nobody sees in a GUI program, and drags
// the demangler (some 50 KB) into the installer. Ending is all it must do.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  OleSession ole;

  if (::FindWindowW(stp::kAppWindowClass, stp::kAppWindowTitle)) {
    ::MessageBoxW(nullptr, L"青禾绘板正在运行，请先退出后再进行安装。",
                  stp::AsWide(std::u16string(stp::kApplicationTitle)), MB_OK);
    return 0;
  }

  stp::ui::TApplication application;
  application.SetTitle(stp::kApplicationTitle);
  stp::SetApplicationTitle(stp::kApplicationTitle);
  try {
    stp::TForm1 form(application);
    application.SetMainForm(&form);
    form.Create();
    application.Run();
    application.SetMainForm(nullptr);
  } catch (const stp::EError& e) {
    // Only a wizard that could not be built gets here; its form is gone.
    application.SetMainForm(nullptr);
    application.MessageBox(e.Message(), u"", MB_OK | MB_ICONERROR);
    return 1;
  }
  return 0;
}
