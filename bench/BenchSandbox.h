#pragma once
// A throw-away device sandbox (and bundle folder) for a whole benchmark run.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/Foundation/PlatformSandbox.h"

struct BenchSandbox {
    std::filesystem::path root;
    BenchSandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zun-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        PlatformSandbox::setRoot(root / "device");
    }
    ~BenchSandbox() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Made on first use, not as a global, so the platform's own statics exist
// before the sandbox paths are set.
inline const BenchSandbox& benchSandbox() {
    static const BenchSandbox instance;
    return instance;
}
