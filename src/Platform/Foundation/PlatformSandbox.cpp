#include "Platform/Foundation/PlatformSandbox.h"

#include "Platform/Foundation/NSUserDefaults.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Never destroyed: queues still write into the sandbox while the process
// exits, after static objects are gone.
struct PlatformSandboxPaths {
    std::mutex mutex;
    fs::path root;
    fs::path bundle;
};

PlatformSandboxPaths& platformSandboxPaths() {
    static auto* paths = new PlatformSandboxPaths;
    return *paths;
}

fs::path defaultRoot() {
    if (const char* home = std::getenv("ZUN_HOME"); home && *home) return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "zun-app";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/zun-app";
    return fs::temp_directory_path() / "zun-app";
}

void layOut(const fs::path& root) {
    ::umask(PlatformSandbox::kCreationMask);
    const fs::path container = root / "Container";
    std::vector<fs::path> folders{root, container, root / "Keychain"};
    for (const char* sub :
         {"Documents", "Library", "Library/Preferences", "Library/Application Support", "Library/Caches", "tmp"}) {
        folders.push_back(container / sub);
    }
    for (const auto& folder : folders) {
        fs::create_directories(folder);
        // One left by an earlier run, or made before the mask was set.
        std::error_code ec;
        fs::permissions(folder, static_cast<fs::perms>(PlatformSandbox::kFolderMode), fs::perm_options::replace, ec);
    }
}
}  // namespace

void PlatformSandbox::setRoot(const fs::path& root) {
    auto& paths = platformSandboxPaths();
    std::lock_guard<std::mutex> lock(paths.mutex);
    paths.root = fs::absolute(root);
    layOut(paths.root);
}

fs::path PlatformSandbox::root() {
    auto& paths = platformSandboxPaths();
    std::lock_guard<std::mutex> lock(paths.mutex);
    if (paths.root.empty()) {
        paths.root = fs::absolute(defaultRoot());
        layOut(paths.root);
    }
    return paths.root;
}

fs::path PlatformSandbox::containerPath() {
    return root() / "Container";
}
fs::path PlatformSandbox::keychainDirectory() {
    return root() / "Keychain";
}

void PlatformSandbox::setBundlePath(const fs::path& bundle) {
    auto& paths = platformSandboxPaths();
    std::lock_guard<std::mutex> lock(paths.mutex);
    paths.bundle = fs::absolute(bundle);
}

fs::path PlatformSandbox::bundlePath() {
    auto& paths = platformSandboxPaths();
    std::lock_guard<std::mutex> lock(paths.mutex);
    if (paths.bundle.empty()) paths.bundle = defaultBundlePath();
    return paths.bundle;
}

fs::path PlatformSandbox::defaultBundlePath() {
    if (const char* b = std::getenv("ZUN_BUNDLE"); b && *b) return fs::absolute(b);
    return ZUN_DEFAULT_BUNDLE_DIR;
}

void PlatformSandbox::simulateReinstall() {
    const fs::path r = root();
    fs::remove_all(r / "Container");
    layOut(r);
    // The live defaults store belongs to the old container: drop it so the
    // next use reads the (now empty) new one instead of writing old values back.
    NSUserDefaults::resetStandardUserDefaults();
}
