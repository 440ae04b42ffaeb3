// One recruitment request's own costs: its identity headers (date text, day
// key, three DES encipherments, Base64) and its form body, against the floor
// of the same work done raw: OpenSSL's DES-CBC on the same three plain texts
// with one reused cipher context, OpenSSL's MD5 and Base64, and a plain
// percent-encoding loop over the same fields. "ratio_to_raw" is ours over the
// floor (goal: at most 1.5).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <time.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchSandbox.h"
#include "General/Additions/NSString+MD5.h"
#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRDes.h"
#include "Sections/Recruitment/Network/HRRequestManager.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

namespace {

double recruitBenchThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The fields of a position search (the sub-app's most frequent request).
const Json& recruitBenchFields() {
    static const Json fields = {
        {"cityStr", "上海"},   {"categoryStr", "美术"}, {"typeStr", "原画"}, {"searchStr", "角色原画 资深"},
        {"positionType", "1"}, {"pageSize", 20},        {"pageNumber", 3}};
    return fields;
}

// The raw floor: the same bytes through OpenSSL directly.
class RecruitBenchRaw {
public:
    RecruitBenchRaw() : context_(EVP_CIPHER_CTX_new()) {}
    ~RecruitBenchRaw() { EVP_CIPHER_CTX_free(context_); }

    std::string des(const std::string& plain, const std::string& key, const std::string& vector) {
        const auto* cipher = PlatformCryptoLibrary::shared().cipher(PlatformCryptoLibrary::Cipher::DESCBC);
        std::array<unsigned char, 1024 + 8> out{};
        int length = 0, tail = 0;
        EVP_EncryptInit_ex2(context_, cipher, reinterpret_cast<const unsigned char*>(key.data()),
                            reinterpret_cast<const unsigned char*>(vector.data()), nullptr);
        EVP_EncryptUpdate(context_, out.data(), &length, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size()));
        EVP_EncryptFinal_ex(context_, out.data() + length, &tail);
        std::array<unsigned char, 1500> text{};
        const int written = EVP_EncodeBlock(text.data(), out.data(), length + tail);
        return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(written));
    }

    std::string md5Hex(const std::string& text) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
        static const char* hex = "0123456789abcdef";
        std::string out;
        for (unsigned int i = 0; i < length; ++i) {
            out.push_back(hex[digest[i] >> 4]);
            out.push_back(hex[digest[i] & 15]);
        }
        return out;
    }

    static std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
        std::string body;
        for (const auto& [name, value] : fields) {
            if (!body.empty()) body.push_back('&');
            for (const std::string* part : {&name, &value}) {
                for (const unsigned char c : *part) {
                    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                        body.push_back(static_cast<char>(c));
                    } else {
                        static const char* hex = "0123456789ABCDEF";
                        body.push_back('%');
                        body.push_back(hex[c >> 4]);
                        body.push_back(hex[c & 15]);
                    }
                }
                if (part == &name) body.push_back('=');
            }
        }
        return body;
    }

private:
    EVP_CIPHER_CTX* context_;
};

