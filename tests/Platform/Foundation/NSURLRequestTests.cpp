#include "PlatformTest.h"

#include <fstream>

#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"

class NSURLRequestTest : public PlatformTest {};

TEST_F(NSURLRequestTest, HeaderNamesIgnoreCaseAndKeepTheirFirstSpellingAndOrder) {
    NSURLRequest request(*NSURL::URLWithString("http://127.0.0.1/a"));
    request.setValue("1", "X-One");
    request.setValue("text/plain", "Content-Type");
    request.setValue("application/json", "content-type");
    request.addValue("b", "x-one");
    EXPECT_EQ(request.valueForHTTPHeaderField("CONTENT-TYPE"), "application/json");
    const std::vector<std::pair<std::string, std::string>> expected = {{"X-One", "1, b"},
                                                                       {"Content-Type", "application/json"}};
    EXPECT_EQ(request.allHTTPHeaderFields().fields(), expected);
    request.setValue(std::nullopt, "x-ONE");
    EXPECT_FALSE(request.valueForHTTPHeaderField("X-One"));
    EXPECT_EQ(request.HTTPMethod(), "GET");
    EXPECT_EQ(request.timeoutInterval(), 60);
}

TEST_F(NSURLRequestTest, BodyAndBodyStreamExcludeEachOther) {
    NSURLRequest request;
    request.setHTTPBody(dataFromString("abc"));
    request.setHTTPBodyStream(NSInputStream::inputStreamWithData(dataFromString("xyz")));
    EXPECT_FALSE(request.HTTPBody());
    request.setHTTPBody(dataFromString("abc"));
    EXPECT_FALSE(request.HTTPBodyStream());
}

TEST_F(NSURLRequestTest, FileStreamsReadFromTheStartEachTimeTheyOpen) {
    const auto path = (sandboxRoot() / "body.bin").string();
    { std::ofstream(path, std::ios::binary) << "0123456789"; }
    auto stream = NSInputStream::inputStreamWithFileAtPath(path);
    EXPECT_EQ(stream->length(), 10u);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(stream->open());
        std::uint8_t buffer[4];
        std::string read;
        for (long n; (n = stream->read(buffer, sizeof buffer)) > 0;) read.append(buffer, buffer + n);
        EXPECT_EQ(read, "0123456789");
        stream->close();
    }
    EXPECT_FALSE(NSInputStream::inputStreamWithFileAtPath(path + ".missing")->open());
}

TEST_F(NSURLRequestTest, ResponsesReadTypeCharsetAndLengthFromTheirHeaders) {
    struct Case {
        std::string contentType, contentLength, mime;
        std::optional<std::string> charset;
        std::int64_t length;
    };
    const std::vector<Case> cases = {
        {"application/json; charset=UTF-8", "12", "application/json", "utf-8", 12},
        {"Text/HTML;charset=\"gbk\" ; q=1", "", "text/html", "gbk", -1},
        {"", "x12", "", std::nullopt, -1},
        {"text/javascript", " 0 ", "text/javascript", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        NSHTTPHeaderFields headers;
        if (!c.contentType.empty()) headers.set("Content-Type", c.contentType);
        if (!c.contentLength.empty()) headers.set("Content-Length", c.contentLength);
        NSHTTPURLResponse response(NSURL::URLWithString("http://h/"), 200, "HTTP/1.1", headers);
        EXPECT_EQ(response.MIMEType(), c.mime) << c.contentType;
        EXPECT_EQ(response.textEncodingName(), c.charset) << c.contentType;
        EXPECT_EQ(response.expectedContentLength(), c.length) << c.contentLength;
        EXPECT_EQ(response.statusCode(), 200);
    }
    EXPECT_EQ(NSHTTPURLResponse::localizedStringForStatusCode(404), "not found");
}
