/*
 * Reads the end of a setup package in steps that feed each other. ReadTrailer yields the offsets,
 * ReadTableText fetches the enciphered bytes at them, DecodeTableText deciphers those bytes, and
 * ParseFileTable turns the plain text into rows.
 */
#include "package/file_table.h"

#include "common/errors.h"
#include "envelope/ansi.h"
#include "envelope/envelope.h"

namespace stp {
namespace {

unsigned char ReadByteAt(TPackageSource& Package, std::int64_t Offset) {
  // A package shorter than the offsets ReadTrailer probes gives a negative offset, and it is
  // refused here before Seek.
  if (Offset < 0) throw EReadError(u"Stream read error");
  unsigned char b = 0;
  Package.Seek(Offset);
  ReadExact(Package, &b, 1);
  return b;
}

}  // namespace

TPackageTrailer ReadTrailer(TPackageSource& Package) {
  TPackageTrailer t;
  t.PackageBytes = Package.Size();
  // For a 100-byte package ending 0x0A 0x14 0x02, byte 98 is 0x14, so candidate is 2. Byte 97 is
  // 0x0A, so T is 3 and the length field sits at 93.
  const int candidate = ReadByteAt(Package, t.PackageBytes - 2) == 0x14 ? 2 : 9;
  const bool marked = ReadByteAt(Package, t.PackageBytes - candidate - 1) == 0x0A;
  t.TailBytes = candidate + (marked ? 1 : 20);
  if (t.LengthFieldOffset() < 0) throw EReadError(u"Stream read error");
  unsigned char field[4];
  Package.Seek(t.LengthFieldOffset());
  ReadExact(Package, field, sizeof field);
  t.TableTextBytes = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
      static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24);
  return t;
}

std::string ReadTableText(TPackageSource& Package, const TPackageTrailer& Trailer) {
  if (Trailer.TableTextBytes <= 0) return {};
  if (Trailer.TableTextOffset() < 0) throw EReadError(u"Stream read error");
  std::string text(static_cast<std::size_t>(Trailer.TableTextBytes), '\0');
  Package.Seek(Trailer.TableTextOffset());
  ReadExact(Package, text.data(), text.size());
  return text;
}

std::u16string DecodeTableText(std::string_view TableText, const std::u16string& KeyText) {
  return DecodeCipherEnvelope(AnsiToText(TableText), KeyText);
}

std::unique_ptr<TDataTable> ParseFileTable(std::u16string_view PlainText) {
  auto table = std::make_unique<TDataTable>(u"", TColumnSet{kNameColumn});
  table->Init(PlainText);
  return table;
}

}  // namespace stp
