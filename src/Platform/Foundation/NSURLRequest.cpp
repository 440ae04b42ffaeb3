/*
 * Implements the header list and body rules of a URL request, and the two streams a body can be
 * read from. Header operations search the list by field name before they change it, which keeps
 * one entry per name when fields are set or added. The streams share one interface: open starts
 * from the beginning, and read is then repeated until it returns 0 or -1.
 */
#include "Platform/Foundation/NSURLRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "Platform/Foundation/PlatformHTTPFieldName.h"

namespace {

class DataInputStream : public NSInputStream {
public:
    explicit DataInputStream(NSData data) : data_(std::move(data)) {}
    bool open() override {
        offset_ = 0;
        return true;
    }
    void close() override {}
    long read(std::uint8_t* buffer, std::size_t maxLength) override {
        // Capped at what is left, so offset_ does not pass the size and later calls return 0 at
        // the end.
        const std::size_t n = std::min(maxLength, data_.size() - offset_);
        std::copy_n(data_.begin() + static_cast<long>(offset_), n, buffer);
        offset_ += n;
        return static_cast<long>(n);
    }
    std::optional<std::uint64_t> length() const override { return data_.size(); }

private:
    NSData data_;
    std::size_t offset_ = 0;
};

class FileInputStream : public NSInputStream {
public:
    explicit FileInputStream(std::string path) : path_(std::move(path)) {}
    ~FileInputStream() override { close(); }
    bool open() override {
        // Reopening first releases the earlier handle, which would otherwise leak, and the new one
        // starts at byte 0.
        close();
        file_ = std::fopen(path_.c_str(), "rb");
        return file_ != nullptr;
    }
    void close() override {
        if (file_) std::fclose(file_);
        // Cleared so that a second close, such as the one in the destructor, does nothing.
        file_ = nullptr;
    }
    long read(std::uint8_t* buffer, std::size_t maxLength) override {
        if (!file_) return -1;
        const std::size_t n = std::fread(buffer, 1, maxLength, file_);
        // An error after some bytes were read still delivers those bytes; the stream's error flag
        // stays set, so a following call that reads nothing reports -1.
        if (n == 0 && std::ferror(file_)) return -1;
        return static_cast<long>(n);
    }
    std::optional<std::uint64_t> length() const override {
        std::error_code ec;
        // Asks the file system on each call, so it works before open, and a failed lookup means an
        // unknown length.
        const auto size = std::filesystem::file_size(path_, ec);
        if (ec) return std::nullopt;
        return size;
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};
}  // namespace

std::optional<std::string> NSHTTPHeaderFields::value(std::string_view name) const {
    for (const auto& [key, value] : fields_)
        if (PlatformHTTPSameFieldName(key, name)) return value;
    return std::nullopt;
}

void NSHTTPHeaderFields::set(std::string_view name, std::string_view value) {
    for (auto& field : fields_) {
        if (PlatformHTTPSameFieldName(field.first, name)) {
            // The stored name is left alone: setting "content-type" over "Content-Type" changes
            // the value and keeps the first spelling and place.
            field.second = std::string(value);
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(value));
}

// Adding "b" to a field that holds "a" gives "a, b" in one entry.
void NSHTTPHeaderFields::add(std::string_view name, std::string_view value) {
    for (auto& field : fields_) {
        if (PlatformHTTPSameFieldName(field.first, name)) {
            field.second += ", ";
            field.second += value;
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(value));
}

void NSHTTPHeaderFields::remove(std::string_view name) {
    std::erase_if(fields_, [&](const auto& field) { return PlatformHTTPSameFieldName(field.first, name); });
}

NSURLRequest::NSURLRequest(NSURL url, NSURLRequestCachePolicy cachePolicy, double timeoutInterval)
    : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}

void NSURLRequest::setValue(const std::optional<std::string>& value, std::string_view field) {
    if (value)
        headers_.set(field, *value);
    else
        headers_.remove(field);
}

void NSURLRequest::setHTTPBody(std::optional<NSData> body) {
    body_ = std::move(body);
    // Clearing the bytes with an empty optional leaves a stream in place; the stream is dropped
    // when bytes replace it. setHTTPBodyStream mirrors this.
    if (body_) bodyStream_.reset();
}

void NSURLRequest::setHTTPBodyStream(std::shared_ptr<NSInputStream> stream) {
    bodyStream_ = std::move(stream);
    if (bodyStream_) body_.reset();
}

std::shared_ptr<NSInputStream> NSInputStream::inputStreamWithData(NSData data) {
    return std::make_shared<DataInputStream>(std::move(data));
}

std::shared_ptr<NSInputStream> NSInputStream::inputStreamWithFileAtPath(std::string path) {
    return std::make_shared<FileInputStream>(std::move(path));
}
