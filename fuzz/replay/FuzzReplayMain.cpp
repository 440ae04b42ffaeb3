// Replays fuzz inputs without the fuzzing engine: `fuzz_replay <target>
// <path>...` sends every file named, and every regular file below every folder
// named (in name order), once through the target's LLVMFuzzerTestOneInput. A
// finding aborts the process (sanitizer report or failed check), which fails
// the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzReplayTargets.h"

namespace {

bool replayFile(const ZunFuzzReplayTarget& target, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of its own so that reading past the end is caught.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    std::uint8_t* data = input.empty() ? nullptr : input.data();
    target.testOneInput(data, input.size());
    return true;
}

const ZunFuzzReplayTarget* findTarget(const char* name) {
    for (std::size_t i = 0; i < zunFuzzReplayTargetCount; ++i) {
        if (std::strcmp(zunFuzzReplayTargets[i].name, name) == 0) return &zunFuzzReplayTargets[i];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const ZunFuzzReplayTarget* target = argc > 1 ? findTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\ntargets:", argv[0]);
        for (std::size_t i = 0; i < zunFuzzReplayTargetCount; ++i)
            std::fprintf(stderr, " %s", zunFuzzReplayTargets[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The target sees the command line a fuzzing engine would give it: the
    // program, then the paths.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    argc = static_cast<int>(arguments.size()) - 1;
    argv = arguments.data();
    if (target->initialize) target->initialize(&argc, &argv);
    std::size_t count = 0;
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) {
            ok = replayFile(*target, root) && ok;
            ++count;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        if (ec) {
            std::fprintf(stderr, "cannot list %s\n", root.c_str());
            ok = false;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            ok = replayFile(*target, file) && ok;
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    return ok && count > 0 ? 0 : 1;
}
