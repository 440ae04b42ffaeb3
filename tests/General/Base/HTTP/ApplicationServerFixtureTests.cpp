// The application-server fixture's tear-down: a responder that captures the
// test may still be answering when the test body ends; the fixture stops the
// server and waits for it before the test's members are destroyed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeApplicationServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"

namespace {

// What the responder and the test's member tell each other; it outlives the
// test, so the responder may always touch it.
struct AnswerWatch {
    std::mutex mutex;
    std::condition_variable changed;
    bool answering = false;
    bool tearingDown = false;
    bool memberGone = false;
};

// A member of the test that the responder reads. Its destructor runs after
// the fixture's TearDown, with the test's other members: no answer may be
// under way by then.
class ResponderReadsThis {
public:
    explicit ResponderReadsThis(std::shared_ptr<AnswerWatch> watch) : watch_(std::move(watch)) {}
    ~ResponderReadsThis() {
        std::lock_guard lock(watch_->mutex);
        EXPECT_FALSE(watch_->answering) << "a responder was still answering when the test's members went";
        watch_->memberGone = true;
        watch_->changed.notify_all();
    }
    ResponderReadsThis(const ResponderReadsThis&) = delete;
    ResponderReadsThis& operator=(const ResponderReadsThis&) = delete;

    std::vector<std::string> names{"first", "second"};

private:
    std::shared_ptr<AnswerWatch> watch_;
};

class ApplicationServerFixtureTest : public ApplicationServerTest {
protected:
    void TearDown() override {
        {
            std::lock_guard lock(watch->mutex);
            watch->tearingDown = true;
            watch->changed.notify_all();
        }
        ApplicationServerTest::TearDown();
    }

    std::shared_ptr<AnswerWatch> watch = std::make_shared<AnswerWatch>();
    ResponderReadsThis member{watch};
};

TEST_F(ApplicationServerFixtureTest, AnAnswerUnderWayWhenTheTestEndsIsDoneBeforeTheTestsMembersGo) {
    server.answer("GET", "/slow", [this, watch = watch](const FakeApplicationRequest&) {
        std::unique_lock lock(watch->mutex);
        watch->answering = true;
        watch->changed.notify_all();
        // Still answering while the test is torn down: a slow server. It
        // answers on its own after a while, or as soon as the member is gone
        // (then the member's check has already failed).
        watch->changed.wait(lock, [&] { return watch->tearingDown; });
        const bool gone =
            watch->changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return watch->memberGone; });
        Json answer{{"status", "ok"}};
        if (!gone) answer["names"] = member.names;
        watch->answering = false;
        watch->changed.notify_all();
        return answer;
    });
    ZUNHTTPInterfaceManager::manager()->GET("/slow", nullptr, nullptr, nullptr);
    std::unique_lock lock(watch->mutex);
    ASSERT_TRUE(watch->changed.wait_for(lock, std::chrono::seconds(10), [&] { return watch->answering; }));
}

}  // namespace
