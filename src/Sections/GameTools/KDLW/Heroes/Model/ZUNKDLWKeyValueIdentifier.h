#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"

class UIColor;

// One filter dimension of a KDLW database (a "classes" element of the hero or
// skill database): the record attribute it tests (key), its title, the
// choices (one label and one regular expression each) and the chosen one.
// Every screen filters on its own copies (copy()); the dimensions of a screen
// combine with "and". Not shared between threads once handed out.
class ZUNKDLWKeyValueIdentifier : public ZUNBaseModel {
public:
    ZUNKDLWKeyValueIdentifier() = default;
    ZUNKDLWKeyValueIdentifier(const ZUNKDLWKeyValueIdentifier&) = default;
    ~ZUNKDLWKeyValueIdentifier() override;

    std::optional<std::string> key;          // "key": the property name of the filtered records
    std::optional<std::string> name;         // "name": the title, often beginning with "按"
    std::vector<std::string> displayValues;  // "display_values": one label per choice
    std::vector<std::string> searchValues;   // "search_values": one ICU pattern per choice
    // Set by the database loader: one colour per choice.
    std::vector<std::shared_ptr<UIColor>> displayColors;
    // The chosen pattern: one of searchValues (the loader starts it at the first).
    std::optional<std::string> value;
    // Copied with the record; not called by the filters.
    std::function<long(const std::shared_ptr<JSONModel>&, const std::shared_ptr<JSONModel>&)> compare;

    // The records whose property named key holds a text that value, taken as
    // a regular expression, matches over its whole length (the first match
    // must span the text; an empty text always passes), in their order.
    // Records without such a text property are dropped; a pattern that does
    // not compile lets only empty texts pass; without a value nothing passes
    // but empty texts.
    std::vector<std::shared_ptr<JSONModel>> selectFrom(const std::vector<std::shared_ptr<JSONModel>>& records) const;
    template <typename T>
    requires std::is_base_of_v<JSONModel, T> std::vector<std::shared_ptr<T>> selectFrom(
        const std::vector<std::shared_ptr<T>>& records)
    const {
        std::vector<std::shared_ptr<T>> kept;
        for (const auto& record : records) {
            if (record && passes(*record)) kept.push_back(record);
        }
        return kept;
    }
    // Whether one record passes the current choice.
    bool passes(const JSONModel& record) const;

    // The index of the first search value equal to value, or −1.
    long currentIndexOfSection() const;
    // value becomes searchValues[index]; an index outside the choices
    // changes nothing.
    void setCurrentIndexOfSection(long index);
    // The display colour of the current choice; none when there is none.
    std::shared_ptr<UIColor> currentSectionTitleColor() const;

    // A new record with the same seven properties.
    std::shared_ptr<ZUNKDLWKeyValueIdentifier> copyIdentifier() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
