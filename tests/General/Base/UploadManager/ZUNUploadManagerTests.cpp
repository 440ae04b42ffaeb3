#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "General/Base/UploadManager/ZUNOperation.h"
#include "General/Base/UploadManager/ZUNUploadManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "PlatformTest.h"

namespace {

// What the test operations share: the order their main ran in, a gate that
// holds a running main, and which identifiers still upload after main.
struct OperationLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> started;
    bool open = true;
    std::set<std::string> uploading;

    void waitForGate() {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    }
    void setOpen(bool value) {
        std::lock_guard lock(mutex);
        open = value;
        changed.notify_all();
    }
    std::vector<std::string> startedCopy() {
        std::lock_guard lock(mutex);
        return started;
    }
};

// Like the display-wall photo operation: main starts the upload and returns;
// the upload goes on until it is announced.
class TestUploadOperation : public ZUNOperation {
public:
    TestUploadOperation(std::string identifier, std::shared_ptr<OperationLog> log) : log_(std::move(log)) {
        setIdentifier(std::move(identifier));
    }
    void main() override {
        {
            std::lock_guard lock(log_->mutex);
            log_->started.push_back(identifier());
            log_->uploading.insert(identifier());
            log_->changed.notify_all();
        }
        log_->waitForGate();
    }
    std::shared_ptr<ZUNOperation> copy() const override {
        return std::make_shared<TestUploadOperation>(identifier(), log_);
    }
    bool isInFlight() const override {
        if (ZUNOperation::isInFlight()) return true;
        std::lock_guard lock(log_->mutex);
        return log_->uploading.count(identifier()) > 0;
    }

private:
    std::shared_ptr<OperationLog> log_;
};

class ZUNUploadManagerTest : public PlatformTest {
protected:
    std::shared_ptr<ZUNOperation> operation(const std::string& identifier) {
        return std::make_shared<TestUploadOperation>(identifier, log);
    }
    // The upload of an identifier ended and was announced.
    void announce(const std::string& name, const std::string& identifier) {
        {
            std::lock_guard lock(log->mutex);
            log->uploading.erase(identifier);
        }
        NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, Json{{"identifier", identifier}});
    }
    void endUpload(const std::string& identifier) {
        std::lock_guard lock(log->mutex);
        log->uploading.erase(identifier);
    }
    bool waitForStarts(std::size_t count) {
        return runUntil([&] { return log->startedCopy().size() >= count; }, 10);
    }
    void drain(ZUNUploadManager& manager) {
        log->setOpen(true);
        manager.queue()->waitUntilAllOperationsAreFinished();
    }
    std::shared_ptr<OperationLog> log = std::make_shared<OperationLog>();
    std::vector<std::string> ids(const ZUNUploadManager& manager) {
        std::vector<std::string> kept;
        for (const auto& op : manager.operations()) kept.push_back(op->identifier());
        return kept;
    }
};

TEST_F(ZUNUploadManagerTest, OperationsRunOneAtATimeInSubmissionOrderAndStayKeptUntilSuccess) {
    auto manager = std::make_shared<ZUNUploadManager>();
    int heard = 0;
    manager->shouldListenNotification("send_photo_success_notification", [&](const NSNotification&) { ++heard; });
    manager->shouldListenNotification("send_photo_success_notification", [&](const NSNotification&) { heard += 100; });
    log->setOpen(false);
    for (const char* id : {"a", "b", "c"}) manager->sendOperation(operation(id));
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(log->startedCopy(), std::vector<std::string>{"a"}) << "one at a time";
    drain(*manager);
    EXPECT_EQ(log->startedCopy(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"a", "b", "c"}));
    announce("send_photo_success_notification", "b");
    EXPECT_EQ(heard, 1) << "the first listener only";
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"a", "c"}));
    manager->resendOperationWithIdentifier("b");
    NSNotificationCenter::defaultCenter()->postNotificationName("send_photo_success_notification", nullptr,
                                                                Json{{"identifier", ""}});
    EXPECT_EQ(heard, 2) << "an empty identifier still reaches the listener";
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"a", "c"})) << "nothing to resend after success";
}

TEST_F(ZUNUploadManagerTest, AFailedOperationIsResentAndAResubmissionReplacesIt) {
    auto manager = std::make_shared<ZUNUploadManager>();
    manager->shouldListenNotification("send_photo_success_notification", nullptr);
    manager->sendOperation(operation("a"));
    manager->sendOperation(operation("b"));
    drain(*manager);
    endUpload("a");  // failed: announced by a notification the manager does not observe
    endUpload("b");
    manager->resendOperationWithIdentifier("a");
    drain(*manager);
    EXPECT_EQ(log->startedCopy(), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"b", "a"}));
    endUpload("a");
    manager->sendOperation(operation("b"));
    drain(*manager);
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"a", "b"})) << "the kept attempt replaced";
    manager->cancelAll();
    manager->resendOperationWithIdentifier("a");
    EXPECT_TRUE(manager->operations().empty());
}

TEST_F(ZUNUploadManagerTest, NoIdentifierUploadsTwiceAtOnce) {
    auto manager = std::make_shared<ZUNUploadManager>();
    log->setOpen(false);
    manager->sendOperation(operation("a"));
    manager->sendOperation(operation("b"));
    ASSERT_TRUE(waitForStarts(1));
    manager->sendOperation(operation("a"));  // running
    manager->sendOperation(operation("b"));  // waiting
    manager->resendOperationWithIdentifier("a");
    drain(*manager);
    // Both mains returned, but "a" still uploads: a resend now would send it twice.
    manager->resendOperationWithIdentifier("a");
    manager->sendOperation(operation("a"));
    drain(*manager);
    EXPECT_EQ(log->startedCopy(), (std::vector<std::string>{"a", "b"}));
    endUpload("a");
    manager->resendOperationWithIdentifier("a");
    drain(*manager);
    EXPECT_EQ(log->startedCopy(), (std::vector<std::string>{"a", "b", "a"}));
}

class ZUNUploadManagerThreads : public ZUNUploadManagerTest {};

TEST_F(ZUNUploadManagerThreads, ResendsRacingARunningUploadNeverDuplicateIt) {
    auto manager = std::make_shared<ZUNUploadManager>();
    log->setOpen(false);
    manager->sendOperation(operation("x"));
    ASSERT_TRUE(waitForStarts(1));
    // The queue's thread runs "x" while the main thread keeps resending it.
    for (int i = 0; i < 200; ++i) {
        manager->resendOperationWithIdentifier("x");
        if (i == 100) log->setOpen(true);
    }
    drain(*manager);
    EXPECT_EQ(log->startedCopy(), std::vector<std::string>{"x"});
    EXPECT_EQ(manager->operations().size(), 1u);
}

}  // namespace
