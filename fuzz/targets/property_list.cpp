// The property-list reader and writer. The first byte picks the mode:
// even: the rest is an XML document; whatever the reader reads, the writer
//       writes, and that reads back equal;
// odd:  the rest builds a value (any double as a real or a date, any bytes as
//       text or data); a value the writer takes reads back equal.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/PropertyList.h"

namespace {

class PlistFuzzBytes {
public:
    PlistFuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint64_t word() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | byte();
        return value;
    }
    std::string text() {
        const std::size_t wanted = byte();  // first: it moves at_
        const std::size_t length = std::min(wanted, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return out;
    }
    bool done() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

double asDouble(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

PlistValue makeValue(PlistFuzzBytes& in, int depth) {
    switch (in.byte() % 10) {
        case 0:
            return PlistValue(in.byte() % 2 == 1);
        case 1:
            return PlistValue(static_cast<std::int64_t>(in.word()));
        case 2:
            return PlistValue(asDouble(in.word()));
        case 3:
            return PlistValue(PlistDate{asDouble(in.word())});
        case 4: {  // a date near now, with a small fraction
            const double whole = static_cast<double>(static_cast<std::int32_t>(in.word() >> 32));
            return PlistValue(PlistDate{whole + asDouble(in.word()) * 1e-300});
        }
        case 5: {
            const std::string bytes = in.text();
            return PlistValue(NSData(bytes.begin(), bytes.end()));
        }
        case 6:
        case 7: {
            if (depth > 4) return PlistValue(in.text());
            PlistValue::Array array;
            for (int n = in.byte() % 5; n > 0 && !in.done(); --n) array.push_back(makeValue(in, depth + 1));
            return PlistValue(std::move(array));
        }
        case 8: {
            if (depth > 4) return PlistValue(in.text());
            PlistValue::Dictionary dictionary;
            for (int n = in.byte() % 5; n > 0 && !in.done(); --n) {
                std::string key = in.text();
                dictionary.insert_or_assign(std::move(key), makeValue(in, depth + 1));
            }
            return PlistValue(std::move(dictionary));
        }
        default:
            return PlistValue(in.text());
    }
}

void checkRoundTrip(const PlistValue& value) {
    const auto xml = PropertyList::xmlString(value);
    ZUN_FUZZ_CHECK(xml.has_value());
    NSErrorPtr error;
    const auto again = PropertyList::read(*xml, &error);
    if (!again) std::fprintf(stderr, "%s\n%s\n", xml->c_str(), error ? error->localizedDescription().c_str() : "");
    ZUN_FUZZ_CHECK(again.has_value());
    ZUN_FUZZ_CHECK(*again == value);
    // The store's entry-by-entry reading reads a good document whole.
    if (value.asDictionary()) {
        std::vector<std::string> skipped;
        const auto kept = PropertyList::readDictionaryKeepingReadableEntries(*xml, skipped);
        ZUN_FUZZ_CHECK(kept && *kept == value && skipped.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        const std::string_view xml(reinterpret_cast<const char*>(data + 1), size - 1);
        if (const auto value = PropertyList::read(xml)) {
            ZUN_FUZZ_CHECK(value->isValid());
            checkRoundTrip(*value);
        }
        std::vector<std::string> skipped;
        if (const auto kept = PropertyList::readDictionaryKeepingReadableEntries(xml, skipped)) {
            ZUN_FUZZ_CHECK(kept->asDictionary() != nullptr);
            checkRoundTrip(*kept);
        }
        return 0;
    }
    PlistFuzzBytes in(data + 1, size - 1);
    const PlistValue value = makeValue(in, 0);
    if (value.isValid()) checkRoundTrip(value);
    return 0;
}
