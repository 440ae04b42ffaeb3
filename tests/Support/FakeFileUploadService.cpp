#include "FakeFileUploadService.h"

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace fs = std::filesystem;

void useFileServiceBundle(const FakeFileUploadService& service, const fs::path& folder) {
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

void useFileService(FakeFileUploadService& service, const fs::path& folder, const std::string& token) {
    useFileServiceBundle(service, folder);
    service.acceptToken(token);
    QWDSFilePicker::setProjectName(service.project());
}
