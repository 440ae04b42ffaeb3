#include "Platform/Foundation/NSUserDefaults.h"

#include <sys/stat.h>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PropertyList.h"

namespace {

std::mutex gStandardMutex;
std::shared_ptr<NSUserDefaults> gStandard;

std::string_view trim(std::string_view text) {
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

// A finite number written as a whole string (white space around allowed).
std::optional<double> numericString(std::string_view text) {
    text = trim(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

long truncateToLong(double value) {
    if (value >= 9223372036854775807.0) return std::numeric_limits<long>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<long>::min();
    return static_cast<long>(value);
}

std::string describeReal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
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
    if (!gStandard) gStandard = std::make_shared<NSUserDefaults>(standardPath());
    return gStandard;
}

void NSUserDefaults::resetStandardUserDefaults() {
    std::shared_ptr<NSUserDefaults> old;
    std::lock_guard<std::mutex> lock(gStandardMutex);
    old.swap(gStandard);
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
    auto value = PropertyList::readFile(path_);
    if (value && value->asDictionary()) {
        values_ = std::move(*value->asDictionary());
        return;
    }
    PlatformFileIO::setAside(path_);
}

bool NSUserDefaults::writeLocked(NSErrorPtr* error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    dirty_ = !PropertyList::writeFile(store_, path_, error, PlatformFileIO::Durability::Flushed);
    return !dirty_;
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
    values_.insert_or_assign(key, value);
    writeLocked(nullptr);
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
    if (values_.erase(key) > 0) writeLocked(nullptr);
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
    const auto value = propertyListForKey(key);
    if (!value) return false;
    if (auto b = value->asBoolean()) return *b;
    if (auto i = value->asInteger()) return *i != 0;
    if (auto r = value->asReal()) return *r != 0;
    if (auto s = value->asString()) {
        const std::string_view text = trim(*s);
        if (equalsIgnoringCase(text, "yes") || equalsIgnoringCase(text, "true")) return true;
        if (auto number = numericString(text)) return *number != 0;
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
        const std::string_view text = trim(*s);
        long whole = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return whole;
        if (auto number = numericString(text)) return truncateToLong(*number);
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
        if (auto number = numericString(*s)) return *number;
    return 0;
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    const auto value = propertyListForKey(key);
    if (!value) return std::nullopt;
    if (auto s = value->asString()) return *s;
    if (auto b = value->asBoolean()) return std::string(*b ? "1" : "0");
    if (auto i = value->asInteger()) return std::to_string(*i);
    if (auto r = value->asReal()) return describeReal(*r);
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
