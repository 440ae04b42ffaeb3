/*
 * Decides when two attribute values are equal, which attributed strings use to merge runs and
 * widen ranges, and looks values up by name. Equality first compares the kind held, then sends
 * objects through a chain of type tests and other kinds to the variant's own comparison.
 */
#include "Platform/CoreText/NSAttributeValue.h"

#include <optional>
#include <typeinfo>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

// Whether two objects are equal as T: unknown when neither is a T.
template <typename T>
std::optional<bool> equalAs(const NSObject& a, const NSObject& b) {
    const auto* x = dynamic_cast<const T*>(&a);
    const auto* y = dynamic_cast<const T*>(&b);
    if (!x && !y) return std::nullopt;
    // When just one of the two is a T, the answer is false rather than unknown, which ends the
    // caller's chain.
    return x && y && x->isEqual(*y);
}

// Two objects of exactly the type compare as it: no casts to try.
template <typename T>
std::optional<bool> equalAsExactly(const NSObject& a, const NSObject& b) {
    if (typeid(a) != typeid(T) || typeid(b) != typeid(T)) return std::nullopt;
    return static_cast<const T&>(a).isEqual(static_cast<const T&>(b));
}

// Stored objects are never null.
bool objectsEqual(const std::shared_ptr<NSObject>& a, const std::shared_ptr<NSObject>& b) {
    if (a == b) return true;
    if (auto r = equalAsExactly<UIFont>(*a, *b)) return *r;
    if (auto r = equalAsExactly<UIColor>(*a, *b)) return *r;
    if (auto r = equalAs<UIFont>(*a, *b)) return *r;
    if (auto r = equalAs<UIColor>(*a, *b)) return *r;
    if (auto r = equalAs<NSParagraphStyle>(*a, *b)) return *r;
    if (auto r = equalAs<NSShadow>(*a, *b)) return *r;
    // Types outside the chain compare by identity, and identity was already ruled out at the top.
    return false;
}

}  // namespace

const std::string& NSAttributeValue::stringValue() const {
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&value_);
    return s ? *s : empty;
}

bool operator==(const NSAttributeValue& a, const NSAttributeValue& b) {
    // The number 1 and the string "1" hold different alternatives, so they are never equal.
    if (a.value_.index() != b.value_.index()) return false;
    if (const auto* x = std::get_if<std::shared_ptr<NSObject>>(&a.value_)) {
        return objectsEqual(*x, std::get<std::shared_ptr<NSObject>>(b.value_));
    }
    return a.value_ == b.value_;
}

const NSAttributeValue& NSAttributeValueForName(const NSAttributeDictionary& attributes, std::string_view name) {
    // Static, so the returned reference stays valid for a missing name.
    static const NSAttributeValue null;
    auto it = attributes.find(name);
    return it == attributes.end() ? null : it->second;
}
