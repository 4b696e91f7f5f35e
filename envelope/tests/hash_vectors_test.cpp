// Published test vectors of the five hashes, one file per algorithm, read by
// this one runner.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "envelope/haval.h"
#include "envelope/md5.h"
#include "envelope/sha1.h"
#include "envelope/sha256.h"
#include "envelope/sha512.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

using test::FromHex;
using test::Hex;

// repeat is how many times the message is fed in; line is the Digest line, shown in failure
// traces.
struct HashVector {
  std::string algorithm;
  std::vector<std::uint8_t> message;
  std::size_t repeat = 1;
  std::string digest;
  int line = 0;
};

// Strips spaces, tabs and carriage returns from both ends; a line of only these gives an empty
// string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// "[Name]" starts a section; "Text = ..." (ASCII) or "Hex = ...", optional
// "Repeat = n", then "Digest = ..." closes a record.
std::vector<HashVector> ParseVectors(const std::string& text) {
  std::vector<HashVector> out;
  // cur carries over between records. Text and Hex reset repeat to 1, so a Repeat line must come
  // after them to take effect.
  HashVector cur;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line is a comment only when '#' is its first character; blank or whitespace-only lines are
    // skipped.
    if (Trim(line).empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      cur = HashVector{};
      // The section name runs from '[' to the first ']'; starting a section clears every field.
      cur.algorithm = line.substr(1, line.find(']') - 1);
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) throw std::runtime_error("bad line " + std::to_string(lineNo));
    const std::string key = Trim(line.substr(0, eq));
    std::string value = line.substr(eq + 1);
    // Only one space after '=' is removed, so "Text =  a " gives the message " a ", with its other
    // spaces kept.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (key == "Text") {
      cur.message.assign(value.begin(), value.end());
      cur.repeat = 1;
    } else if (key == "Hex") {
      cur.message = FromHex(Trim(value));
      cur.repeat = 1;
    } else if (key == "Repeat") {
      // std::stoul throws on a value that is not a number.
      cur.repeat = std::stoul(value);
    } else if (key == "Digest") {
      cur.digest = Trim(value);
      cur.line = lineNo;
      // A record is emitted only when its Digest line is reached.
      out.push_back(cur);
    } else {
      throw std::runtime_error("unknown key " + key);
    }
  }
  return out;
}

// Maps section names to new hash objects; an unknown name throws instead of being skipped.
std::unique_ptr<THash> MakeHash(const std::string& name) {
  static const std::map<std::string, std::function<std::unique_ptr<THash>()>> kMakers = {
      {"HAVAL-256/5", [] { return std::make_unique<THaval>(); }},
      {"MD5", [] { return std::make_unique<TMD5>(); }},
      {"SHA-1", [] { return std::make_unique<TSHA1>(); }},
      {"SHA-256", [] { return std::make_unique<TSHA256>(); }},
      {"SHA-512", [] { return std::make_unique<TSHA512>(); }},
  };
  auto it = kMakers.find(name);
  if (it == kMakers.end()) throw std::runtime_error("unknown hash " + name);
  return it->second();
}

class HashVectorFile : public ::testing::TestWithParam<const char*> {};

TEST_P(HashVectorFile, AllRecordsMatch) {
  const auto vectors = ParseVectors(test::ReadFileText(test::VectorPath(GetParam())));
  ASSERT_FALSE(vectors.empty());
  for (const auto& v : vectors) {
    SCOPED_TRACE(std::string(GetParam()) + ":" + std::to_string(v.line));
    auto hash = MakeHash(v.algorithm);
    std::vector<std::uint8_t> digest(hash->GetHashSize() / 8);
    // Two hex characters per byte; a length mismatch stops the file before hashing, catching a
    // record filed under the wrong algorithm.
    ASSERT_EQ(digest.size() * 2, v.digest.size());
    hash->Init();
    // Feeding the message repeat times builds long inputs without storing them; a repeat of 0
    // hashes the empty message.
    for (std::size_t i = 0; i < v.repeat; ++i) hash->Update(v.message.data(), v.message.size());
    hash->Final(digest.data());
    // Hex writes lower case, so the vector files must give digests in lower case.
    EXPECT_EQ(Hex(digest), v.digest);
  }
}

INSTANTIATE_TEST_SUITE_P(Published, HashVectorFile,
                         ::testing::Values("haval.txt", "md5.txt", "sha1.txt", "sha256.txt",
                                           "sha512.txt"));

}  // namespace
}  // namespace stp
