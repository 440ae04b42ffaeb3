#include "Platform/PDF/CGPDFDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Plugins/PlatformPDFPluginInterface.h"

namespace {
// Loaded with the first document that needs it: a launch maps no PDF library.
const PlatformPDFPluginInterface& pdf() {
    return PlatformPlugin::interface<PlatformPDFPluginInterface>();
}

// The prepared pages of a document live in two kinds of file, named after a
// digest of the document's bytes (FNV-1a, 64 bits, in hex):
//   <key>.pages                 "ZUNPDFP1", the byte count and the bytes of the
//                               document, the page count, each page's width
//                               and height in points (doubles);
//   <key>-<page>-<w>x<h>.argb   "ZUNPDFR1", the digest, the page number, the
//                               width and height in pixels, then the pixels as
//                               the renderer drew them over a transparent
//                               bitmap (premultiplied ARGB, native order).
// Numbers are 64-bit, in the machine's order: the files are made by the build
// for the machine that runs it. The whole bytes of the document are compared,
// so a document is never answered with another's pictures.
constexpr char kPreparedDocumentMagic[8] = {'Z', 'U', 'N', 'P', 'D', 'F', 'P', '1'};
constexpr char kPreparedRasterMagic[8] = {'Z', 'U', 'N', 'P', 'D', 'F', 'R', '1'};
// Past these the files are not ours.
constexpr std::uint64_t kPreparedMaximumPages = 1u << 16;
constexpr std::uint64_t kPreparedMaximumDocumentBytes = 64u << 20;

struct PreparedRasterHeader {
    char magic[8];
    std::uint64_t key;
    std::uint64_t pageNumber;
    std::uint64_t width;
    std::uint64_t height;
};

std::uint64_t preparedPagesKey(const NSData& data) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : data) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

std::string preparedPagesPath(const std::string& folder, std::uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.pages", static_cast<unsigned long long>(key));
    return folder + name;
}

std::string preparedRasterPath(const std::string& folder, std::uint64_t key, std::size_t pageNumber, std::size_t width,
                               std::size_t height) {
    char name[96];
    std::snprintf(name, sizeof name, "/%016llx-%zu-%zux%zu.argb", static_cast<unsigned long long>(key), pageNumber,
                  width, height);
    return folder + name;
}

void preparedAppend(std::string& out, const void* bytes, std::size_t size) {
    out.append(static_cast<const char*>(bytes), size);
}

// The page sizes prepared for exactly these bytes; none when the folder has
// no readable record of them.
std::optional<std::vector<CGSize>> preparedPageSizes(const std::string& folder, std::uint64_t key, const NSData& data) {
    if (folder.empty()) return std::nullopt;
    const std::string path = preparedPagesPath(folder, key);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const auto content = PlatformFileIO::read(path);
    if (!content) return std::nullopt;
    std::string_view rest(*content);
    auto take = [&rest](void* into, std::size_t size) {
        if (rest.size() < size) return false;
        std::memcpy(into, rest.data(), size);
        rest.remove_prefix(size);
        return true;
    };
    char magic[8];
    std::uint64_t byteCount = 0, pageCount = 0;
    if (!take(magic, sizeof magic) || std::memcmp(magic, kPreparedDocumentMagic, sizeof magic) != 0)
        return std::nullopt;
    if (!take(&byteCount, sizeof byteCount) || byteCount != data.size() || rest.size() < byteCount) return std::nullopt;
    if (std::memcmp(rest.data(), data.data(), data.size()) != 0) return std::nullopt;
    rest.remove_prefix(byteCount);
    if (!take(&pageCount, sizeof pageCount) || pageCount > kPreparedMaximumPages ||
        rest.size() != pageCount * 2 * sizeof(double))
        return std::nullopt;
    std::vector<CGSize> sizes(pageCount);
    for (auto& size : sizes) {
        double w = 0, h = 0;
        take(&w, sizeof w);
        take(&h, sizeof h);
        if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) return std::nullopt;
        size = CGSizeMake(w, h);
    }
    return sizes;
}

