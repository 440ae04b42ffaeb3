/*
 * Compares models, searches the property tables of their classes, and converts between JSON and
 * member types. The type of the member selects the decode or encode overload. A decoder that fails
 * reports an error and leaves its output as it was, so callers never see a half-filled value.
 * Nested models go back through JSONAdapter, which runs their own property tables in turn, so
 * nesting is handled by recursion.
 */
#include "Support/Model/JSONModel.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSURL.h"
#include "Support/Model/JSONAdapter.h"

JSONPropertyDescriptor::~JSONPropertyDescriptor() = default;

JSONModel::~JSONModel() = default;

bool JSONModel::isEqual(const JSONModel& other) const {
    if (this == &other) return true;
    const JSONModelClass& cls = jsonModelClass();
    // Classes are told apart by address, so each model class must have a single class object. A
    // subclass instance never equals a superclass instance, even with the same values; past this
    // point both models share one table.
    if (&cls != &other.jsonModelClass()) return false;
    for (const auto& property : cls.properties()) {
        if (!property->equal(*this, other)) return false;
    }
    return true;
}

const JSONPropertyDescriptor* JSONModelClass::propertyNamed(const std::string& name) const {
    // A linear search in which the first property of that name wins. The pointer belongs to the
    // table and must not be deleted.
    for (const auto& property : properties_) {
        if (property->name() == name) return property.get();
    }
    return nullptr;
}

std::map<std::string, std::optional<std::string>> JSONModelClass::JSONKeyPathsByPropertyKey() const {
    std::map<std::string, std::optional<std::string>> map;
    // A property without a key path is listed with an empty one. emplace keeps the first entry for
    // a repeated name, matching propertyNamed.
    for (const auto& property : properties_) map.emplace(property->name(), property->keyPath());
    return map;
}

bool JSONModelClass::isSubclassOf(const JSONModelClass& other) const {
    // Starts at this class itself, so a class is its own subclass; JSONAdapter relies on that when
    // a chooser answers the requested class.
    for (const JSONModelClass* cls = this; cls; cls = cls->superclass_) {
        if (cls == &other) return true;
    }
    return false;
}

NSErrorPtr JSONPropertyError(const std::string& property, const NSErrorPtr& cause) {
    Json userInfo = {{NSLocalizedDescriptionKey, "The JSON value of \"" + property + "\" does not fit the property."}};
    // userInfo is JSON, so only the text of the cause is kept, not the error object or its code.
    if (cause) userInfo["JSONAdapterUnderlyingError"] = cause->localizedDescription();
    return NSError::errorWithDomain(JSONAdapterErrorDomain, JSONAdapterErrorInvalidValue, userInfo);
}

namespace {

NSErrorPtr mismatch(const char* expected, const Json& value) {
    return NSError::errorWithDomain(
        JSONAdapterErrorDomain, JSONAdapterErrorInvalidValue,
        Json{{NSLocalizedDescriptionKey, std::string("Expected ") + expected + ", found " + value.type_name() + "."}});
}

// Texts pass as well, leaving JsonNumber to read them as numbers or booleans. Null, arrays and
// objects do not.
bool scalarFits(const Json& value) {
    return value.is_number() || value.is_boolean() || value.is_string();
}

}  // namespace

