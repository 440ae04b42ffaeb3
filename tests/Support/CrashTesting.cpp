#include "CrashTesting.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/Foundation/PlatformFileIO.h"

namespace fs = std::filesystem;

namespace CrashTesting {

long runAndKill(long first, const std::function<void(long first, const std::function<void(long)>& done)>& writer,
                std::mt19937& random, int maxMicroseconds) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return first - 1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        writer(first, [out](long item) {
            // One whole record per write (a pipe write of this size is atomic).
            while (::write(out, &item, sizeof item) < 0 && errno == EINTR) {
            }
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return first - 1;
    }
    long confirmed = first - 1, item = 0;
    const auto readOne = [&] {
        for (;;) {
            const ssize_t n = ::read(fds[0], &item, sizeof item);
            if (n == static_cast<ssize_t>(sizeof item)) {
                confirmed = item;
                return true;
            }
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
    };
    // The kill lands at a random moment after the child's first confirmed
    // write (so that every round makes progress), up to maxMicroseconds later.
    struct pollfd ready = {fds[0], POLLIN, 0};
    if (::poll(&ready, 1, 30000) > 0) readOne();
    std::uniform_int_distribution<int> delay(0, maxMicroseconds);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    while (readOne()) {
    }
    ::close(fds[0]);
    return confirmed;
}

int killCount(int fallback) {
    const char* text = std::getenv("ZUN_DURABILITY_KILLS");
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

int countTemporaryFiles(const std::string& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (PlatformFileIO::isTemporaryName(entry.path().filename().string())) ++count;
    }
    return count;
}

ReplacementWatch::ReplacementWatch(std::string path, std::string linkPath)
    : path_(std::move(path)), link_(std::move(linkPath)) {}

void ReplacementWatch::watch() const {
    std::error_code ec;
    fs::remove(link_, ec);
    fs::create_hard_link(path_, link_);
}

bool ReplacementWatch::replaced() const {
    return !fs::equivalent(link_, path_);
}

std::string itemValue(long item, std::size_t size) {
    const std::string mark = std::to_string(item);
    std::string value = mark + ":";
    const std::size_t filler = size > 2 * mark.size() + 2 ? size - 2 * mark.size() - 2 : 1;
    for (std::size_t i = 0; i < filler; ++i) value += static_cast<char>('a' + (item + static_cast<long>(i)) % 26);
    return value + ":" + mark;
}

std::optional<long> itemOfValue(const std::string& value, std::size_t size) {
    const auto colon = value.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    long item = 0;
    try {
        item = std::stol(value.substr(0, colon));
    } catch (...) {
        return std::nullopt;
    }
    if (itemValue(item, size) != value) return std::nullopt;
    return item;
}

SmallFileSystem::SmallFileSystem(const std::string& folder, std::size_t bytes) : folder_(folder) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // A namespace of our own keeps the mount from outliving a crashed test.
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
        privateNamespace_ = true;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallFileSystem::fill() const {
    const std::string path = folder_ + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Whatever is left is smaller than a block: take it byte by byte.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

}  // namespace CrashTesting