// The page drawn at width × height pixels, as prepared; an empty buffer when
// it was not prepared (or its file does not read whole).
PlatformPixelBuffer preparedRaster(const std::string& folder, std::uint64_t key, std::size_t pageNumber,
                                   std::size_t width, std::size_t height) {
    const std::string path = preparedRasterPath(folder, key, pageNumber, width, height);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const std::size_t pixelBytes = width * height * 4;
    PlatformPixelBuffer pixels;
    struct stat st;
    PreparedRasterHeader header{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == sizeof header + pixelBytes &&
        ::read(fd, &header, sizeof header) == ssize_t(sizeof header) &&
        std::memcmp(header.magic, kPreparedRasterMagic, sizeof header.magic) == 0 && header.key == key &&
        header.pageNumber == pageNumber && header.width == width && header.height == height) {
        PlatformPixelBuffer buffer(width * height);
        auto* into = reinterpret_cast<char*>(buffer.data());
        std::size_t done = 0;
        while (into && done < pixelBytes) {
            const ssize_t got = ::read(fd, into + done, pixelBytes - done);
            if (got <= 0) break;
            done += std::size_t(got);
        }
        if (into && done == pixelBytes) pixels = std::move(buffer);
    }
    ::close(fd);
    return pixels;
}
}  // namespace

struct CGPDFDocument::Impl {
    // The renderer's document; opened at creation, or, for a document with
    // prepared pages, when first asked for what was not prepared.
    void* document = nullptr;
    // Prepared pages: their digest, sizes and the document's bytes (kept for
    // the renderer until it opens them).
    bool prepared = false;
    std::uint64_t key = 0;
    std::vector<CGSize> pageSizes;
    NSData bytes;
    mutable std::mutex mutex;
    ~Impl() {
        if (document) pdf().close(document);
    }
    // The renderer's document (null if the bytes do not open); under mutex.
    void* rendererLocked() {
        if (!document && !bytes.empty()) {
            document = pdf().open(bytes.data(), bytes.size());
            NSData().swap(bytes);
        }
        return document;
    }
};

CGPDFDocument::CGPDFDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CGPDFDocument::~CGPDFDocument() = default;

std::string CGPDFDocument::preparedPagesFolder() {
    const char* fromEnvironment = std::getenv("ZUN_PREPARED_PAGES_DIR");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : ZUN_PREPARED_PAGES_DIR;
}

std::shared_ptr<CGPDFDocument> CGPDFDocument::createWithData(const NSData& data) {
    if (data.empty()) return nullptr;
    auto impl = std::make_unique<Impl>();
    const std::uint64_t key = preparedPagesKey(data);
    if (auto sizes = preparedPageSizes(preparedPagesFolder(), key, data)) {
        // Prepared from these very bytes, which the renderer opened then.
        impl->prepared = true;
        impl->key = key;
        impl->pageSizes = std::move(*sizes);
        impl->bytes = data;
        return std::make_shared<CGPDFDocument>(std::move(impl));
    }
    void* document = pdf().open(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (!document) return nullptr;
    impl->document = document;
    return std::make_shared<CGPDFDocument>(std::move(impl));
}

std::shared_ptr<CGPDFDocument> CGPDFDocument::createWithFile(const std::string& path) {
    auto bytes = PlatformFileIO::read(path);
    if (!bytes) return nullptr;
    return createWithData(NSData(bytes->begin(), bytes->end()));
}

std::size_t CGPDFDocument::numberOfPages() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->prepared) return impl_->pageSizes.size();
    return std::size_t(std::max(0, pdf().pageCount(impl_->document)));
}

CGSize CGPDFDocument::pageSize(std::size_t pageNumber) const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->prepared)
        return pageNumber >= 1 && pageNumber <= impl_->pageSizes.size() ? impl_->pageSizes[pageNumber - 1] : CGSizeZero;
    double w = 0, h = 0;
    if (pageNumber == 0 || pageNumber > std::size_t(INT32_MAX) ||
        !pdf().pageSize(impl_->document, int(pageNumber - 1), &w, &h))
        return CGSizeZero;
    return CGSizeMake(w, h);
}