namespace JSONCoding {

bool isNull(const Json& value) {
    return value.is_null();
}
bool isObject(const Json& value) {
    return value.is_object();
}
void setNull(Json& out) {
    out = nullptr;
}
// Needed even when no element follows: an empty list is then written as [] and not as whatever the
// output held before.
void beginArray(Json& out) {
    out = Json::array();
}
void appendElement(Json& array, const std::function<void(Json&)>& write) {
    // Starts as null, so a writer that sets nothing still adds an element and later ones keep
    // their positions.
    Json element;
    write(element);
    array.push_back(std::move(element));
}

bool decode(const Json& value, std::string& out, NSErrorPtr* error) {
    if (!value.is_string()) {
        NSErrorAssign(error, mismatch("a string", value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// JSON null is refused like any other non-string, so a caller that wants null to mean empty must
// handle it before this call.
bool decode(const Json& value, std::optional<std::string>& out, NSErrorPtr* error) {
    std::string text;
    if (!decode(value, text, error)) return false;
    out = std::move(text);
    return true;
}

bool decode(const Json& value, bool& out, NSErrorPtr* error) {
    if (!scalarFits(value)) {
        NSErrorAssign(error, mismatch("a boolean", value));
        return false;
    }
    out = JsonNumber::boolValue(value);
    return true;
}

bool decode(const Json& value, std::int64_t& out, NSErrorPtr* error) {
    if (!scalarFits(value)) {
        NSErrorAssign(error, mismatch("a number", value));
        return false;
    }
    out = JsonNumber::integerValue(value);
    return true;
}

bool decode(const Json& value, std::uint64_t& out, NSErrorPtr* error) {
    // Taken directly because a count above 9223372036854775807 does not fit the signed type used
    // below.
    if (value.is_number_unsigned()) {
        out = value.get<std::uint64_t>();
        return true;
    }
    std::int64_t wide = 0;
    if (!decode(value, wide, error)) return false;
    out = static_cast<std::uint64_t>(wide);
    return true;
}

bool decode(const Json& value, double& out, NSErrorPtr* error) {
    if (!scalarFits(value)) {
        NSErrorAssign(error, mismatch("a number", value));
        return false;
    }
    out = JsonNumber::doubleValue(value);
    return true;
}

bool decode(const Json& value, Json& out, NSErrorPtr*) {
    out = value;
    return true;
}

bool decode(const Json& value, std::vector<std::string>& out, NSErrorPtr* error) {
    if (!value.is_array()) {
        NSErrorAssign(error, mismatch("an array of strings", value));
        return false;
    }
    std::vector<std::string> texts;
    for (const auto& element : value) {
        if (!element.is_string()) {
            NSErrorAssign(error, mismatch("a string element", element));
            return false;
        }
        texts.push_back(element.get<std::string>());
    }
    // Filled aside and moved in at the end, so a bad element late in the array leaves the old list
    // whole.
    out = std::move(texts);
    return true;
}

bool decode(const Json& value, std::optional<NSURL>& out, NSErrorPtr* error) {
    if (!value.is_string()) {
        NSErrorAssign(error, mismatch("a URL string", value));
        return false;
    }
    // Only a non-string is an error: a text that makes no URL empties the member and still
    // succeeds.
    out = NSURL::URLWithString(value.get<std::string>());
    return true;
}

void encode(const std::string& value, Json& out) {
    out = value;
}
void encode(const std::optional<std::string>& value, Json& out) {
    if (value) {
        out = *value;
    } else {
        out = nullptr;
    }
}
void encode(bool value, Json& out) {
    out = value;
}
void encode(std::int64_t value, Json& out) {
    out = value;
}
void encode(std::uint64_t value, Json& out) {
    out = value;
}
void encode(double value, Json& out) {
    out = value;
}
void encode(const Json& value, Json& out) {
    out = value;
}
void encode(const std::vector<std::string>& value, Json& out) {
    out = value;
}
void encode(const std::optional<NSURL>& value, Json& out) {
    if (value) {
        out = value->absoluteString();
    } else {
        out = nullptr;
    }
}

bool decode(const Json& value, std::shared_ptr<NSRegularExpression>& out, NSErrorPtr* error) {
    if (!value.is_string()) {
        NSErrorAssign(error, mismatch("a pattern string", value));
        return false;
    }
    NSErrorPtr compileError;
    auto expression = NSRegularExpression::regularExpressionWithPattern(value.get<std::string>(), 0, &compileError);
    if (!expression) {
        // Passes on the compiler's own error, which says more about the pattern than a mismatch of
        // kinds would.
        NSErrorAssign(error, compileError);
        return false;
    }
    out = std::move(expression);
    return true;
}
bool decode(const Json& value, std::vector<std::shared_ptr<NSRegularExpression>>& out, NSErrorPtr* error) {
    if (!value.is_array()) {
        NSErrorAssign(error, mismatch("an array of pattern strings", value));
        return false;
    }
    std::vector<std::shared_ptr<NSRegularExpression>> expressions;
    for (const auto& element : value) {
        std::shared_ptr<NSRegularExpression> expression;
        // One bad pattern fails the whole list, and the error is the one that pattern caused.
        if (!decode(element, expression, error)) return false;
        expressions.push_back(std::move(expression));
    }
    out = std::move(expressions);
    return true;
}
void encode(const std::shared_ptr<NSRegularExpression>& value, Json& out) {
    if (value) {
        out = value->pattern();
    } else {
        out = nullptr;
    }
}
void encode(const std::vector<std::shared_ptr<NSRegularExpression>>& value, Json& out) {
    out = Json::array();
    for (const auto& expression : value) {
        // Null entries are skipped, so the array can be shorter than the list: two patterns around
        // a null give two elements. encodeModel, in contrast, writes null for a missing model.
        if (expression) out.push_back(expression->pattern());
    }
}

std::shared_ptr<JSONModel> decodeModel(const JSONModelClass& cls, const Json& value, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass(cls, value, error);
}

void encodeModel(const JSONModel* model, Json& out) {
    if (model) {
        out = JSONAdapter::JSONDictionaryFromModel(*model);
    } else {
        out = nullptr;
    }
}

// The lenient counterpart of JSONAdapter::modelsOfClass: only a value that is not an array fails.
// For [null, {...}, 5], where the object maps, keep gets a null and then a model, the 5 is
// dropped, and the result is true.
bool decodeModelArray(const JSONModelClass& cls, const Json& value,
                      const std::function<bool(std::shared_ptr<JSONModel>)>& keep, NSErrorPtr* error) {
    if (!value.is_array()) {
        NSErrorAssign(error, mismatch("an array", value));
        return false;
    }
    for (const auto& element : value) {
        if (element.is_null()) {
            keep(nullptr);
            continue;
        }
        // No error pointer is passed, so a dropped element leaves no trace in the caller's error.
        // The answer of keep is not looked at either; refusing a model merely leaves it out.
        if (auto model = JSONAdapter::modelOfClass(cls, element)) keep(std::move(model));
    }
    return true;
}

}  // namespace JSONCoding
