#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

class JSONModel;
class JSONModelClass;
class NSRegularExpression;

// Errors of the JSON mapping (domain JSONAdapterErrorDomain).
inline constexpr const char* JSONAdapterErrorDomain = "JSONAdapterErrorDomain";
enum : long {
    JSONAdapterErrorNotADictionary = 1,        // a model was asked of something that is not a JSON object
    JSONAdapterErrorNotAnArray = 2,            // models were asked of something that is not a JSON array
    JSONAdapterErrorNoClassForDictionary = 3,  // classForParsingJSONDictionary answered no (fitting) class
    JSONAdapterErrorInvalidValue = 4,          // a JSON value does not fit its property (the property is named)
    JSONAdapterErrorInvalidKeyPath = 5,        // a key path runs through a value that is not an object
};

// A value converter for one property: JSON value (JSON null included) to the
// member's type, and back. forward answering none leaves the property at its
// empty value; answering none with *error set fails the whole model. Without
// reverse the value is written by the member type's default coding.
// wrongKindIsMissing marks a lenient reader (a value of the wrong kind is the
// member's empty value): a key path that runs through a value that is not an
// object then also counts as missing instead of failing the model.
template <typename M>
struct JSONTransformer {
    std::function<std::optional<M>(const Json& value, NSErrorPtr* error)> forward;
    std::function<void(const M& value, Json& out)> reverse;
    bool wrongKindIsMissing = false;
};

// One property of a model class: its name, its JSON key path (dots reach into
// nested objects; none: the property is never read from or written to JSON)
// and how the member is read, written and compared.
class JSONPropertyDescriptor {
public:
    JSONPropertyDescriptor(std::string name, std::optional<std::string> keyPath)
        : name_(std::move(name)), keyPath_(std::move(keyPath)) {}
    virtual ~JSONPropertyDescriptor();

    const std::string& name() const { return name_; }
    const std::optional<std::string>& keyPath() const { return keyPath_; }

    // Sets the member from a value present in the JSON (null included); false
    // and an error when it does not fit.
    virtual bool read(JSONModel& model, const Json& value, NSErrorPtr* error) const = 0;
    virtual void write(const JSONModel& model, Json& out) const = 0;
    virtual bool equal(const JSONModel& a, const JSONModel& b) const = 0;
    virtual std::shared_ptr<const JSONPropertyDescriptor> withKeyPath(std::optional<std::string> keyPath) const = 0;
    // A key path through a value that is not an object leaves the property
    // unread (as a missing key does) instead of failing the model.
    virtual bool takesWrongKindsAsMissing() const { return false; }

private:
    std::string name_;
    std::optional<std::string> keyPath_;
};

// The description of one model class, made once per class (a function-local
// static reference to what JSONModelClassBuilder::build() answers) and shared
// read-only by all threads: its properties (the superclass's first), a
// factory, a copier and the optional per-dictionary class choice. Never
// destroyed: queue threads (a store saving its records) may still read a
// description while the process exits. It is neither copied nor moved.
class JSONModelClass {
public:
    JSONModelClass(const JSONModelClass&) = delete;
    JSONModelClass& operator=(const JSONModelClass&) = delete;

    using Factory = std::function<std::shared_ptr<JSONModel>()>;
    using Copier = std::function<std::shared_ptr<JSONModel>(const JSONModel&)>;
    using ClassChooser = std::function<const JSONModelClass*(const Json& dictionary)>;

    const std::string& name() const { return name_; }
    const JSONModelClass* superclass() const { return superclass_; }
    const std::vector<std::shared_ptr<const JSONPropertyDescriptor>>& properties() const { return properties_; }
    const JSONPropertyDescriptor* propertyNamed(const std::string& name) const;
    // Property name to key path (none for properties not read from JSON).
    std::map<std::string, std::optional<std::string>> JSONKeyPathsByPropertyKey() const;
    bool isSubclassOf(const JSONModelClass& other) const;
    const ClassChooser& classForParsingJSONDictionary() const { return chooser_; }

    std::shared_ptr<JSONModel> makeModel() const { return factory_(); }
    std::shared_ptr<JSONModel> copyModel(const JSONModel& model) const { return copier_(model); }

    template <typename T>
    friend class JSONModelClassBuilder;

private:
    JSONModelClass() = default;
    std::string name_;
    const JSONModelClass* superclass_ = nullptr;
    std::vector<std::shared_ptr<const JSONPropertyDescriptor>> properties_;
    Factory factory_;
    Copier copier_;
    ClassChooser chooser_;
};

