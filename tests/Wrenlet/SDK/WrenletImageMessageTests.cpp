/*
 * Drives image messages end to end: the shared SDK logs in to a scripted chat server while
 * pictures travel through a fake HTTP file service. Sending goes from a stored row and a temporary
 * file to an upload token, an HTTP upload and then the chat message; receiving goes from a stanza
 * to a pending row and a thumbnail fetch. The WrenletImageMessages fixture shows one message from
 * three sides: its stored row, the stanzas that reached the chat server and the requests the file
 * service saw. Its stanza handler and the test bodies share the token settings under mutex_, and
 * holding tokens back lets a test act between storing and uploading. The
 * XMPPMultimediaMessageParts tests need no login and check resizing, token parsing and user info
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FakeChatServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"
#include "Wrenlet/Extensions/MultimediaMessage/NSObject+XMPPUserInfo.h"
#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/Messages/WrenletMessageViewer.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "WrenletSDKTestSupport.h"
#include "XMPPLogCapture.h"

namespace {

constexpr const char* kImageUser = "u1001@chat.test";
constexpr const char* kImagePeer = "peer@chat.test";
constexpr const char* kImageUploadToken = "upload-token";

// A width × height image of one colour.
std::shared_ptr<UIImage> imageTestPicture(std::size_t width, std::size_t height) {
    // Four bytes a pixel in R, G, B, A order with no padding between rows, so a 200 × 100 picture
    // takes 80,000 bytes.
    std::vector<uint8_t> rgba(width * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 1] = 40;
        rgba[i + 2] = 90;
        rgba[i + 3] = 255;
    }
    return UIImage::imageWithRGBAData(width, height, std::move(rgba));
}

// Counts the SDK's temporary picture files by name. The folder is shared, so the tests that expect
// exactly 0 or 1 depend on no earlier files with this prefix being left in it.
int imageTestLocalCopies() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NSTemporaryDirectory())) {
        // Searching backwards from position 0 can match at index 0 and nowhere else, which makes
        // rfind a prefix test; the comparison then adds 0 or 1.
        count += entry.path().filename().string().rfind("XMPPImage_", 0) == 0;
    }
    return count;
}

// Records the message list's progress calls (main queue).
class ImageTestViewerEvents : public WrenletMessageViewerDelegate {
public:
    // Keeps the progress without the message, so uploads tells images apart only while a test has
    // a single one under way. Downloads are recorded with their id for that reason.
    void messageViewerDidUploadMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                       float progress) override {
        uploads.push_back(progress);
    }
    void messageViewerDidDownloadMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>& message,
                                         float progress) override {
        downloads.emplace_back(message->messageID().value_or(""), progress);
    }
    std::vector<float> uploads;
    std::vector<std::pair<std::string, float>> downloads;  // message id, progress
};

// Records the message manager's "received" events (main queue).
class ImageTestManagerEvents : public WrenletMessageManagerDelegate {
public:
    void messageManagerDidReceiveMessage(WrenletMessageManager&, const std::shared_ptr<WrenletMessage>& m) override {
        // A message without an id is recorded as an empty string, so the event still counts but
        // matches no real id.
        received.push_back(m->messageID().value_or(""));
    }
    std::vector<std::string> received;
};

// The shared SDK against the scripted chat server (version queries answered,
// text and image messages acknowledged) and the fake file service, which
// accepts kImageUploadToken. Upload-token requests are answered as the test
// says.
class WrenletImageMessages : public WrenletFakeChatTest {
protected:
    // The four ways the chat server can treat a token request. unknownToken is a well-formed
    // answer whose token the file service was not told to accept, so the failure moves from the
    // chat server to the upload; none sends nothing and leaves the SDK to its own time-out.
    enum class TokenAnswer { token, error, none, unknownToken };

    void SetUp() override {
        WrenletFakeChatTest::SetUp();
        // The base set-up can end without a server. Everything below dereferences server_ or sdk_,
        // so it has to stop here in that case.
        if (!server_) return;
        files_.acceptToken(kImageUploadToken);
        // The service's development host is the fake one; there is no production host.
        QWDSFilePickerConfig::setDeployment({"", files_.baseURL()});
        server_->setStanzaHandler(
            [this](FakeChatServerSession& session, const XMPPElement::Ptr& stanza) { return handle(session, stanza); });
        // One fixed size for every thumbnail, whatever the picture's own shape. The tests rely on
        // it for the expected 40 × 30 thumbnails and for the exact resize query.
        sdk_->messageManager()->setThumbnailSizer([](CGSize) { return CGSize{40, 30}; });
    }

    // Returns true for the two kinds of query it takes over, even when it leaves a token request
    // unanswered, and false for everything else, including chat messages it has just acknowledged.
    // The lock is held for the whole call, sends included.
    bool handle(FakeChatServerSession& session, const XMPPElement::Ptr& stanza) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stanza->localName() == "iq" && stanza->elementForName("query", "urn:qwds:msgver")) {
            ++versionQueries_;
            session.send(FakeChatServer::versionAnswer(stanza->elementID(), 1, {}));
            return true;
        }
        if (stanza->localName() == "iq" && stanza->elementForName("fp_token", "urn:qwds:wrenlet")) {
            // Recorded before the hold is looked at, so that a held request can be answered later
            // by its id and tokenRequests() counts it either way.
            tokenRequests_.push_back(stanza);
            if (holdTokens_) return true;
            answerToken(session, *stanza);
            return true;
        }
        // Without this acknowledgement a sent message would not reach Done. Messages with no body
        // are passed over.
        if (stanza->localName() == "message" && stanza->elementForName("body")) {
            session.send(FakeChatServer::acknowledgement(stanza->elementID(), std::nullopt));
        }
        return false;
    }
    // Runs inside handle() with mutex_ already held, which covers its read of tokenAnswer_. It
    // must not lock the mutex itself, because std::mutex is not recursive.
    void answerToken(FakeChatServerSession& session, const XMPPElement& request) {
        switch (tokenAnswer_) {
            case TokenAnswer::token:
                session.send(
                    FakeChatServer::uploadTokenAnswer(request.elementID(), kImageUploadToken, files_.project(), true));
                break;
            case TokenAnswer::unknownToken:
                session.send(FakeChatServer::uploadTokenAnswer(request.elementID(), "stale", files_.project(), true));
                break;
            case TokenAnswer::error:
                session.send(FakeChatServer::errorAnswer(request, "not-allowed"));
                break;
            case TokenAnswer::none:
                break;
        }
    }
    // Answers the token requests held so far with a good token.
    void releaseTokens() {
        // The copy and the end of the hold happen in one locked step: a request that arrived
        // earlier is in the copy, and one that arrives later is answered by handle(). The answers
        // go out after the lock is released. The list is not emptied, so requests that were
        // answered before get another good answer here.
        std::vector<XMPPElement::Ptr> requests;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests = tokenRequests_;
            holdTokens_ = false;
        }
        for (const auto& request : requests) {
            // Outside the handler there is no session to reply through, so the answer is addressed
            // to the user and matched by the request's id.
            server_->sendTo(kImageUser, FakeChatServer::uploadTokenAnswer(request->elementID(), kImageUploadToken,
                                                                          files_.project(), true));
        }
    }
    // The total since the test began, answered or held. Tests that send several images compare it
    // with a count taken beforehand.
    std::size_t tokenRequests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return tokenRequests_.size();
    }

    void login() {
        // autoLogin returns an error, or null once it has taken the attempt on. Null says nothing
        // about the connection, which is awaited next. A fatal assertion in this helper ends the
        // helper and not the calling test.
        ASSERT_FALSE(manager_->autoLogin(WrenletAccount::accountWithUser("u1001", "chat.test"), "good-token"));
        ASSERT_TRUE(runUntil([&] { return events_->connects == 1; }, 20));
        // Ended, not merely not begun: the module begins it on its own queue.
        ASSERT_TRUE(
            runUntil([&] { return versionQueries_ > 0 && !sdk_->xmppMessageVersioning()->isSynchronizing(); }, 10));
    }
    std::shared_ptr<WrenletAccount> peer() { return WrenletAccount::accountWithString(kImagePeer); }
    // Looks a message up by its text, as the id is not known to the test until the row exists. The
    // first match wins, so bodies must be unique within a test. The result is a copy that does not
    // follow later changes, which is why the tests call row() again after each step.
    std::optional<XMPPMessageVersioningMessageRecord> row(const std::string& body) {
        // Writes already handed to the storage, and main-queue work that follows from them, have
        // to be through before the read; otherwise a poll could see an older state.
        if (auto storage = sdk_->messageStorage()) storage->flush();
        runUntilIdle();
        for (const auto& record : sdk_->readContext()->messages(kImageUser, kImagePeer, true)) {
            if (record.body == body) return record;
        }
        return std::nullopt;
    }
    // False for a missing row as well as for another status, so it can be polled before the
    // message has been stored.
    bool hasStatus(const std::string& body, unsigned status) {
        const auto record = row(body);
        return record && record->status == status;
    }
    // The messages with this body that reached the chat server.
    std::vector<XMPPElement::Ptr> serverMessages(const std::string& body) {
        // Built from what the server received, not from the local store. An empty result is how
        // the tests show that a failed or deleted image was not announced to the peer.
        std::vector<XMPPElement::Ptr> out;
        for (const auto& s : server_->receivedStanzas()) {
            const auto b = s->elementForName("body");
            if (s->localName() == "message" && b && b->stringValue() == body) out.push_back(s);
        }
        return out;
    }
    // Uploads reach the file service as POST and thumbnail fetches as GET, so filtering by method
    // leaves the fetches.
    std::vector<FakeHTTPRequest> thumbnailRequests() {
        std::vector<FakeHTTPRequest> out;
        for (const auto& request : files_.requests()) {
            if (request.method == "GET") out.push_back(request);
        }
        return out;
    }
    // Puts an image on the file service as another client would; its address.
    std::string uploadedImage(std::size_t width, std::size_t height) {
        // Goes straight to the file picker and past the message manager, so no chat message and no
        // token request come of it. It does count as an upload on the file service.
        const auto data = UIImagePNGRepresentation(imageTestPicture(width, height));
        auto config = std::make_shared<QWDSFilePickerConfig>();
        config->setProjectName(files_.project());
        config->setEnvironmentType(0);
        // Three states in one variable: no value while the upload runs, an empty string once it
        // has failed, an address once it has succeeded. Without the empty string a failed upload
        // would be waited for until the time-out.
        std::optional<std::string> url;
        QWDSFilePickerTask::uploadWithData(
            *data, kImageUploadToken, config,
            [&](const std::optional<std::string>& fileUrl, const std::string&, const std::optional<std::string>&) {
                url = fileUrl.value_or("");
            },
            [&](const NSErrorPtr&) { url = ""; });
        // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(runUntil([&] { return url.has_value(); }, 10));
        return url.value_or("");
    }
    // A message as a carbon from the server: "sent" (by another client of the
    // user) or "received" (by another client).
    static XMPPElement::Ptr carbonOf(const XMPPElement::Ptr& message, const char* direction) {
        // Nests the message as carbon, direction, forwarded, message. The outer stanza comes from
        // the user's own bare address, as message carbons require, while the real sender stays on
        // the inner message.
        auto carbon = XMPPElement::elementWithName("message", "jabber:client");
        carbon->addAttribute("from", kImageUser);
        carbon->addAttribute("to", std::string(kImageUser) + "/phone");
        auto wrapper = XMPPElement::elementWithName(direction, "urn:xmpp:carbons:2");
        auto forwarded = XMPPElement::elementWithName("forwarded", "urn:xmpp:forward:0");
        forwarded->addChild(message);
        wrapper->addChild(forwarded);
        carbon->addChild(wrapper);
        return carbon;
    }
    static XMPPElement::Ptr imageFromPeer(const std::string& body, const std::string& url, int width, int height) {
        auto message = FakeChatServer::chatMessage(kImageUser, body);
        // The sender has a resource, yet row() finds the message under the bare kImagePeer, since
        // both belong to the same conversation.
        message->addAttribute("from", std::string(kImagePeer) + "/desk");
        auto image = XMPPElement::elementWithName("image", "urn:qwds:wrenlet", url);
        // Width and height are just what the sender claims. Nothing here ties them to the picture
        // behind url, so a test can announce an image that does not exist.
        image->addAttribute("width", std::to_string(width));
        image->addAttribute("height", std::to_string(height));
        message->addChild(image);
        return message;
    }

    FakeFileUploadService files_;
    std::mutex mutex_;
    // Token requests in order of arrival, kept until the fixture ends; guarded by mutex_.
    std::vector<XMPPElement::Ptr> tokenRequests_;
    // Atomic because login() reads it without taking mutex_, while handle() adds to it under the
    // lock.
    std::atomic<int> versionQueries_{0};
    // While true, token requests are recorded and left waiting, whatever tokenAnswer_ says.
    bool holdTokens_ = false;
    TokenAnswer tokenAnswer_ = TokenAnswer::token;
};

}  // namespace

// Follows one image through its whole life in two halves. The held token freezes it after it was
// stored and before it is uploaded; releaseTokens() then lets it run to Done.
TEST_F(WrenletImageMessages, ASentImageShowsPendingWithItsThumbnailThenUploadsAndIsAcknowledged) {
    // Set before login(), when no session exists yet that could ask for a token.
    holdTokens_ = true;
    login();
    auto viewerEvents = std::make_shared<ImageTestViewerEvents>();
    const auto viewer = sdk_->messageManager()->createMessageViewer(peer(), 0);
    viewer->setDelegate(viewerEvents);
    ASSERT_TRUE(sdk_->messageManager()->sendImage(imageTestPicture(200, 100), peer(), "[image]"));

    // Shown at once, pending, with its thumbnail at the sizer's size; nothing
    // has gone to the chat server but the token request.
    ASSERT_TRUE(runUntil([&] { return tokenRequests() == 1 && row("[image]"); }, 10));
    auto stored = *row("[image]");
    EXPECT_EQ(stored.status, XMPPMessageStatusPending);
    EXPECT_EQ(stored.type, XMPPMessageTypeImage);
    ASSERT_TRUE(stored.thumbnailData);
    const auto thumbnail = UIImage::imageWithData(*stored.thumbnailData);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size().width, 40);
    EXPECT_EQ(thumbnail->size().height, 30);
    EXPECT_TRUE(serverMessages("[image]").empty());
    // The picture waits on disk while the token is outstanding, and the upload reads it from
    // there.
    EXPECT_EQ(imageTestLocalCopies(), 1);
    // Takes the pointer out under the lock. handle() may append to the vector meanwhile, and a
    // reference into it would dangle if it grew.
    const auto request = [&] {
        std::lock_guard<std::mutex> lock(mutex_);
        return tokenRequests_.front();
    }();
    EXPECT_EQ(request->type(), "get");
    // A stanza without an address is handled by the user's own server.
    EXPECT_FALSE(request->hasAttribute("to"));
    ASSERT_TRUE(request->elementForName("fp_token", "urn:qwds:wrenlet"));
    ASSERT_EQ(viewer->count(), 1u);

    releaseTokens();
    ASSERT_TRUE(runUntil([&] { return hasStatus("[image]", XMPPMessageStatusDone); }, 20));
    ASSERT_EQ(files_.uploadCount(), 1);
    const std::string url = files_.storedURLs().front();
    const auto uploaded = UIImage::imageWithData(*files_.storedFile(url));
    ASSERT_TRUE(uploaded);
    // The full 200 pixels went up, not the 40-pixel thumbnail made for the list.
    EXPECT_EQ(uploaded->size().width, 200);
    // Kept as a local copy because upload is an iterator into it: begin(), end() and the result
    // must belong to the same vector.
    const auto requests = files_.requests();
    const auto upload =
        std::find_if(requests.begin(), requests.end(), [](const FakeHTTPRequest& r) { return r.method == "POST"; });
    ASSERT_NE(upload, requests.end());
    EXPECT_EQ(upload->path, "/" + files_.project() + "/file/new/");
    EXPECT_EQ(upload->header("Authorization").value_or(""), kImageUploadToken);

    // What the peer sees: size and address, no local name.
    const auto sent = serverMessages("[image]");
    ASSERT_EQ(sent.size(), 1u);
    const auto element = sent.front()->elementForName("image", "urn:qwds:wrenlet");
    ASSERT_TRUE(element);
    EXPECT_EQ(element->attributeStringValue("width"), "200");
    EXPECT_EQ(element->attributeStringValue("height"), "100");
    EXPECT_EQ(element->stringValue(), url);
    EXPECT_FALSE(element->hasAttribute("local"));
    EXPECT_EQ(sent.front()->attributeStringValue("ack"), "1");
    // The stanza carries the stored row's id, which is what lets an acknowledgement find the row.
    // The "?" makes a row without an id fail the comparison instead of equalling a stanza without
    // one.
    EXPECT_EQ(sent.front()->elementID(), row("[image]")->elementID.value_or("?"));

    // The local copy is gone; the stored row names the remote image and kept its thumbnail.
    EXPECT_EQ(imageTestLocalCopies(), 0);
    // Read again, because the earlier copy still shows the pending state.
    stored = *row("[image]");
    EXPECT_TRUE(stored.thumbnailData);
    // Rebuilds the message from nothing but the stored row, so the address checked below must have
    // been saved with it. The cast gives null if the row turns into another kind of message.
    const auto message =
        std::dynamic_pointer_cast<WrenletImageMessage>(WrenletMessage::messageWithCoreDataObject(stored));
    ASSERT_TRUE(message);
    ASSERT_TRUE(message->imageURL());
    EXPECT_EQ(message->imageURL()->absoluteString(), url);
    EXPECT_EQ(sdk_->xmppMultimediaMessage()->uploadTaskCount(), 0u);
    // Progress is told on the main queue and may arrive after the row has become Done, so it gets
    // a wait of its own.
    ASSERT_TRUE(runUntil([&] { return !viewerEvents->uploads.empty(); }, 5));
    EXPECT_FLOAT_EQ(viewerEvents->uploads.back(), 1.0f);
}

// Breaks the path at three points: the chat server refuses the request, the file service refuses
// the token, or no answer comes. Each time the row must end Failed, the matching line must be
// logged and nothing may reach the peer.
TEST_F(WrenletImageMessages, NoTokenARefusedTokenOrAFailedUploadMarksTheImageFailed) {
    struct Case {
        TokenAnswer answer;
        const char* body;
        const char* logLine;  // a line that must be written
    };
    const Case cases[] = {
        {TokenAnswer::error, "refused token", "XMPPMultimediaMessage: the upload token request was refused"},
        {TokenAnswer::unknownToken, "upload refused", "filePicker error: -106"},
        {TokenAnswer::none, "no token", "XMPPMultimediaMessage: the upload token request timed out"},
    };
    XMPPLogCapture log;
    login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        {
            // The login has been made by now, so handle() may run at any moment and the setting is
            // changed under the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            tokenAnswer_ = c.answer;
        }
        ASSERT_TRUE(sdk_->messageManager()->sendImage(imageTestPicture(20, 20), peer(), c.body));
        ASSERT_TRUE(runUntil([&] { return row(c.body).has_value(); }, 10));
        if (c.answer == TokenAnswer::none) {
            // Ten seconds without an answer.
            ASSERT_TRUE(wrenletAdvanceUntil([&] { return hasStatus(c.body, XMPPMessageStatusFailed); }));
        } else {
            ASSERT_TRUE(runUntil([&] { return hasStatus(c.body, XMPPMessageStatusFailed); }, 20));
        }
        // The capture spans all three cases, so lines pile up. The expected lines differ from one
        // another, so a line expected by an earlier case does not satisfy a later one.
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.rfind(c.logLine, 0) == 0; }));
        EXPECT_TRUE(serverMessages(c.body).empty());
    }
    // Not one file was stored, even though the second case did receive a token. Attempts are
    // counted apart, by uploadRequestCount().
    EXPECT_EQ(files_.uploadCount(), 0);
    EXPECT_EQ(sdk_->xmppMultimediaMessage()->uploadTaskCount(), 0u);
}

// Takes the temporary file away in the gap between storing the message and receiving the token, so
// the upload task cannot be created when the answer arrives.
TEST_F(WrenletImageMessages, ALocalCopyGoneBeforeTheTokenFailsWithTheTaskLineAndARetryUploadsAgain) {
    XMPPLogCapture log;
    holdTokens_ = true;
    login();
    ASSERT_TRUE(sdk_->messageManager()->sendImage(imageTestPicture(30, 30), peer(), "lost file"));
    // Both conditions are needed before the file is removed: the request shows that the image
    // waits for its token, and the row shows that it has been stored.
    ASSERT_TRUE(runUntil([&] { return tokenRequests() == 1 && row("lost file"); }, 10));
    for (const auto& entry : std::filesystem::directory_iterator(NSTemporaryDirectory())) {
        if (entry.path().filename().string().rfind("XMPPImage_", 0) == 0) std::filesystem::remove(entry.path());
    }
    releaseTokens();
    ASSERT_TRUE(runUntil([&] { return hasStatus("lost file", XMPPMessageStatusFailed); }, 20));
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("create filepicker task failed, may be original local file not exists: file://", 0) == 0;
    }));
    // The failure comes before any HTTP request, so the count of attempts stays 0 and not just the
    // count of stored files.
    EXPECT_EQ(files_.uploadRequestCount(), 0u);
}

TEST_F(WrenletImageMessages, DeletingAnImageWhileItUploadsCancelsTheUpload) {
    XMPPLogCapture log;
    // Makes the file service leave one upload unanswered. The task then stays open until the test
    // deletes its message, instead of finishing first.
    files_.setFailure(FakeFileUploadService::Failure::NoAnswer, 1);
    login();
    ASSERT_TRUE(sdk_->messageManager()->sendImage(imageTestPicture(30, 30), peer(), "deleted"));
    // Waits for the request to reach the file service, so that the deletion meets a running upload
    // and not one still waiting for its token.
    ASSERT_TRUE(runUntil([&] { return files_.uploadRequestCount() == 1; }, 20));
    ASSERT_EQ(sdk_->xmppMultimediaMessage()->uploadTaskCount(), 1u);
    sdk_->messageManager()->deleteMessage(*row("deleted")->elementID);
    ASSERT_TRUE(runUntil([&] { return sdk_->xmppMultimediaMessage()->uploadTaskCount() == 0; }, 10));
    // The cancellation line may be written after the task has left the count, hence a second wait.
    // It has to appear exactly once.
    ASSERT_TRUE(runUntil(
        [&] {
            const auto lines = log.lines();
            return std::count(lines.begin(), lines.end(), "filePicker upload cancel!") == 1;
        },
        10));
    EXPECT_FALSE(row("deleted"));  // the cancellation finds no row to mark
    EXPECT_TRUE(serverMessages("deleted").empty());
}

TEST_F(WrenletImageMessages, AnImageDeletedWhileItsTokenIsAwaitedStaysDeleted) {
    // Deleted while the token request waits, first as sent and then after a
    // retry (which deletes the row and sends it again under the same id):
    // the token's answer must neither upload nor send the message, which
    // would store it again.
    struct Case {
        const char* body;
        bool failFirst;  // a refused token first, then a retry
    };
    const Case cases[] = {{"deleted waiting", false}, {"deleted after a retry", true}};
    login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The plain case holds its token from the start. The retry case must first be answered
            // with a refusal, so its hold begins later, just before the retry.
            holdTokens_ = !c.failFirst;
            tokenAnswer_ = c.failFirst ? TokenAnswer::error : TokenAnswer::token;
        }
        // Both cases share one login and the counters run on, so each is measured from its own
        // start. The first begins with 0 upload attempts and 0 token requests; the second begins
        // with 1 and 2, left by the first case's two images and the one upload between them.
        const auto uploadsBefore = files_.uploadRequestCount();
        const auto requestsBefore = tokenRequests();
        ASSERT_TRUE(sdk_->messageManager()->sendImage(imageTestPicture(30, 30), peer(), c.body));
        ASSERT_TRUE(runUntil([&] { return tokenRequests() == requestsBefore + 1 && row(c.body); }, 10));
        // Taken while the row exists, since it is needed again after the row has been deleted.
        const std::string id = *row(c.body)->elementID;
        if (c.failFirst) {
            ASSERT_TRUE(runUntil([&] { return hasStatus(c.body, XMPPMessageStatusFailed); }, 20));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Both settings change in one locked step before the retry, so the retry's request
                // is certain to be held.
                holdTokens_ = true;
                tokenAnswer_ = TokenAnswer::token;
            }
            sdk_->messageManager()->retryMessage(id);
            // Two above the start: the request that was refused and the one made by the retry.
            ASSERT_TRUE(runUntil([&] { return tokenRequests() == requestsBefore + 2 && row(c.body); }, 10));
            EXPECT_EQ(row(c.body)->status, XMPPMessageStatusPending);
        }
        sdk_->messageManager()->deleteMessage(id);
        ASSERT_TRUE(runUntil([&] { return !row(c.body); }, 10));
        // Answers the waiting request of a message that no longer exists, which is the moment
        // under test.
        releaseTokens();
        // A retry of the deleted message finds nothing to send.
        sdk_->messageManager()->retryMessage(id);

        // Another image after it: once it is sent, the answers before it were handled.
        const std::string next = std::string("after ") + c.body;
        ASSERT_TRUE(sdk_->messageManager()->sendImage(imageTestPicture(10, 10), peer(), next));
        ASSERT_TRUE(runUntil([&] { return hasStatus(next, XMPPMessageStatusDone); }, 20));
        ASSERT_TRUE(runUntil([&] { return sdk_->xmppMultimediaMessage()->uploadTaskCount() == 0; }, 10));
        EXPECT_EQ(files_.uploadRequestCount(), uploadsBefore + 1);  // the later image's only
        EXPECT_FALSE(row(c.body));
        EXPECT_TRUE(serverMessages(c.body).empty());
    }
}

TEST_F(WrenletImageMessages, ThumbnailProgressReachesTheMessageListAlsoForCarbons) {
    // Rows that failed first (their image was not there yet), so the list
    // shows them before their thumbnails are fetched again.
    login();
    const auto viewerEvents = std::make_shared<ImageTestViewerEvents>();
    const auto viewer = sdk_->messageManager()->createMessageViewer(peer(), 0);
    viewer->setDelegate(viewerEvents);
    // The address the file service gives to the first file it stores, written down before that
    // file exists. The first fetches therefore fail, and the upload further down makes the same
    // address valid for the retries.
    const std::string url = files_.baseURL() + "/" + files_.project() + "/files/1.jpeg";
    // A message from the user to the peer, written at another client. It reaches this client as a
    // "sent" carbon and is stored in the same conversation as the peer's own message.
    auto mine = FakeChatServer::chatMessage(kImagePeer, "sent elsewhere");
    mine->addAttribute("from", std::string(kImageUser) + "/desk");
    auto image = XMPPElement::elementWithName("image", "urn:qwds:wrenlet", url);
    image->addAttribute("width", "30");
    image->addAttribute("height", "30");
    mine->addChild(image);
    server_->sendTo(kImageUser, imageFromPeer("from the peer", url, 30, 30));
    server_->sendTo(kImageUser, carbonOf(mine, "sent"));
    const char* bodies[] = {"from the peer", "sent elsewhere"};
    for (const char* body : bodies) {
        ASSERT_TRUE(runUntil([&] { return hasStatus(body, XMPPMessageStatusFailed); }, 20)) << body;
    }
    ASSERT_TRUE(runUntil([&] { return viewer->count() == 2; }, 10));
    // Confirms that the address announced earlier is the one now in use; otherwise the retries
    // would ask for a file that is not there.
    ASSERT_EQ(uploadedImage(30, 30), url);

    for (const char* body : bodies) sdk_->messageManager()->retryMessage(*row(body)->elementID);
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const std::string id = *row(body)->elementID;
        ASSERT_TRUE(runUntil(
            [&] {
                // Matched by message id, because both rows fetch the same address and the progress
                // alone would not show which of them finished.
                return std::any_of(viewerEvents->downloads.begin(), viewerEvents->downloads.end(),
                                   [&](const auto& event) { return event.first == id && event.second == 1.0f; });
            },
            20));
    }
}

TEST_F(WrenletImageMessages, AReceivedImageIsPendingUntilItsThumbnailArrivesAlsoInsideACarbon) {
    // Registered before the login, so no received event can come before the listener.
    auto listener = std::make_shared<ImageTestManagerEvents>();
    sdk_->messageManager()->addDelegate(listener);
    login();
    const std::string url = uploadedImage(300, 200);
    ASSERT_FALSE(url.empty());

    server_->sendTo(kImageUser, imageFromPeer("direct", url, 300, 200));
    // The same kind of image as a carbon of a message to another client of the user.
    server_->sendTo(kImageUser, carbonOf(imageFromPeer("carbon", url, 300, 200), "received"));

    for (const char* body : {"direct", "carbon"}) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(runUntil([&] { return hasStatus(body, XMPPMessageStatusDone); }, 20));
        const auto stored = *row(body);
        ASSERT_TRUE(stored.thumbnailData);
        const auto thumbnail = UIImage::imageWithData(*stored.thumbnailData);
        ASSERT_TRUE(thumbnail);
        // The picture is 3:2 and the box 4:3, so exactly 40 × 30 means that it was fitted to the
        // box and not merely shrunk by one factor, which would give 40 × 27 or 45 × 30.
        EXPECT_EQ(thumbnail->size().width, 40);
        EXPECT_EQ(thumbnail->size().height, 30);
        // The received event may follow the change of status, so it is waited for. Being told more
        // than once is accepted.
        ASSERT_TRUE(runUntil(
            [&] { return std::count(listener->received.begin(), listener->received.end(), *stored.elementID) >= 1; },
            5));
    }
    // Fetched at the sizer's size through the service's resize query, never whole.
    const auto requests = thumbnailRequests();
    // Two messages with one address make two fetches: a thumbnail is fetched for each message, not
    // shared by address.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) EXPECT_EQ(request.query.value_or(""), "fop=imageView/0/w/40/h/30/q/95");
    EXPECT_EQ(sdk_->xmppMultimediaMessage()->downloadTaskCount(), 0u);
}

TEST_F(WrenletImageMessages, ThumbnailsFromOtherHostsOrWithAnErrorStatusFailAndARetryFetchesAgain) {
    login();
    // On the file service's own host, so it is really asked for, but no file is stored under this
    // name.
    const std::string missing = files_.baseURL() + "/" + files_.project() + "/files/404.jpeg";
    server_->sendTo(kImageUser, imageFromPeer("elsewhere", "https://images.elsewhere.example/a.jpeg", 30, 30));
    server_->sendTo(kImageUser, imageFromPeer("plain http", "http://cdn.elsewhere.example/a.jpeg", 30, 30));
    server_->sendTo(kImageUser, imageFromPeer("not found", missing, 30, 30));
    for (const char* body : {"elsewhere", "plain http", "not found"}) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(runUntil([&] { return hasStatus(body, XMPPMessageStatusFailed); }, 20));
        EXPECT_FALSE(row(body)->thumbnailData);
    }
    // Only the file service was asked, once.
    ASSERT_EQ(thumbnailRequests().size(), 1u);

    // The image appears on the service; a retry fetches the thumbnail again.
    const std::string url = uploadedImage(30, 30);
    ASSERT_EQ(url, files_.baseURL() + "/" + files_.project() + "/files/1.jpeg");
    server_->sendTo(kImageUser, imageFromPeer("late", url, 30, 30));
    ASSERT_TRUE(runUntil([&] { return hasStatus("late", XMPPMessageStatusDone); }, 20));
    sdk_->messageManager()->retryMessage(*row("not found")->elementID);
    // Three fetches by now: the first try of "not found", the one for "late" and the retry.
    ASSERT_TRUE(runUntil([&] { return thumbnailRequests().size() == 3; }, 20));
    // The retried row still points at its own missing file, so it fails again although the service
    // holds another image by now.
    ASSERT_TRUE(runUntil([&] { return hasStatus("not found", XMPPMessageStatusFailed); }, 20));
}

TEST(XMPPMultimediaMessageParts, ResizingFillsTheTargetAndCropsTheLongerSide) {
    // Left half red, right half blue: a square crop of a 2:1 image keeps the middle.
    std::vector<uint8_t> rgba(200 * 100 * 4);
    for (std::size_t y = 0; y < 100; ++y) {
        for (std::size_t x = 0; x < 200; ++x) {
            // Pixels are stored row by row: pixel (100, 1) starts at byte (1 × 200 + 100) × 4 =
            // 1200. Green is not written and stays 0 from the vector's own initialisation.
            uint8_t* p = &rgba[(y * 200 + x) * 4];
            p[0] = x < 100 ? 255 : 0;
            p[2] = x < 100 ? 0 : 255;
            p[3] = 255;
        }
    }
    const auto image = UIImage::imageWithRGBAData(200, 100, std::move(rgba));
    // Filling 50 × 50 from 200 × 100 takes the larger of the two ratios, 50 / 100. That gives 100
    // × 50, of which 25 columns are cut from either side.
    const auto square = XMPPMultimediaMessage::resizeImage(image, CGSize{50, 50});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size().width, 50);
    EXPECT_EQ(square->size().height, 50);
    // The same rule with a narrow target: the ratios are 10 / 200 and 40 / 100, so 0.4 wins, the
    // picture becomes 80 × 40 and 70 columns are cut.
    const auto tall = XMPPMultimediaMessage::resizeImage(image, CGSize{10, 40});
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->size().width, 10);
    EXPECT_EQ(tall->size().height, 40);
    // A target with a zero side, like a null image, gives a null result.
    EXPECT_FALSE(XMPPMultimediaMessage::resizeImage(image, CGSize{0, 40}));
    EXPECT_FALSE(XMPPMultimediaMessage::resizeImage(nullptr, CGSize{10, 10}));
}

TEST(XMPPMultimediaMessageParts, UploadTokenAnswersAreReadStrictly) {
    struct Case {
        const char* name;
        // A function rather than a ready stanza, so each answer is built when its case runs and
        // can be altered without touching the others.
        std::function<XMPPElement::Ptr()> answer;
        std::optional<XMPPFPToken> expected;
    };
    // Starts from a complete answer and changes one thing. An empty isDev means that the attribute
    // is absent, not that it is empty.
    const auto answer = [](const std::string& token, const std::string& isDev) {
        auto iq = FakeChatServer::uploadTokenAnswer("t", token, "proj", true);
        auto element = iq->elementForName("fp_token", "urn:qwds:wrenlet")->elementForName("token");
        if (isDev.empty()) {
            element->removeAttribute("is_dev");
        } else {
            element->addAttribute("is_dev", isDev);
        }
        return iq;
    };
    const Case cases[] = {
        {"dev true", [&] { return answer("tok", "true"); }, XMPPFPToken{"tok", "proj", true}},
        {"dev 1", [&] { return answer("tok", "1"); }, XMPPFPToken{"tok", "proj", true}},
        {"dev 0", [&] { return answer("tok", "0"); }, XMPPFPToken{"tok", "proj", false}},
        {"no is_dev", [&] { return answer("tok", ""); }, XMPPFPToken{"tok", "proj", false}},
        {"empty token", [&] { return answer("", "true"); }, std::nullopt},
        {"error type",
         [&] {
             // The token inside is complete and would be accepted, so this shows that the error
             // type alone rejects the answer.
             auto iq = answer("tok", "true");
             iq->addAttribute("type", "error");
             return iq;
         },
         std::nullopt},
        {"no fp_token",
         [] {
             auto iq = XMPPElement::elementWithName("iq");
             iq->addAttribute("type", "result");
             return iq;
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = XMPPMultimediaMessage::parseUploadTokenAnswer(*c.answer());
        // Fatal, so the fields below are compared only when both sides hold a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->token, c.expected->token);
        EXPECT_EQ(parsed->product, c.expected->product);
        EXPECT_EQ(parsed->isDev, c.expected->isDev);
    }
}

TEST(XMPPMultimediaMessageParts, TheUserInfoIsMadeOnFirstReadAndReplacedBySetting) {
    auto object = std::make_shared<NSObject>();
    const auto first = xmppUserInfo(*object);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->count(), 0u);
    first->setObject("message", XMPPElement::elementWithName("message"));
    // The same object comes back on the second read; otherwise what was stored through first would
    // be lost.
    EXPECT_EQ(xmppUserInfo(*object), first);
    EXPECT_TRUE(xmppUserInfo(*object)->valueForKey<XMPPElement::Ptr>("message"));
    // Asking for a stored value as a type it does not have gives an empty result.
    EXPECT_FALSE(xmppUserInfo(*object)->valueForKey<int>("message"));  // another type
    auto replacement = std::make_shared<XMPPUserInfo>();
    setXmppUserInfo(*object, replacement);
    EXPECT_EQ(xmppUserInfo(*object), replacement);
    // Nothing is carried over from the replaced object, although it held one entry.
    EXPECT_EQ(xmppUserInfo(*object)->count(), 0u);
}

// Uploads, downloads and image preparation on their several queues at once.
class WrenletImageMessagesThreads : public WrenletImageMessages {};

TEST_F(WrenletImageMessagesThreads, ImagesSentAndReceivedTogetherAllComplete) {
    // Sending several images while others arrive: each keeps its own upload
    // or download, and each ends sent or complete.
    login();
    const std::string url = uploadedImage(60, 40);
    constexpr int kImages = 4;
    for (int i = 0; i < kImages; ++i) {
        // The widths run from 20 to 23, and every picture goes through its own token request and
        // upload, whereas the incoming images share one address.
        ASSERT_TRUE(
            sdk_->messageManager()->sendImage(imageTestPicture(20 + i, 20), peer(), "out " + std::to_string(i)));
        server_->sendTo(kImageUser, imageFromPeer("in " + std::to_string(i), url, 60, 40));
    }
    for (int i = 0; i < kImages; ++i) {
        ASSERT_TRUE(runUntil([&] { return hasStatus("out " + std::to_string(i), XMPPMessageStatusDone); }, 30));
        ASSERT_TRUE(runUntil([&] { return hasStatus("in " + std::to_string(i), XMPPMessageStatusDone); }, 30));
    }
    // Four sent images and the one put there by uploadedImage(), five in all. Incoming images add
    // none.
    EXPECT_EQ(files_.uploadCount(), 1 + kImages);
    EXPECT_EQ(sdk_->xmppMultimediaMessage()->uploadTaskCount(), 0u);
    EXPECT_EQ(sdk_->xmppMultimediaMessage()->downloadTaskCount(), 0u);
    EXPECT_EQ(imageTestLocalCopies(), 0);
}
