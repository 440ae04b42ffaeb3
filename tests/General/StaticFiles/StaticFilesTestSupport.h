#pragma once
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "PlatformTest.h"
#include "Support/Zip/ZipArchive.h"

namespace static_files_test {

namespace fs = std::filesystem;

// Relative path to content.
using FileTree = std::map<std::string, std::string>;

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every regular file below the folder (through links), with its content.
inline FileTree treeAt(const fs::path& folder) {
    FileTree tree;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return tree;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) tree[it->path().lexically_relative(folder).generic_string()] = readText(it->path());
    }
    return tree;
}

inline std::vector<ZipArchiveEntry> zipEntries(const FileTree& tree) {
    std::vector<ZipArchiveEntry> entries;
    for (const auto& [path, content] : tree) entries.push_back({path, NSData(content.begin(), content.end())});
    return entries;
}

// A files-info record whose digests are the files' contents (any text that
// changes with the content will do: the manager only compares digests).
inline Json recordOf(std::int64_t version, const FileTree& tree) {
    Json files = Json::array();
    for (const auto& [path, content] : tree) files.push_back({{"path", path}, {"digest", content}});
    return {{"version", version}, {"files", files}};
}

// Stands in for the application server: records every call and answers as
// scripted at the time of the call, on the manager's update queue.
class ScriptedStaticFilesServer {
public:
    enum class Info { Envelope, NotModified, Failure, Hold };
    enum class Package { Zip, Bytes, Failure, Hold };
    struct PackageRequest {
        std::int64_t version;
        std::vector<std::string> files;
        std::string packagePath;
    };

    // What the next calls answer (read when a call arrives).
    Info info = Info::NotModified;
    Json envelope;
    Package package = Package::Failure;
    FileTree zip;                             // Package::Zip
    std::string bytes;                        // Package::Bytes
    std::vector<ZipArchiveEntry> rawEntries;  // Package::Zip, added after `zip`'s files

    ZUNStaticFilesManager::Server makeServer(dispatch_queue_t queue) {
        ZUNStaticFilesManager::Server server;
        server.filesInfo = [this, queue](std::int64_t version, std::function<void(const Json&)> success,
                                         std::function<void()> notModified, std::function<void()> failure) {
            std::function<void()> answer;
            {
                std::lock_guard lock(mutex_);
                infoRequests_.push_back(version);
                switch (info) {
                    case Info::Envelope:
                        answer = [success, body = envelope] { success(body); };
                        break;
                    case Info::NotModified:
                        answer = notModified;
                        break;
                    case Info::Failure:
                        answer = failure;
                        break;
                    case Info::Hold:
                        held_.push_back([success, body = envelope] { success(body); });
                        return;
                }
            }
            dispatch_async(queue, answer);
        };
        server.package = [this, queue](std::int64_t version, const std::vector<std::string>& files,
                                       const std::string& packagePath, std::function<void()> success,
                                       std::function<void()> failure) {
            std::function<void()> answer;
            {
                std::lock_guard lock(mutex_);
                packageRequests_.push_back({version, files, packagePath});
                auto entries = zipEntries(zip);
                entries.insert(entries.end(), rawEntries.begin(), rawEntries.end());
                auto writeZip = [packagePath, entries, success] {
                    ZipArchive::createZipFileAtPath(packagePath, entries);
                    success();
                };
                switch (package) {
                    case Package::Zip:
                        answer = writeZip;
                        break;
                    case Package::Bytes:
                        answer = [packagePath, body = bytes, success] {
                            writeText(packagePath, body);
                            success();
                        };
                        break;
                    case Package::Failure:
                        answer = failure;
                        break;
                    case Package::Hold:
                        held_.push_back(writeZip);
                        return;
                }
            }
            dispatch_async(queue, answer);
        };
        queue_ = queue;
        return server;
    }

