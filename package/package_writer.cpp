/*
 * Builds a setup package. Every entry is checked first. Each file's content is then deflated
 * straight into the output, and its compressed and unpacked sizes become one row of the file
 * table. After the streams, the table text is enciphered into an envelope and narrowed to bytes,
 * then followed by its 32-bit little-endian length and the package tail. WriteSetupPackageFile
 * wraps this so that a failed write leaves no partial file behind.
 */
#include "package/package_writer.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "common/errors.h"
#include "common/owned.h"
#include "common/text.h"
#include "datatable/cell_text.h"
#include "datatable/table_text.h"
#include "package/deflate_stream.h"
#include "package/file_table.h"
#include "package/package_paths.h"

namespace stp {
namespace {

// Every size in the table and the length field must fit a signed 32-bit integer, so larger values
// are refused before anything could be cut short.
constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

std::u16string EntryNumber(std::size_t index) {
  return IntToText(static_cast<std::int64_t>(index) + 1);
}

bool HasControlCharacter(std::u16string_view text) {
  for (char16_t c : text) {
    if (c < 0x20) return true;
  }
  return false;
}

bool HasSeparatorOfTable(std::u16string_view text) {
  return text.find_first_of(u",|") != std::u16string_view::npos;
}

[[noreturn]] void ThrowUncarried(std::size_t index, std::u16string_view text) {
  throw EConvertError(FormatText2(u"Entry %d cannot be carried in the file table: \"%s\"",
                                  EntryNumber(index), text));
}

[[noreturn]] void ThrowUnsafe(std::size_t index, std::u16string_view text) {
  throw EUnsafePathError(FormatText2(u"Unsafe path in entry %d: \"%s\"", EntryNumber(index), text));
}

// Counts what passes through, so the stream's length is known.
class TCountingSink : public TByteSink {
 public:
  explicit TCountingSink(TByteSink& out) : FOut(out) {}
  void Write(const void* Buffer, std::size_t Count) override {
    FOut.Write(Buffer, Count);
    FCount += static_cast<std::int64_t>(Count);
  }
  std::int64_t Count() const { return FCount; }

 private:
  TByteSink& FOut;  // borrowed
  std::int64_t FCount = 0;
};

// Inline Content wins over SourceFile. The memory source borrows the entry's string, so the entry
// must outlive the returned source.
std::unique_ptr<TPackageSource> OpenEntry(const TPackEntry& entry) {
  if (entry.Content) return std::make_unique<TMemoryPackageSource>(*entry.Content);
  return OpenFileSource(entry.SourceFile);
}

// Low byte first: 300 (0x12C) is written as 2C 01 00 00.
void WriteInt32(TByteSink& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16),
                                  static_cast<unsigned char>(v >> 24)};
  out.Write(bytes, sizeof bytes);
}

}  // namespace

void ValidatePackEntries(const std::vector<TPackEntry>& Entries) {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    const TPackEntry& e = Entries[i];
    // Column 1 escapes "," and "|", but turns control characters into
    // spaces; the other columns carry neither.
    if (e.Name.empty() || HasControlCharacter(e.Name)) ThrowUncarried(i, e.Name);
    if (!IsContainedPath(e.Name)) ThrowUnsafe(i, e.Name);
    if (HasControlCharacter(e.Folder) || HasSeparatorOfTable(e.Folder)) ThrowUncarried(i, e.Folder);
    // A "$" folder is judged by the rest that follows its system token; any other folder goes
    // through the containment test directly.
    if (IsSystemFolderEntry(e.Folder) ? !SystemFolderRest(e.Folder) : !IsContainedPath(e.Folder)) {
      ThrowUnsafe(i, e.Folder);
    }
    // An absent or empty fifth cell is not checked, since it is never written; any other must
    // contain no control character, "," or "|", and must parse as a boolean.
    if (e.Fifth && !e.Fifth->empty() &&
        (HasControlCharacter(*e.Fifth) || HasSeparatorOfTable(*e.Fifth) || !TextToBool(*e.Fifth))) {
      ThrowUncarried(i, *e.Fifth);
    }
  }
}

