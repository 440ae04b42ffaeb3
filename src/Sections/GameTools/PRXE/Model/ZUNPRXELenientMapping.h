#pragma once
// Lenient reading of the PRXE records: the package files and the line-up
// answers may carry a field in the wrong kind, which then counts as missing
// (the member's empty value) instead of failing the record.

#include <memory>
#include <optional>
#include <vector>

#include "Support/Model/JSONAdapter.h"

namespace ZUNPRXEMapping {

// The member's default coding for a value of a fitting kind; JSON null and
// any value that does not fit give the empty value.
template <typename M>
JSONTransformer<M> lenient() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<M> {
                if (JSONCoding::isNull(value)) return std::nullopt;
                M member{};
                if (!JSONCoding::decode(value, member, nullptr)) return std::nullopt;
                return member;
            },
            nullptr};
}

// A record of class T from a JSON object; anything else, or an object that
// does not map, gives none.
template <typename T>
JSONTransformer<std::shared_ptr<T>> lenientRecord() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<T>> {
                if (!JSONCoding::isObject(value)) return std::nullopt;
                auto model = JSONAdapter::modelOfClass<T>(value);
                if (!model) return std::nullopt;
                return model;
            },
            nullptr};
}

// The records of the objects of a JSON array, in order; other elements (JSON
// null included) and objects that do not map are left out. None when the
// value is not an array. prepare may adjust each object before it is mapped.
template <typename T>
std::optional<std::vector<std::shared_ptr<T>>> recordsOfArray(const Json& value,
                                                              Json (*prepare)(const Json&) = nullptr) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::shared_ptr<T>> records;
    records.reserve(value.size());
    for (const auto& element : value) {
        if (!element.is_object()) continue;
        auto record = JSONAdapter::modelOfClass<T>(prepare ? prepare(element) : element);
        if (record) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace ZUNPRXEMapping
