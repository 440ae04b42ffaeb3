#include "Platform/Foundation/PlatformSandbox.h"

#include "Platform/Foundation/NSUserDefaults.h"

#include <cstdlib>
#include <mutex>

namespace fs = std::filesystem;

namespace {
std::mutex gSandboxMutex;
fs::path gRoot;
fs::path gBundle;

fs::path defaultRoot() {
    if (const char* home = std::getenv("ZUN_HOME"); home && *home) return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "zun-app";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/zun-app";
    return fs::temp_directory_path() / "zun-app";
}

void layOut(const fs::path& root) {
    const fs::path container = root / "Container";
    for (const char* sub : {"Documents", "Library/Preferences", "Library/Application Support", "Library/Caches", "tmp"})
        fs::create_directories(container / sub);
    fs::create_directories(root / "Keychain");
}
}  // namespace

void PlatformSandbox::setRoot(const fs::path& root) {
    std::lock_guard<std::mutex> lock(gSandboxMutex);
    gRoot = fs::absolute(root);
    layOut(gRoot);
}

fs::path PlatformSandbox::root() {
    std::lock_guard<std::mutex> lock(gSandboxMutex);
    if (gRoot.empty()) {
        gRoot = fs::absolute(defaultRoot());
        layOut(gRoot);
    }
    return gRoot;
}

fs::path PlatformSandbox::containerPath() {
    return root() / "Container";
}
fs::path PlatformSandbox::keychainDirectory() {
    return root() / "Keychain";
}

void PlatformSandbox::setBundlePath(const fs::path& bundle) {
    std::lock_guard<std::mutex> lock(gSandboxMutex);
    gBundle = fs::absolute(bundle);
}

fs::path PlatformSandbox::bundlePath() {
    std::lock_guard<std::mutex> lock(gSandboxMutex);
    if (gBundle.empty()) {
        if (const char* b = std::getenv("ZUN_BUNDLE"); b && *b)
            gBundle = fs::absolute(b);
        else
            gBundle = ZUN_DEFAULT_BUNDLE_DIR;
    }
    return gBundle;
}

void PlatformSandbox::simulateReinstall() {
    const fs::path r = root();
    fs::remove_all(r / "Container");
    layOut(r);
    // The live defaults store belongs to the old container: drop it so the
    // next use reads the (now empty) new one instead of writing old values back.
    NSUserDefaults::resetStandardUserDefaults();
}
