// The floor the extractor is timed against: plain zlib inflating the same
// streams and writing the same files, and nothing else: no table to
// decipher, no checks, no abstraction, the same chunked reads and writes.
//
//   extract_floor PACKAGE ROWS DEST
//
// ROWS is the output of "stp list PACKAGE": FOLDER TAB NAME TAB COMPRESSED
// TAB UNPACKED per line; the streams begin at offset 0 in that order.
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 256 * 1024;

bool Inflate(int in, std::size_t compressed, int out) {
  static std::vector<unsigned char> inBuf(kChunk), outBuf(kChunk);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (z.avail_in == 0) {
      if (compressed == 0) break;
      const ssize_t n = read(in, inBuf.data(), compressed < kChunk ? compressed : kChunk);
      if (n <= 0) break;
      compressed -= static_cast<std::size_t>(n);
      z.next_in = inBuf.data();
      z.avail_in = static_cast<uInt>(n);
    }
    z.next_out = outBuf.data();
    z.avail_out = kChunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const std::size_t produced = kChunk - z.avail_out;
    if (produced && write(out, outBuf.data(), produced) != static_cast<ssize_t>(produced)) break;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END && compressed == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: extract_floor PACKAGE ROWS DEST\n", stderr);
    return 2;
  }
  const int package = open(argv[1], O_RDONLY);
  std::ifstream rows(argv[2]);
  if (package < 0 || !rows) {
    std::fputs("extract_floor: cannot open the package or the rows\n", stderr);
    return 1;
  }
  const fs::path dest = argv[3];
  std::string line, madeFolder = "\n";
  while (std::getline(rows, line)) {
    std::istringstream fields(line);
    std::string folder, name, compressed, unpacked;
    std::getline(fields, folder, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, compressed, '\t');
    std::getline(fields, unpacked, '\t');
    for (char& c : folder) {
      if (c == '\\') c = '/';
    }
    if (folder != madeFolder) {
      fs::create_directories(dest / folder);
      madeFolder = folder;
    }
    const int out = open((dest / folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const std::size_t size = std::strtoull(compressed.c_str(), nullptr, 10);
    if (out < 0 || (size > 0 && !Inflate(package, size, out)) || close(out) != 0) {
      std::fprintf(stderr, "extract_floor: failed at %s\n", name.c_str());
      return 1;
    }
  }
  close(package);
  return 0;
}
