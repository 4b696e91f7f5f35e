// The four tail forms, told apart by the byte at N - 2 and the marker byte
// before the candidate tail, and packages too short for them.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "package/extractor.h"
#include "package/file_table.h"
#include "package_test_support.h"

namespace stp::test {
namespace {

// A tail of n bytes filled with bytes that look like markers, with the two
// bytes that decide set as given (index counted from the tail's start).
std::string Tail(std::size_t n, std::size_t markerIndex, char marker, char atNMinus2) {
  std::string t(n, '\0');
  for (std::size_t i = 0; i < n; ++i) t[i] = i % 2 ? '\x0A' : '\x14';
  t[markerIndex] = marker;
  t[n - 2] = atNMinus2;
  return t;
}

TEST(Trailer, FourTailFormsEachLeadToTheTable) {
  struct Case {
    const char* label;
    std::string tail;
    int tailBytes;
  };
  const Case cases[] = {
      {"0A 14 02", std::string("\x0A\x14\x02", 3), 3},
      {"0A 14 and any third byte", std::string("\x0A\x14\x0A", 3), 3},
      {"0x14 at N-2 without the marker: 22 bytes", Tail(22, 19, '\x0B', '\x14'), 22},
      {"other byte at N-2, marker at N-10: 10 bytes", Tail(10, 0, '\x0A', '\x15'), 10},
      {"other byte at N-2, no marker: 29 bytes", Tail(29, 19, '\x00', '\x00'), 29},
  };
  const std::string stream = Zlib("payload");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string package =
        RawPackage(stream, u",a.txt," + IntToText(stream.size()) + u",7", c.tail);
    TMemoryPackageSource source(package);
    const TPackageTrailer t = ReadTrailer(source);
    EXPECT_EQ(t.TailBytes, c.tailBytes);
    EXPECT_EQ(t.TableTextOffset(), static_cast<std::int64_t>(stream.size()));

    ScratchFolder root;
    ExtractSetupPackage(source, root.Folder(), u"", nullptr);
    EXPECT_EQ(ReadFile(root.Path() / "a.txt"), "payload");
  }
}

TEST(Trailer, TooShortPackagesAreReadErrors) {
  const std::string cases[] = {"", "\x14", std::string("\x0A\x14\x02", 3),
                               std::string("\x0A\x14\x02\x0A\x14\x02", 6),
                               // 0x14 at N-2 but no marker: the 22-byte tail does not fit.
                               std::string(20, '\x14'),
                               // Neither: the 29-byte tail does not fit.
                               std::string(30, 'x')};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    TMemoryPackageSource source(bytes);
    EXPECT_THROW(ReadTrailer(source), EReadError);
  }
}

TEST(Trailer, LengthFieldIsSignedLittleEndian) {
  const std::string tail("\x0A\x14\x02", 3);
  struct Case {
    std::string field;
    std::int32_t length;
  };
  const Case cases[] = {{std::string("\x01\x00\x00\x00", 4), 1},
                        {std::string("\x00\x01\x00\x00", 4), 256},
                        {std::string("\xFF\xFF\xFF\xFF", 4), -1},
                        {std::string("\x00\x00\x00\x80", 4), INT32_MIN}};
  for (const Case& c : cases) {
    const std::string package = "xyz" + c.field + tail;
    TMemoryPackageSource source(package);
    const TPackageTrailer t = ReadTrailer(source);
    EXPECT_EQ(t.TableTextBytes, c.length);
    // Negative and zero lengths give the empty text without reading.
    if (c.length <= 0) {
      EXPECT_EQ(ReadTableText(source, t), "");
    }
  }
}

}  // namespace
}  // namespace stp::test
