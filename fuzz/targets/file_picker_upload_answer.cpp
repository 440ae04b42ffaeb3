// The file service's answer to an upload (status from the first two bytes,
// the rest as the body), the stored string form of image uploaders, and image
// URLs from outside going through the file-service URL operations.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/Upload/ZUNImageUploader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int status = size >= 2 ? 100 + (data[0] << 8 | data[1]) % 500 : 200;
    const NSData body(data + (size >= 2 ? 2 : 0), data + size);
    const auto answer = QWDSFilePickerUploadAnswer::parse(status, body, std::string("sig"));
    if (!answer.error && status != 200) __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& uploader : ZUNImageUploader::imageLoadersFromDatabaseString(text)) {
        (void)uploader->URLString();
    }
    (void)fp_originalURL(text);
    (void)aliasWithArguments(text, Json{{"style", text}});
    return 0;
}
