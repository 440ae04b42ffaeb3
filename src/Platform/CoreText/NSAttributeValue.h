#pragma once
// Values and dictionaries of text attributes. A value is null, an object
// (font, colour, paragraph style, shadow, attachment, URL, …), a number or a
// string. Fonts, colours, paragraph styles and shadows compare by value,
// other objects by identity; numbers and strings by value.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "Platform/Foundation/NSObject.h"

// Attribute names; their values are the platform's.
inline constexpr const char* NSFontAttributeName = "NSFont";                         // UIFont
inline constexpr const char* NSForegroundColorAttributeName = "NSColor";             // UIColor
inline constexpr const char* NSBackgroundColorAttributeName = "NSBackgroundColor";   // UIColor
inline constexpr const char* NSParagraphStyleAttributeName = "NSParagraphStyle";     // NSParagraphStyle
inline constexpr const char* NSKernAttributeName = "NSKern";                         // number, points
inline constexpr const char* NSUnderlineStyleAttributeName = "NSUnderline";          // number (NSUnderlineStyle)
inline constexpr const char* NSStrikethroughStyleAttributeName = "NSStrikethrough";  // number (NSUnderlineStyle)
inline constexpr const char* NSLinkAttributeName = "NSLink";                         // URL object or string
inline constexpr const char* NSBaselineOffsetAttributeName = "NSBaselineOffset";     // number, points
inline constexpr const char* NSAttachmentAttributeName = "NSAttachment";             // NSTextAttachment
inline constexpr const char* NSShadowAttributeName = "NSShadow";                     // NSShadow

enum NSUnderlineStyle : long {
    NSUnderlineStyleNone = 0x00,
    NSUnderlineStyleSingle = 0x01,
    NSUnderlineStyleThick = 0x02,
    NSUnderlineStyleDouble = 0x09,
};

class NSAttributeValue {
public:
    NSAttributeValue() = default;
    NSAttributeValue(std::nullptr_t) {}
    template <typename T, typename = std::enable_if_t<std::is_base_of_v<NSObject, T>>>
    NSAttributeValue(std::shared_ptr<T> object) {
        if (object) value_ = std::shared_ptr<NSObject>(std::move(object));
    }
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    NSAttributeValue(N number) : value_(static_cast<double>(number)) {}
    NSAttributeValue(std::string text) : value_(std::move(text)) {}
    NSAttributeValue(const char* text) : value_(std::string(text ? text : "")) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }

    // The object when it is of type T, else null.
    template <typename T>
    std::shared_ptr<T> object() const {
        const auto* o = std::get_if<std::shared_ptr<NSObject>>(&value_);
        return o ? std::dynamic_pointer_cast<T>(*o) : nullptr;
    }
    // The same without taking a reference: good while the value holds it.
    template <typename T>
    T* objectPointer() const {
        const auto* o = std::get_if<std::shared_ptr<NSObject>>(&value_);
        if (!o) return nullptr;
        NSObject* object = o->get();
        if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
        return dynamic_cast<T*>(object);
    }
    // The number, or 0 for anything else.
    double doubleValue() const {
        const auto* d = std::get_if<double>(&value_);
        return d ? *d : 0.0;
    }
    long integerValue() const { return static_cast<long>(doubleValue()); }
    // The string, or empty for anything else.
    const std::string& stringValue() const;

    friend bool operator==(const NSAttributeValue& a, const NSAttributeValue& b);

private:
    std::variant<std::monostate, std::shared_ptr<NSObject>, double, std::string> value_;
};

using NSAttributeDictionary = std::map<std::string, NSAttributeValue, std::less<>>;

// The value under a name, or null.
const NSAttributeValue& NSAttributeValueForName(const NSAttributeDictionary& attributes, std::string_view name);
