/*
 * Builds pages from HTML strings, runs scripts on some of them and compares the markup each page
 * then serializes with exact strings. A test makes its page with the fixture's page(), changes it
 * with runScript() and reads documentMarkup(), often cut down by bodyOf(). Quoting, escaping and
 * attribute order are part of the expected text, so a change to any of them in the serializer
 * shows up here. Other tests check that drawing leaves the record of the last run alone, what is
 * drawn when a script breaks a built-in the serializer needs, and how deep nesting is cut off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSURL.h"
#include "Platform/WebKit/PlatformWebPage.h"
#include "PlatformTest.h"

namespace {

// The markup a page draws: the document as its scripts left it.
class WebPageMarkupTest : public PlatformTest {
protected:
    // The page is made without a view. Relative links in the markup resolve against the URL given
    // here.
    std::shared_ptr<PlatformWebPage> page(const std::string& html) {
        return PlatformWebPage::make({}, *NSURL::URLWithString("https://lantingmail.com/a.html"), html);
    }
    // What lies between <body…> and </body>.
    static std::string bodyOf(const std::string& markup) {
        // The bracket is left open because the tag may carry attributes, as in <body class="c">.
        const auto open = markup.find("<body");
        // If the tag is missing, find gives npos, and npos + 1 wraps to 0, so the result starts at
        // the beginning of the markup.
        const auto start = markup.find('>', open) + 1;
        // The last closing tag is taken, so the same text earlier in the content would not cut the
        // result short.
        return markup.substr(start, markup.rfind("</body>") - start);
    }
};

TEST_F(WebPageMarkupTest, TheDocumentIsDrawnAsItsScriptsLeftIt) {
    struct Row {
        const char* name;
        const char* body;
        // Empty when the row runs nothing beyond the scripts in its own markup.
        const char* script;
        const char* expected;
    };
    // Parsed attributes are expected sorted by name with the style last: title, style, id comes
    // out as id, title, style. Attributes a script adds follow in the order it set them, so href
    // stands before class in the escaping row. Neighbouring texts join without a gap: taking the
    // span out of 1<span>2</span>3 leaves 13.
    const std::vector<Row> rows{
        {"untouched: as parsed, without scripts and comments", "<p>a<b>b</b>c<!-- x --></p><script>var v=1;</script>",
         "", "<p>a<b>b</b>c</p>"},
        {"untouched: attributes by name, the style last",
         "<div>1<span title='t' style='color:red' id='s'>2</span></div>", "",
         "<div>1<span id=\"s\" title=\"t\" style=\"color:red\">2</span></div>"},
        {"untouched: an empty style says nothing", "<p style=''>t</p>", "", "<p>t</p>"},
        {"untouched after the scripts walked every element",
         "<div>1<span title='t' style='color:red' id='s'>2</span>3<i>4</i>5</div>",
         "document.getElementsByTagName('*').length",
         "<div>1<span id=\"s\" title=\"t\" style=\"color:red\">2</span>3<i>4</i>5</div>"},
        {"a removed child leaves the texts around it", "<div id='d'>1<span id='s'>2</span>3<i>4</i>5</div>",
         "var d=document.getElementById('d'); d.removeChild(document.getElementById('s'));",
         "<div id=\"d\">13<i>4</i>5</div>"},
        {"an appended child follows the last text", "<div id='d'>1<i>2</i>3</div>",
         "var e=document.createElement('em'); e.textContent='x'; document.getElementById('d').appendChild(e);",
         "<div id=\"d\">1<i>2</i>3<em>x</em></div>"},
        {"a child moved to the end", "<div id='d'>1<i id='i'>2</i>3<b>4</b>5</div>",
         "var d=document.getElementById('d'); d.appendChild(document.getElementById('i'));",
         "<div id=\"d\">13<b>4</b>5<i id=\"i\">2</i></div>"},
        {"a child moved to another parent", "<p id='a'>x<b id='b'>y</b></p><p id='c'>z</p>",
         "document.getElementById('c').appendChild(document.getElementById('b'));",
         "<p id=\"a\">x</p><p id=\"c\">z<b id=\"b\">y</b></p>"},
        {"a set textContent stands for the content", "<p id='p'>old <b>bold</b></p>",
         "document.getElementById('p').textContent = 'new <text> & more';",
         "<p id=\"p\">new &lt;text&gt; &amp; more</p>"},
        {"style properties become the style attribute", "<div id='d' style='margin: 0'></div>",
         "var s=document.getElementById('d').style; s.backgroundColor='#f00'; s.fontSize='12px'; s.width=40;",
         "<div id=\"d\" style=\"margin: 0;background-color:#f00;font-size:12px;width:40\"></div>"},
        {"attributes set by scripts, escaped", "<a id='a'>t</a>",
         "var a=document.getElementById('a'); a.href='x.html?a=1&b=\"2\"'; a.className='k<';",
         "<a id=\"a\" href=\"x.html?a=1&amp;b=&quot;2&quot;\" class=\"k&lt;\">t</a>"},
        {"elements made by scripts, nested", "<section id='s'></section>",
         "var u=document.createElement('ul'); for (var i=0;i<2;i++){var l=document.createElement('li');"
         "l.textContent=String(i); u.appendChild(l);} document.getElementById('s').appendChild(u);"
         "var img=document.createElement('img'); img.src='p.png'; u.appendChild(img);",
         "<section id=\"s\"><ul><li>0</li><li>1</li><img src=\"p.png\"></ul></section>"},
        {"a script element added draws nothing", "<div id='d'></div>",
         "var s=document.createElement('script'); s.textContent='x()'; document.getElementById('d').appendChild(s);",
         "<div id=\"d\"></div>"},
        {"style text stays as written", "<style>a > b { color: red }</style><p>t</p>", "",
         "<style>a > b { color: red }</style><p>t</p>"},
        {"style text a script wrote cannot end its element", "<div id='d'></div>",
         "var s=document.createElement('style'); s.textContent='p{}</style><b>'; "
         "document.getElementById('d').appendChild(s);",
         "<div id=\"d\"><style>p{}<\\/style><b></style></div>"},
        {"text of the markup escaped again", "<p>1 &lt; 2 &amp;&amp; 3 &gt; 2</p>", "",
         "<p>1 &lt; 2 &amp;&amp; 3 &gt; 2</p>"},
    };
    for (const auto& row : rows) {
        // All rows share one assertion, so the row's name is added to a failure to tell which one
        // it was.
        SCOPED_TRACE(row.name);
        // Each row gets a page of its own, so no script's changes reach the next row.
        auto p = page(std::string("<html><head></head><body>") + row.body + "</body></html>");
        if (*row.script) p->runScript(row.script);
        EXPECT_EQ(bodyOf(p->documentMarkup()), row.expected);
    }
}

TEST_F(WebPageMarkupTest, TheHeadKeepsItsStyleSheetsAndTheBodyItsAttributes) {
    auto p = page(
        "<html><head><title>T</title><style>p{color:red}</style><link rel='stylesheet' href='s.css'>"
        "<script>var x;</script></head><body class='k' style='margin:0'><p>t</p></body></html>");
    // Adds one element and one attribute, so that parsed and scripted parts are checked side by
    // side.
    p->runScript(
        "var s=document.createElement('style'); s.textContent='b{}'; document.head.appendChild(s);"
        "document.body.setAttribute('data-x', '1');");
    const std::string markup = p->documentMarkup();
    // The link comes back with href before rel, by name, and the script's style element follows
    // the parsed children of the head.
    EXPECT_NE(markup.find("<head><title>T</title><style>p{color:red}</style><link href=\"s.css\" rel=\"stylesheet\">"
                          "<style>b{}</style></head>"),
              std::string::npos)
        << markup;
    // The style stays last even though data-x was set after parsing.
    EXPECT_NE(markup.find("<body class=\"k\" data-x=\"1\" style=\"margin:0\">"), std::string::npos) << markup;
    // This text occurs only inside the script element, so its absence shows the element was left
    // out.
    EXPECT_EQ(markup.find("var x"), std::string::npos) << markup;
    // The resources the markup names, resolved.
    ASSERT_EQ(p->resources().size(), 1U);
    EXPECT_EQ(p->resources()[0].url.absoluteString(), "https://lantingmail.com/s.css");
    EXPECT_TRUE(p->resources()[0].isStyleSheet);
}

TEST_F(WebPageMarkupTest, DrawingIsNotOneOfThePagesRuns) {
    auto p = page("<html><body><p>t</p></body></html>");
    p->runScript("throw new Error('mine')");
    ASSERT_EQ(p->lastRun().end, PlatformWebPage::RunRecord::End::Threw);
    // Serializes between the two checks of lastRun(). If drawing were recorded as a run, the Threw
    // of the page's own script would be overwritten.
    EXPECT_NE(p->documentMarkup().find("<p>t</p>"), std::string::npos);
    EXPECT_EQ(p->lastRun().end, PlatformWebPage::RunRecord::End::Threw);
}

TEST_F(WebPageMarkupTest, APageThatBreaksTheSerializerIsDrawnAsItArrived) {
    auto p = page("<html><body class='c'><p id='p'>arrived &amp; kept</p></body></html>");
    // The text is changed before replace is broken, so the result tells the arrived document from
    // the changed one.
    p->runScript(
        "document.getElementById('p').textContent = 'changed';"
        "String.prototype.replace = function () { throw new Error('no'); };");
    EXPECT_EQ(bodyOf(p->documentMarkup()), "<p id=\"p\">arrived &amp; kept</p>");
    // A second drawing gives the arrived document again, with the body's attributes.
    EXPECT_NE(p->documentMarkup().find("<body class=\"c\">"), std::string::npos);
}

TEST_F(WebPageMarkupTest, ElementsPastTheDepthLimitAreLeftOut) {
    // 250 nested divs: the scripts see 200 levels, and the drawing as many.
    std::string body;
    for (int i = 0; i < 250; ++i) body += "<div>";
    body += "deep";
    for (int i = 0; i < 250; ++i) body += "</div>";
    auto p = page("<html><body>" + body + "</body></html>");
    std::string markup = p->documentMarkup();
    // The text sits inside all 250 divs, below the limit, so it goes with the levels that are cut.
    EXPECT_EQ(markup.find("deep"), std::string::npos);
    std::size_t divs = 0;
    // The search resumes one character past each match, so every opening tag is counted once.
    for (auto at = markup.find("<div>"); at != std::string::npos; at = markup.find("<div>", at + 1)) ++divs;
    // Only a loose lower bound. The exact number is compared with the count a script sees.
    EXPECT_GT(divs, 150U);
    // Walked by a script (which makes every element), the same.
    EXPECT_EQ(p->evaluate("document.getElementsByTagName('div').length"), std::to_string(divs));
    EXPECT_EQ(p->documentMarkup(), markup);
}

}  // namespace
