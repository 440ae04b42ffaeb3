#include "Platform/Foundation/NSKeyedArchiver.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/PropertyList.h"

namespace {

constexpr const char* keyedArchiverUIDKey = "CF$UID";
constexpr std::int64_t keyedArchiverVersion = 100000;
constexpr int keyedArchiverMaxDepth = 128;
// Shared references may make a small archive stand for a huge tree; reading
// stops after this many values.
constexpr std::size_t keyedArchiverMaxValues = 200000;

PlistValue keyedArchiverUID(std::int64_t index) {
    return PlistValue(PlistValue::Dictionary{{keyedArchiverUIDKey, PlistValue(index)}});
}

// The index a reference holds, or none when the value is not a reference.
std::optional<std::int64_t> keyedArchiverReference(const PlistValue& value) {
    const auto* dictionary = value.asDictionary();
    if (!dictionary || dictionary->size() != 1) return std::nullopt;
    const auto found = dictionary->find(keyedArchiverUIDKey);
    if (found == dictionary->end()) return std::nullopt;
    const auto* index = found->second.asInteger();
    if (!index) return std::nullopt;
    return *index;
}

class KeyedArchiveWriter {
public:
    KeyedArchiveWriter() { objects_.push_back(PlistValue("$null")); }

    std::optional<std::int64_t> add(const PlistValue& value) {
        switch (value.type()) {
            case PlistValue::Type::Date:
                return std::nullopt;
            case PlistValue::Type::Array: {
                // A collection takes its place before its members, as the
                // platform's archiver numbers them (the root is object 1).
                const auto index = append(PlistValue());
                PlistValue::Array references;
                for (const auto& element : *value.asArray()) {
                    const auto reference = add(element);
                    if (!reference) return std::nullopt;
                    references.push_back(keyedArchiverUID(*reference));
                }
                PlistValue::Dictionary object{{"NS.objects", PlistValue(std::move(references))},
                                              {"$class", keyedArchiverUID(classIndex("NSArray"))}};
                objects_[static_cast<std::size_t>(index)] = PlistValue(std::move(object));
                return index;
            }
            case PlistValue::Type::Dictionary: {
                const auto index = append(PlistValue());
                PlistValue::Array keys, values;
                for (const auto& [key, element] : *value.asDictionary()) {
                    const auto keyReference = add(PlistValue(key));
                    const auto valueReference = add(element);
                    if (!keyReference || !valueReference) return std::nullopt;
                    keys.push_back(keyedArchiverUID(*keyReference));
                    values.push_back(keyedArchiverUID(*valueReference));
                }
                PlistValue::Dictionary object{{"NS.keys", PlistValue(std::move(keys))},
                                              {"NS.objects", PlistValue(std::move(values))},
                                              {"$class", keyedArchiverUID(classIndex("NSDictionary"))}};
                objects_[static_cast<std::size_t>(index)] = PlistValue(std::move(object));
                return index;
            }
            default: {
                // Scalars are stored once each, as the archiver does for
                // equal objects.
                for (std::size_t i = 1; i < objects_.size(); ++i)
                    if (objects_[i].type() == value.type() && objects_[i] == value) return static_cast<std::int64_t>(i);
                return append(value);
            }
        }
    }

    PlistValue document(std::int64_t root) && {
        return PlistValue(PlistValue::Dictionary{
            {"$archiver", PlistValue("NSKeyedArchiver")},
            {"$version", PlistValue(keyedArchiverVersion)},
            {"$top", PlistValue(PlistValue::Dictionary{{"root", keyedArchiverUID(root)}})},
            {"$objects", PlistValue(std::move(objects_))},
        });
    }

private:
    std::int64_t append(PlistValue value) {
        objects_.push_back(std::move(value));
        return static_cast<std::int64_t>(objects_.size() - 1);
    }

    std::int64_t classIndex(const std::string& name) {
        if (auto found = classes_.find(name); found != classes_.end()) return found->second;
        PlistValue::Dictionary object{
            {"$classname", PlistValue(name)},
            {"$classes", PlistValue(PlistValue::Array{PlistValue(name), PlistValue("NSObject")})},
        };
        const auto index = append(PlistValue(std::move(object)));
        classes_[name] = index;
        return index;
    }

    PlistValue::Array objects_;
    std::map<std::string, std::int64_t> classes_;
};

class KeyedArchiveReader {
public:
    explicit KeyedArchiveReader(const PlistValue::Array& objects) : objects_(objects) {}