void BM_RecruitmentIdentityHeadersAndForm(benchmark::State& state) {
    benchSandbox();
    const auto info = AppInfo::share();
    info->setAppName("corvaneGame");
    info->setPassport("玩家甲player");
    const std::string date = "2024-06-10";
    const std::vector<std::pair<std::string, std::string>> rawFields = {
        {"categoryStr", "美术"}, {"cityStr", "上海"},   {"pageNumber", "3"},
        {"pageSize", "20"},      {"positionType", "1"}, {"searchStr", "角色原画 资深"},
        {"typeStr", "原画"}};
    std::string rawKey = date.substr(2);
    for (auto& c : rawKey) {
        if (c == '-') c = info->dateDigit()[0];
    }
    RecruitBenchRaw raw;
    // Each side runs kRepeats times between two clock readings, so that
    // reading the thread's CPU clock (a system call) does not count.
    constexpr int kRepeats = 32;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        double start = recruitBenchThreadSeconds();
        for (int i = 0; i < kRepeats; ++i) {
            auto headers = HRIdentityHeaders(*info, NSDate::date());
            auto body = HTTPQueryStringFromParameters(recruitBenchFields());
            benchmark::DoNotOptimize(headers);
            benchmark::DoNotOptimize(body);
        }
        ours += recruitBenchThreadSeconds() - start;

        start = recruitBenchThreadSeconds();
        for (int i = 0; i < kRepeats; ++i) {
            const std::string account = info->passport();
            auto time = raw.des(date, info->timeKey(), info->desVector());
            const std::string dayKey = raw.des(raw.md5Hex(account + date), rawKey, info->desVector()).substr(0, 8);
            auto name = raw.des(account, dayKey, info->desVector());
            auto rawBody = RecruitBenchRaw::formEncode(rawFields);
            benchmark::DoNotOptimize(time);
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(rawBody);
        }
        theirs += recruitBenchThreadSeconds() - start;
    }
    const double requests = static_cast<double>(state.iterations()) * kRepeats;
    state.SetItemsProcessed(static_cast<std::int64_t>(requests));
    state.counters["ratio_to_raw"] = ours / theirs;
    state.counters["ours_ns"] = ours / requests * 1e9;
    state.counters["raw_ns"] = theirs / requests * 1e9;
    // Once, after the timed loop: the request carries identity headers and a body of every field.
    if (HRIdentityHeaders(*info, NSDate::date()).empty() ||
        HTTPQueryStringFromParameters(recruitBenchFields()).value_or("").find("pageSize=20") == std::string::npos)
        state.SkipWithError("the request lacks its identity headers or its form fields");
}
BENCHMARK(BM_RecruitmentIdentityHeadersAndForm);

}  // namespace

// The pieces, each on its own: where the time of one request goes.
namespace {
void BM_RecruitPieceHeaders(benchmark::State& state) {
    benchSandbox();
    const auto info = AppInfo::share();
    info->setAppName("corvaneGame");
    info->setPassport("玩家甲player");
    for (auto _ : state) benchmark::DoNotOptimize(HRIdentityHeaders(*info, NSDate::date()));
    if (HRIdentityHeaders(*info, NSDate::date()).empty()) state.SkipWithError("no identity headers were made");
}
BENCHMARK(BM_RecruitPieceHeaders);
void BM_RecruitPieceForm(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(HTTPQueryStringFromParameters(recruitBenchFields()));
    if (HTTPQueryStringFromParameters(recruitBenchFields()).value_or("").find("pageSize=20") == std::string::npos)
        state.SkipWithError("the form lacks its fields");
}
BENCHMARK(BM_RecruitPieceForm);
void BM_RecruitPieceDES(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(HRDes::encryptUseDES("2024-06-10", "Tq4v8Lm2", "p1Q9z3W7"));
    const auto enciphered = HRDes::encryptUseDES("2024-06-10", "Tq4v8Lm2", "p1Q9z3W7");
    // Both sides encipher the same bytes with the same key: the same text comes out.
    if (!enciphered || enciphered->empty() ||
        *enciphered != RecruitBenchRaw().des("2024-06-10", "Tq4v8Lm2", "p1Q9z3W7"))
        state.SkipWithError("the date was not enciphered as the raw cipher does");
}
BENCHMARK(BM_RecruitPieceDES);
void BM_RecruitPieceRawDES(benchmark::State& state) {
    RecruitBenchRaw raw;
    for (auto _ : state) benchmark::DoNotOptimize(raw.des("2024-06-10", "Tq4v8Lm2", "p1Q9z3W7"));
}
BENCHMARK(BM_RecruitPieceRawDES);
void BM_RecruitPieceRawForm(benchmark::State& state) {
    const std::vector<std::pair<std::string, std::string>> rawFields = {
        {"categoryStr", "美术"}, {"cityStr", "上海"},   {"pageNumber", "3"},
        {"pageSize", "20"},      {"positionType", "1"}, {"searchStr", "角色原画 资深"},
        {"typeStr", "原画"}};
    for (auto _ : state) benchmark::DoNotOptimize(RecruitBenchRaw::formEncode(rawFields));
}
BENCHMARK(BM_RecruitPieceRawForm);
void BM_RecruitPieceMD5(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MD5Digest("玩家甲player2024-06-10"));
}
BENCHMARK(BM_RecruitPieceMD5);
}  // namespace