// Base of every JSON model. A subclass holds its properties as plain members
// and describes them once:
//
//   class ZUNGameModel : public ZUNBaseModel {
//   public:
//       std::string gameId;
//       std::int64_t viewCount = 0;
//       static const JSONModelClass& modelClass();
//       const JSONModelClass& jsonModelClass() const override { return modelClass(); }
//   };
//   const JSONModelClass& ZUNGameModel::modelClass() {
//       static const JSONModelClass& cls = JSONModelClassBuilder<ZUNGameModel>("ZUNGameModel",
//                                                                              &ZUNBaseModel::modelClass())
//           .property("gameId", &ZUNGameModel::gameId, "game_id")
//           .property("viewCount", &ZUNGameModel::viewCount, "view_count")
//           .build();
//       return cls;
//   }
class JSONModel : public NSObject {
public:
    JSONModel() = default;
    // Copies carry the properties, never the associated objects.
    JSONModel(const JSONModel&) : NSObject() {}
    JSONModel& operator=(const JSONModel&) = delete;
    ~JSONModel() override;

    virtual const JSONModelClass& jsonModelClass() const = 0;

    // A new model of the same class with the same property values (nested
    // models and arrays of them are shared, not copied).
    std::shared_ptr<JSONModel> copy() const { return jsonModelClass().copyModel(*this); }
    // Same class and every property equal (nested models compared by value).
    bool isEqual(const JSONModel& other) const;

    // Runs once after every property of a model read from a JSON object was
    // set (not for copies or models filled by hand).
    virtual void modelDidReadJSON() {}
};

// Default coding of member types. Supported members: std::string, bool,
// integers, floating point, Json (any value, kept as it is), std::optional of
// a text or a URL, std::vector<std::string>, a model (std::shared_ptr<T>) and
// an array of models (std::vector<std::shared_ptr<T>>). JSON null always reads
// as the empty value (M{}); these run for present, non-null values only.
//
// - Text: a JSON string; anything else does not fit.
// - Numbers and bool: a JSON number or boolean, or a text read as the
//   platform's integerValue / doubleValue / boolValue (PlatformNumberText);
//   arrays and objects do not fit. Integers saturate at the member type's
//   range, never wrap.
// - A model: a JSON object mapped to the member's class; a failing object
//   fails the property.
// - An array of models: a JSON array; each object becomes a model, a JSON null
//   stays a null element, elements that cannot be mapped are left out.
namespace JSONCoding {
bool decode(const Json& value, std::string& out, NSErrorPtr* error);
bool decode(const Json& value, std::optional<std::string>& out, NSErrorPtr* error);
bool decode(const Json& value, bool& out, NSErrorPtr* error);
bool decode(const Json& value, std::int64_t& out, NSErrorPtr* error);
bool decode(const Json& value, std::uint64_t& out, NSErrorPtr* error);
bool decode(const Json& value, double& out, NSErrorPtr* error);
bool decode(const Json& value, Json& out, NSErrorPtr* error);
bool decode(const Json& value, std::vector<std::string>& out, NSErrorPtr* error);
bool decode(const Json& value, std::optional<NSURL>& out, NSErrorPtr* error);
// A compiled regular expression from its pattern text (a pattern that does not
// compile does not fit), and arrays of them.
bool decode(const Json& value, std::shared_ptr<NSRegularExpression>& out, NSErrorPtr* error);
bool decode(const Json& value, std::vector<std::shared_ptr<NSRegularExpression>>& out, NSErrorPtr* error);
template <typename I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, std::int64_t> &&
         !std::is_same_v<I, std::uint64_t>) bool decode(const Json& value, I& out, NSErrorPtr* error) {
    using Wide = std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>;
    Wide wide = 0;
    if (!decode(value, wide, error)) return false;
    // Saturates at the member's range, as the wide reading does at 64 bits.
    if (wide > static_cast<Wide>(std::numeric_limits<I>::max())) {
        out = std::numeric_limits<I>::max();
    } else if (wide < static_cast<Wide>(std::numeric_limits<I>::min())) {
        out = std::numeric_limits<I>::min();
    } else {
        out = static_cast<I>(wide);
    }
    return true;
}
inline bool decode(const Json& value, float& out, NSErrorPtr* error) {
    double wide = 0;
    if (!decode(value, wide, error)) return false;
    // Reals beyond the float range take its largest value (a double that does
    // not fit a float has no float value).
    constexpr double largest = std::numeric_limits<float>::max();
    out = static_cast<float>(wide > largest ? largest : wide < -largest ? -largest : wide);
    return true;
}

