/*
 * Turns HTML into attributed text by letting libxml2 build a tree and walking it depth first. The
 * walk passes the bold state down and collects pieces in two places that must stay in step: text_,
 * which the blank and line rules look back at, and runs_, the same text split by boldness. result
 * then builds the string from runs_ and cuts it to the length of text_.
 */
#include "Platform/CoreText/NSAttributedStringHTML.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSStringUnicode.h"

namespace {

bool htmlIsOneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* candidate : names) {
        if (std::strcmp(name, candidate) == 0) return true;
    }
    return false;
}

bool htmlIsBlock(const char* name) {
    return htmlIsOneOf(name, {"p", "div", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6", "tr", "table",
                              "blockquote", "pre", "hr"});
}

bool htmlIsSkipped(const char* name) {
    return htmlIsOneOf(name, {"head", "title", "script", "style"});
}

bool htmlIsBold(const char* name) {
    return htmlIsOneOf(name, {"b", "strong", "h1", "h2", "h3", "h4", "h5", "h6"});
}

class HTMLImporter {
public:
    // bold_ reads the size from font_, not from the parameter, which may be null or already moved
    // from; this needs font_ to be declared before bold_.
    HTMLImporter(std::shared_ptr<UIFont> font)
        : font_(font ? std::move(font) : UIFont::defaultFont()),
          bold_(UIFont::boldSystemFontOfSize(font_->pointSize())) {}

    void walk(xmlNode* node, bool bold) {
        for (xmlNode* n = node; n; n = n->next) {
            if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
                if (n->content) appendText(reinterpret_cast<const char*>(n->content), bold);
                continue;
            }
            if (n->type != XML_ELEMENT_NODE || !n->name) continue;
            const char* name = reinterpret_cast<const char*>(n->name);
            if (htmlIsSkipped(name)) continue;
            if (std::strcmp(name, "br") == 0) {
                appendBreak(bold);
                continue;
            }
            const bool block = htmlIsBlock(name);
            // A line is closed on both sides of a block, but endLine adds nothing at a line start,
            // so nested blocks leave no empty lines and "hr" adds at most one break.
            if (block) endLine(bold);
            walk(n->children, bold || htmlIsBold(name));
            if (block) endLine(bold);
        }
    }

    // Call once, after the walk. Line breaks at the end are popped from text_ alone, since they
    // may be spread over several runs; the length of text_ then tells how much of the joined runs
    // to keep.
    std::shared_ptr<NSAttributedString> result() {
        trimTrailingBlank();
        while (!text_.empty() && text_.back() == '\n') text_.pop_back();
        auto out = std::make_shared<NSMutableAttributedString>();
        for (const auto& [run, bold] : runs_) {
            // Trimming a blank can leave a run empty.
            if (run.empty()) continue;
            out->appendAttributedString(
                NSAttributedString(run, {{NSFontAttributeName, NSAttributeValue(bold ? bold_ : font_)}}));
        }
        // The dropped line breaks came last: cut the runs to the text kept.
        const auto keep = utf16FromUTF8(text_).size();
        if (out->length() > keep) out->deleteCharactersInRange(NSMakeRange(keep, out->length() - keep));
        return out;
    }

private:
    void put(const std::string& piece, bool bold) {
        if (piece.empty()) return;
        text_ += piece;
        if (runs_.empty() || runs_.back().second != bold) {
            runs_.emplace_back(piece, bold);
        } else {
            runs_.back().first += piece;
        }
    }
    bool atLineStart() const { return text_.empty() || text_.back() == '\n'; }
    void appendText(const char* content, bool bold) {
        std::string piece;
        for (const char* c = content; *c; ++c) {
            const bool blank = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\f';
            if (!blank) {
                piece += *c;
                continue;
            }
            // The blank rule looks at the piece first and, while that is empty, at the text from
            // earlier nodes, so blanks collapse across tags too. At a line start " a \n b" becomes
            // "a b": the first blank is dropped, the one after "a" is kept, and the next two
            // follow a blank.
            const bool afterBlank = piece.empty() ? (!text_.empty() && text_.back() == ' ') : piece.back() == ' ';
            const bool lineStart = piece.empty() && atLineStart();
            if (!afterBlank && !lineStart) piece += ' ';
        }
        put(piece, bold);
    }
    // A blank that ends a line is not shown.
    void trimTrailingBlank() {
        if (text_.empty() || text_.back() != ' ') return;
        text_.pop_back();
        // The blank at the end of text_ is also the last character of the last run, so both lose
        // it.
        runs_.back().first.pop_back();
    }
    void appendBreak(bool bold) {
        trimTrailingBlank();
        put("\n", bold);
    }
    void endLine(bool bold) {
        trimTrailingBlank();
        // Unlike appendBreak, this adds no second break: "a<br><br>b" keeps an empty line,
        // "<p>a</p><p>b</p>" gives "a\nb".
        if (!atLineStart()) put("\n", bold);
    }

    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIFont> bold_;
    std::string text_;
    std::vector<std::pair<std::string, bool>> runs_;
};

}  // namespace

std::shared_ptr<NSAttributedString> NSAttributedStringFromHTML(std::u16string_view html,
                                                               const std::shared_ptr<UIFont>& font) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    HTMLImporter importer(font);
    const std::string bytes = utf8FromUTF16(html);
    // The parser takes its size as an int. Empty or larger input skips parsing and gives an empty
    // string, as does a null document.
    if (!bytes.empty() && bytes.size() < static_cast<size_t>(INT_MAX)) {
        htmlDocPtr doc =
            htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                           HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (doc) {
            importer.walk(xmlDocGetRootElement(doc), false);
            xmlFreeDoc(doc);
        }
    }
    return importer.result();
}
