#pragma once
#include <memory>
#include <string_view>

class NSAttributedString;
class UIFont;

// The HTML import of attributed text (the device's initWithData:options:
// documentAttributes:error: with the document type NSHTMLTextDocumentType,
// given the UTF-16 bytes of the text): the document's visible text with its
// bold runs.
//
// - Text: runs of blanks, tabs and line breaks collapse to one blank, and a
//   blank at the start of a line is dropped; character references are
//   decoded. "<br>" breaks the line; block elements (p, div, li, ul, ol, h1 …
//   h6, tr, table, blockquote, pre, hr) start and end on lines of their own.
//   The line breaks that end the text are dropped.
// - Skipped: head, title, script, style, and comments.
// - Attributes: NSFontAttributeName the given font (UIFont::defaultFont()
//   when none), its bold system face of the same size inside b, strong and
//   h1 … h6.
//
// Malformed markup is read the way the parser recovers it; nothing throws.
// Nesting deeper than the parser's limit (256) is cut there. Any thread.
std::shared_ptr<NSAttributedString> NSAttributedStringFromHTML(std::u16string_view html,
                                                               const std::shared_ptr<UIFont>& font);
