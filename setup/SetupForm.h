// The wizard window: four pages stacked in one place (welcome, licence,
// destination and options, finish) above a strip with a progress bar and
// the Back, Next and Cancel buttons. The page number alone decides what is
// shown; the idle handler applies it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "common/owned.h"
#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/form.h"

namespace stp {

// Shows the shell's folder dialog over the computer's drives and returns the
// chosen folder's path, or "" when cancelled or when the choice has no
// file-system path.
std::u16string BrowseFolder(HWND Owner, const std::u16string& Title);

// The major version of Windows the program runs on.
int WindowsMajorVersion();

// A started process, null when none was started.
struct ProcessTraits {
  static HANDLE Empty() { return nullptr; }
  static bool Valid(HANDLE h) { return h != nullptr; }
  static void Close(HANDLE h) { ::CloseHandle(h); }
};
using OwnedProcess = Owned<HANDLE, ProcessTraits>;

// Starts FileName with Parameters through the shell: its default action, no
// owner window, no working folder, shown normally. Returns the new process,
// or an empty handle when nothing was started.
OwnedProcess LaunchFile(const std::u16string& FileName, const std::u16string& Parameters);

class TForm1 : public ui::TForm {
 public:
  explicit TForm1(ui::TApplication& Application);
  // Creates the window and its controls, then runs FormCreate.
  void Create();

 private:
  void FormCreate();
  void ApplicationEvents1Idle();
  void UpdateNextCaption();
  void btnNextClick();
  void btnPrevClick();
  void btnCloseClick();
  // Destination page.
  void btnBrowseClick();
  void editSetupDirChange();
  void UpdateFreeSpace();
  // Installation run: false when it stopped short of page 4.
  bool InstallRun();
  bool ExtractPackage();
  void CreateShortcutsAndUninstallEntry();
  // The extractor's progress callback: moves the progress bar.
  void UpdateProgress(std::int32_t Percent);
  void FinishRun();

  void CreateStrip();
  void CreateWelcomePage();
  void CreateLicencePage();
  void CreateFolderPage();
  void CreateFinishPage();
  void CreateHeader(ui::TPanel& Page, ui::TPanel& Header, ui::TLabel& Title,
                    const std::u16string& Caption, ui::TImage& Picture, ui::TBevel& Line);

  // Fonts of the page tables: the window's default, its bold form, and the
  // two "宋体" sizes of the welcome, destination and finish texts.
  ui::TFont fontTahoma;
  ui::TFont fontTahomaBold;
  ui::TFont fontLarge;
  ui::TFont fontBody;

  ui::TApplicationEvents ApplicationEvents1;

  // Declared in tab order, parents before their children.
  ui::TButton btnNext;

  ui::TPanel pnlStep1;
  ui::TImage Image1;
  ui::TLabel lblWelcom, lblVersion, Label1, Label6, Label3, Label2;

  ui::TPanel pnlStep3;
  ui::TPanel Panel4;
  ui::TLabel lblFolder;
  ui::TImage Image3;
  ui::TBevel Bevel3;
  ui::TLabel lblSetupToFolder, lblVersion3, Label11, Label9;
  ui::TGroupBox gbFolder;
  ui::TEdit editSetupDir;
  ui::TButton btnBrowse;
  ui::TLabel lblNeedSize, lblFreeSize;
  ui::TCheckBox chkSCOnDesktop, chkSCOnQuick;

  ui::TPanel pnlStep2;
  ui::TPanel Panel3;
  ui::TLabel lblLicense;
  ui::TImage Image2;
  ui::TBevel Bevel2;
  ui::TMemo Memo2;
  ui::TLabel lblAgreement;

  ui::TPanel pnlStep4;
  ui::TLabel lblSetupOk, lblVersion2, Label8;
  ui::TCheckBox chkRunOnExit;

  ui::TButton btnPrev;
  ui::TButton btnClose;
  ui::TProgressBar ProgressBar1;
  ui::TBevel Bevel1;

  std::u16string FSetupDir;     // target folder, ends with a backslash once set
  int FPageNo = 1;              // 1 to 4
  std::u16string FFixedDrives;  // letters of the fixed drives, taken once
};

}  // namespace stp
