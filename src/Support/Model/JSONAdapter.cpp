/*
 * Walks a model class's property table in both directions. Reading settles the concrete class,
 * makes an empty model, looks up each key path and lets the property store what was found; the
 * first failure ends it with no model. Writing asks each property for its value and builds the
 * nested objects its path names. The transformers at the end pair a reading function with an
 * optional writing one, and a reader answers nullopt to refuse a value.
 */
#include "Support/Model/JSONAdapter.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string_view>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSURL.h"

namespace {

NSErrorPtr adapterError(long code, std::string description) {
    return NSError::errorWithDomain(JSONAdapterErrorDomain, code,
                                    Json{{NSLocalizedDescriptionKey, std::move(description)}});
}

// "a.b" gives two keys and "a..b" three, the middle one empty. The result holds at least one key,
// which setValueAtKeyPath needs for keys.back().
std::vector<std::string> splitKeyPath(const std::string& keyPath) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        const auto dot = keyPath.find('.', start);
        keys.push_back(keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return keys;
}

// Absent leaves the property as it is; Invalid fails the whole read unless the property takes
// wrong kinds as missing.
enum class Lookup { Found, Absent, Invalid };

// The value at a dotted key path.
Lookup valueAtKeyPath(const Json& dictionary, const std::string& keyPath, const Json*& found) {
    const Json* current = &dictionary;
    for (const auto& key : splitKeyPath(keyPath)) {
        // The container is tested before each step, not the value at the end. For "a.b", a null
        // "a" is Absent and a number there is Invalid, but a null "b" is Found and goes on to the
        // property.
        if (current->is_null()) return Lookup::Absent;
        if (!current->is_object()) return Lookup::Invalid;
        const auto it = current->find(key);
        if (it == current->end()) return Lookup::Absent;
        current = &*it;
    }
    // Points into the caller's JSON, so it is good only while that lives unchanged; it is set on
    // Found alone.
    found = current;
    return Lookup::Found;
}

void setValueAtKeyPath(Json& dictionary, const std::string& keyPath, Json value) {
    Json* current = &dictionary;
    const auto keys = splitKeyPath(keyPath);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        Json& next = (*current)[keys[i]];
        // operator[] adds a missing key as null, which becomes an object here. An object already
        // there is kept, so "a.b" and "a.c" end up side by side in one "a".
        if (!next.is_object()) next = Json::object();
        current = &next;
    }
    (*current)[keys.back()] = std::move(value);
}

}  // namespace

std::shared_ptr<JSONModel> JSONAdapter::modelOfClass(const JSONModelClass& requested, const Json& dictionary,
                                                     NSErrorPtr* error) {
    if (!dictionary.is_object()) {
        NSErrorAssign(error,
                      adapterError(JSONAdapterErrorNotADictionary,
                                   requested.name() + " needs a JSON object, found " + dictionary.type_name() + "."));
        return nullptr;
    }
    const JSONModelClass* cls = &requested;
    if (const auto& chooser = requested.classForParsingJSONDictionary()) {
        cls = chooser(dictionary);
        // A class counts as its own subclass, so the chooser may answer the requested class. It is
        // asked once: a chooser on the class it picks is not consulted.
        if (!cls || !cls->isSubclassOf(requested)) {
            NSErrorAssign(error, adapterError(JSONAdapterErrorNoClassForDictionary,
                                              "No subclass of " + requested.name() + " fits the JSON object."));
            return nullptr;
        }
    }
    auto model = cls->makeModel();
    if (!model) {
        NSErrorAssign(error,
                      adapterError(JSONAdapterErrorNoClassForDictionary, cls->name() + " cannot be instantiated."));
        return nullptr;
    }
    // The table is that of the chosen class, not the requested one, so what a subclass declares is
    // read too.
    for (const auto& property : cls->properties()) {
        if (!property->keyPath()) continue;
        const Json* value = nullptr;
        switch (valueAtKeyPath(dictionary, *property->keyPath(), value)) {
            case Lookup::Absent:
                // Inside the switch, continue moves on to the next property, while the break under
                // Found only leaves the switch and reaches read().
                continue;
            case Lookup::Invalid:
                if (property->takesWrongKindsAsMissing()) continue;
                NSErrorAssign(error, adapterError(JSONAdapterErrorInvalidKeyPath,
                                                  "The key path \"" + *property->keyPath() + "\" of " + cls->name() +
                                                      " runs through a value that is not an object."));
                return nullptr;
            case Lookup::Found:
                break;
        }
        if (!property->read(*model, *value, error)) return nullptr;
    }
    // Called once every property has been read, so the hook never sees a model whose reading
    // failed halfway.
    model->modelDidReadJSON();
    return model;
}

