#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// An error record: a domain, a code within it and a user-info dictionary.
// Operations that can fail answer false / none and, when the caller passes
// an out-parameter, set it to an error (`NSErrorPtr* error = nullptr`).
class NSError : public NSObject {
public:
    NSError(std::string domain, long code);
    NSError(std::string domain, long code, const Json& userInfo);
    ~NSError() override;

    static std::shared_ptr<NSError> errorWithDomain(std::string domain, long code);
    static std::shared_ptr<NSError> errorWithDomain(std::string domain, long code, const Json& userInfo);

    const std::string& domain() const { return domain_; }
    long code() const { return code_; }
    // A JSON object (empty when none was given).
    const Json& userInfo() const;
    // The user info's NSLocalizedDescriptionKey text when present, otherwise
    // a generic text naming the domain and the code.
    std::string localizedDescription() const;

private:
    std::string domain_;
    long code_;
    std::unique_ptr<Json> userInfo_;
};

using NSErrorPtr = std::shared_ptr<NSError>;

// Sets *out to error when the caller asked for it.
inline void NSErrorAssign(NSErrorPtr* out, NSErrorPtr error) {
    if (out) *out = std::move(error);
}

// Domains.
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* NSPOSIXErrorDomain = "NSPOSIXErrorDomain";

// User-info keys.
inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* NSFilePathErrorKey = "NSFilePath";
inline constexpr const char* NSUnderlyingErrorKey = "NSUnderlyingError";

// Codes of the Cocoa domain used by the file, property-list and defaults code.
enum : long {
    NSFileNoSuchFileError = 4,
    NSFileReadUnknownError = 256,
    NSFileReadNoPermissionError = 257,
    NSFileReadCorruptFileError = 259,
    NSFileWriteUnknownError = 512,
    NSFileWriteNoPermissionError = 513,
    NSFileWriteFileExistsError = 516,
    NSFileWriteOutOfSpaceError = 640,
    NSPropertyListReadCorruptError = 3840,
    NSPropertyListWriteInvalidError = 3852,
};
