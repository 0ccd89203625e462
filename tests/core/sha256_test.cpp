#include "pack/sha256.h"

#include <gtest/gtest.h>
#include <sstream>

#include "pack/sha256_compress.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace {

std::string Unhex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// The "Key = value" lines of a NIST response file, in order.
std::vector<std::pair<std::string, std::string>> ResponseLines(std::string_view name) {
  const std::string text = TempFolder::ReadFile(TestDataPath("sha256/" + std::string(name)));
  EXPECT_FALSE(text.empty()) << name;
  std::vector<std::pair<std::string, std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find(" = ");
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
    lines.emplace_back(line.substr(0, equals), line.substr(equals + 3));
  }
  return lines;
}

// Every engine this processor runs, so that the portable one is checked
// on machines with SHA extensions too.
std::vector<Sha256::Engine> Engines() {
  if (Sha256::UsesShaExtensions()) return {Sha256::Engine::Best, Sha256::Engine::Portable};
  return {Sha256::Engine::Portable};
}

std::string Digest(Sha256::Engine engine, std::string_view message) {
  Sha256 hash(engine);
  hash.Update(message);
  const Sha256Digest digest = hash.Final();
  return std::string(digest.begin(), digest.end());
}

}  // namespace

// NIST's byte-oriented short and long messages: lengths 0 to 64 bytes and
// 163 to 51,200 bytes.
TEST(Sha256, PassesTheNistMessageVectors) {
  for (const Sha256::Engine engine : Engines()) {
    int checked = 0;
    for (const char* file : {"SHA256ShortMsg.rsp", "SHA256LongMsg.rsp"}) {
      size_t bits = 0;
      std::string message;
      for (const auto& [key, value] : ResponseLines(file)) {
        if (key == "Len") bits = std::stoul(value);
        if (key == "Msg") message = Unhex(value).substr(0, bits / 8);
        if (key != "MD") continue;
        SCOPED_TRACE(testing::Message() << file << " Len = " << bits << " engine " << int(engine));
        EXPECT_EQ(Digest(engine, message), Unhex(value));
        // The same message fed in uneven pieces.
        Sha256 pieces(engine);
        for (size_t at = 0, step = 1; at < message.size(); at += step, step = step * 2 + 1) {
          pieces.Update(std::string_view(message).substr(at, step));
        }
        const Sha256Digest digest = pieces.Final();
        EXPECT_EQ(std::string(digest.begin(), digest.end()), Unhex(value));
        ++checked;
      }
    }
    EXPECT_EQ(checked, 65 + 64);
  }
}

// NIST's Monte Carlo test: each digest hashes the three before it, 100,000
// times over.
TEST(Sha256, PassesTheNistMonteCarloTest) {
  const auto lines = ResponseLines("SHA256Monte.rsp");
  ASSERT_FALSE(lines.empty());
  for (const Sha256::Engine engine : Engines()) {
    std::string seed = Unhex(lines.front().second);
    int checked = 0;
    for (const auto& [key, value] : lines) {
      if (key != "MD") continue;
      std::string md[3] = {seed, seed, seed};
      for (int i = 3; i < 1003; ++i) {
        const std::string next = Digest(engine, md[0] + md[1] + md[2]);
        md[0] = std::move(md[1]), md[1] = std::move(md[2]), md[2] = next;
      }
      seed = md[2];
      EXPECT_EQ(seed, Unhex(value)) << checked;
      ++checked;
    }
    EXPECT_EQ(checked, 100);
  }
}
