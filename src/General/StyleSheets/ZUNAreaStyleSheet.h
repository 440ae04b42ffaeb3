#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "General/StyleSheets/ZUNStyleSheet.h"

// How area sheets are written. Each area sheet derives from ZUNStyleSheet (or
// from another area sheet) and lists its own values once, in a macro
// ZUN_<AREA>_STYLE_SHEET_VALUES(X, owner) of entries X(owner, type, name, Name).
// The list gives the class its record of values (ZUN_AREA_STYLE_SHEET_FIELD)
// and one getter and setter per value (ZUN_AREA_STYLE_SHEET_ACCESSORS, reading
// the record through the member named by owner).
//
// The record sits behind a shared pointer. A class's shared sheet
// (currentStyleSheet) is made with the constructor that takes SharedValues: it
// holds the base sheet's shared values, the shared values of every ancestor
// area sheet, and a record of its own, computed once and kept in a static slot
// of the class (ZUN_AREA_STYLE_SHEET_SHARED_RECORD, below). So every value is
// answered by the one shared record of the class that declares it: a base value
// read through any area sheet is the object read through
// ZUNStyleSheet::currentStyleSheet(), a second-level sheet answers its parent's
// values with the parent's objects, and a value written through one shared
// sheet is seen through every sheet that inherits it.
//
// An area sheet never redeclares a value of an ancestor (the tests check every
// list against the parent's getters at compile time).

// Value types whose spelling holds a comma.
using ZUNStyleSheetColorMap = std::map<std::string, std::shared_ptr<UIColor>>;
using ZUNStyleSheetImageNameMap = std::map<std::string, std::string>;
using ZUNStyleSheetNumberMap = std::map<std::int64_t, CGFloat>;

#define ZUN_AREA_STYLE_SHEET_FIELD(owner, type, name, Name) type name{};

#define ZUN_AREA_STYLE_SHEET_ACCESSORS(owner, type, name, Name) \
    const type& name() const {                                  \
        return owner->name;                                     \
    }                                                           \
    void set##Name(type value) {                                \
        owner->name = std::move(value);                         \
    }

// In an area sheet's protected section: the slot of its own record in its
// shared sheet (Record, held in the member owner) and the check its shared
// sheet's requests give the compiler (see ZUN_STYLE_SHEET_SHARED_SHEET): the
// parent's records and its own are read in their slots. The shared sheet's
// constructor moves the record it computes into sharedRecord_
// (ZUNStyleSheetKeepSharedRecord).
#define ZUN_AREA_STYLE_SHEET_SHARED_RECORD(Class, Parent, Record, owner)                        \
    static bool readsSharedRecords(const Class& sheet) {                                        \
        return Parent::readsSharedRecords(sheet) && sheet.owner.get() == &sharedRecord_.object; \
    }                                                                                           \
    static constinit inline ZUNStyleSheetSlot<Record> sharedRecord_;
