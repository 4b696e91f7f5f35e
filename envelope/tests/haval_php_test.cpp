// HAVAL-256/5 against PHP's hash("haval256,5"), an independent
// implementation, on seeded random messages. Needs the php command.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "envelope/haval.h"
#include "envelope/tests/envelope_test_util.h"

namespace stp {
namespace {

// Messages of every length from 0 to 260 bytes, plus 40 random lengths below 5000, are sent to one
// php process as hex lines, and its digests are compared line by line.
TEST(HavalAgainstPhp, RandomMessages) {
  std::mt19937 rng(5);
  std::vector<std::vector<std::uint8_t>> messages;
  for (std::size_t n = 0; n <= 260; ++n) messages.push_back(test::RandomBytes(rng, n));
  for (int i = 0; i < 40; ++i) messages.push_back(test::RandomBytes(rng, rng() % 5000));

  const std::string input = std::string(STP_BINARY_DIR) + "/haval_php_input.txt";
  {
    std::ofstream out(input);
    for (const auto& m : messages) out << test::Hex(m) << "\n";
  }
  // For each input line, php trims it, converts it from hex and prints the lower-case hex digest;
  // an empty line stands for the empty message.
  const std::string command =
      "php -r 'while (($l = fgets(STDIN)) !== false) "
      "echo hash(\"haval256,5\", hex2bin(trim($l))), \"\\n\";' < '" +
      input + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> expected;
  // Only the first 64 characters of each output line are kept: the 256-bit digest in hex, without
  // the newline.
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) expected.emplace_back(line, 64);
  // A non-zero exit status, such as php not being found, stops the test here, before the input
  // file is removed.
  ASSERT_EQ(::pclose(pipe), 0) << "php failed";
  std::remove(input.c_str());
  ASSERT_EQ(expected.size(), messages.size());

  for (std::size_t i = 0; i < messages.size(); ++i) {
    THaval h;
    std::uint8_t d[32];
    h.Init();
    h.Update(messages[i].data(), messages[i].size());
    h.Final(d);
    // Hex gives lower case, which matches php's output.
    EXPECT_EQ(test::Hex(d, sizeof d), expected[i]) << "length " << messages[i].size();
  }
}

}  // namespace
}  // namespace stp