    std::optional<PlistValue> resolve(const PlistValue& reference, int depth) {
        const auto index = keyedArchiverReference(reference);
        // Index 0 is "$null": no value, which no collection may hold.
        if (!index || *index <= 0 || static_cast<std::uint64_t>(*index) >= objects_.size()) return std::nullopt;
        if (depth > keyedArchiverMaxDepth || active_.count(*index)) return std::nullopt;
        if (++values_ > keyedArchiverMaxValues) return std::nullopt;
        const PlistValue& object = objects_[static_cast<std::size_t>(*index)];
        if (object.type() != PlistValue::Type::Dictionary) {
            if (object.type() == PlistValue::Type::Array || object.type() == PlistValue::Type::Date)
                return std::nullopt;
            return object;
        }
        active_.insert(*index);
        auto result = resolveObject(*object.asDictionary(), depth);
        active_.erase(*index);
        return result;
    }

private:
    std::optional<std::string> className(const PlistValue::Dictionary& object) const {
        const auto found = object.find("$class");
        if (found == object.end()) return std::nullopt;
        const auto index = keyedArchiverReference(found->second);
        if (!index || *index <= 0 || static_cast<std::uint64_t>(*index) >= objects_.size()) return std::nullopt;
        const auto* description = objects_[static_cast<std::size_t>(*index)].asDictionary();
        if (!description) return std::nullopt;
        const auto name = description->find("$classname");
        if (name == description->end() || !name->second.asString()) return std::nullopt;
        return *name->second.asString();
    }

    std::optional<PlistValue::Array> resolveList(const PlistValue::Dictionary& object, const char* key, int depth) {
        const auto found = object.find(key);
        if (found == object.end() || !found->second.asArray()) return std::nullopt;
        PlistValue::Array values;
        for (const auto& reference : *found->second.asArray()) {
            auto value = resolve(reference, depth + 1);
            if (!value) return std::nullopt;
            values.push_back(std::move(*value));
        }
        return values;
    }

    std::optional<PlistValue> resolveObject(const PlistValue::Dictionary& object, int depth) {
        const auto name = className(object);
        if (!name) return std::nullopt;
        if (*name == "NSDictionary" || *name == "NSMutableDictionary") {
            auto keys = resolveList(object, "NS.keys", depth);
            auto values = resolveList(object, "NS.objects", depth);
            if (!keys || !values || keys->size() != values->size()) return std::nullopt;
            PlistValue::Dictionary dictionary;
            for (std::size_t i = 0; i < keys->size(); ++i) {
                const auto* key = (*keys)[i].asString();
                if (!key) return std::nullopt;
                dictionary.insert_or_assign(*key, std::move((*values)[i]));
            }
            return PlistValue(std::move(dictionary));
        }
        if (*name == "NSArray" || *name == "NSMutableArray") {
            auto values = resolveList(object, "NS.objects", depth);
            if (!values) return std::nullopt;
            return PlistValue(std::move(*values));
        }
        if (*name == "NSString" || *name == "NSMutableString") {
            const auto found = object.find("NS.string");
            if (found == object.end() || !found->second.asString()) return std::nullopt;
            return found->second;
        }
        if (*name == "NSData" || *name == "NSMutableData") {
            const auto found = object.find("NS.data");
            if (found == object.end() || !found->second.asData()) return std::nullopt;
            return found->second;
        }
        return std::nullopt;
    }

    const PlistValue::Array& objects_;
    std::set<std::int64_t> active_;
    std::size_t values_ = 0;
};

}  // namespace

std::optional<NSData> NSKeyedArchiver::archivedDataWithRootObject(const PlistValue& root) {
    if (!root.isValid()) return std::nullopt;
    KeyedArchiveWriter writer;
    const auto rootIndex = writer.add(root);
    if (!rootIndex) return std::nullopt;
    const auto xml = PropertyList::xmlString(std::move(writer).document(*rootIndex));
    if (!xml) return std::nullopt;
    return dataFromString(*xml);
}

std::optional<PlistValue> NSKeyedUnarchiver::unarchiveObjectWithData(const NSData& data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const auto document = PropertyList::read(text);
    if (!document) return std::nullopt;
    const auto* top = document->asDictionary();
    if (!top) return std::nullopt;
    const auto archiver = top->find("$archiver");
    if (archiver == top->end() || !archiver->second.asString() || *archiver->second.asString() != "NSKeyedArchiver")
        return std::nullopt;
    const auto objects = top->find("$objects");
    const auto roots = top->find("$top");
    if (objects == top->end() || !objects->second.asArray() || roots == top->end() || !roots->second.asDictionary())
        return std::nullopt;
    const auto root = roots->second.asDictionary()->find("root");
    if (root == roots->second.asDictionary()->end()) return std::nullopt;
    KeyedArchiveReader reader(*objects->second.asArray());
    return reader.resolve(root->second, 0);
}
