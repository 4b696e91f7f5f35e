// ExtractSetupPackage: unpacks a setup package into the target folder, or
// the system folder for rows so marked, reporting a percentage after each
// file it writes.
//
//   ExtractSetupPackage(dir + u"Tavorin.stp", dir, u"", [&](std::int32_t p) { bar.SetPosition(p);
//   });
//
// Errors leave as the exceptions of the layer that met them (file, stream,
// table, decompression, arithmetic, unsafe path); everything the extractor
// holds is released first. Files already written stay, the file being
// written may stay partial, the package file stays in place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "package/package_source.h"

namespace stp {

// Called with the share of all unpacked bytes accounted for so far, 0-100.
using TExtractProgressEvent = std::function<void(std::int32_t Percent)>;

// Called as each row is reached (RowIndex from 0), before anything of it
// is read or written, so a tool can say which row an error came from.
using TExtractRowEvent =
    std::function<void(int RowIndex, std::u16string_view FolderText, std::u16string_view Name)>;

struct TExtractOptions {
  // The folder that "$System$" and "$Third$" rows go to. Unset: on Windows
  // the system folder; elsewhere there is none, and reaching such a row
  // raises EUnsafePathError. A separator is added when it lacks one.
  std::optional<std::u16string> SystemFolder;
  TExtractRowEvent OnRow;
  // Called as the first pass, which adds up the unpacked sizes before
  // anything is written, reaches each row; an error of that pass belongs to
  // the last row reported here.
  std::function<void(int RowIndex)> OnTotalRow;
};

// Opens PackageFileName read-only and unshared, then extracts from it.
// TargetFolder should end with a separator; one is added when it does not.
// KeyText goes unchanged to the envelope decoder; the installer passes "".
// OnProgress may be empty.
void ExtractSetupPackage(const std::u16string& PackageFileName, const std::u16string& TargetFolder,
                         const std::u16string& KeyText, const TExtractProgressEvent& OnProgress,
                         const TExtractOptions& Options = {});

// The same over a package someone else has open (see BorrowFileSource).
void ExtractSetupPackage(TPackageSource& Package, const std::u16string& TargetFolder,
                         const std::u16string& KeyText, const TExtractProgressEvent& OnProgress,
                         const TExtractOptions& Options = {});

// The percentage after Done of Total bytes: the quotient in floating point,
// times 100, rounded to the nearest integer with halves to even. A Total of
// zero raises EArithmeticError.
std::int32_t ProgressPercent(std::int64_t Done, std::int64_t Total);

}  // namespace stp
