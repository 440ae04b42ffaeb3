#pragma once
#include <sys/types.h>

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
//
// The device's files are the user's alone: every folder is 0700 and every
// file 0600, whoever makes it. Laying out the sandbox (setRoot, or the first
// root()) sets the process's file-creation mask to 077, so that what any code
// or library makes (the platform's writers, SQLite stores, caches, unpacked
// packages, streams) gets those modes, and tightens the root, the container,
// its standard folders and the keychain folder that an earlier run left
// open. Code that gives a mode itself (an explicit chmod, a copy that would
// keep its source's mode) uses kFolderMode and kFileMode.
class PlatformSandbox {
public:
    static constexpr mode_t kFolderMode = 0700;
    static constexpr mode_t kFileMode = 0600;
    static constexpr mode_t kCreationMask = 077;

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
