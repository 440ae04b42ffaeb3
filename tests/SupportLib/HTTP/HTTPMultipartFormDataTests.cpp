#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "PlatformTest.h"
#include "Support/HTTP/HTTPMultipartFormData.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

namespace {

// Reads a stream to its end in small steps; none when it fails.
std::optional<std::string> readAll(NSInputStream& stream, std::size_t step = 7) {
    if (!stream.open()) return std::nullopt;
    std::string out;
    std::vector<std::uint8_t> buffer(step);
    long n;
    while ((n = stream.read(buffer.data(), buffer.size())) > 0) out.append(buffer.begin(), buffer.begin() + n);
    stream.close();
    if (n < 0) return std::nullopt;
    return out;
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

class HTTPMultipartFormDataTest : public PlatformTest {};

TEST_F(HTTPMultipartFormDataTest, BodyBytesAreExact) {
    HTTPMultipartFormData form("B0");
    form.appendPartWithFormData(dataFromString("value"), "name");
    form.appendPartWithFileData(dataFromString("hello"), "f", "a.txt", "text/plain");
    form.appendPartWithInputStream(NSInputStream::inputStreamWithData(dataFromString("xyz")), "s", "s.bin", 3,
                                   "application/octet-stream");
    NSHTTPHeaderFields own;
    own.set("X-Part", "1");
    form.appendPartWithHeaders(own, NSData());
    form.appendPartWithFormData(dataFromString(""), "a\"b\r\nc");

    const std::string expected =
        "--B0\r\n"
        "Content-Disposition: form-data; name=\"name\"\r\n\r\n"
        "value"
        "\r\n--B0\r\n"
        "Content-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\r\n"
        "Content-Type: text/plain\r\n\r\n"
        "hello"
        "\r\n--B0\r\n"
        "Content-Disposition: form-data; name=\"s\"; filename=\"s.bin\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n"
        "xyz"
        "\r\n--B0\r\n"
        "X-Part: 1\r\n\r\n"
        "\r\n--B0\r\n"
        "Content-Disposition: form-data; name=\"a%22b%0D%0Ac\"\r\n\r\n"
        "\r\n--B0--\r\n";
    EXPECT_EQ(form.contentLength(), expected.size());
    EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=B0");
    const auto stream = form.bodyStream();
    EXPECT_EQ(stream->length(), expected.size());
    for (const std::size_t step : {1u, 7u, 4096u}) EXPECT_EQ(readAll(*stream, step), expected) << step;
}

TEST_F(HTTPMultipartFormDataTest, FilePartsAreReadWhenTheBodyIsSent) {
    const auto path = sandboxRoot() / "photo.jpg";
    std::string content(300000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    writeFile(path, content);

    HTTPMultipartFormData form("XX");
    ASSERT_TRUE(form.appendPartWithFileURL(NSURL::fileURLWithPath(path.string()), "Filedata", "photo.jpg",
                                           "application/octet-stream"));
    // Same size, other bytes: the body carries what the file holds when sent.
    content[0] = 'Z';
    content[content.size() - 1] = 'Q';
    writeFile(path, content);

    const std::string head =
        "--XX\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"photo.jpg\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n";
    const std::string expected = head + content + "\r\n--XX--\r\n";
    EXPECT_EQ(form.contentLength(), expected.size());
    const auto stream = form.bodyStream();
    EXPECT_EQ(readAll(*stream, 65536), expected);

    // A file that changed size no longer matches Content-Length: the stream fails.
    writeFile(path, content + "more");
    EXPECT_FALSE(stream->open());
    EXPECT_EQ(stream->read(reinterpret_cast<std::uint8_t*>(content.data()), 10), -1);
}

TEST_F(HTTPMultipartFormDataTest, AStreamShorterThanAnnouncedFailsTheBody) {
    HTTPMultipartFormData form("B");
    form.appendPartWithInputStream(NSInputStream::inputStreamWithData(dataFromString("ab")), "s", "s", 5, "x/y");
    EXPECT_FALSE(readAll(*form.bodyStream()));

    HTTPMultipartFormData longer("B");
    longer.appendPartWithInputStream(NSInputStream::inputStreamWithData(dataFromString("abcdef")), "s", "s", 2, "x/y");
    const auto body = readAll(*longer.bodyStream());
    ASSERT_TRUE(body);
    EXPECT_NE(body->find("\r\n\r\nab\r\n--B--\r\n"), std::string::npos);
    EXPECT_EQ(body->size(), longer.contentLength());
}

TEST_F(HTTPMultipartFormDataTest, UnusableFilesAreRefused) {
    std::filesystem::create_directory(sandboxRoot() / "folder");
    struct Case {
        NSURL url;
        long code;
    };
    const std::vector<Case> cases = {
        {*NSURL::URLWithString("http://h/file.txt"), NSFileReadUnknownError},
        {NSURL::fileURLWithPath((sandboxRoot() / "missing.txt").string()), NSFileNoSuchFileError},
        {NSURL::fileURLWithPath((sandboxRoot() / "folder").string()), NSFileReadUnknownError},
    };
    for (const auto& c : cases) {
        HTTPMultipartFormData form("B");
        NSErrorPtr error;
        EXPECT_FALSE(form.appendPartWithFileURL(c.url, "f", "f", "x/y", &error)) << c.url.absoluteString();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), NSCocoaErrorDomain);
        EXPECT_EQ(error->code(), c.code) << c.url.absoluteString();
        EXPECT_TRUE(form.empty());
    }
}

TEST_F(HTTPMultipartFormDataTest, SerializerBuildsMultipartRequests) {
    const auto serializer = HTTPRequestSerializer::serializer();
    NSErrorPtr error;
    auto request = serializer->multipartFormRequestWithMethod(
        "POST", "http://h/upload", Json{{"n", {{"x", 2}}}, {"a", "1 2"}},
        [](HTTPMultipartFormData& form) {
            form.appendPartWithFileData(dataFromString("DATA"), "Filedata", "d.bin", "application/octet-stream");
        },
        &error);
    ASSERT_TRUE(request) << error->localizedDescription();
    const std::string contentType = request->valueForHTTPHeaderField("Content-Type").value_or("");
    const std::string prefix = "multipart/form-data; boundary=Boundary+";
    ASSERT_EQ(contentType.rfind(prefix, 0), 0u) << contentType;
    const std::string boundary = contentType.substr(prefix.size() - 9);
    EXPECT_EQ(boundary.size(), 25u);
    const std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1 2\r\n--" +
                                 boundary + "\r\nContent-Disposition: form-data; name=\"n[x]\"\r\n\r\n2\r\n--" +
                                 boundary +
                                 "\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"d.bin\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\nDATA\r\n--" +
                                 boundary + "--\r\n";
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Length"), std::to_string(expected.size()));
    ASSERT_TRUE(request->HTTPBodyStream());
    EXPECT_EQ(readAll(*request->HTTPBodyStream()), expected);
    EXPECT_EQ(request->URL()->absoluteString(), "http://h/upload");
    EXPECT_TRUE(request->valueForHTTPHeaderField("User-Agent"));

    for (const char* method : {"GET", "head"}) {
        error.reset();
        EXPECT_FALSE(serializer->multipartFormRequestWithMethod(method, "http://h/", nullptr, nullptr, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), HTTPRequestSerializationErrorMethodWithoutBody);
    }
    request = serializer->multipartFormRequestWithMethod("PUT", "http://h/", nullptr, nullptr);
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->HTTPBodyStream());
    EXPECT_FALSE(request->valueForHTTPHeaderField("Content-Type"));
    EXPECT_NE(HTTPMultipartFormData::makeBoundary(), HTTPMultipartFormData::makeBoundary());
}