    std::vector<std::int64_t> infoRequests() const {
        std::lock_guard lock(mutex_);
        return infoRequests_;
    }
    std::vector<PackageRequest> packageRequests() const {
        std::lock_guard lock(mutex_);
        return packageRequests_;
    }
    std::size_t heldCount() const {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    // Answers the oldest held call now.
    void releaseOldest() {
        std::function<void()> answer;
        {
            std::lock_guard lock(mutex_);
            answer = held_.front();
            held_.erase(held_.begin());
        }
        dispatch_async(queue_, answer);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::int64_t> infoRequests_;
    std::vector<PackageRequest> packageRequests_;
    std::vector<std::function<void()>> held_;
    dispatch_queue_t queue_;
};

// Installs a version as an update would have left it: its folder, the link
// and the stored record.
inline void installPackage(ZUNStaticFilesManager& manager, std::int64_t version, const FileTree& tree) {
    const fs::path folder = manager.staticFilesPathWithVersion(version);
    for (const auto& [path, content] : tree) writeText(folder / path, content);
    fs::create_directories(folder);
    ASSERT_TRUE(manager.createSymbolicLinkForStaticFileWithDestPath(folder.string()));
    ASSERT_TRUE(
        manager.saveToLocalWithFilesInfo(ZUNStaticFilesInfoModel::modelWithDictionary(recordOf(version, tree))));
}

struct PostedNotification {
    std::string name;
    Json userInfo;
    bool onMainThread = false;
};

// Records the static-files notifications (name, user info, thread) while it lives.
class StaticFilesNotificationRecorder {
public:
    StaticFilesNotificationRecorder() {
        token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            "", nullptr, nullptr, [this](const NSNotification& note) {
                if (note.name().rfind("ZUNStaticFilesManager", 0) != 0) return;
                std::lock_guard lock(mutex_);
                notes_.push_back({note.name(), note.userInfo(), NSThread::isMainThread()});
            });
    }
    ~StaticFilesNotificationRecorder() { NSNotificationCenter::defaultCenter()->removeObserver(token_); }
    StaticFilesNotificationRecorder(const StaticFilesNotificationRecorder&) = delete;
    StaticFilesNotificationRecorder& operator=(const StaticFilesNotificationRecorder&) = delete;

    std::vector<PostedNotification> notes() const {
        std::lock_guard lock(mutex_);
        return notes_;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& note : notes()) out.push_back(note.name);
        return out;
    }

private:
    std::shared_ptr<NSObject> token_;
    mutable std::mutex mutex_;
    std::vector<PostedNotification> notes_;
};

// Base fixture: the shared manager talking to a scripted server, and a record
// of the static-files notifications.
class StaticFilesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        manager = ZUNStaticFilesManager::manager();
        manager->setServer(server.makeServer(manager->updateQueue()));
        recorder = std::make_unique<StaticFilesNotificationRecorder>();
    }
    void TearDown() override {
        recorder.reset();
        // Let queued work finish before the sandbox goes.
        settle();
        PlatformTest::TearDown();
    }

    void install(std::int64_t version, const FileTree& tree) {
        const fs::path folder = manager->staticFilesPathWithVersion(version);
        for (const auto& [path, content] : tree) writeText(folder / path, content);
        fs::create_directories(folder);
        ASSERT_TRUE(manager->createSymbolicLinkForStaticFileWithDestPath(folder.string()));
        ASSERT_TRUE(
            manager->saveToLocalWithFilesInfo(ZUNStaticFilesInfoModel::modelWithDictionary(recordOf(version, tree))));
    }

    std::string zipFile(const FileTree& tree, const std::string& name = "package.zip") {
        const auto path = (sandboxRoot() / name).string();
        EXPECT_TRUE(ZipArchive::createZipFileAtPath(path, zipEntries(tree)));
        return path;
    }

    std::vector<PostedNotification> notes() const { return recorder->notes(); }
    std::vector<std::string> noteNames() const { return recorder->names(); }
    // Pumps the main loop until the manager is idle again and the update
    // queue has nothing left.
    bool settle() {
        for (int round = 0; round < 3; ++round) {
            if (!drainUpdateQueue() || !runUntil([&] { return !manager->isUpdating(); })) return false;
            runUntilIdle();
        }
        return true;
    }
    // Waits, pumping the main loop (the queue may be waiting for it), until
    // what is queued on the update queue now has run.
    bool drainUpdateQueue() {
        auto done = std::make_shared<std::atomic<bool>>(false);
        dispatch_async(manager->updateQueue(), [done] { *done = true; });
        return runUntil([done] { return done->load(); });
    }
    std::vector<std::string> versionFolders() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(manager->realDirectoryPath(), ec)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string linkTarget() {
        std::error_code ec;
        auto target = fs::read_symlink(manager->path(), ec);
        return ec ? std::string() : target.string();
    }

    std::shared_ptr<ZUNStaticFilesManager> manager;
    ScriptedStaticFilesServer server;
    std::unique_ptr<StaticFilesNotificationRecorder> recorder;
};

}  // namespace static_files_test
