#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Plugins/PlatformHTMLRendererPluginInterface.h"

class PlatformHTMLResources;

// The style sheets of one document as the HTML renderer is handed them. A
// sheet's text comes from outside (a page, a server) and the renderer's parser
// is no match for it: it recurses into every nested block and selector,
// copying the text at each level (50,000 nested "@media" or ":not(" took tens
// of gigabytes), loops on some unclosed comments, and follows "@import"
// without end (a sheet importing itself overflowed the stack). So every text
// is made safe here before the renderer sees it, and the sheets a sheet
// imports are looked up here, not by the renderer:
// - comments are taken out (each a space; an unclosed one runs to the end);
// - what lies deeper than kMaximumNesting brackets of one kind ({}, (), [])
//   is cut out (a space in its place), so no text the renderer parses nests
//   deeper;
// - the "@import" rules that start a sheet (after "@charset") are followed
//   through the document's resources, each imported sheet ahead of the sheet
//   that imports it, as the cascade orders them; an import takes the media
//   it names, else its sheet's. A sheet already on the chain being imported
//   is refused, and so is any import past kMaximumImportDepth levels or past
//   kMaximumImports in the document. "@import" anywhere else is left to the
//   renderer, which is answered nothing for it.
// Main thread only (the resources are asked on it).
class PlatformHTMLStyleSheets {
public:
    static constexpr int kMaximumNesting = 16;
    static constexpr int kMaximumImportDepth = 8;
    static constexpr std::size_t kMaximumImports = 32;

    // The address of source against a base address as the renderer writes
    // it ("" for the document's base); none when it is no address.
    using Resolver = std::function<std::optional<NSURL>(const std::string& source, const std::string& baseURL)>;
    PlatformHTMLStyleSheets(PlatformHTMLResources& resources, Resolver resolve);

    // The sheets a <link rel="stylesheet"> of the document stands for, in
    // cascade order; none while its sheet is not there (loading, failed).
    std::vector<PlatformHTMLStyleSheet> linked(const std::string& href, const std::string& media);
    // The sheets a <style> element's text stands for, in cascade order.
    std::vector<PlatformHTMLStyleSheet> inlined(const std::string& text, const std::string& media);

    // Imports asked for so far in the document.
    std::size_t imports() const { return imports_; }

    // The text without comments and cut to kMaximumNesting (above).
    static std::string guarded(std::string_view text);
    struct Import {
        std::string url;    // as written
        std::string media;  // as written, "" for none
    };
    // The "@import" rules that start guarded text (after "@charset" rules).
    static std::vector<Import> leadingImports(std::string_view text);

private:
    void add(const std::string& text, const std::string& sheetURL, const std::string& media, int level,
             std::vector<std::string>& chain, std::vector<PlatformHTMLStyleSheet>& out);

    PlatformHTMLResources& resources_;
    Resolver resolve_;
    std::size_t imports_ = 0;
};
