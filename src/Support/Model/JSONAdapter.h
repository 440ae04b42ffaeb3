#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/Model/JSONModel.h"

// Maps JSON objects to models and back through the model classes' property
// tables.
//
// Reading a model: each property with a key path takes the value found there
// (a dotted path reaches into nested objects; a missing key, or a JSON null on
// the way, leaves the property at its initial value; a path through any other
// non-object fails). JSON null reads as the empty value (or reaches the
// property's transformer). Keys that are no property are ignored.
// Writing: every property with a key path is written at it (dots make nested
// objects); unset values are written as JSON null.
class JSONAdapter {
public:
    JSONAdapter() = delete;

    // None and an error when the value is not an object, the class choice
    // answers no fitting class, or a property does not fit.
    static std::shared_ptr<JSONModel> modelOfClass(const JSONModelClass& cls, const Json& dictionary,
                                                   NSErrorPtr* error = nullptr);
    template <typename T>
    static std::shared_ptr<T> modelOfClass(const Json& dictionary, NSErrorPtr* error = nullptr) {
        return std::dynamic_pointer_cast<T>(modelOfClass(T::modelClass(), dictionary, error));
    }

    // One model per element, in order; none and an error when the value is not
    // an array or any element cannot be mapped (JSON null included).
    template <typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> modelsOfClass(const Json& array,
                                                                        NSErrorPtr* error = nullptr) {
        std::vector<std::shared_ptr<T>> models;
        const bool ok = modelsOfClass(
            T::modelClass(), array,
            [&models](std::shared_ptr<JSONModel> model) {
                auto typed = std::dynamic_pointer_cast<T>(model);
                if (!typed) return false;
                models.push_back(std::move(typed));
                return true;
            },
            error);
        if (!ok) return std::nullopt;
        return models;
    }

    // One model per element, in order, leaving out elements that cannot be
    // mapped; a JSON null element stays a null element. Empty when the value
    // is not an array.
    template <typename T>
    static std::vector<std::shared_ptr<T>> modelsOfClassLeavingOutFailures(const Json& array) {
        std::vector<std::shared_ptr<T>> models;
        JSONCoding::decodeModelArray(
            T::modelClass(), array,
            [&models](std::shared_ptr<JSONModel> model) {
                auto typed = std::dynamic_pointer_cast<T>(model);
                if (model && !typed) return false;
                models.push_back(std::move(typed));
                return true;
            },
            nullptr);
        return models;
    }

    // The JSON object of a model.
    static Json JSONDictionaryFromModel(const JSONModel& model);
    // A JSON array of the models' objects (null for null elements).
    template <typename T>
    static Json JSONArrayFromModels(const std::vector<std::shared_ptr<T>>& models) {
        Json array;
        JSONCoding::encode(models, array);
        return array;
    }

    // The untyped form of modelsOfClass: every mapped element is passed to
    // accept, which may refuse it (the mapping then fails).
    static bool modelsOfClass(const JSONModelClass& cls, const Json& array,
                              const std::function<bool(std::shared_ptr<JSONModel>)>& accept, NSErrorPtr* error);
};

// Transformers the models share.
namespace JSONTransformers {
// A model of class T from a JSON object (reverse: its object); anything that
// is not an object, and JSON null, gives no model; an object that cannot be
// mapped fails the property.
template <typename T>
JSONTransformer<std::shared_ptr<T>> dictionaryTransformer() {
    return {[](const Json& value, NSErrorPtr* error) -> std::optional<std::shared_ptr<T>> {
                if (!JSONCoding::isObject(value)) return std::nullopt;
                std::shared_ptr<T> model;
                if (!JSONCoding::decode(value, model, error)) return std::nullopt;
                return model;
            },
            nullptr};
}
// A JSON boolean, or a number (non-zero is true), or a text read as the
// platform's boolValue; anything else is false.
JSONTransformer<bool> booleanTransformer();
// A URL from a text; any other value or a text that is no URL gives none.
JSONTransformer<std::optional<NSURL>> URLTransformer();
// One function for both directions, on JSON values (for members of type Json).
JSONTransformer<Json> reversibleTransformer(std::function<Json(const Json&)> block);

// Lenient readers for server objects whose fields may come in the wrong kind:
// the value counts as missing (the member's empty value) instead of failing
// the model, and so does a key path through a value that is not an object
// (an "entry" that is a text leaves "entry.params.article_id" unread).
// Written back by the member's default coding.
// A JSON string; anything else gives none.
JSONTransformer<std::optional<std::string>> textTransformer();
// The strings of a JSON array, in order (other elements left out); anything
// else gives an empty list.
JSONTransformer<std::vector<std::string>> textArrayTransformer();
// A JSON number as a count: fraction dropped, negative 0, saturating at the
// 64-bit maximum, booleans 1 and 0; anything else (numeric texts included) 0.
JSONTransformer<std::uint64_t> countTransformer();
// The device's integerValue (JsonNumber::integerValue): numbers and numeric
// texts; anything else 0.
JSONTransformer<std::int64_t> integerValueTransformer();
// The value when it is of the kind (a JSON object, array or number), else null.
JSONTransformer<Json> objectValueTransformer();
JSONTransformer<Json> arrayValueTransformer();
JSONTransformer<Json> numberValueTransformer();
}  // namespace JSONTransformers
