/*
 * Verifies a setup package without writing anything. Check reads the trailer, deciphers and parses
 * the file table, and vets each row's cells and paths while summing sizes. It then inflates the
 * streams in order from offset 0, comparing what each one produces and consumes with its row. It
 * returns at the first problem, and CheckSetupPackage turns any stp error raised on the way into
 * that same message text.
 */
#include "package/package_check.h"

#include <limits>
#include <memory>
#include <vector>

#include "common/errors.h"
#include "common/text.h"
#include "datatable/cell_text.h"
#include "package/file_table.h"
#include "package/package_paths.h"
#include "package/stream_inflater.h"

namespace stp {
namespace {

// Sizes are summed in 64 bits so that adding many 32-bit cells cannot overflow before this limit
// is tested.
constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

struct TRowSizes {
  std::int64_t Compressed = 0;
  std::int64_t Unpacked = 0;
};

std::u16string RowLabel(int index, const TRow& row) {
  // Rows are counted from 1, so index 2 with folder "sub\" and name "a.txt" gives "row 3
  // (sub\a.txt)".
  std::u16string label = u"row " + IntToText(static_cast<std::int64_t>(index) + 1);
  if (row.ItemCount() > kNameColumn) {
    label += u" (" + row.Items(kFolderColumn)->Text() + row.Items(kNameColumn)->Text() + u")";
  }
  return label;
}

// The problem of one row's cells, or "".
std::u16string RowProblem(const TRow& row, TRowSizes& sizes) {
  if (row.ItemCount() < 4) return u"fewer than four cells";
  const std::optional<std::int32_t> compressed =
      TextToInt32(row.Items(kCompressedColumn)->StoredText());
  const std::optional<std::int32_t> unpacked =
      TextToInt32(row.Items(kUnpackedColumn)->StoredText());
  // An empty cell reads as 0.
  const bool compressedEmpty = row.Items(kCompressedColumn)->StoredText().empty();
  const bool unpackedEmpty = row.Items(kUnpackedColumn)->StoredText().empty();
  if (!compressed && !compressedEmpty) return u"the compressed size is not an integer";
  if (!unpacked && !unpackedEmpty) return u"the unpacked size is not an integer";
  sizes.Compressed = compressed.value_or(0);
  sizes.Unpacked = unpacked.value_or(0);
  if (sizes.Compressed < 0 || sizes.Unpacked < 0) return u"a negative size";
  // Zero and zero is an empty file with no stream. A stream for an empty file passes here and must
  // then inflate to nothing.
  if (sizes.Compressed == 0 && sizes.Unpacked > 0) return u"no stream for a file that is not empty";

  bool intoTarget = false;
  if (row.ItemCount() > kIntoTargetColumn) {
    const std::u16string& flag = row.Items(kIntoTargetColumn)->StoredText();
    const std::optional<bool> value = flag.empty() ? std::optional<bool>(false) : TextToBool(flag);
    if (!value) return u"the fifth cell is not a boolean";
    intoTarget = *value;
  }
  const std::u16string folder = row.Items(kFolderColumn)->Text();
  // A file put straight into the target folder ignores its folder text, so only its name is
  // vetted.
  if (!intoTarget) {
    // A system folder text must pass SystemFolderRest, and any other folder text must be a
    // contained path itself.
    if (IsSystemFolderEntry(folder) ? !SystemFolderRest(folder) : !IsContainedPath(folder)) {
      return u"unsafe folder \"" + folder + u"\"";
    }
  }
  const std::u16string name = row.Items(kNameColumn)->Text();
  if (!IsContainedPath(name)) return u"unsafe file name \"" + name + u"\"";
  return {};
}

std::u16string StreamProblem(const TStreamReport& r, const TRowSizes& sizes) {
  if (r.Damaged) return u"damaged stream (" + r.Reason + u")";
  // With 10 bytes expected, a stream that has not ended but is already past 10 is reported as too
  // large rather than as cut short.
  if (!r.Ended && r.Produced > sizes.Unpacked) {
    return u"the stream inflates to more than " + IntToText(sizes.Unpacked) + u" bytes";
  }
  if (!r.Ended) return u"the stream is cut short";
  if (r.Produced != sizes.Unpacked) {
    return u"the stream inflates to " + IntToText(r.Produced) + u" bytes, not " +
           IntToText(sizes.Unpacked);
  }
  // The consumed count must match exactly, or every later stream would start at the wrong offset.
  if (r.Consumed != sizes.Compressed) {
    return u"the stream ends after " + IntToText(r.Consumed) + u" bytes, not " +
           IntToText(sizes.Compressed);
  }
  return {};
}

std::u16string Check(TPackageSource& package, const std::u16string& keyText) {
  TPackageTrailer trailer;
  try {
    trailer = ReadTrailer(package);
  } catch (const EReadError&) {
    return u"too short for its trailer";
  }
  // With N 100, T 3 and L 95, the package passes these two tests, but the table text would start
  // at 93 - 95 = -2.
  if (!trailer.HoldsTable()) {
    return u"the length field (" + IntToText(trailer.TableTextBytes) +
           u") is not smaller than the package: nothing would be unpacked";
  }
  if (trailer.TableTextBytes <= 0) return u"there is no table text";
  if (trailer.TableTextOffset() < 0) {
    return u"the length field (" + IntToText(trailer.TableTextBytes) +
           u") puts the table text before the start of the package";
  }
  const std::u16string plain = DecodeTableText(ReadTableText(package, trailer), keyText);
  if (plain.empty()) return u"the table text cannot be deciphered";
  const std::unique_ptr<TDataTable> table = ParseFileTable(plain);
  if (table->ItemCount() == 0) return u"the file table has no rows";

  std::vector<TRowSizes> sizes(static_cast<std::size_t>(table->ItemCount()));
  std::int64_t total = 0;
  std::int64_t streamBytes = 0;
  for (int i = 0; i < table->ItemCount(); ++i) {
    const TRow& row = *table->Items(i);
    const std::u16string problem = RowProblem(row, sizes[i]);
    if (!problem.empty()) return RowLabel(i, row) + u": " + problem;
    total += sizes[i].Unpacked;
    streamBytes += sizes[i].Compressed;
  }
  if (total == 0) return u"the files hold no bytes at all";
  if (total > kMaxSize) return u"the files hold more than 2147483647 bytes in all";
  // Streams sit back to back from offset 0, so their total may not reach past the start of the
  // table text.
  if (streamBytes > trailer.TableTextOffset()) {
    return u"the streams (" + IntToText(streamBytes) + u" bytes) run into the table text at " +
           IntToText(trailer.TableTextOffset());
  }

  TStreamInflater inflater;
  std::int64_t position = 0;
  for (int i = 0; i < table->ItemCount(); ++i) {
    // Rows with no stream are skipped. Each stream is read from its own computed start, whatever
    // position the previous inspection left.
    if (sizes[i].Compressed > 0) {
      package.Seek(position);
      const std::u16string problem = StreamProblem(
          inflater.Inspect(package, sizes[i].Compressed, sizes[i].Unpacked), sizes[i]);
      if (!problem.empty()) return RowLabel(i, *table->Items(i)) + u": " + problem;
    }
    position += sizes[i].Compressed;
  }
  // Bytes left over between the last stream and the table text are reported too.
  if (position != trailer.TableTextOffset()) {
    return u"the streams end at " + IntToText(position) + u", the table text begins at " +
           IntToText(trailer.TableTextOffset());
  }
  return {};
}

}  // namespace

std::u16string CheckSetupPackage(TPackageSource& Package, const std::u16string& KeyText) {
  try {
    return Check(Package, KeyText);
  } catch (const EError& e) {
    // A read that fails here is itself the problem to report.
    return e.Message();
  }
}

}  // namespace stp
