#pragma once

#include <filesystem>

#include "FakeFileUploadService.h"
#include "Platform/Foundation/PlatformSandbox.h"

// Makes folder a copy of the test bundle (entries linked, the configuration
// copied) whose file service is the fake one, and uses it as the app bundle.
inline void useFileServiceBundle(const FakeFileUploadService& service, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    if (!fs::exists(folder / "configuration.plist")) {
        fs::create_directories(folder);
        const fs::path resources = ZUN_TEST_RESOURCES_DIR;
        for (const auto& entry : fs::directory_iterator(resources)) {
            const fs::path name = entry.path().filename();
            if (name == "configuration.plist") {
                fs::copy_file(entry.path(), folder / name);
            } else {
                fs::create_symlink(entry.path(), folder / name);
            }
        }
    }
    service.useAsConfiguredService(folder);
    PlatformSandbox::setBundlePath(folder);
}
