// Local stores and uploads: preparing a 12-megapixel photo for upload against
// libjpeg-turbo decoding and re-encoding the same photo directly; the peak
// memory of a 100 MB file upload; saving 1,000 users into the shared user
// table against raw SQLite inserts in one transaction.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "FakeHTTPServer.h"
#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/Base/Upload/UIImage+ZUNUpload.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// Peak resident memory (VmHWM) and current (VmRSS) in MiB.
double storesStatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    }
    return -1;
}
void storesResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

const NSData& storesPhotoJPEG() {
    static const NSData bytes = [] {
        const std::size_t w = 4000, h = 3000;
        std::vector<std::uint8_t> rgba(w * h * 4);
        for (std::size_t y = 0; y < h; ++y) {
            for (std::size_t x = 0; x < w; ++x) {
                std::uint8_t* p = &rgba[(y * w + x) * 4];
                p[0] = std::uint8_t(x * 255 / w);
                p[1] = std::uint8_t(y * 255 / h);
                p[2] = std::uint8_t((x ^ y) & 0xFF);
                p[3] = 255;
            }
        }
        return *UIImageJPEGRepresentation(UIImage::imageWithRGBAData(w, h, std::move(rgba)), 0.9);
    }();
    return bytes;
}

void BM_PrepareUpload12MP(benchmark::State& state) {
    benchSandbox();
    const NSData& jpeg = storesPhotoJPEG();
    double peak = 0;
    std::size_t unprepared = 0;
    for (auto _ : state) {
        const double before = storesStatusMiB("VmRSS:");
        storesResetPeak();
        auto photo = UIImage::imageWithData(jpeg);
        auto prepared = zun_suitableImageToBeUploaded(photo);
        if (!photo || !prepared) ++unprepared;
        benchmark::DoNotOptimize(prepared);
        peak = std::max(peak, storesStatusMiB("VmHWM:") - before);
    }
    state.counters["peak_extra_MiB"] = peak;
    if (unprepared != 0) state.SkipWithError("the photo was not decoded or prepared");
}
BENCHMARK(BM_PrepareUpload12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg-turbo on its own: decode the photo, encode it again at 0.75.
void BM_DecodeEncode12MP_LibjpegDirect(benchmark::State& state) {
    const NSData& jpeg = storesPhotoJPEG();
    double peak = 0;
    for (auto _ : state) {
        const double before = storesStatusMiB("VmRSS:");
        storesResetPeak();
        jpeg_decompress_struct in;
        jpeg_error_mgr inError;
        in.err = jpeg_std_error(&inError);
        jpeg_create_decompress(&in);
        jpeg_mem_src(&in, jpeg.data(), jpeg.size());
        jpeg_read_header(&in, TRUE);
        in.out_color_space = JCS_EXT_RGBX;
        jpeg_start_decompress(&in);
        std::vector<std::uint8_t> pixels(std::size_t(in.output_width) * in.output_height * 4);
        while (in.output_scanline < in.output_height) {
            JSAMPROW row = pixels.data() + std::size_t(in.output_scanline) * in.output_width * 4;
            jpeg_read_scanlines(&in, &row, 1);
        }
        jpeg_finish_decompress(&in);
        jpeg_compress_struct out;
        jpeg_error_mgr outError;
        out.err = jpeg_std_error(&outError);
        jpeg_create_compress(&out);
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&out, &bytes, &size);
        out.image_width = in.output_width;
        out.image_height = in.output_height;
        out.input_components = 4;
        out.in_color_space = JCS_EXT_RGBX;
        jpeg_set_defaults(&out);
        jpeg_set_quality(&out, 75, TRUE);
        jpeg_start_compress(&out, TRUE);
        while (out.next_scanline < out.image_height) {
            JSAMPROW row = pixels.data() + std::size_t(out.next_scanline) * out.image_width * 4;
            jpeg_write_scanlines(&out, &row, 1);
        }
        jpeg_finish_compress(&out);
        jpeg_destroy_compress(&out);
        jpeg_destroy_decompress(&in);
        benchmark::DoNotOptimize(bytes);
        std::free(bytes);
        peak = std::max(peak, storesStatusMiB("VmHWM:") - before);
    }
    state.counters["peak_extra_MiB"] = peak;
}
BENCHMARK(BM_DecodeEncode12MP_LibjpegDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

class StoresUploadDelegate : public QWDSFilePickerTaskDelegate {
public:
    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>&) override { done = true; }
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&, const NSErrorPtr&) override {
        done = failed = true;
    }
    bool done = false;
    bool failed = false;
};

