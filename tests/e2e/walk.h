// The wizard walked once from start to finish as a user would, for the
// main job of the build (scripts/run-installer.sh), and a report of what an
// installation left on the machine.
#pragma once

#include <string>

namespace stp::e2e {

// Starts Config().setupExe, photographs each page, installs into Folder
// (the proposed folder when empty), finishes with the program started,
// photographs and closes it, then reports. 0 when all went as it should.
int WalkWizard(const std::u16string& Folder);

// Prints, in UTF-8, where the product is installed according to its
// uninstall entry, the files there with their sizes, the entry's values and
// the shortcuts. 0 when an installation is there and complete.
int ReportInstallation();

}  // namespace stp::e2e
