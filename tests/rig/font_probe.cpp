// Shows a window with two Chinese labels and reports where they are, so the
// rig check can capture the X screen and see whether the glyphs drew. The
// second label holds the same characters in reverse order: if the font is
// missing both draw as identical rows of boxes.
#include <windows.h>

#include <cstdio>
#include <initializer_list>

namespace {

const wchar_t kCaption1[] = L"欢迎使用 青禾绘板";
const wchar_t kCaption2[] = L"板绘禾青 用使迎欢";

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (GetTickCount() < end) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(20);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: font_probe RECTS_FILE QUIT_FILE\n");
    return 2;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"StpFontProbe";
  RegisterClassW(&wc);
  HWND main = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"安装向导", WS_POPUP | WS_VISIBLE,
                              0, 0, 480, 160, nullptr, nullptr, wc.hInstance, nullptr);
  HFONT font = CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"宋体");
  HWND labels[2];
  const wchar_t* captions[2] = {kCaption1, kCaption2};
  for (int i = 0; i < 2; ++i) {
    labels[i] = CreateWindowExW(0, L"STATIC", captions[i], WS_CHILD | WS_VISIBLE, 20,
                                20 + 60 * i, 300, 24, main, nullptr, wc.hInstance, nullptr);
    SendMessageW(labels[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  UpdateWindow(main);
  Pump(1500);

  FILE* out = _wfopen(argv[1], L"w");
  if (!out) return 1;
  for (HWND label : labels) {
    RECT r;
    GetWindowRect(label, &r);
    std::fprintf(out, "%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
  }
  // The faces the wizard asks for must exist in the prefix. An unknown face
  // is silently replaced by a default one, which may or may not have the
  // Chinese glyphs, so say which face each request really got.
  HDC dc = GetDC(main);
  for (const wchar_t* face : {L"宋体", L"SimSun", L"Tahoma", L"MS Shell Dlg", L"MS Shell Dlg 2"}) {
    HFONT probe = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, face);
    HGDIOBJ old = SelectObject(dc, probe);
    wchar_t got[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, got);
    SelectObject(dc, old);
    DeleteObject(probe);
    char want8[128], got8[128];
    WideCharToMultiByte(CP_UTF8, 0, face, -1, want8, sizeof want8, nullptr, nullptr);
    WideCharToMultiByte(CP_UTF8, 0, got, -1, got8, sizeof got8, nullptr, nullptr);
    std::fprintf(out, "face\t%s\t%s\n", want8, got8);
  }
  ReleaseDC(main, dc);
  std::fclose(out);

  // Stay on screen until the capture is done (or give up after a minute).
  for (int i = 0; i < 600 && GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES; ++i) Pump(100);
  DestroyWindow(main);
  DeleteObject(font);
  return 0;
}
