// Tavorin.exe, the 青禾绘板 picture editor.
#include <objbase.h>
#include <windows.h>

#include "common/text.h"
#include "sample/tavorin/main_window.h"
#include "sample/tavorin/palette.h"

namespace {

// Folder of this program, ending with a backslash.
std::u16string ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::u16string folder = stp::FromWide(path);
  return folder.substr(0, folder.rfind(u'\\') + 1);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // The imaging codecs and the file dialog want a single-threaded apartment.
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  int exitCode = 0;
  {
    tavorin::TMainWindow window(tavorin::LoadPalette(ProgramFolder() + u"Palettes\\Default.txt"));
    window.Create(showCommand);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    exitCode = static_cast<int>(msg.wParam);
  }
  ::CoUninitialize();
  return exitCode;
}