bool JSONAdapter::modelsOfClass(const JSONModelClass& cls, const Json& array,
                                const std::function<bool(std::shared_ptr<JSONModel>)>& accept, NSErrorPtr* error) {
    if (!array.is_array()) {
        NSErrorAssign(error,
                      adapterError(JSONAdapterErrorNotAnArray,
                                   "Models of " + cls.name() + " need a JSON array, found " + array.type_name() + "."));
        return false;
    }
    for (const auto& element : array) {
        auto model = modelOfClass(cls, element, error);
        if (!model) return false;
        // Models accepted before a later element fails have already been handed over; a caller
        // that wants all or nothing must drop them when false comes back.
        if (!accept(std::move(model))) {
            NSErrorAssign(error, adapterError(JSONAdapterErrorNoClassForDictionary,
                                              "An element did not become a " + cls.name() + "."));
            return false;
        }
    }
    return true;
}

Json JSONAdapter::JSONDictionaryFromModel(const JSONModel& model) {
    Json dictionary = Json::object();
    for (const auto& property : model.jsonModelClass().properties()) {
        if (!property->keyPath()) continue;
        // Starts as null, so a property that writes nothing still appears in the object, as null.
        Json value;
        property->write(model, value);
        setValueAtKeyPath(dictionary, *property->keyPath(), std::move(value));
    }
    return dictionary;
}

namespace JSONTransformers {

JSONTransformer<bool> booleanTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<bool> {
                bool flag = false;
                // These are the kinds decode() accepts, so its result needs no check and no error
                // is lost. Other kinds leave the flag false, and the property is never refused.
                if (value.is_boolean() || value.is_number() || value.is_string()) {
                    JSONCoding::decode(value, flag, nullptr);
                }
                return flag;
            },
            nullptr};
}

JSONTransformer<std::optional<NSURL>> URLTransformer() {
    // The outer optional says whether the value was accepted, the inner one whether the text made
    // a URL.
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::optional<NSURL>> {
                if (!value.is_string()) return std::nullopt;
                return NSURL::URLWithString(value.get<std::string>());
            },
            nullptr};
}

// The same block runs on reading and on writing, so JSON comes back unchanged from a round trip
// only if the block undoes itself.
JSONTransformer<Json> reversibleTransformer(std::function<Json(const Json&)> block) {
    return {[block](const Json& value, NSErrorPtr*) -> std::optional<Json> { return block(value); },
            [block](const Json& value, Json& out) { out = block(value); }};
}

JSONTransformer<std::optional<std::string>> textTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::optional<std::string>> {
                if (!value.is_string()) return std::nullopt;
                return value.get<std::string>();
            },
            nullptr, true};
}

JSONTransformer<std::vector<std::string>> textArrayTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::string>> {
                std::vector<std::string> texts;
                if (!value.is_array()) return texts;
                for (const auto& element : value) {
                    if (element.is_string()) texts.push_back(element.get<std::string>());
                }
                return texts;
            },
            nullptr, true};
}

JSONTransformer<std::uint64_t> countTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::uint64_t> {
                // Taken before any conversion to a double, which would round large integers:
                // 9007199254740993 would become 9007199254740992.
                if (value.is_number_unsigned()) return value.get<std::uint64_t>();
                if (!JsonNumber::isNumber(value)) return std::uint64_t{0};
                const auto real = JsonNumber::real(value);
                if (!real || *real <= 0) return std::uint64_t{0};
                // 2^64 and above saturate (a double cannot hold the maximum itself).
                if (*real >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
                // The checks above leave only values over 0 and under 2^64, which the cast needs
                // to be defined; 3.9 becomes 3.
                return static_cast<std::uint64_t>(*real);
            },
            nullptr, true};
}

JSONTransformer<std::int64_t> integerValueTransformer() {
    return {
        [](const Json& value, NSErrorPtr*) -> std::optional<std::int64_t> { return JsonNumber::integerValue(value); },
        nullptr, true};
}

namespace {
// Takes a plain function pointer, so the tests passed in must be lambdas without captures.
JSONTransformer<Json> valueOfKind(bool (*accept)(const Json&)) {
    return {[accept](const Json& value, NSErrorPtr*) -> std::optional<Json> {
                if (!accept(value)) return std::nullopt;
                return value;
            },
            nullptr, true};
}
}  // namespace

JSONTransformer<Json> objectValueTransformer() {
    return valueOfKind([](const Json& value) { return value.is_object(); });
}

JSONTransformer<Json> arrayValueTransformer() {
    return valueOfKind([](const Json& value) { return value.is_array(); });
}

JSONTransformer<Json> numberValueTransformer() {
    // JsonNumber decides what counts as a number, as in countTransformer, not the JSON library's
    // own is_number().
    return valueOfKind([](const Json& value) { return JsonNumber::isNumber(value); });
}

}  // namespace JSONTransformers
