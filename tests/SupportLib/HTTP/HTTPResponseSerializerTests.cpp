#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURLResponse.h"
#include "PlatformTest.h"
#include "Support/HTTP/JSONResponseSerializer.h"

namespace {

std::shared_ptr<const NSHTTPURLResponse> answer(int status, const std::string& contentType) {
    NSHTTPHeaderFields headers;
    if (!contentType.empty()) headers.set("Content-Type", contentType);
    return std::make_shared<NSHTTPURLResponse>(NSURL::URLWithString("http://h/p?q=1"), status, "HTTP/1.1", headers);
}

}  // namespace

class HTTPResponseSerializerTest : public PlatformTest {};

TEST_F(HTTPResponseSerializerTest, JSONSerializerAcceptsByStatusContentTypeAndBody) {
    struct Case {
        int status;
        std::string contentType, body;
        Json object;                // null: none
        std::optional<long> error;  // the error's code
    };
    const long badStatus = HTTPResponseSerializationErrorUnacceptableStatusCode;
    const long badType = HTTPResponseSerializationErrorUnacceptableContentType;
    const std::vector<Case> cases = {
        {200, "application/json", R"({"a":1})", {{"a", 1}}, std::nullopt},
        {201, "text/json", "[1]", {1}, std::nullopt},
        {299, "text/javascript", "[]", Json::array(), std::nullopt},
        {200, "application/json; charset=utf-8", R"({"中":"文"})", {{"中", "文"}}, std::nullopt},
        {200, "APPLICATION/JSON", "{}", Json::object(), std::nullopt},
        {200, "application/json", "", nullptr, std::nullopt},
        {200, "application/json", " ", nullptr, std::nullopt},
        {204, "", "", nullptr, std::nullopt},
        {200, "text/html", "", nullptr, std::nullopt},
        {200, "text/html", "<html></html>", nullptr, badType},
        {200, "", "{}", nullptr, badType},
        {200, "application/json", "not json", nullptr, NSPropertyListReadCorruptError},
        {200, "application/json", "  ", nullptr, NSPropertyListReadCorruptError},
        {200, "application/json", "\"bare\"", nullptr, NSPropertyListReadCorruptError},
        {199, "application/json", "{}", Json::object(), badStatus},
        {300, "application/json", "{}", Json::object(), badStatus},
        {404, "application/json", R"({"status":"ok"})", {{"status", "ok"}}, badStatus},
        {500, "text/html", "<h1>oops</h1>", nullptr, badStatus},
        {500, "application/json", "not json", nullptr, badStatus},
    };
    const auto serializer = JSONResponseSerializer::serializer();
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.status) + " " + c.contentType + " '" + c.body + "'";
        const auto response = answer(c.status, c.contentType);
        const NSData body = dataFromString(c.body);
        NSErrorPtr error;
        const Json object = serializer->responseObjectForResponse(response, body, &error);
        EXPECT_EQ(object, c.object) << what;
        ASSERT_EQ(error != nullptr, c.error.has_value()) << what;
        if (!error) continue;
        EXPECT_EQ(error->code(), *c.error) << what;
        // Every error carries the answer and the body.
        EXPECT_EQ(HTTPErrorFailingResponse(error), response) << what;
        EXPECT_EQ(HTTPErrorFailingResponseData(error), body) << what;
        EXPECT_EQ(error->userInfo()[HTTPOperationFailingURLResponseErrorKey]["statusCode"], c.status) << what;
        EXPECT_EQ(error->userInfo()[NSURLErrorFailingURLStringErrorKey], "http://h/p?q=1") << what;
    }
}

TEST_F(HTTPResponseSerializerTest, ErrorsDescribeTheRefusal) {
    const auto serializer = JSONResponseSerializer::serializer();
    NSErrorPtr error;
    serializer->responseObjectForResponse(answer(404, "text/html"), dataFromString("x"), &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), HTTPResponseSerializationErrorDomain);
    EXPECT_EQ(error->localizedDescription(), "Request failed: not found (404)");
    EXPECT_EQ(error->userInfo()[HTTPOperationFailingURLResponseErrorKey]["headers"]["Content-Type"], "text/html");

    error.reset();
    serializer->responseObjectForResponse(answer(200, "text/html; charset=gbk"), dataFromString("x"), &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "Request failed: unacceptable content-type: text/html");
}

TEST_F(HTTPResponseSerializerTest, BaseSerializerHandsOverTheBytesOfAnyContentType) {
    const auto serializer = HTTPResponseSerializer::serializer();
    EXPECT_FALSE(serializer->acceptableContentTypes());
    NSErrorPtr error;
    const NSData body = {0x00, 0xFF, 0x7B};
    Json object = serializer->responseObjectForResponse(answer(200, "image/gif"), body, &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(NSDataFromResponseObject(object), body);
    EXPECT_FALSE(NSDataFromResponseObject(Json{{"a", 1}}));

    object = serializer->responseObjectForResponse(answer(503, "text/plain"), body, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), HTTPResponseSerializationErrorUnacceptableStatusCode);

    // Any status when the codes are unset; answers that are not HTTP are not checked.
    serializer->setAcceptableStatusCodes(std::nullopt);
    error.reset();
    serializer->responseObjectForResponse(answer(503, "text/plain"), body, &error);
    EXPECT_FALSE(error);
    const auto fileAnswer =
        std::make_shared<NSURLResponse>(NSURL::URLWithString("file:///x"), "text/html", 3, std::nullopt);
    const auto json = JSONResponseSerializer::serializer();
    EXPECT_EQ(json->responseObjectForResponse(fileAnswer, dataFromString("[1]"), &error), Json::array({1}));
    EXPECT_FALSE(error);
}
