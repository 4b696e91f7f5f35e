#include "package/extractor.h"

#include <cmath>
#include <memory>

#include "common/errors.h"
#include "common/text.h"
#include "package/file_system.h"
#include "package/file_table.h"
#include "package/package_paths.h"
#include "package/stream_inflater.h"

#ifdef _WIN32
#include "shellutil/system_info.h"
#endif

namespace stp {
namespace {

std::u16string WithSeparator(std::u16string folder) {
  if (!folder.empty() && !IsPathSeparator(folder.back())) folder += kPathDelimiter;
  return folder;
}

std::u16string RowNumber(int rowIndex) {
  return IntToText(static_cast<std::int64_t>(rowIndex) + 1);
}

[[noreturn]] void ThrowUnsafe(int rowIndex, std::u16string_view text) {
  throw EUnsafePathError(
      FormatText2(u"Unsafe path in row %d of the file table: \"%s\"", RowNumber(rowIndex), text));
}

// Sizes are never negative; one that is would move the package position
// backwards or ask for a negative amount of output.
std::int32_t SizeCell(TRow& row, int column, int rowIndex) {
  const std::int32_t size = row.Items(column)->Value();
  if (size < 0) {
    throw EReadError(
        FormatText1(u"Negative size in row %d of the file table", RowNumber(rowIndex)));
  }
  return size;
}

std::u16string ResolveSystemFolder(const TExtractOptions& options, int rowIndex) {
  std::u16string folder;
  if (options.SystemFolder) {
    folder = *options.SystemFolder;
  } else {
#ifdef _WIN32
    folder = GetSystemFolder();
#endif
  }
  // Without a system folder the row would land relative to the current
  // folder; refuse it instead.
  if (folder.empty()) {
    throw EUnsafePathError(
        FormatText1(u"No system folder for row %d of the file table", RowNumber(rowIndex)));
  }
  return WithSeparator(std::move(folder));
}

// Steps 3 onward: the target folder exists and ends with a separator.
void ExtractFrom(TPackageSource& Package, const std::u16string& TargetFolder,
                 const std::u16string& KeyText, const TExtractProgressEvent& OnProgress,
                 const TExtractOptions& Options) {
  // Declared in this order so that the table goes first, then the buffers,
  // whatever way the function is left.
  TStreamInflater inflater;
  const TPackageTrailer trailer = ReadTrailer(Package);
  if (!trailer.HoldsTable()) return;
  const std::unique_ptr<TDataTable> table =
      ParseFileTable(DecodeTableText(ReadTableText(Package, trailer), KeyText));

  // The row count is taken once; the first pass reads every unpacked size
  // (and fails on a short row) before anything is written. The total is
  // kept in 64 bits so that no package can wrap it.
  const int rowCount = table->ItemCount();
  std::int64_t total = 0;
  for (int i = 0; i < rowCount; ++i) {
    if (Options.OnTotalRow) Options.OnTotalRow(i);
    total += SizeCell(*table->Items(i), kUnpackedColumn, i);
  }

  std::int64_t done = 0;
  std::int64_t position = 0;  // where the next row's stream begins
  std::optional<std::u16string> systemFolder;
  for (int i = 0; i < rowCount; ++i) {
    TRow& row = *table->Items(i);
    const std::u16string folderText = row.Items(kFolderColumn)->Text();
    const std::u16string name = row.Items(kNameColumn)->Text();
    if (Options.OnRow) Options.OnRow(i, folderText, name);

    std::u16string folder;
    bool systemEntry = false;
    if (row.ItemCount() > kIntoTargetColumn && row.Items(kIntoTargetColumn)->AsBool()) {
      folder = TargetFolder;
    } else if (IsSystemFolderEntry(folderText)) {
      systemEntry = true;
      const std::optional<std::u16string_view> rest = SystemFolderRest(folderText);
      if (!rest) ThrowUnsafe(i, folderText);
      if (!systemFolder) systemFolder = ResolveSystemFolder(Options, i);
      folder = *systemFolder + NativePackagePath(*rest);
    } else {
      if (!IsContainedPath(folderText)) ThrowUnsafe(i, folderText);
      folder = TargetFolder + NativePackagePath(folderText);
    }
    if (!IsContainedPath(name)) ThrowUnsafe(i, name);
    EnsureFolder(folder);
    const std::u16string fileName = folder + NativePackagePath(name);

    // A file already in the system folder is never overwritten; its stream
    // is stepped over so the next row still starts at the right offset.
    if (systemEntry && FileExists(fileName)) {
      position += SizeCell(row, kCompressedColumn, i);
      done += row.Items(kUnpackedColumn)->Value();
      continue;
    }

    TOutputFile out(fileName);
    const std::int32_t compressed = SizeCell(row, kCompressedColumn, i);
    const std::int32_t unpacked = row.Items(kUnpackedColumn)->Value();
    if (position + compressed > trailer.PackageBytes) throw EReadError(u"Stream read error");
    Package.Seek(position);
    inflater.InflateTo(Package, compressed, unpacked, out);
    out.Close();
    position += compressed;
    done += unpacked;
    if (OnProgress) OnProgress(ProgressPercent(done, total));
  }
}

}  // namespace

std::int32_t ProgressPercent(std::int64_t Done, std::int64_t Total) {
  if (Total == 0) throw EArithmeticError(u"Invalid floating point operation");
  const double share = static_cast<double>(Done) / static_cast<double>(Total);
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<std::int32_t>(std::nearbyint(share * 100.0));
}

void ExtractSetupPackage(const std::u16string& PackageFileName, const std::u16string& TargetFolder,
                         const std::u16string& KeyText, const TExtractProgressEvent& OnProgress,
                         const TExtractOptions& Options) {
  const std::u16string target = WithSeparator(TargetFolder);
  EnsureFolder(target);
  const std::unique_ptr<TPackageSource> package = OpenFileSource(PackageFileName);
  ExtractFrom(*package, target, KeyText, OnProgress, Options);
}

void ExtractSetupPackage(TPackageSource& Package, const std::u16string& TargetFolder,
                         const std::u16string& KeyText, const TExtractProgressEvent& OnProgress,
                         const TExtractOptions& Options) {
  const std::u16string target = WithSeparator(TargetFolder);
  EnsureFolder(target);
  ExtractFrom(Package, target, KeyText, OnProgress, Options);
}

}  // namespace stp