CGImageRef CGPDFDocument::imageOfPage(std::size_t pageNumber, CGSize pixelSize) const {
    double pw = std::round(pixelSize.width), ph = std::round(pixelSize.height);
    if (!(pw >= 1 && ph >= 1) || pw * ph > CGContext::kMaximumPixels || pw > 32767 || ph > 32767) return nullptr;
    if (pageNumber == 0 || pageNumber > std::size_t(INT32_MAX)) return nullptr;
    std::size_t width = std::size_t(pw), height = std::size_t(ph);
    std::lock_guard lock(impl_->mutex);
    if (impl_->prepared) {
        if (pageNumber > impl_->pageSizes.size()) return nullptr;
        if (auto pixels = preparedRaster(preparedPagesFolder(), impl_->key, pageNumber, width, height); pixels.data())
            return CGImage::createPremultiplied(width, height, std::move(pixels), true);
    }
    void* document = impl_->rendererLocked();
    if (!document) return nullptr;
    PlatformPixelBuffer argb(width * height);
    if (!argb.data()) return nullptr;
    std::memset(argb.data(), 0, width * height * 4);
    if (!pdf().render(document, int(pageNumber - 1), argb.data(), int(width), int(height))) return nullptr;
    return CGImage::createPremultiplied(width, height, std::move(argb), true);
}

bool CGPDFDocument::writePreparedPages(const NSData& data, const std::vector<PreparedPage>& pages,
                                       const std::string& folder, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (data.empty() || data.size() > kPreparedMaximumDocumentBytes) return fail("no document of a size to prepare");
    void* document = pdf().open(data.data(), data.size());
    if (!document) return fail("the bytes are no readable PDF");
    struct Closer {
        void* document;
        ~Closer() { pdf().close(document); }
    } closer{document};
    const int count = std::max(0, pdf().pageCount(document));
    if (std::uint64_t(count) > kPreparedMaximumPages) return fail("too many pages");
    const std::uint64_t key = preparedPagesKey(data);
    for (const auto& page : pages) {
        const double pw = std::round(page.pixelSize.width), ph = std::round(page.pixelSize.height);
        if (page.pageNumber == 0 || page.pageNumber > std::size_t(count) || !(pw >= 1 && ph >= 1) || pw > 32767 ||
            ph > 32767 || pw * ph > CGContext::kMaximumPixels)
            return fail("no page " + std::to_string(page.pageNumber) + " to draw at that size");
        const std::size_t width = std::size_t(pw), height = std::size_t(ph);
        // Drawn exactly as imageOfPage draws it.
        PlatformPixelBuffer argb(width * height);
        if (!argb.data()) return fail("no memory for the page");
        std::memset(argb.data(), 0, width * height * 4);
        if (!pdf().render(document, int(page.pageNumber - 1), argb.data(), int(width), int(height)))
            return fail("page " + std::to_string(page.pageNumber) + " does not draw");
        PreparedRasterHeader header{};
        std::memcpy(header.magic, kPreparedRasterMagic, sizeof header.magic);
        header.key = key;
        header.pageNumber = page.pageNumber;
        header.width = width;
        header.height = height;
        std::string out;
        preparedAppend(out, &header, sizeof header);
        preparedAppend(out, argb.data(), width * height * 4);
        const std::string path = preparedRasterPath(folder, key, page.pageNumber, width, height);
        if (!PlatformFileIO::writeAtomically(path, out, std::nullopt)) return fail("cannot write " + path);
    }
    // The record of the document last: a folder that has it has its pictures.
    std::string out;
    preparedAppend(out, kPreparedDocumentMagic, sizeof kPreparedDocumentMagic);
    const std::uint64_t byteCount = data.size(), pageCount = std::uint64_t(count);
    preparedAppend(out, &byteCount, sizeof byteCount);
    preparedAppend(out, data.data(), data.size());
    preparedAppend(out, &pageCount, sizeof pageCount);
    for (int index = 0; index < count; ++index) {
        double w = 0, h = 0;
        if (!pdf().pageSize(document, index, &w, &h)) w = h = 0;
        preparedAppend(out, &w, sizeof w);
        preparedAppend(out, &h, sizeof h);
    }
    const std::string path = preparedPagesPath(folder, key);
    if (!PlatformFileIO::writeAtomically(path, out, std::nullopt)) return fail("cannot write " + path);
    return true;
}
