#include "Platform/Foundation/NSUserDefaults.h"

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PropertyList.h"

namespace {

std::mutex gStandardMutex;
// Never destroyed: worker threads may still reach the shared instance while
// the process exits.
std::shared_ptr<NSUserDefaults>& gStandard() {
    static auto* shared = new std::shared_ptr<NSUserDefaults>();
    return *shared;
}

std::string_view defaultsTrim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

long truncateToLong(double value) {
    if (value >= 9223372036854775807.0) return std::numeric_limits<long>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<long>::min();
    return static_cast<long>(value);
}

// Whether two values would be written as the same bytes: equal, and reals
// and dates equal bit for bit (0 and -0 are written differently).
bool sameStoredValue(const PlistValue& a, const PlistValue& b) {
    if (a.type() != b.type()) return false;
    const auto sameBits = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    switch (a.type()) {
        case PlistValue::Type::Real:
            return sameBits(*a.asReal(), *b.asReal());
        case PlistValue::Type::Date:
            return sameBits(a.asDate()->secondsSince1970, b.asDate()->secondsSince1970);
        case PlistValue::Type::Array: {
            const auto &x = *a.asArray(), &y = *b.asArray();
            return std::equal(x.begin(), x.end(), y.begin(), y.end(), sameStoredValue);
        }
        case PlistValue::Type::Dictionary: {
            const auto &x = *a.asDictionary(), &y = *b.asDictionary();
            return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& p, const auto& q) {
                return p.first == q.first && sameStoredValue(p.second, q.second);
            });
        }
        default:
            return a == b;
    }
}

std::string standardPath() {
    std::string identifier = NSBundle::mainBundle()->bundleIdentifier();
    if (identifier.empty() || identifier.find('/') != std::string::npos) identifier = "PlatformUserDefaults";
    return NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true).front() + "/Preferences/" +
           identifier + ".plist";
}

}  // namespace

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
    std::lock_guard<std::mutex> lock(gStandardMutex);
    if (!gStandard()) gStandard() = std::make_shared<NSUserDefaults>(standardPath());
    return gStandard();
}

void NSUserDefaults::resetStandardUserDefaults() {
    std::shared_ptr<NSUserDefaults> old;
    std::lock_guard<std::mutex> lock(gStandardMutex);
    old.swap(gStandard());
}

NSUserDefaults::NSUserDefaults(std::string path) : path_(std::move(path)), values_(*store_.asDictionary()) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A process killed during a write left its temporary file; no live write
    // of this file can be under way before its store is open.
    PlatformFileIO::removeStaleTemporaries(path_);
    loadLocked();
}

NSUserDefaults::~NSUserDefaults() = default;

void NSUserDefaults::loadLocked() {
    values_.clear();
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) return;  // nothing stored yet
    const auto content = PlatformFileIO::read(path_);
    auto value = content ? PropertyList::read(*content) : std::nullopt;
    if (value && value->asDictionary()) {
        values_ = std::move(*value->asDictionary());
        return;
    }
    // Keep every entry that still reads; the file as it was goes aside.
    std::vector<std::string> skipped;
    auto readable = content ? PropertyList::readDictionaryKeepingReadableEntries(*content, skipped) : std::nullopt;
    PlatformFileIO::setAside(path_);
    if (readable && !readable->asDictionary()->empty()) {
        values_ = std::move(*readable->asDictionary());
        writeLocked(nullptr);
    }
}

bool NSUserDefaults::writeLocked(NSErrorPtr* error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    dirty_ = !PropertyList::writeFile(store_, path_, error, PlatformFileIO::Durability::Flushed);
    return !dirty_;
}

void NSUserDefaults::changedLocked() {
    if (batches_.count(std::this_thread::get_id()))
        dirty_ = true;
    else
        writeLocked(nullptr);
}

NSUserDefaults::Batch::Batch(std::shared_ptr<NSUserDefaults> defaults) : defaults_(std::move(defaults)) {
    std::lock_guard<std::mutex> lock(defaults_->mutex_);
    ++defaults_->batches_[std::this_thread::get_id()];
}

NSUserDefaults::Batch::~Batch() {
    std::lock_guard<std::mutex> lock(defaults_->mutex_);
    const auto it = defaults_->batches_.find(std::this_thread::get_id());
    if (--it->second > 0) return;
    defaults_->batches_.erase(it);
    if (defaults_->dirty_) defaults_->writeLocked(nullptr);
}

