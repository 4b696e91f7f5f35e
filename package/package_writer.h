// Writing setup packages: one zlib stream per file in table order, then the
// file table in the table text form, enciphered as a cipher envelope, then
// its length and the tail 0x0A 0x14 0x02. The extractor reads back exactly
// what this writes; what it would refuse, this refuses to write.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "envelope/envelope.h"
#include "package/file_system.h"

namespace stp {

struct TPackEntry {
  std::u16string Folder;  // column 0: "", "sub\", "$System$\" ...
  std::u16string Name;    // column 1, as the installed file is named
  // Column 4 when wanted; must read as a boolean. Empty is false and is
  // written as no fifth cell at all.
  std::optional<std::u16string> Fifth;
  std::u16string SourceFile;           // where the bytes come from ...
  std::optional<std::string> Content;  // ... unless given here
  // An empty file gets compressed size 0 and no stream at all, instead of
  // the zlib stream of empty input. The extractor takes both.
  bool OmitEmptyStream = false;
};

struct TPackOptions {
  int CipherIndex = 5;  // Rijndael (AES)
  int HashIndex = 3;    // SHA-256
  int Level = 9;        // see deflate_stream.h
  // The installer passes the empty key text; a package for it must use it.
  std::u16string KeyText;
  // A fixed salt and IV make the output the same bytes for the same input.
  TEnvelopeOptions Envelope;
};

// Checks every entry before anything is written: names and ordinary
// folder texts must stay inside their folder, system-folder entries must
// begin with their token, and no cell may hold what the table text form
// cannot carry (control characters; "," or "|" outside the name). Raises
// EUnsafePathError or EConvertError naming the entry (from 1).
void ValidatePackEntries(const std::vector<TPackEntry>& Entries);

// Writes the package to Out. Besides the checks above: EWriteError when a
// file or the total of all files does not fit the 32-bit sizes, or when
// the total is zero (the extractor's percentage needs a total above zero);
// EFOpenError/EReadError for a source that cannot be read; ECipherError for
// an unusable cipher, hash, salt or IV.
void WriteSetupPackage(const std::vector<TPackEntry>& Entries, TByteSink& Out,
                       const TPackOptions& Options);

// The same into a file, which is removed again when writing fails.
void WriteSetupPackageFile(const std::vector<TPackEntry>& Entries, const std::u16string& FileName,
                           const TPackOptions& Options);

}  // namespace stp
