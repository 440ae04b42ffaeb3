#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "FakeHTTPServer.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Chat/Cells/ZUNWrenletImageMessageBrowsable.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

std::shared_ptr<WrenletImageMessage> browsableThreadsMessage(const std::string& url) {
    XMPPMessageVersioningMessageRecord record;
    record.type = 2;
    record.body = WrenletImageMessage_compatibleText();
    record.userJID = "me@chat.test";
    record.chatJID = "peer@chat.test";
    record.stanzaXML =
        "<message id='m'><image xmlns='urn:qwds:wrenlet' width='2' height='2'>" + url + "</image></message>";
    return WrenletMessage_asImageMessage(WrenletMessage::messageWithCoreDataObject(record));
}

}  // namespace

using ZUNWrenletImageMessageBrowsableThreads = PlatformTest;

// The download reports on the URL session's queue, the image cache is filled
// on a global queue, and the photo browser hears of it on the main thread.
TEST_F(ZUNWrenletImageMessageBrowsableThreads, DownloadedImagesAreCachedAndReportedOnTheMainThread) {
    FakeHTTPServer server;
    QWDSFilePickerConfig::setDeployment({"", server.baseURL()});
    QWDSFilePicker::setEnvironmentType(0);
    FakeHTTPAnswer ok;
    ok.body = *UIImagePNGRepresentation(UIImage::imageWithRGBAData(2, 2, std::vector<uint8_t>(16, 200)));
    server.route("GET", "/ok.png", ok);
    FakeHTTPAnswer gone = ok;
    gone.status = 404;
    server.route("GET", "/gone.png", gone);

    const auto message = browsableThreadsMessage(server.URL("/ok.png"));
    ASSERT_TRUE(message && message->imageURL());
    const auto browsable = ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(message);
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{true};
    std::shared_ptr<UIImage> got;
    browsable->beginShowPhotoWithCompletion([&](std::shared_ptr<UIImage> image) {
        if (!NSThread::isMainThread()) onMain = false;
        got = std::move(image);
        ++calls;
    });
    ASSERT_TRUE(runUntil([&] { return calls == 1; }, 10));
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(got);
    EXPECT_EQ(WrenletImageMessage_zun_image(*message), got) << "kept in the image cache's memory";
    EXPECT_EQ(browsable->initialImage(), got);
    const auto served = server.requests().size();
    // Another message of the same image opens at once, with no download.
    const auto again =
        ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(browsableThreadsMessage(server.URL("/ok.png")));
    std::shared_ptr<UIImage> second;
    again->beginShowPhotoWithCompletion([&](std::shared_ptr<UIImage> image) { second = std::move(image); });
    EXPECT_EQ(second, got);
    EXPECT_EQ(server.requests().size(), served);

    // A failed download answers no image, and nothing is cached.
    const auto missing = browsableThreadsMessage(server.URL("/gone.png"));
    std::atomic<int> missingCalls{0};
    std::shared_ptr<UIImage> missingImage = got;
    ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(missing)->beginShowPhotoWithCompletion(
        [&](std::shared_ptr<UIImage> image) {
            if (!NSThread::isMainThread()) onMain = false;
            missingImage = std::move(image);
            ++missingCalls;
        });
    ASSERT_TRUE(runUntil([&] { return missingCalls == 1; }, 10));
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(missingImage);
    EXPECT_FALSE(WrenletImageMessage_zun_image(*missing));
}
