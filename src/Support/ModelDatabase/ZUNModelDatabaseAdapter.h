#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Support/Database/Database.h"

class DatabaseResultSet;
class JSONModel;
class JSONModelClass;

// Two-way converter between a property's JSON form (what the model's
// JSON mapping writes for it) and the value stored in its column. A null
// JSON value is "none"; fromDatabase answering null leaves the property empty.
struct ZUNDatabaseTransformer {
    std::function<DatabaseValue(const Json& value)> toDatabase;
    std::function<Json(const DatabaseValue& value)> fromDatabase;
};

// What a model class tells the adapter about its table.
class ZUNModelDatabaseAdapting {
public:
    virtual ~ZUNModelDatabaseAdapting() = default;
    virtual std::string databaseTableName() const = 0;
    virtual std::vector<std::string> databasePrimaryKeys() const = 0;
    // Property name -> column name; a null column (std::nullopt) keeps the
    // property out of the table; a property missing from the map is stored
    // under its own name.
    virtual std::map<std::string, std::optional<std::string>> databaseColumnsByPropertyKey() const = 0;
    // The converter of one property, or none for the default form.
    virtual const ZUNDatabaseTransformer* databaseTransformerForKey(const std::string& key) const;
};

// Moves JSON models into rows and back. Values always go in as bound
// arguments; table and column names come only from the adapting description
// (the app's own fixed texts).
//
// Default stored forms (no transformer): a JSON string as text, an integer as
// an integer, a real as a real, a boolean as 0 or 1, null as NULL, and arrays
// and objects as compact JSON text. Read back: text as a JSON string,
// numbers as numbers, NULL as none.
class ZUNModelDatabaseAdapter {
public:
    // "insert or replace|ignore into <table> (<columns>) values (?, ...)":
    // the stored properties in ascending order of their names.
    static std::string insertStatementForModel(const JSONModelClass& modelClass,
                                               const ZUNModelDatabaseAdapting& adapting, bool replace);
    // The values for that statement, in the same order.
    static DatabaseArguments insertArgumentsForModel(const JSONModel& model, const ZUNModelDatabaseAdapting& adapting);
    // A model of the class from the current row; none when a column's value
    // does not fit its property.
    static std::shared_ptr<JSONModel> modelFromResultSet(const DatabaseResultSet& resultSet,
                                                         const JSONModelClass& modelClass,
                                                         const ZUNModelDatabaseAdapting& adapting);

    // The stored columns as (property, column) pairs in insert order.
    static std::vector<std::pair<std::string, std::string>> storedColumns(const JSONModelClass& modelClass,
                                                                          const ZUNModelDatabaseAdapting& adapting);
    static DatabaseValue defaultDatabaseValue(const Json& value);
    static Json defaultJSONValue(const DatabaseValue& value);
};
