#include "Support/HTTP/HTTPMultipartFormData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <unistd.h>

struct HTTPMultipartFormData::Part {
    enum class Kind { Data, File, Stream };
    Kind kind = Kind::Data;
    std::string headerBlock;  // the header fields and the blank line
    NSData data;
    std::string path;
    std::shared_ptr<NSInputStream> stream;
    std::uint64_t length = 0;
};

namespace {

using Part = HTTPMultipartFormData::Part;

std::string quotedName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        switch (c) {
            case '"':
                out += "%22";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out += c;
        }
    }
    return "\"" + out + "\"";
}

NSHTTPHeaderFields fileHeaders(std::string_view name, std::string_view fileName, std::string_view mimeType) {
    NSHTTPHeaderFields headers;
    headers.set("Content-Disposition", "form-data; name=" + quotedName(name) + "; filename=" + quotedName(fileName));
    headers.set("Content-Type", mimeType);
    return headers;
}

NSErrorPtr fileError(long code, const std::string& path, const std::string& reason) {
    return NSError::errorWithDomain(
        NSCocoaErrorDomain, code, Json{{NSLocalizedDescriptionKey, reason + ": " + path}, {NSFilePathErrorKey, path}});
}

// One piece of the body: literal text, or the bytes of a part.
struct Segment {
    std::string text;
    std::shared_ptr<const Part> part;
};

class MultipartBodyStream : public NSInputStream {
public:
    MultipartBodyStream(std::vector<Segment> segments, std::uint64_t length)
        : segments_(std::move(segments)), length_(length) {}
    ~MultipartBodyStream() override { close(); }

    bool open() override {
        close();
        for (const auto& segment : segments_) {
            if (!segment.part || segment.part->kind != Part::Kind::File) continue;
            std::error_code ec;
            const auto size = std::filesystem::file_size(segment.part->path, ec);
            if (ec || size != segment.part->length) return opened(false);
        }
        return opened(true);
    }

    void close() override {
        if (current_) current_->close();
        current_.reset();
        index_ = 0;
        offset_ = 0;
        state_ = State::Closed;
    }

    long read(std::uint8_t* buffer, std::size_t maxLength) override {
        if (state_ != State::Open) return -1;
        std::size_t written = 0;
        while (written < maxLength && index_ < segments_.size()) {
            const Segment& segment = segments_[index_];
            const std::size_t room = maxLength - written;
            if (!segment.part || segment.part->kind == Part::Kind::Data) {
                const std::uint8_t* bytes = segment.part ? segment.part->data.data()
                                                         : reinterpret_cast<const std::uint8_t*>(segment.text.data());
                const std::size_t size = segment.part ? segment.part->data.size() : segment.text.size();
                const std::size_t n = std::min(room, size - offset_);
                if (n > 0) std::memcpy(buffer + written, bytes + offset_, n);
                written += n;
                offset_ += n;
                if (offset_ == size) next();
                continue;
            }
            if (!current_) {
                current_ = segment.part->kind == Part::Kind::File
                               ? NSInputStream::inputStreamWithFileAtPath(segment.part->path)
                               : segment.part->stream;
                if (!current_ || !current_->open()) return fail();
            }
            const std::uint64_t left = segment.part->length - offset_;
            if (left > 0) {
                const long n =
                    current_->read(buffer + written, static_cast<std::size_t>(std::min<std::uint64_t>(room, left)));
                if (n <= 0) return fail();  // an error, or fewer bytes than announced
                written += static_cast<std::size_t>(n);
                offset_ += static_cast<std::size_t>(n);
            }
            if (offset_ == segment.part->length) {
                current_->close();
                current_.reset();
                next();
            }
        }
        return static_cast<long>(written);
    }

    std::optional<std::uint64_t> length() const override { return length_; }

private:
    enum class State { Closed, Open, Failed };

    bool opened(bool ok) {
        state_ = ok ? State::Open : State::Failed;
        return ok;
    }
    long fail() {
        if (current_) current_->close();
        current_.reset();
        state_ = State::Failed;
        return -1;
    }
    void next() {
        ++index_;
        offset_ = 0;
    }

    const std::vector<Segment> segments_;
    const std::uint64_t length_;
    std::size_t index_ = 0;
    std::uint64_t offset_ = 0;
    std::shared_ptr<NSInputStream> current_;
    State state_ = State::Closed;
};

}  // namespace

HTTPMultipartFormData::HTTPMultipartFormData(std::string boundary) : boundary_(std::move(boundary)) {}