void WriteSetupPackage(const std::vector<TPackEntry>& Entries, TByteSink& Out,
                       const TPackOptions& Options) {
  ValidatePackEntries(Entries);
  if (Options.Level < 0 || Options.Level > MaxCompressionLevel()) {
    throw EConvertError(
        FormatText1(u"Compression level %d is not available", IntToText(Options.Level)));
  }

  TDataTable table(u"", TColumnSet{kNameColumn});
  std::int64_t total = 0;
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    const TPackEntry& e = Entries[i];
    // Sources are opened in table order, so the streams land in Out in the same order as the rows
    // that describe them.
    const std::unique_ptr<TPackageSource> input = OpenEntry(e);
    const std::u16string& label = e.Content ? e.Name : e.SourceFile;
    // The size is checked before deflating, so an oversized source is refused without any of its
    // stream being written.
    if (input->Size() > kMaxSize) {
      throw EWriteError(FormatText1(u"File too large for a setup package: \"%s\"", label));
    }
    TDeflateResult sizes;
    // With OmitEmptyStream set and an empty input, no deflate runs and nothing reaches Out for
    // this entry.
    if (!(e.OmitEmptyStream && input->Size() == 0)) {
      TCountingSink counted(Out);
      sizes = DeflateStream(*input, Options.Level, counted);
    }
    // This is checked again after deflating, since the bytes actually read may differ from the
    // size reported before.
    if (sizes.UnpackedBytes > kMaxSize || sizes.CompressedBytes > kMaxSize) {
      throw EWriteError(FormatText1(u"File too large for a setup package: \"%s\"", label));
    }
    // The total is only compared after the loop, so a too-large or zero total is refused with
    // every stream already in Out.
    total += sizes.UnpackedBytes;
    std::vector<std::u16string> cells = {e.Folder, e.Name, IntToText(sizes.CompressedBytes),
                                         IntToText(sizes.UnpackedBytes)};
    // The extractor reads an empty fifth cell as false, the same as none.
    if (e.Fifth && !e.Fifth->empty()) cells.push_back(*e.Fifth);
    AppendTextRow(table, cells);
  }
  if (total > kMaxSize) throw EWriteError(u"The files are too large for one setup package");
  if (total == 0) throw EWriteError(u"A setup package needs files holding at least one byte");

  const std::u16string envelope =
      EncodeCipherEnvelope(WriteTableText(table, false), Options.KeyText, Options.CipherIndex,
                           Options.HashIndex, Options.Envelope);
  std::string tableText;
  tableText.reserve(envelope.size());
  for (char16_t c : envelope) {
    // The reader widens byte by byte through its ANSI code page; only ASCII
    // comes through that unchanged everywhere.
    if (c > 0x7F) throw ECipherError(u"Envelope is not plain ASCII");
    tableText += static_cast<char>(c);
  }
  if (static_cast<std::int64_t>(tableText.size()) > kMaxSize) {
    throw EWriteError(u"The file table is too large for one setup package");
  }
  Out.Write(tableText.data(), tableText.size());
  // The extractor finds the table at package size minus 7 minus this length. For example, "ab"
  // plus a length of 5 and the tail gives 9 - 7 - 5 = -3, which is before the start.
  WriteInt32(Out, static_cast<std::int32_t>(tableText.size()));
  Out.Write(kPackageTail, sizeof kPackageTail);
}

void WriteSetupPackageFile(const std::vector<TPackEntry>& Entries, const std::u16string& FileName,
                           const TPackOptions& Options) {
  ValidatePackEntries(Entries);
  TOutputFile out(FileName);
  // On any exception the file is closed, a close error is ignored, and the file is deleted. On
  // success the guard is dismissed only after Close has succeeded.
  ScopeGuard removePartial([&] {
    try {
      out.Close();
    } catch (const EError&) {
      // Removed below either way.
    }
    RemoveFile(FileName);
  });
  WriteSetupPackage(Entries, out, Options);
  out.Close();
  removePartial.Dismiss();
}

}  // namespace stp