void encode(const std::string& value, Json& out);
void encode(const std::optional<std::string>& value, Json& out);
void encode(bool value, Json& out);
void encode(std::int64_t value, Json& out);
void encode(std::uint64_t value, Json& out);
void encode(double value, Json& out);
void encode(const Json& value, Json& out);
void encode(const std::vector<std::string>& value, Json& out);
void encode(const std::optional<NSURL>& value, Json& out);
void encode(const std::shared_ptr<NSRegularExpression>& value, Json& out);
void encode(const std::vector<std::shared_ptr<NSRegularExpression>>& value, Json& out);
template <typename I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, std::int64_t> &&
         !std::is_same_v<I, std::uint64_t>) void encode(I value, Json& out) {
    if constexpr (std::is_signed_v<I>) {
        encode(static_cast<std::int64_t>(value), out);
    } else {
        encode(static_cast<std::uint64_t>(value), out);
    }
}
inline void encode(float value, Json& out) {
    encode(static_cast<double>(value), out);
}

// Models, through the adapter.
std::shared_ptr<JSONModel> decodeModel(const JSONModelClass& cls, const Json& value, NSErrorPtr* error);
void encodeModel(const JSONModel* model, Json& out);
// Arrays of models; every element is passed to keep (which may reject it).
bool decodeModelArray(const JSONModelClass& cls, const Json& value,
                      const std::function<bool(std::shared_ptr<JSONModel>)>& keep, NSErrorPtr* error);
void beginArray(Json& out);
void appendElement(Json& array, const std::function<void(Json&)>& write);
void setNull(Json& out);
bool isNull(const Json& value);
bool isObject(const Json& value);

template <typename T>
requires std::is_base_of_v<JSONModel, T>
bool decode(const Json& value, std::shared_ptr<T>& out, NSErrorPtr* error) {
    auto model = std::dynamic_pointer_cast<T>(decodeModel(T::modelClass(), value, error));
    if (!model) return false;
    out = std::move(model);
    return true;
}
template <typename T>
requires std::is_base_of_v<JSONModel, T>
void encode(const std::shared_ptr<T>& value, Json& out) {
    encodeModel(value.get(), out);
}
template <typename T>
requires std::is_base_of_v<JSONModel, T>
bool decode(const Json& value, std::vector<std::shared_ptr<T>>& out, NSErrorPtr* error) {
    std::vector<std::shared_ptr<T>> models;
    const bool ok = decodeModelArray(
        T::modelClass(), value,
        [&models](std::shared_ptr<JSONModel> model) {
            auto typed = std::dynamic_pointer_cast<T>(model);
            if (model && !typed) return false;
            models.push_back(std::move(typed));
            return true;
        },
        error);
    if (!ok) return false;
    out = std::move(models);
    return true;
}
template <typename T>
requires std::is_base_of_v<JSONModel, T>
void encode(const std::vector<std::shared_ptr<T>>& value, Json& out) {
    beginArray(out);
    for (const auto& model : value) {
        appendElement(out, [&model](Json& element) { encodeModel(model.get(), element); });
    }
}

template <typename M>
bool equal(const M& a, const M& b) {
    return a == b;
}
template <typename T>
requires std::is_base_of_v<JSONModel, T>
bool equal(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    return a == b || (a && b && a->isEqual(*b));
}
template <typename T>
requires std::is_base_of_v<JSONModel, T>
bool equal(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!equal(a[i], b[i])) return false;
    }
    return true;
}
}  // namespace JSONCoding

template <typename T, typename M>
class JSONMemberProperty final : public JSONPropertyDescriptor {
public:
    JSONMemberProperty(std::string name, std::optional<std::string> keyPath, M T::*member,
                       std::optional<JSONTransformer<M>> transformer)
        : JSONPropertyDescriptor(std::move(name), std::move(keyPath)),
          member_(member),
          transformer_(std::move(transformer)) {}

    bool read(JSONModel& model, const Json& value, NSErrorPtr* error) const override {
        M& target = static_cast<T&>(model).*member_;
        if (transformer_ && transformer_->forward) {
            NSErrorPtr failure;
            auto converted = transformer_->forward(value, &failure);
            if (failure) {
                NSErrorAssign(error, describeFailure(failure));
                return false;
            }
            target = converted ? std::move(*converted) : M{};
            return true;
        }
        if (JSONCoding::isNull(value)) {
            target = M{};
            return true;
        }
        M decoded{};
        NSErrorPtr failure;
        if (!JSONCoding::decode(value, decoded, &failure)) {
            NSErrorAssign(error, describeFailure(failure));
            return false;
        }
        target = std::move(decoded);
        return true;
    }