// A file of size bytes streamed to a loopback file service.
void BM_UploadFilePeakMemory(benchmark::State& state) {
    benchSandbox();
    static FakeHTTPServer* service = [] {
        auto* s = new FakeHTTPServer();
        s->setBodyRecordLimit(0);
        s->route("POST", "/bench/file/new/", FakeHTTPAnswer::json(200, R"({"url": "http://127.0.0.1/x.jpeg"})"));
        return s;
    }();
    QWDSFilePickerConfig::setDeployment({"", service->baseURL()});
    QWDSFilePicker::setProjectName("bench");
    const std::uint64_t size = std::uint64_t(state.range(0)) * 1024 * 1024;
    const std::string path = (benchSandbox().root / "upload.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        std::vector<char> block(1 << 20, 'u');
        for (std::uint64_t written = 0; written < size; written += block.size()) out.write(block.data(), block.size());
    }
    double peak = 0;
    for (auto _ : state) {
        const double before = storesStatusMiB("VmRSS:");
        storesResetPeak();
        auto delegate = std::make_shared<StoresUploadDelegate>();
        auto task = QWDSFilePickerTask::initWithFileAtPath(path, "bench-token", delegate);
        task->start();
        while (!delegate->done) NSRunLoop::currentRunLoop()->runMode(NSDefaultRunLoopMode, 0.05);
        if (delegate->failed) state.SkipWithError("upload failed");
        peak = std::max(peak, storesStatusMiB("VmHWM:") - before);
    }
    state.counters["peak_extra_MiB"] = peak;
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
    std::filesystem::remove(path);
}
BENCHMARK(BM_UploadFilePeakMemory)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchIterations(2));

class StoresUserRecord : public ZUNBaseModel {
public:
    std::string userId, nickname, tag, desc, gender, manifesto, initial, favoredGender, personAuthenticationStatus;
    std::vector<std::string> pinyin, likedGames;
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<StoresUserRecord>("StoresUserRecord", &ZUNBaseModel::modelClass())
                .property("userId", &StoresUserRecord::userId)
                .property("nickname", &StoresUserRecord::nickname)
                .property("tag", &StoresUserRecord::tag)
                .property("desc", &StoresUserRecord::desc)
                .property("gender", &StoresUserRecord::gender)
                .property("manifesto", &StoresUserRecord::manifesto)
                .property("initial", &StoresUserRecord::initial)
                .property("favoredGender", &StoresUserRecord::favoredGender)
                .property("personAuthenticationStatus", &StoresUserRecord::personAuthenticationStatus)
                .property("pinyin", &StoresUserRecord::pinyin)
                .property("likedGames", &StoresUserRecord::likedGames)
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

std::vector<ZUNSharedDatabase::Record> storesUsers() {
    std::vector<ZUNSharedDatabase::Record> users;
    for (int i = 0; i < 1000; ++i) {
        auto user = std::make_shared<StoresUserRecord>();
        user->userId = "u" + std::to_string(i);
        user->nickname = "nick " + std::to_string(i);
        user->tag = "t";
        user->desc = "a short description";
        user->gender = "male";
        user->pinyin = {"ni", "hao"};
        user->likedGames = {"kdlw", "prxe"};
        users.push_back(user);
    }
    return users;
}

void BM_SaveUsers1000(benchmark::State& state) {
    const auto users = storesUsers();
    const std::string path = (benchSandbox().root / "users.db").string();
    auto database = std::make_shared<ZUNSharedDatabase>(&StoresUserRecord::modelClass(), path);
    for (auto _ : state) database->saveUsers(users, true);
    state.SetItemsProcessed(state.iterations() * 1000);
    std::vector<std::string> ids;
    for (int i = 0; i < 1000; ++i) ids.push_back("u" + std::to_string(i));
    std::size_t stored = 0;
    for (const auto& record : database->users(ids))
        if (record) ++stored;
    if (stored != users.size()) state.SkipWithError("the store does not hold every user saved");
}
BENCHMARK(BM_SaveUsers1000)->Unit(benchmark::kMillisecond);

// The same rows with sqlite3 directly: one prepared statement, one transaction.
void BM_SaveUsers1000_RawSQLite(benchmark::State& state) {
    const std::string path = (benchSandbox().root / "raw.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS t (userId TEXT, nickname TEXT, tag TEXT, avatarDecorationURL TEXT, "
        "avatarURL TEXT, backgroundURL TEXT, desc TEXT, gender TEXT, manifesto TEXT, pinyin TEXT, initial "
        "TEXT, favoredGender TEXT, inform TEXT, likedGames TEXT, region TEXT, personAuthenticationStatus TEXT, "
        "PRIMARY KEY (userId))",
        nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "insert or replace into t (desc, favoredGender, gender, initial, likedGames, manifesto, "
                           "nickname, personAuthenticationStatus, pinyin, tag, userId) values (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)",
                           -1, &statement, nullptr);
        for (int i = 0; i < 1000; ++i) {
            const std::string id = "u" + std::to_string(i);
            const std::string nick = "nick " + std::to_string(i);
            sqlite3_bind_text(statement, 1, "a short description", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 3, "male", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 4, "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 5, "kdlw,prxe", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 6, "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 7, nick.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 8, "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 9, "[\"ni\",\"hao\"]", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 10, "t", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 11, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    int rows = -1;
    sqlite3_exec(
        db, "SELECT COUNT(*) FROM t",
        [](void* count, int, char** values, char**) {
            *static_cast<int*>(count) = values[0] ? std::atoi(values[0]) : -1;
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000);
    if (rows != 1000) state.SkipWithError("the table does not hold every user");
}
BENCHMARK(BM_SaveUsers1000_RawSQLite)->Unit(benchmark::kMillisecond);

}  // namespace
