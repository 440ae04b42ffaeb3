#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "FakeRecruitmentServer.h"
#include "Platform/Foundation/NSFileManager.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Network/RemoteFileOperObj.h"

namespace {

class RecruitmentFileOperationsTest : public PlatformTest {
protected:
    FakeRecruitmentServer server_;

    struct Downloaded {
        std::string source;
        std::optional<std::string> destination;
        std::optional<NSData> data;
    };
    Downloaded download(const std::string& url, const std::optional<std::string>& destination) {
        std::optional<Downloaded> result;
        std::make_shared<RemoteFileOperObj>()->downloadFrom(
            url, destination, [&](const std::string& source, const auto& to, const auto& data) {
                result = Downloaded{source, to, data};
            });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, 10));
        return result.value_or(Downloaded{});
    }
    std::pair<int, Json> upload(const std::function<void(RemoteFileOperObj&, RemoteFileOperObj::UploadBlock)>& start) {
        std::optional<std::pair<int, Json>> result;
        auto files = std::make_shared<RemoteFileOperObj>();
        start(*files, [&](int code, const Json& id) { result.emplace(code, id); });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, 10));
        return result.value_or(std::make_pair(-1, Json()));
    }
};

NSData recruitBytes(const std::string& text) {
    return NSData(text.begin(), text.end());
}

TEST_F(RecruitmentFileOperationsTest, DownloadsOnlySuccessfulAnswers) {
    server_.serveFile("photo.jpg", recruitBytes("JPEGDATA"), "image/jpeg");
    const std::string folder = sandboxRoot().string();
    struct Case {
        std::string url;
        std::optional<std::string> destination;
        std::optional<std::string> data;
    };
    const Case cases[] = {
        {server_.fileURL("photo.jpg"), std::nullopt, "JPEGDATA"},
        {server_.fileURL("photo.jpg"), folder + "/photo.jpg", "JPEGDATA"},
        {server_.fileURL("missing.jpg"), std::nullopt, std::nullopt},                    // 404 page: no data
        {server_.fileURL("photo.jpg"), folder + "/no/such/folder/x.jpg", std::nullopt},  // write fails
        {"http://recruit-files.example.com/photo.jpg", std::nullopt, std::nullopt},      // not https, not loopback
    };
    for (const auto& c : cases) {
        const auto result = download(c.url, c.destination);
        EXPECT_EQ(result.source, c.url);
        EXPECT_EQ(result.destination, c.destination);
        EXPECT_EQ(result.data, c.data ? std::optional<NSData>(recruitBytes(*c.data)) : std::nullopt) << c.url;
    }
    std::ifstream written(folder + "/photo.jpg");
    std::string content((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(content, "JPEGDATA");
}

TEST_F(RecruitmentFileOperationsTest, ASecondDownloadReplacesTheFirst) {
    server_.serveFile("a", recruitBytes("A"));
    server_.serveFile("b", recruitBytes("B"));
    auto files = std::make_shared<RemoteFileOperObj>();
    std::vector<std::string> heard;
    const auto block = [&](const std::string& source, const auto&, const auto&) { heard.push_back(source); };
    files->downloadFrom(server_.fileURL("a"), std::nullopt, block);
    files->downloadFrom(server_.fileURL("b"), std::nullopt, block);
    files.reset();  // the download keeps the object alive
    ASSERT_TRUE(settle([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<std::string>{server_.fileURL("b")}));
}

TEST_F(RecruitmentFileOperationsTest, UploadsSucceedOnlyWhenTheServiceSaysSo) {
    const std::string path = (sandboxRoot() / "resume.pdf").string();
    ASSERT_TRUE(writeDataToFile(recruitBytes("%PDF-1.4"), path, true));
    struct Case {
        std::optional<FakeHTTPAnswer> answer;
        int code;
        Json id;
    };
    const Case cases[] = {
        {std::nullopt, 0, "f1"},
        {FakeHTTPAnswer::json(200, R"({"ret": "success", "id": "f9"})"), 99, Json()},
        {FakeHTTPAnswer::json(200, R"({"ret": "sucess", "id": 12})"), 0, 12},
        {FakeHTTPAnswer::json(200, R"({"ret": "refused"})"), 99, Json()},
        {FakeHTTPAnswer::json(200, R"([])"), 99, Json()},
        {FakeHTTPAnswer::json(500, R"({"ret": "sucess"})"), 99, Json()},
        {FakeHTTPAnswer::text(200, "ok", "text/plain"), 99, Json()},
    };
    for (const auto& c : cases) {
        if (c.answer) server_.setUploadAnswer(*c.answer);
        const auto [dataCode, id] = upload([&](RemoteFileOperObj& files, RemoteFileOperObj::UploadBlock block) {
            files.uploadData(recruitBytes("PHOTO"), server_.fileURL("upload"), "头像.jpg", std::move(block));
        });
        EXPECT_EQ(dataCode, c.code) << (c.answer ? c.answer->status : 0);
        EXPECT_EQ(id, c.id);
        const auto [fileCode, none] = upload([&](RemoteFileOperObj& files, RemoteFileOperObj::UploadBlock block) {
            files.uploadFile(path, server_.fileURL("upload"), std::move(block));
        });
        EXPECT_EQ(fileCode, c.code);
        EXPECT_TRUE(none.is_null());
    }
    const auto uploads = server_.uploads();
    ASSERT_EQ(uploads.size(), 2 * std::size(cases));
    EXPECT_EQ(uploads[0].fileName, "头像.jpg");
    EXPECT_EQ(uploads[0].contentType, "application/octet-stream");
    EXPECT_EQ(uploads[0].bytes, recruitBytes("PHOTO"));
    EXPECT_EQ(uploads[1].fileName, "resume.pdf");
    EXPECT_EQ(uploads[1].bytes, recruitBytes("%PDF-1.4"));
    EXPECT_TRUE(server_.rejections().empty());
}

}  // namespace
