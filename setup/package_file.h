// The setup package on its way through the target folder: written from the
// program's resources as "Tavorin.stp", unpacked and removed again, all
// through one handle that shares the file with nobody.
//
// The installer runs elevated, and the target folder may be one that an
// unprivileged process can write to. Holding the file open without sharing
// from its creation to its removal keeps anyone else from putting other
// bytes under that name between writing the package and reading it back.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "package/package_source.h"
#include "shellutil/win_owned.h"

namespace stp {

class TPackageFile {
 public:
  // Creates FileName, writes the package resource of this program into it
  // unchanged and keeps it open. A file or link already of that name is
  // removed first and the new file is made with CREATE_NEW, so the bytes
  // never go through a link someone left there. Raises EError when the
  // resource is missing or the file cannot be made or written.
  explicit TPackageFile(const std::u16string& FileName);
  TPackageFile(const TPackageFile&) = delete;
  TPackageFile& operator=(const TPackageFile&) = delete;

  // The package, read back through the same handle.
  TPackageSource& Source() { return *FSource; }

  // Removes the file and lets go of it. It is deleted through the handle, so
  // whatever else may later be put under its name is left alone. Failures
  // are not reported. Without this call the file stays when the object ends.
  void Remove();

 private:
  std::u16string FFileName;
  OwnedFile FFile;
  std::unique_ptr<TPackageSource> FSource;  // reads through FFile
};

}  // namespace stp
