/*
 * Carries JSON models into rows and back by way of each property's JSON form. On the way in, a
 * property descriptor writes the member as Json, and the property's transformer or the default
 * conversion makes a column value of it; on the way out the steps run in reverse. Both directions
 * take their columns from storedColumns, so a statement and its arguments line up only when they
 * are made with the same model class and the same adapting description.
 */
#include "Support/ModelDatabase/ZUNModelDatabaseAdapter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Support/Database/DatabaseResultSet.h"
#include "Support/Model/JSONModel.h"

const ZUNDatabaseTransformer* ZUNModelDatabaseAdapting::databaseTransformerForKey(const std::string&) const {
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> ZUNModelDatabaseAdapter::storedColumns(
    const JSONModelClass& modelClass, const ZUNModelDatabaseAdapting& adapting) {
    std::vector<std::string> names;
    // Properties without a JSON key path are listed too, so they get a column unless the map rules
    // them out.
    for (const auto& property : modelClass.properties()) names.push_back(property->name());
    // Plain byte order, as the statement's column order is fixed by it.
    std::sort(names.begin(), names.end());
    // Drops only adjacent repeats, so it has to follow the sort.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const auto columns = adapting.databaseColumnsByPropertyKey();
    std::vector<std::pair<std::string, std::string>> stored;
    for (const auto& name : names) {
        const auto it = columns.find(name);
        // With properties a, b, c and the map {a: none, b: "col_b"}, the result is (b, col_b), (c,
        // c).
        if (it == columns.end()) {
            stored.emplace_back(name, name);
        } else if (it->second) {
            stored.emplace_back(name, *it->second);
        }
    }
    return stored;
}

std::string ZUNModelDatabaseAdapter::insertStatementForModel(const JSONModelClass& modelClass,
                                                             const ZUNModelDatabaseAdapting& adapting, bool replace) {
    std::string columnList;
    std::string placeholders;
    for (const auto& [property, column] : storedColumns(modelClass, adapting)) {
        if (!columnList.empty()) {
            columnList += ", ";
            placeholders += ", ";
        }
        columnList += column;
        placeholders += "?";
    }
    return "insert or " + std::string(replace ? "replace" : "ignore") + " into " + adapting.databaseTableName() + " (" +
           columnList + ") values (" + placeholders + ")";
}

DatabaseValue ZUNModelDatabaseAdapter::defaultDatabaseValue(const Json& value) {
    if (value.is_null()) return nullptr;
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return static_cast<long long>(value.get<std::int64_t>());
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<long long>(number);
        return static_cast<double>(number);
    }
    if (value.is_number_float()) return value.get<double>();
    // Arrays and objects end here. Invalid UTF-8 inside them becomes the replacement character,
    // where the default handler of dump would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Text is not parsed: a stored array's "[1,2]" comes back as one JSON string. A boolean stored as
// 1 comes back as a number.
Json ZUNModelDatabaseAdapter::defaultJSONValue(const DatabaseValue& value) {
    if (const auto* text = value.text()) return *text;
    if (const auto* integer = value.integer()) return *integer;
    if (const auto* real = value.real()) return *real;
    if (const auto* bytes = value.bytes()) return std::string(bytes->begin(), bytes->end());
    return nullptr;
}

DatabaseArguments ZUNModelDatabaseAdapter::insertArgumentsForModel(const JSONModel& model,
                                                                   const ZUNModelDatabaseAdapting& adapting) {
    const JSONModelClass& modelClass = model.jsonModelClass();
    DatabaseArguments arguments;
    for (const auto& [property, column] : storedColumns(modelClass, adapting)) {
        const JSONPropertyDescriptor* descriptor = modelClass.propertyNamed(property);
        Json value;
        // Without a descriptor the value stays null but is still pushed below, which keeps one
        // argument per placeholder.
        if (descriptor) descriptor->write(model, value);
        const ZUNDatabaseTransformer* transformer = adapting.databaseTransformerForKey(property);
        arguments.push_back(transformer && transformer->toDatabase ? transformer->toDatabase(value)
                                                                   : defaultDatabaseValue(value));
    }
    return arguments;
}

std::shared_ptr<JSONModel> ZUNModelDatabaseAdapter::modelFromResultSet(const DatabaseResultSet& resultSet,
                                                                       const JSONModelClass& modelClass,
                                                                       const ZUNModelDatabaseAdapting& adapting) {
    auto model = modelClass.makeModel();
    // The factory of an abstract model class answers null.
    if (!model) return nullptr;
    for (const auto& [property, column] : storedColumns(modelClass, adapting)) {
        const JSONPropertyDescriptor* descriptor = modelClass.propertyNamed(property);
        if (!descriptor) continue;
        const DatabaseValue stored = resultSet.valueForColumn(column);
        const ZUNDatabaseTransformer* transformer = adapting.databaseTransformerForKey(property);
        const Json value =
            transformer && transformer->fromDatabase ? transformer->fromDatabase(stored) : defaultJSONValue(stored);
        // Skipping read keeps the value the new model was constructed with, so a member
        // initialized to 5 stays 5 for a NULL column in the default form.
        if (value.is_null()) continue;
        // One misfit gives up the whole row, and the null error pointer means the caller learns
        // only that there is no model.
        if (!descriptor->read(*model, value, nullptr)) return nullptr;
    }
    return model;
}