std::optional<PlistValue> NSUserDefaults::valueLocked(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

Json NSUserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? Json() : it->second.toJson();
}

std::optional<PlistValue> NSUserDefaults::propertyListForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return valueLocked(key);
}

bool NSUserDefaults::setObject(const Json& value, const std::string& key, NSErrorPtr* error) {
    std::string problem;
    auto converted = PlistValue::fromJson(value, &problem);
    if (!converted) {
        NSErrorAssign(error, NSError::errorWithDomain(NSCocoaErrorDomain, NSPropertyListWriteInvalidError,
                                                      Json{{NSLocalizedDescriptionKey, "Cannot store the value for \"" +
                                                                                           key + "\": " + problem}}));
        return false;
    }
    return setPropertyList(*converted, key, error);
}

bool NSUserDefaults::setPropertyList(const PlistValue& value, const std::string& key, NSErrorPtr* error) {
    std::string problem;
    if (!PlistValue::isValidText(key))
        problem = "the key is not storable text";
    else
        value.isValid(&problem);
    if (!problem.empty()) {
        NSErrorAssign(error, NSError::errorWithDomain(NSCocoaErrorDomain, NSPropertyListWriteInvalidError,
                                                      Json{{NSLocalizedDescriptionKey, "Cannot store the value for \"" +
                                                                                           key + "\": " + problem}}));
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // The file already holds this very value (the last write succeeded):
    // nothing to write.
    if (it != values_.end() && !dirty_ && sameStoredValue(it->second, value)) return true;
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(key, value);
    changedLocked();
    return true;
}

void NSUserDefaults::setBool(bool value, const std::string& key) {
    setPropertyList(PlistValue(value), key);
}

void NSUserDefaults::setInteger(long value, const std::string& key) {
    setPropertyList(PlistValue(value), key);
}

bool NSUserDefaults::setDouble(double value, const std::string& key, NSErrorPtr* error) {
    return setPropertyList(PlistValue(value), key, error);
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.erase(key) > 0) changedLocked();
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
    const auto value = propertyListForKey(key);
    if (!value) return false;
    if (auto b = value->asBoolean()) return *b;
    if (auto i = value->asInteger()) return *i != 0;
    if (auto r = value->asReal()) return *r != 0;
    if (auto s = value->asString()) {
        const std::string_view text = defaultsTrim(*s);
        if (equalsIgnoringCase(text, "yes") || equalsIgnoringCase(text, "true")) return true;
        if (auto number = PlatformNumberText::realFromText(text)) return *number != 0;
    }
    return false;
}

long NSUserDefaults::integerForKey(const std::string& key) const {
    const auto value = propertyListForKey(key);
    if (!value) return 0;
    if (auto b = value->asBoolean()) return *b ? 1 : 0;
    if (auto i = value->asInteger()) return static_cast<long>(*i);
    if (auto r = value->asReal()) return truncateToLong(*r);
    if (auto s = value->asString()) {
        if (auto whole = PlatformNumberText::integerFromText(*s, true, true)) return static_cast<long>(*whole);
        if (auto number = PlatformNumberText::realFromText(*s)) return truncateToLong(*number);
    }
    return 0;
}

double NSUserDefaults::doubleForKey(const std::string& key) const {
    const auto value = propertyListForKey(key);
    if (!value) return 0;
    if (auto b = value->asBoolean()) return *b ? 1 : 0;
    if (auto i = value->asInteger()) return static_cast<double>(*i);
    if (auto r = value->asReal()) return *r;
    if (auto s = value->asString())
        if (auto number = PlatformNumberText::realFromText(*s)) return *number;
    return 0;
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    const auto value = propertyListForKey(key);
    if (!value) return std::nullopt;
    if (auto s = value->asString()) return *s;
    if (auto b = value->asBoolean()) return std::string(*b ? "1" : "0");
    if (auto i = value->asInteger()) return std::to_string(*i);
    if (auto r = value->asReal()) return PlatformNumberText::realText(*r);
    return std::nullopt;
}

Json NSUserDefaults::arrayForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it != values_.end() && it->second.asArray() ? it->second.toJson() : Json();
}

Json NSUserDefaults::dictionaryForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it != values_.end() && it->second.asDictionary() ? it->second.toJson() : Json();
}

Json NSUserDefaults::dictionaryRepresentation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_.toJson();
}

bool NSUserDefaults::synchronize(NSErrorPtr* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!dirty_) return true;
    return writeLocked(error);
}