HTTPMultipartFormData::~HTTPMultipartFormData() = default;

std::string HTTPMultipartFormData::makeBoundary() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char text[32];
    std::snprintf(text, sizeof text, "Boundary+%016llX", static_cast<unsigned long long>(generator()));
    return text;
}

void HTTPMultipartFormData::append(std::shared_ptr<Part> part, const NSHTTPHeaderFields& headers) {
    for (const auto& [name, value] : headers.fields()) part->headerBlock += name + ": " + value + "\r\n";
    part->headerBlock += "\r\n";
    parts_.push_back(std::move(part));
}

bool HTTPMultipartFormData::appendPartWithFileURL(const NSURL& fileURL, std::string_view name,
                                                  std::string_view fileName, std::string_view mimeType,
                                                  NSErrorPtr* error) {
    if (!fileURL.isFileURL()) {
        NSErrorAssign(error, fileError(NSFileReadUnknownError, fileURL.absoluteString(), "Not a file URL"));
        return false;
    }
    const std::string path = fileURL.path();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        NSErrorAssign(error, fileError(NSFileNoSuchFileError, path, "No such file"));
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        NSErrorAssign(error, fileError(NSFileReadUnknownError, path, "Not a regular file"));
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        NSErrorAssign(error, fileError(NSFileReadNoPermissionError, path, "The file cannot be read"));
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        NSErrorAssign(error, fileError(NSFileReadUnknownError, path, "The file size cannot be read"));
        return false;
    }
    auto part = std::make_shared<Part>();
    part->kind = Part::Kind::File;
    part->path = path;
    part->length = size;
    append(std::move(part), fileHeaders(name, fileName, mimeType));
    return true;
}

void HTTPMultipartFormData::appendPartWithInputStream(std::shared_ptr<NSInputStream> stream, std::string_view name,
                                                      std::string_view fileName, std::uint64_t length,
                                                      std::string_view mimeType) {
    auto part = std::make_shared<Part>();
    part->kind = Part::Kind::Stream;
    part->stream = std::move(stream);
    part->length = length;
    append(std::move(part), fileHeaders(name, fileName, mimeType));
}

void HTTPMultipartFormData::appendPartWithFileData(NSData data, std::string_view name, std::string_view fileName,
                                                   std::string_view mimeType) {
    NSHTTPHeaderFields headers = fileHeaders(name, fileName, mimeType);
    appendPartWithHeaders(std::move(headers), std::move(data));
}

void HTTPMultipartFormData::appendPartWithFormData(NSData data, std::string_view name) {
    NSHTTPHeaderFields headers;
    headers.set("Content-Disposition", "form-data; name=" + quotedName(name));
    appendPartWithHeaders(std::move(headers), std::move(data));
}

void HTTPMultipartFormData::appendPartWithHeaders(NSHTTPHeaderFields headers, NSData body) {
    auto part = std::make_shared<Part>();
    part->data = std::move(body);
    part->length = part->data.size();
    append(std::move(part), headers);
}

std::string HTTPMultipartFormData::contentType() const {
    return "multipart/form-data; boundary=" + boundary_;
}

std::uint64_t HTTPMultipartFormData::contentLength() const {
    if (parts_.empty()) return 0;
    const std::uint64_t delimiter = boundary_.size() + 4;  // "--B" CRLF
    std::uint64_t total = boundary_.size() + 8;            // CRLF "--B--" CRLF
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        total += (i == 0 ? 0 : 2) + delimiter + parts_[i]->headerBlock.size() + parts_[i]->length;
    }
    return total;
}

std::shared_ptr<NSInputStream> HTTPMultipartFormData::bodyStream() const {
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        segments.push_back({(i == 0 ? "--" : "\r\n--") + boundary_ + "\r\n" + parts_[i]->headerBlock, nullptr});
        segments.push_back({std::string(), parts_[i]});
    }
    if (!parts_.empty()) segments.push_back({"\r\n--" + boundary_ + "--\r\n", nullptr});
    return std::make_shared<MultipartBodyStream>(std::move(segments), contentLength());
}

NSURLRequest HTTPMultipartFormData::requestByFinalizingMultipartFormData(NSURLRequest request) const {
    if (parts_.empty()) return request;
    request.setValue(contentType(), "Content-Type");
    request.setValue(std::to_string(contentLength()), "Content-Length");
    request.setHTTPBodyStream(bodyStream());
    return request;
}
