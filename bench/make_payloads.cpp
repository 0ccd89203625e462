// Writes the benchmark's payloads, the same bytes on every run:
//   make_payloads FOLDER        creates FOLDER/big, FOLDER/small, FOLDER/mixed
//                               and their next versions (below)
//   make_payloads FOLDER huge   creates FOLDER/huge
//   big    one 512 MiB file of incompressible bytes
//   small  10,000 files of 4 KiB in 100 sub-folders
//   mixed  2,000 files from 1 KiB to 1 MiB in nested folders, ~200 MiB
//   huge   5.2 GiB, in three data files or more: files of 1.75 GiB and
//          1.25 GiB, 64 of 16 MiB, 2,000 of 512 KiB, 10,000 of 4 to 36 KiB
//   NAME-next  the next version of big, small and mixed, for updates: one
//          file in three changed, half of those at their size with the
//          change in their middle, half at a new size; the rest unchanged;
//          and a few new files. big's one file is changed in its middle.
//   NAME-all   small and mixed with every file changed at its size, in its
//          middle: an update's worst case for a comparison
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// xorshift64*: fast, deterministic and incompressible enough for copying.
class Bytes {
 public:
  explicit Bytes(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  void Fill(std::vector<char>& buffer) {
    for (size_t i = 0; i + 8 <= buffer.size(); i += 8) {
      state_ ^= state_ >> 12, state_ ^= state_ << 25, state_ ^= state_ >> 27;
      const uint64_t value = state_ * 0x2545F4914F6CDD1Dull;
      for (int b = 0; b < 8; ++b) buffer[i + b] = static_cast<char>(value >> (8 * b));
    }
  }

 private:
  uint64_t state_;
};

void WriteFile(const fs::path& path, uint64_t size, uint64_t seed) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  Bytes bytes(seed);
  std::vector<char> buffer(1 << 20);
  for (uint64_t left = size; left > 0;) {
    bytes.Fill(buffer);
    const auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, buffer.size()));
    out.write(buffer.data(), n);
    left -= static_cast<uint64_t>(n);
  }
}

// Changes 64 bytes in the middle of a file, keeping its size.
void ChangeMiddle(const fs::path& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  const auto middle = static_cast<std::streamoff>(fs::file_size(path) / 2);
  char bytes[64] = {};
  file.seekg(middle);
  file.read(bytes, sizeof bytes);
  for (char& b : bytes) b = static_cast<char>(b ^ 0x5A);
  file.clear();
  file.seekp(middle);
  file.write(bytes, file.gcount() > 0 ? file.gcount() : 0);
}

// A payload's next version (`all`: every file changed at its size).
void MakeVersion(const fs::path& from, const fs::path& to, bool all) {
  std::vector<fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(from)) {
    if (item.is_regular_file()) files.push_back(fs::relative(item.path(), from));
  }
  std::sort(files.begin(), files.end());
  for (size_t k = 0; k < files.size(); ++k) {
    const fs::path path = to / files[k];
    fs::create_directories(path.parent_path());
    fs::copy_file(from / files[k], path, fs::copy_options::overwrite_existing);
    if (all || k % 6 == 0) {
      ChangeMiddle(path);
    } else if (k % 6 == 3) {
      std::ofstream grown(path, std::ios::binary | std::ios::app);
      grown << std::string(fs::file_size(from / files[k]) / 4 + 1, static_cast<char>('a' + k % 26));
    }
  }
  // big stays one file.
  if (all || files.size() == 1) return;
  for (size_t i = 0; i < std::max<size_t>(3, files.size() / 100); ++i) {
    WriteFile(to / "added" / ("new" + std::to_string(i) + ".bin"), 4096 + i * 512, 700000 + i);
  }
}

}  // namespace

int MakeHuge(const fs::path& root) {
  const fs::path huge = root / "huge";
  WriteFile(huge / "engine" / "assets.pak", 7ull << 28, 2);
  WriteFile(huge / "engine" / "models.bin", 5ull << 28, 3);
  for (int i = 0; i < 64; ++i) WriteFile(huge / "media" / ("clip" + std::to_string(i) + ".bin"), 16u << 20, 200 + i);
  for (int i = 0; i < 2000; ++i) {
    WriteFile(huge / "lib" / ("m" + std::to_string(i % 20)) / ("part" + std::to_string(i) + ".bin"), 512u << 10,
              1000 + i);
  }
  for (int i = 0; i < 10000; ++i) {
    WriteFile(huge / "src" / ("d" + std::to_string(i % 100)) / ("f" + std::to_string(i) + ".txt"),
              4096 + (i * 7919u) % (32u << 10), 20000 + i);
  }
  std::printf("payload in %s\n", huge.c_str());
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[2]) == "huge") return MakeHuge(argv[1]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_payloads FOLDER [huge]\n");
    return 2;
  }
  const fs::path root = argv[1];
  WriteFile(root / "big" / "big.bin", 512ull << 20, 1);
  for (int i = 0; i < 10000; ++i) {
    WriteFile(root / "small" / ("dir" + std::to_string(i % 100)) / ("file" + std::to_string(i) + ".dat"), 4096,
              100 + i);
  }
  uint64_t total = 0;
  for (int i = 0; i < 2000; ++i) {
    // One file in ten is large (0.5 to 1 MiB), the rest 1 to 50 KiB.
    const uint64_t size = i % 10 == 0 ? (512u << 10) + (i * 7919u) % (512u << 10) : 1024 + (i * 104729u) % (49u << 10);
    const fs::path folder = root / "mixed" / ("a" + std::to_string(i % 8)) / ("b" + std::to_string(i % 5));
    WriteFile(folder / ("file" + std::to_string(i) + ".bin"), size, 100000 + i);
    total += size;
  }
  MakeVersion(root / "big", root / "big-next", false);
  for (const char* payload : {"small", "mixed"}) {
    MakeVersion(root / payload, root / (std::string(payload) + "-next"), false);
    MakeVersion(root / payload, root / (std::string(payload) + "-all"), true);
  }
  std::printf("payloads in %s (mixed: %.0f MiB)\n", root.c_str(), static_cast<double>(total) / (1 << 20));
  return 0;
}