    void write(const JSONModel& model, Json& out) const override {
        const M& source = static_cast<const T&>(model).*member_;
        if (transformer_ && transformer_->reverse) {
            transformer_->reverse(source, out);
        } else {
            JSONCoding::encode(source, out);
        }
    }

    bool equal(const JSONModel& a, const JSONModel& b) const override {
        return JSONCoding::equal(static_cast<const T&>(a).*member_, static_cast<const T&>(b).*member_);
    }

    std::shared_ptr<const JSONPropertyDescriptor> withKeyPath(std::optional<std::string> keyPath) const override {
        return std::make_shared<JSONMemberProperty>(name(), std::move(keyPath), member_, transformer_);
    }

    bool takesWrongKindsAsMissing() const override { return transformer_ && transformer_->wrongKindIsMissing; }

private:
    NSErrorPtr describeFailure(const NSErrorPtr& cause) const;

    M T::*member_;
    std::optional<JSONTransformer<M>> transformer_;
};

// The invalid-value error naming the property, with the cause underneath.
NSErrorPtr JSONPropertyError(const std::string& property, const NSErrorPtr& cause);

template <typename T, typename M>
NSErrorPtr JSONMemberProperty<T, M>::describeFailure(const NSErrorPtr& cause) const {
    return JSONPropertyError(name(), cause);
}

// Builds the description of model class T once: the superclass's properties
// (in its order), then T's own. A property named again replaces the inherited
// one in place; keyPath() changes only where an inherited property is read.
// build() hands out a description that lives until the process ends: call it
// once per class, for the class's function-local static reference.
template <typename T>
class JSONModelClassBuilder {
public:
    JSONModelClassBuilder(std::string name, const JSONModelClass* superclass) : cls_(new JSONModelClass()) {
        cls_->name_ = std::move(name);
        cls_->superclass_ = superclass;
        // The class choice is not inherited: it belongs to the class that declares it.
        if (superclass) cls_->properties_ = superclass->properties_;
        if constexpr (!std::is_abstract_v<T>) {
            cls_->factory_ = [] { return std::shared_ptr<JSONModel>(std::make_shared<T>()); };
            cls_->copier_ = [](const JSONModel& model) {
                return std::shared_ptr<JSONModel>(std::make_shared<T>(static_cast<const T&>(model)));
            };
        } else {
            cls_->factory_ = [] { return std::shared_ptr<JSONModel>(); };
            cls_->copier_ = [](const JSONModel&) { return std::shared_ptr<JSONModel>(); };
        }
    }

    // Read from and written to the JSON key of the property's own name.
    template <typename M>
    JSONModelClassBuilder& property(std::string name, M T::*member) {
        auto keyPath = name;
        return add(
            std::make_shared<JSONMemberProperty<T, M>>(std::move(name), std::move(keyPath), member, std::nullopt));
    }
    // keyPath none: a property that JSON never reads or writes (still copied and compared).
    template <typename M>
    JSONModelClassBuilder& property(std::string name, M T::*member, std::optional<std::string> keyPath) {
        return add(
            std::make_shared<JSONMemberProperty<T, M>>(std::move(name), std::move(keyPath), member, std::nullopt));
    }
    template <typename M>
    JSONModelClassBuilder& property(std::string name, M T::*member, std::optional<std::string> keyPath,
                                    JSONTransformer<M> transformer) {
        return add(std::make_shared<JSONMemberProperty<T, M>>(std::move(name), std::move(keyPath), member,
                                                              std::move(transformer)));
    }
    // Moves an inherited property to another key path (none: no longer read).
    JSONModelClassBuilder& keyPath(const std::string& name, std::optional<std::string> keyPath) {
        for (auto& property : cls_->properties_) {
            if (property->name() == name) property = property->withKeyPath(std::move(keyPath));
        }
        return *this;
    }
    // The class a JSON object is made of; it must be this class or a subclass.
    JSONModelClassBuilder& classForParsingJSONDictionary(JSONModelClass::ClassChooser chooser) {
        cls_->chooser_ = std::move(chooser);
        return *this;
    }
    // Never destroyed (see JSONModelClass); the builder is spent afterwards.
    const JSONModelClass& build() { return *cls_.release(); }

private:
    JSONModelClassBuilder& add(std::shared_ptr<const JSONPropertyDescriptor> property) {
        for (auto& existing : cls_->properties_) {
            if (existing->name() == property->name()) {
                existing = std::move(property);
                return *this;
            }
        }
        cls_->properties_.push_back(std::move(property));
        return *this;
    }

    std::unique_ptr<JSONModelClass> cls_;
};
