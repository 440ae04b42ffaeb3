#pragma once
#include <functional>
#include <optional>
#include <random>
#include <string>

// Helpers for the store-durability tests: kill a writer at random moments,
// and a small file system that runs full.
namespace CrashTesting {

// Forks; the child runs writer(first, done), which writes items first,
// first + 1, … forever and calls done(i) once item i was reported written.
// The parent waits for the child's first confirmation, lets it run on for a
// random time of up to maxMicroseconds, kills it with SIGKILL and answers the
// last item the child confirmed (first - 1 when none). The parent must not have started other threads (fork copies only
// the calling one).
long runAndKill(long first, const std::function<void(long first, const std::function<void(long)>& done)>& writer,
                std::mt19937& random, int maxMicroseconds);

// How many kills a durability test makes: `fallback`, or ZUN_DURABILITY_KILLS
// when set (for a longer run by hand).
int killCount(int fallback);

// Names in folder that look like the temporary files of atomic writes
// (".<name>.tmp-XXXXXX").
int countTemporaryFiles(const std::string& folder);

// Tells whether an atomic write replaced a file: keeps a hard link (at
// linkPath, on the file's file system) to the file as it is at watch(), which a
// rename over the file's name leaves pointing at the old one.
class ReplacementWatch {
public:
    ReplacementWatch(std::string path, std::string linkPath);
    void watch() const;
    bool replaced() const;

private:
    std::string path_, link_;
};

// A text of about `size` bytes that names its item and can be checked whole:
// "<item>:<filler>:<item>".
std::string itemValue(long item, std::size_t size);
// The item a value names when it is whole; none when it is torn or foreign.
std::optional<long> itemOfValue(const std::string& value, std::size_t size);

// A tmpfs of `bytes` mounted at folder (created), in a mount namespace of
// this test process when it can make one (so the mount dies with the
// process), otherwise unmounted by the destructor. mounted() is false where
// mounting is not permitted (requireCapability in TestRequirements.h).
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& folder, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& folder() const { return folder_; }
    // Fills the file system up with a file "filler" in the folder.
    void fill() const;

private:
    std::string folder_;
    bool mounted_ = false;
    bool privateNamespace_ = false;
};

}  // namespace CrashTesting
