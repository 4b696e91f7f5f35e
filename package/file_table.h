// Reading the end of a setup package: the tail with its two marker bytes,
// the length field, the enciphered table text before it, and the file table
// that text holds.
//
//   offset 0             one zlib stream per row, back to back
//   N - T - 4 - L        table text, L bytes (a cipher envelope, ASCII)
//   N - T - 4            L, signed 32-bit little-endian
//   N - T                tail of T bytes; a writer puts 0x0A 0x14 0x02
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "datatable/data_table.h"
#include "package/package_source.h"

namespace stp {

// The columns of the file table.
inline constexpr int kFolderColumn = 0;      // destination folder text
inline constexpr int kNameColumn = 1;        // file name, the one converted column
inline constexpr int kCompressedColumn = 2;  // bytes of the file's zlib stream
inline constexpr int kUnpackedColumn = 3;    // bytes of the file
inline constexpr int kIntoTargetColumn = 4;  // optional: true puts the file in the target folder

// The tail a writer puts after the length field.
inline constexpr unsigned char kPackageTail[3] = {0x0A, 0x14, 0x02};

struct TPackageTrailer {
  std::int64_t PackageBytes = 0;    // N
  int TailBytes = 0;                // T: 3, 22, 10 or 29
  std::int32_t TableTextBytes = 0;  // L, as stored

  std::int64_t LengthFieldOffset() const { return PackageBytes - TailBytes - 4; }
  std::int64_t TableTextOffset() const { return LengthFieldOffset() - TableTextBytes; }
  // A stored length not smaller than the package means there is nothing to
  // unpack.
  bool HoldsTable() const { return TableTextBytes < PackageBytes; }
};

// Settles the tail from the byte at N - 2 (0x14: candidate 2, else 9) and
// the marker byte just before the candidate (0x0A: one more byte, else 20
// more), then reads the length field. The last byte is never looked at.
// Raises EReadError when the package is too short for that.
TPackageTrailer ReadTrailer(TPackageSource& Package);

// The L bytes before the length field; empty for L <= 0. Raises EReadError
// when they would begin before offset 0.
std::string ReadTableText(TPackageSource& Package, const TPackageTrailer& Trailer);

// The table text widened to UTF-16 (system ANSI code page on Windows, bytes
// as U+0000-U+00FF elsewhere) and deciphered with KeyText; the empty text
// when the envelope cannot be decoded.
std::u16string DecodeTableText(std::string_view TableText, const std::u16string& KeyText);

// A plain table text read into a file table: empty key, column 1 converted,
// so names come back with "," and "|". Never fails.
std::unique_ptr<TDataTable> ParseFileTable(std::u16string_view PlainText);

}  // namespace stp
