#include "ostrel_ui_kit/components/markdown/os_readme_markdown.h"

#include <QLabel>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"

using namespace ostrel_ui_kit;

namespace {

using ReadmeTest = OsThemeTest<false>;

// `paragraphs` one-word paragraphs (two nodes each) and an optional rule (one node).
QString document(int paragraphs, bool rule) {
  QString md;
  for (int i = 0; i < paragraphs; ++i) md += QStringLiteral("word\n\n");
  if (rule) md += QStringLiteral("---\n");
  return md;
}

}  // namespace

TEST_F(ReadmeTest, ComplexityBudgetAllowsExactly4096Nodes) {
  EXPECT_EQ(OsReadmeMarkdown::countNodes("# Title\n\nSome *soft*\nwrapped text."), 7);  // h1, text, p, text, em, text, text
  EXPECT_EQ(OsReadmeMarkdown::countNodes(document(2048, false)), 4096);
  EXPECT_TRUE(OsReadmeMarkdown::isWithinComplexityBudget(document(2048, false)));
  EXPECT_FALSE(OsReadmeMarkdown::isWithinComplexityBudget(document(2048, true)));

  const QString big = document(2048, true) + "Keep *this* `verbatim` [x](http://a)";
  OsReadmeMarkdown view({.markdown = big});
  EXPECT_TRUE(view.showsFallback());
  auto* plain = view.findChild<QLabel*>("os-readme-plain-text-fallback");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->text(), big);
  EXPECT_TRUE(plain->textInteractionFlags() & Qt::TextSelectableByMouse);
  OsReadmeMarkdown small({.markdown = document(2048, false)});
  EXPECT_FALSE(small.showsFallback());
}

TEST_F(ReadmeTest, OnlyWebAndMailLinksPassOn) {
  const struct {
    const char* target;
    bool passes;
  } cases[] = {{"http://example.com", true},  {"HTTPS://Example.com/a", true}, {"mailto:a@b.c", true},
               {"ftp://example.com", false},  {"javascript:alert(1)", false}, {"file:///etc/passwd", false},
               {"#section", false},           {"docs/readme.md", false},      {"", false},
               {"http://[bad", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(OsReadmeMarkdown::resolveLinkTarget(c.target).has_value(), c.passes) << c.target;
  }
  std::vector<QUrl> opened;
  OsReadmeMarkdown view({.markdown = "[site](https://ostrel.dev) [bad](javascript:x)",
                         .onLink = [&](const QUrl& u) { opened.push_back(u); }});
  view.activateLink("javascript:x");
  view.activateLink("https://ostrel.dev");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl("https://ostrel.dev"));
}

TEST_F(ReadmeTest, ImagesBecomePlaceholdersAndHtmlStaysText) {
  const auto html = OsReadmeMarkdown::toHtml(
      "![logo](https://cdn.example.com/logo.png) ![](http://x/y.png) ![  ](z.png)\n\n<script>alert(1)</script>\n\n"
      "<img src=\"http://tracker/p.gif\">");
  ASSERT_TRUE(html);
  EXPECT_FALSE(html->contains("cdn.example.com"));
  EXPECT_FALSE(html->contains("http://x/"));
  EXPECT_TRUE(html->contains("logo"));
  EXPECT_EQ(html->count("Image"), 2);
  // Raw HTML shows as its source text, never as markup.
  EXPECT_FALSE(html->contains("<script>"));
  EXPECT_TRUE(html->contains("&lt;script&gt;"));
  EXPECT_FALSE(html->contains("<img src=\"http"));

  OsReadmeMarkdown view({.markdown = "![logo](https://cdn.example.com/logo.png)"});
  ASSERT_NE(view.browser(), nullptr);
  EXPECT_TRUE(view.browser()->toPlainText().contains("logo"));
}
