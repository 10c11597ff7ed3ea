// Replays a fuzz target's corpus without libFuzzer (compilers that have none): every file under the
// folders and files given is fed to the target once. Exits non-zero when nothing was found to replay;
// a crash or sanitizer report ends the run as it would under the fuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Feed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the file's size, so a read past the end is caught by the sanitizers.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) try {
    std::size_t fed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given = argv[i];
        if (std::filesystem::is_directory(given)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(given)) {
                if (entry.is_regular_file()) {
                    Feed(entry.path());
                    ++fed;
                }
            }
        } else if (std::filesystem::is_regular_file(given)) {
            Feed(given);
            ++fed;
        }
    }
    std::printf("replayed %zu inputs\n", fed);
    return fed > 0 ? 0 : 1;
} catch (const std::exception& e) {
    // A corpus folder that cannot be walked is a failed replay, not a crash.
    std::fprintf(stderr, "replay failed: %s\n", e.what());
    return 1;
}
