#pragma once
#include <filesystem>

// Where the headless device keeps its files.
//
//   <root>/Container/   the app container: Documents, Library (Preferences,
//                       Application Support, Caches) and tmp. A simulated
//                       reinstall removes it.
//   <root>/Keychain/    the keychain file, outside the container, so that it
//                       survives a reinstall as on the device.
//
// The app bundle is a separate read-only folder (resources/ by default).
class PlatformSandbox {
public:
    // Sets the root and creates the container layout. Call before the first
    // use of user defaults, the keychain or file places.
    static void setRoot(const std::filesystem::path& root);
    // The root set last, or the default: $ZUN_HOME, else
    // $XDG_DATA_HOME/zun-app, else ~/.local/share/zun-app.
    static std::filesystem::path root();
    static std::filesystem::path containerPath();
    static std::filesystem::path keychainDirectory();

    // A relative bundle path is taken from the working folder.
    static void setBundlePath(const std::filesystem::path& bundle);
    // The bundle set last, or the default (defaultBundlePath()).
    static std::filesystem::path bundlePath();
    // $ZUN_BUNDLE (from the working folder when relative), else the
    // resources/ folder of the source tree this program was built from (an
    // absolute path fixed at build time).
    static std::filesystem::path defaultBundlePath();

    // Removes the app container (what deleting the app does) and lays out an
    // empty one; the keychain stays. In-memory user defaults are dropped too.
    static void simulateReinstall();
};
