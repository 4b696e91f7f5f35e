// Writes a folder of files shaped like the shipped package's content, for
// timing the extractor: two executables (the larger 3,645,952 bytes), a
// compiled help file, a WAV sound, 35 PNG and one GIF picture and five
// data files, 6,876,125 bytes in all; or, with a size, one text-like file of
// that size for watching memory.
//
//   make_bench_tree DIR            the shipped shape
//   make_bench_tree DIR BYTES      one file big.dat of BYTES bytes
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class Random {
 public:
  explicit Random(std::uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next() {
    FState ^= FState << 13;
    FState ^= FState >> 7;
    FState ^= FState << 17;
    return static_cast<std::uint32_t>(FState >> 16);
  }

 private:
  std::uint64_t FState;
};

// Machine code compresses to about half: common opcodes, small operands,
// zero runs, repeated sequences.
std::string ExecutableLike(std::size_t n, Random& r) {
  static const unsigned char kOps[] = {0x8B, 0x89, 0xE8, 0x83, 0xFF, 0x50, 0x55, 0x5D, 0xC3,
                                       0x74, 0x75, 0xEB, 0x33, 0x85, 0x8D, 0x6A, 0x68, 0x0F};
  std::string s = "MZ";
  s.resize(n);
  for (std::size_t i = 2; i < n;) {
    const std::uint32_t k = r.Next() % 100;
    if (k < 2 && i > 512) {  // a repeated sequence
      const std::size_t len = 8 + r.Next() % 56, from = i - 1 - r.Next() % 500;
      for (std::size_t j = 0; j < len && i < n; ++j) s[i++] = s[from + j];
    } else if (k < 4) {  // padding
      for (std::size_t j = r.Next() % 32; j > 0 && i < n; --j) s[i++] = 0;
    } else if (k < 40) {
      s[i++] = static_cast<char>(kOps[r.Next() % sizeof kOps]);
    } else if (k < 52) {
      s[i++] = static_cast<char>(r.Next() % 16);
    } else {
      s[i++] = static_cast<char>(r.Next());
    }
  }
  return s;
}

// Already compressed data (PNG, GIF, compiled help) does not shrink.
std::string Incompressible(std::size_t n, Random& r, const std::string& header) {
  std::string s = header;
  while (s.size() < n) s += static_cast<char>(r.Next());
  s.resize(n);
  return s;
}

std::string WaveLike(std::size_t n, Random& r) {
  std::string s = "RIFF....WAVEfmt ";
  double phase = 0;
  while (s.size() < n) {
    phase += 0.031 + (r.Next() % 100) * 1e-5;
    const auto v = static_cast<std::int16_t>(std::sin(phase) * 12000 + (r.Next() % 200) - 100);
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  s.resize(n);
  return s;
}

std::string TextLike(std::size_t n, Random& r) {
  static const char* kWords[] = {"brush",  "layer",  "canvas", "colour", "<item>", "</item>",
                                 "width=", "height", "pixel",  "青禾",   "绘板",   "\r\n",
                                 "=",      "0",      "1",      "256",    "filter", " "};
  std::string s;
  while (s.size() < n) s += kWords[r.Next() % (sizeof kWords / sizeof *kWords)];
  s.resize(n);
  return s;
}

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_bench_tree: cannot write %s\n", p.string().c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: make_bench_tree DIR [BYTES]\n", stderr);
    return 2;
  }
  const fs::path dir = argv[1];
  Random r(46);
  if (argc == 3) {
    const std::size_t bytes = std::strtoull(argv[2], nullptr, 10);
    std::ofstream out(dir / "big.dat", std::ios::binary);
    // Written in pieces: the generator itself should not need the memory.
    for (std::size_t done = 0; done < bytes;) {
      const std::size_t n = std::min<std::size_t>(1 << 20, bytes - done);
      const std::string piece = TextLike(n, r);
      out.write(piece.data(), static_cast<std::streamsize>(n));
      done += n;
    }
    return out ? 0 : 1;
  }
  constexpr std::size_t kTotal = 6876125;
  std::size_t total = 0;
  auto put = [&](const std::string& name, const std::string& bytes) {
    Write(dir / name, bytes);
    total += bytes.size();
  };
  put("Tavorin.exe", ExecutableLike(3645952, r));
  put("Uninst.exe", ExecutableLike(612352, r));
  put("Help/Tavorin.chm", Incompressible(702416, r, "ITSF"));
  put("Sounds/done.wav", WaveLike(431276, r));
  for (int i = 0; i < 35; ++i) {
    put("Images/tool" + std::to_string(i) + ".png",
        Incompressible(4000 + (r.Next() % 60000), r, "\x89PNG\r\n\x1a\n"));
  }
  put("Images/splash.gif", Incompressible(38214, r, "GIF89a"));
  for (int i = 0; i < 4; ++i) put("Data/brush" + std::to_string(i) + ".dat", TextLike(25000, r));
  if (total >= kTotal) {
    std::fputs("make_bench_tree: shape exceeds its total\n", stderr);
    return 1;
  }
  put("Data/palette.xml", TextLike(kTotal - total, r));
  return 0;
}
