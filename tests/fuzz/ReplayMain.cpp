// Runs a fuzz harness without libFuzzer: every file of the folders (or files) given, then a
// fixed number of mutations of them from a fixed seed, so a plain build exercises each harness
// the same way on every run. BRISVANE_FUZZ_MUTATIONS changes the count.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes &input)
{
    // A copy of exactly the input's length, so a read past its end is a fault the sanitizers see.
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<size_t>(input.size(), 1)]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

// Bytes that tend to matter to the readers under test: structure, signs, digits, escapes.
const char kInteresting[] = "{}[]\":,;=-+.0123456789eEZT#\\ \n\x00\x7f\xff";

Bytes mutate(const Bytes &base, const std::vector<Bytes> &all, std::mt19937 &rng)
{
    Bytes out = base;
    const auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 7) {
        case 0: // flip a bit
            if (!out.empty())
                out[pick(out.size())] ^= uint8_t(1u << (rng() % 8));
            break;
        case 1: // set a byte to one that matters
            if (!out.empty())
                out[pick(out.size())] = uint8_t(kInteresting[pick(sizeof kInteresting - 1)]);
            break;
        case 2: // insert one
            out.insert(out.begin() + std::ptrdiff_t(pick(out.size() + 1)), uint8_t(kInteresting[pick(sizeof kInteresting - 1)]));
            break;
        case 3: // erase a run
            if (!out.empty()) {
                const size_t at = pick(out.size());
                const size_t n = std::min(out.size() - at, 1 + pick(8));
                out.erase(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + n));
            }
            break;
        case 4: // cut the end
            out.resize(pick(out.size() + 1));
            break;
        case 5: { // duplicate a run
            if (out.empty())
                break;
            const size_t at = pick(out.size());
            const size_t n = std::min(out.size() - at, 1 + pick(16));
            const Bytes run(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + n));
            out.insert(out.begin() + std::ptrdiff_t(pick(out.size() + 1)), run.begin(), run.end());
            break;
        }
        case 6: { // splice in a run of another input
            const Bytes &other = all[pick(all.size())];
            if (other.empty())
                break;
            const size_t at = pick(other.size());
            const size_t n = std::min(other.size() - at, 1 + pick(32));
            out.insert(out.begin() + std::ptrdiff_t(pick(out.size() + 1)), other.begin() + std::ptrdiff_t(at),
                       other.begin() + std::ptrdiff_t(at + n));
            break;
        }
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<Bytes> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(arg)) {
            for (const auto &entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
        // Sorted, so the mutations below are the same on every file system.
        std::sort(files.begin(), files.end());
        for (const auto &file : files)
            inputs.push_back(readFile(file));
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
        return 2;
    }
    for (const auto &input : inputs)
        run(input);

    const char *count = std::getenv("BRISVANE_FUZZ_MUTATIONS");
    const long mutations = count ? std::strtol(count, nullptr, 10) : 20000;
    std::mt19937 rng(20240229u);
    for (long i = 0; i < mutations; ++i)
        run(mutate(inputs[rng() % inputs.size()], inputs, rng));
    std::printf("%zu inputs, %ld mutations\n", inputs.size(), mutations);
    return 0;
}
