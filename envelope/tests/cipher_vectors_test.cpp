// Published test vectors of the nine ciphers, one file per algorithm, read
// by one runner per interface: block ciphers (ECB, or 8-bit CFB when a
// record has an IV) and the RC4 keystream.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "envelope/blowfish.h"
#include "envelope/cast128.h"
#include "envelope/cast256.h"
#include "envelope/des.h"
#include "envelope/idea.h"
#include "envelope/rc4.h"
#include "envelope/rijndael.h"
#include "envelope/tests/envelope_test_util.h"
#include "envelope/twofish.h"

namespace stp {
namespace {

using test::FromHex;
using test::Hex;

using Fields = std::map<std::string, std::string>;

// One parsed record: its section name, its fields, and the line of its Out entry for failure
// traces.
struct CipherVector {
  std::string algorithm;
  Fields fields;
  int line = 0;
};

// Strips spaces, tabs and CR from both ends, so CRLF files parse like LF ones; an all-blank line
// becomes empty.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// "[Name]" starts a section; "Field = value" lines follow; "Out" closes a
// record. Key carries over to the next record of the section, nothing else.
std::vector<CipherVector> ParseVectors(const std::string& text) {
  std::vector<CipherVector> out;
  std::string algorithm;
  Fields fields;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Without a closing bracket, find gives npos and the name runs to the end of the line.
      algorithm = line.substr(1, line.find(']') - 1);
      // Clearing here means a Key never carries from one section into the next.
      fields.clear();
      continue;
    }
    const auto eq = line.find('=');
    // Any other line without "=" stops the whole file, naming its line.
    if (eq == std::string::npos) throw std::runtime_error("bad line " + std::to_string(lineNo));
    const std::string name = Trim(line.substr(0, eq));
    // A repeated field name within one record overwrites the earlier value.
    fields[name] = Trim(line.substr(eq + 1));
    if (name == "Out") {
      out.push_back({algorithm, fields, lineNo});
      // Key is copied before clearing so that later records of the section may omit it; every
      // other field must be given again.
      const std::string key = fields["Key"];
      fields.clear();
      fields["Key"] = key;
    }
  }
  return out;
}

std::vector<CipherVector> LoadVectors(const std::string& file) {
  return ParseVectors(test::ReadFileText(test::VectorPath(file)));
}

// Built once on first use and keyed by section name; the AES section maps to TRijndael.
const std::map<std::string, std::function<std::unique_ptr<TBlockCipher>()>>& BlockCiphers() {
  static const std::map<std::string, std::function<std::unique_ptr<TBlockCipher>()>> kMap = {
      {"Blowfish", [] { return std::make_unique<TBlowfish>(); }},
      {"CAST-128", [] { return std::make_unique<TCast128>(); }},
      {"CAST-256", [] { return std::make_unique<TCast256>(); }},
      {"DES", [] { return std::make_unique<TDES>(); }},
      {"3DES", [] { return std::make_unique<T3DES>(); }},
      {"AES", [] { return std::make_unique<TRijndael>(); }},
      {"Twofish", [] { return std::make_unique<TTwofish>(); }},
      {"IDEA", [] { return std::make_unique<TIdea>(); }},
  };
  return kMap;
}

// A Bits field overrides the byte count, letting a vector key with fewer bits than its bytes hold.
// Without it a 16-byte key gives 128.
int KeyBits(const Fields& f, const std::vector<std::uint8_t>& key) {
  const auto it = f.find("Bits");
  return it != f.end() ? std::stoi(it->second) : static_cast<int>(8 * key.size());
}

class BlockCipherVectors : public ::testing::TestWithParam<const char*> {};

TEST_P(BlockCipherVectors, MatchPublishedVectors) {
  const auto vectors = LoadVectors(GetParam());
  ASSERT_FALSE(vectors.empty());
  for (const auto& v : vectors) {
    SCOPED_TRACE(std::string(GetParam()) + ":" + std::to_string(v.line));
    const auto factory = BlockCiphers().find(v.algorithm);
    // A section name with no entry in the map fails the file.
    ASSERT_NE(factory, BlockCiphers().end()) << v.algorithm;
    auto cipher = factory->second();
    const auto key = FromHex(v.fields.at("Key"));
    const auto plain = FromHex(v.fields.at("In"));
    const auto expected = FromHex(v.fields.at("Out"));
    ASSERT_EQ(plain.size(), expected.size());
    const std::size_t b = static_cast<std::size_t>(cipher->GetBlockSize()) / 8;
    std::vector<std::uint8_t> got(plain.size());

    // Records with an IV are checked in 8-bit CFB in both directions.
    if (v.fields.count("IV")) {
      const auto iv = FromHex(v.fields.at("IV"));
      ASSERT_EQ(iv.size(), b);
      cipher->Init(key.data(), KeyBits(v.fields, key), iv.data());
      cipher->EncryptCFB8bit(plain.data(), got.data(), plain.size());
      EXPECT_EQ(Hex(got), Hex(expected));
      // Reset rewinds the shift register to the IV; without it, deciphering would start from the
      // register that enciphering left behind.
      cipher->Reset();
      cipher->DecryptCFB8bit(expected.data(), got.data(), expected.size());
      EXPECT_EQ(Hex(got), Hex(plain));
    } else {
      // ECB works on whole blocks only, so the In length must be a multiple of b.
      ASSERT_EQ(plain.size() % b, 0u);
      cipher->Init(key.data(), KeyBits(v.fields, key), nullptr);
      for (std::size_t i = 0; i < plain.size(); i += b) {
        cipher->EncryptECB(plain.data() + i, got.data() + i);
      }
      EXPECT_EQ(Hex(got), Hex(expected));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BlockCipherVectors,
                         ::testing::Values("blowfish.txt", "cast128.txt", "cast256.txt", "des.txt",
                                           "3des.txt", "aes.txt", "twofish.txt", "idea.txt"),
                         [](const auto& info) {
                           // The test name is the file stem, such as des for des.txt, with 3des
                           // renamed tdes.
                           std::string name = info.param;
                           name = name.substr(0, name.find('.'));
                           return name == "3des" ? std::string("tdes") : name;
                         });

TEST(RC4Vectors, MatchPublishedKeystream) {
  const auto vectors = LoadVectors("rc4.txt");
  ASSERT_FALSE(vectors.empty());
  for (const auto& v : vectors) {
    SCOPED_TRACE("rc4.txt:" + std::to_string(v.line));
    ASSERT_EQ(v.algorithm, "RC4");
    const auto key = FromHex(v.fields.at("Key"));
    const auto expected = FromHex(v.fields.at("Out"));
    // Offset counts the keystream bytes that come before the expected ones.
    const std::size_t offset = std::stoul(v.fields.at("Offset"));
    TRC4 rc4;
    rc4.Init(key.data(), KeyBits(v.fields, key), nullptr);
    // One call: every call restarts the keystream counters.
    std::vector<std::uint8_t> stream(offset + expected.size(), 0);
    rc4.Encrypt(stream.data(), stream.data(), stream.size());
    // Only the window at the offset is compared: Offset 256 with 16 expected bytes enciphers 272
    // zeros and checks the last 16.
    EXPECT_EQ(Hex(stream.data() + offset, expected.size()), Hex(expected));
  }
}

}  // namespace
}  // namespace stp
