#include "ostrel_ui_kit/components/markdown/os_readme_markdown.h"

#include <md4c.h>

#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr unsigned kFlags = MD_DIALECT_GITHUB;
const QString kBlockedImage = QStringLiteral("os-blocked-image:glyph");

QString text(const MD_CHAR* t, MD_SIZE n) { return QString::fromUtf8(t, static_cast<qsizetype>(n)); }
QString attr(const MD_ATTRIBUTE& a) { return a.text ? text(a.text, a.size) : QString(); }

// Counts nodes: every block but the document, every span, and each run of text.
struct Counter {
  int nodes = 0;
  bool inText = false;
  int add() {
    inText = false;
    return ++nodes > OsReadmeMarkdown::kNodeBudget ? 1 : 0;  // stop early once over budget
  }
};

// Writes rich text from the parser's events; every text is escaped, raw HTML included.
struct HtmlWriter {
  QString out;
  int imageDepth = 0;
  QString alt;
  QString color(QRgb c) const { return QColor::fromRgba(c).name(); }
  OstrelTokens tokens = OstrelTokenTheme::of(nullptr);

  void enterBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_DOC: break;
      case MD_BLOCK_QUOTE: out += QStringLiteral("<blockquote>"); break;
      case MD_BLOCK_UL: out += QStringLiteral("<ul>"); break;
      case MD_BLOCK_OL:
        out += QStringLiteral("<ol start=\"%1\">").arg(static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start);
        break;
      case MD_BLOCK_LI: {
        auto* d = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
        out += QStringLiteral("<li>");
        if (d->is_task) out += d->task_mark == ' ' ? QStringLiteral("\u2610 ") : QStringLiteral("\u2611 ");
        break;
      }
      case MD_BLOCK_HR: out += QStringLiteral("<hr/>"); break;
      case MD_BLOCK_H:
        out += QStringLiteral("<h%1>").arg(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        break;
      case MD_BLOCK_CODE:
        out += QStringLiteral("<pre style=\"background-color:%1\">").arg(color(tokens.surface));
        break;
      case MD_BLOCK_HTML: out += QStringLiteral("<p>"); break;
      case MD_BLOCK_P: out += QStringLiteral("<p>"); break;
      case MD_BLOCK_TABLE:
        out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"8\" style=\"border-color:%1\">")
                   .arg(color(tokens.border));
        break;
      case MD_BLOCK_THEAD: out += QStringLiteral("<thead>"); break;
      case MD_BLOCK_TBODY: out += QStringLiteral("<tbody>"); break;
      case MD_BLOCK_TR: out += QStringLiteral("<tr>"); break;
      case MD_BLOCK_TH: out += QStringLiteral("<th align=\"left\">"); break;
      case MD_BLOCK_TD: out += QStringLiteral("<td>"); break;
    }
  }
  void leaveBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_DOC: case MD_BLOCK_HR: break;
      case MD_BLOCK_QUOTE: out += QStringLiteral("</blockquote>"); break;
      case MD_BLOCK_UL: out += QStringLiteral("</ul>"); break;
      case MD_BLOCK_OL: out += QStringLiteral("</ol>"); break;
      case MD_BLOCK_LI: out += QStringLiteral("</li>"); break;
      case MD_BLOCK_H: out += QStringLiteral("</h%1>").arg(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level); break;
      case MD_BLOCK_CODE: out += QStringLiteral("</pre>"); break;
      case MD_BLOCK_HTML: case MD_BLOCK_P: out += QStringLiteral("</p>"); break;
      case MD_BLOCK_TABLE: out += QStringLiteral("</table>"); break;
      case MD_BLOCK_THEAD: out += QStringLiteral("</thead>"); break;
      case MD_BLOCK_TBODY: out += QStringLiteral("</tbody>"); break;
      case MD_BLOCK_TR: out += QStringLiteral("</tr>"); break;
      case MD_BLOCK_TH: out += QStringLiteral("</th>"); break;
      case MD_BLOCK_TD: out += QStringLiteral("</td>"); break;
    }
  }
  void enterSpan(MD_SPANTYPE type, void* detail) {
    if (imageDepth > 0) {
      if (type == MD_SPAN_IMG) ++imageDepth;
      return;  // inside an image only the alternative text counts
    }
    switch (type) {
      case MD_SPAN_EM: out += QStringLiteral("<i>"); break;
      case MD_SPAN_STRONG: out += QStringLiteral("<b>"); break;
      case MD_SPAN_A:
        out += QStringLiteral("<a href=\"%1\">")
                   .arg(attr(static_cast<MD_SPAN_A_DETAIL*>(detail)->href).toHtmlEscaped());
        break;
      case MD_SPAN_IMG:
        imageDepth = 1;
        alt.clear();
        break;  // the source is never read
      case MD_SPAN_CODE: out += QStringLiteral("<code>"); break;
      case MD_SPAN_DEL: out += QStringLiteral("<s>"); break;
      case MD_SPAN_U: out += QStringLiteral("<u>"); break;
      default: break;
    }
  }
  void leaveSpan(MD_SPANTYPE type) {
    if (imageDepth > 0) {
      if (type == MD_SPAN_IMG && --imageDepth == 0) {
        const QString shown = alt.trimmed().isEmpty() ? QStringLiteral("Image") : alt;
        out += QStringLiteral("<span style=\"background-color:%1; color:%2\">&nbsp;<img src=\"%3\" width=\"%4\" "
                              "height=\"%4\"/>&nbsp;%5&nbsp;</span>")
                   .arg(color(tokens.surface), color(tokens.textPrimary), kBlockedImage)
                   .arg(qRound(tokens.inlineIcon()))
                   .arg(shown.toHtmlEscaped());
      }
      return;
    }
    switch (type) {
      case MD_SPAN_EM: out += QStringLiteral("</i>"); break;
      case MD_SPAN_STRONG: out += QStringLiteral("</b>"); break;
      case MD_SPAN_A: out += QStringLiteral("</a>"); break;
      case MD_SPAN_CODE: out += QStringLiteral("</code>"); break;
      case MD_SPAN_DEL: out += QStringLiteral("</s>"); break;
      case MD_SPAN_U: out += QStringLiteral("</u>"); break;
      default: break;
    }
  }
  void onText(MD_TEXTTYPE type, const QString& t) {
    QString piece;
    switch (type) {
      case MD_TEXT_NULLCHAR: piece = QString(QChar(0xFFFD)); break;
      case MD_TEXT_BR: piece = imageDepth ? QStringLiteral(" ") : QStringLiteral("<br/>"); break;
      case MD_TEXT_SOFTBR: piece = QStringLiteral(" "); break;  // single line breaks do not break
      case MD_TEXT_ENTITY: piece = t; break;  // the parser reports only well-formed entities
      default: piece = t.toHtmlEscaped(); break;
    }
    if (imageDepth > 0) alt += type == MD_TEXT_ENTITY ? t : (type == MD_TEXT_SOFTBR ? QStringLiteral(" ") : t);
    else out += piece;
  }
};

template <typename Sink>
bool parse(const QString& markdown, Sink& sink, MD_PARSER& parser) {
  const QByteArray utf8 = markdown.toUtf8();
  parser.abi_version = 0;
  parser.flags = kFlags;
  parser.syntax = nullptr;
  parser.debug_log = nullptr;
  return md_parse(utf8.constData(), static_cast<MD_SIZE>(utf8.size()), &parser, &sink) == 0;
}

}  // namespace

std::optional<int> OsReadmeMarkdown::countNodes(const QString& markdown) {
  Counter counter;
  MD_PARSER parser{};
  parser.enter_block = [](MD_BLOCKTYPE type, void*, void* u) {
    return type == MD_BLOCK_DOC ? 0 : static_cast<Counter*>(u)->add();
  };
  parser.leave_block = [](MD_BLOCKTYPE, void*, void* u) {
    static_cast<Counter*>(u)->inText = false;
    return 0;
  };
  parser.enter_span = [](MD_SPANTYPE, void*, void* u) { return static_cast<Counter*>(u)->add(); };
  parser.leave_span = [](MD_SPANTYPE, void*, void* u) {
    static_cast<Counter*>(u)->inText = false;
    return 0;
  };
  parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void* u) {
    auto* c = static_cast<Counter*>(u);
    if (c->inText) return 0;
    const int stop = c->add();
    c->inText = true;
    return stop;
  };
  const bool ok = parse(markdown, counter, parser);
  // Stopping early over the budget still tells the count.
  if (!ok && counter.nodes <= kNodeBudget) return std::nullopt;
  return counter.nodes;
}

bool OsReadmeMarkdown::isWithinComplexityBudget(const QString& markdown) {
  const auto n = countNodes(markdown);
  return n && *n <= kNodeBudget;
}

std::optional<QUrl> OsReadmeMarkdown::resolveLinkTarget(const QString& target) {
  if (target.isEmpty()) return std::nullopt;
  const QUrl url(target, QUrl::TolerantMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return std::nullopt;
  return url;
}

std::optional<QString> OsReadmeMarkdown::toHtml(const QString& markdown) {
  HtmlWriter writer;
  MD_PARSER parser{};
  parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* u) {
    static_cast<HtmlWriter*>(u)->enterBlock(t, d);
    return 0;
  };
  parser.leave_block = [](MD_BLOCKTYPE t, void* d, void* u) {
    static_cast<HtmlWriter*>(u)->leaveBlock(t, d);
    return 0;
  };
  parser.enter_span = [](MD_SPANTYPE t, void* d, void* u) {
    static_cast<HtmlWriter*>(u)->enterSpan(t, d);
    return 0;
  };
  parser.leave_span = [](MD_SPANTYPE t, void*, void* u) {
    static_cast<HtmlWriter*>(u)->leaveSpan(t);
    return 0;
  };
  parser.text = [](MD_TEXTTYPE t, const MD_CHAR* s, MD_SIZE n, void* u) {
    static_cast<HtmlWriter*>(u)->onText(t, text(s, n));
    return 0;
  };
  if (!parse(markdown, writer, parser)) return std::nullopt;
  return writer.out;
}

OsReadmeMarkdown::OsReadmeMarkdown(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  const OstrelTokens tokens = OstrelTokenTheme::of(parent);
  const bool compact = config_.style == OsReadmeMarkdownStyle::compact;
  const OsTextStyle body = compact ? tokens.body : UIKitTheme::osBodySmall();
  std::optional<QString> html;
  if (isWithinComplexityBudget(config_.markdown)) html = toHtml(config_.markdown);
  if (!html) {
    fallback_ = true;
    auto* plain = osMakeLabel(config_.markdown, body, tokens.textPrimary);
    plain->setObjectName("os-readme-plain-text-fallback");
    plain->setWordWrap(true);
    plain->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(plain);
    return;
  }
  browser_ = new QTextBrowser;
  browser_->setObjectName("os-readme-markdown");
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  browser_->setFrameShape(QFrame::NoFrame);
  browser_->setFont(body.toFont());
  browser_->viewport()->setAutoFillBackground(false);
  browser_->setTextInteractionFlags(config_.selectable ? Qt::TextBrowserInteraction : Qt::LinksAccessibleByMouse);
  QPalette pal = browser_->palette();
  pal.setColor(QPalette::Text, QColor::fromRgba(tokens.textPrimary));
  pal.setColor(QPalette::Link, QColor::fromRgba(tokens.brandText));
  browser_->setPalette(pal);
  auto* doc = browser_->document();
  doc->setDefaultStyleSheet(QStringLiteral("a { color: %1; text-decoration: underline; }"
                                           "code, pre { font-family: '%2'; }")
                                .arg(QColor::fromRgba(tokens.brandText).name(), OstrelTokens::resolvedMono()));
  // The only picture the document may show is our own placeholder glyph.
  doc->addResource(QTextDocument::ImageResource, QUrl(kBlockedImage),
                   renderUIKitIcon(UIKitIconFromString::getLight(QString("ImageSlash")),
                                   QSize(qRound(tokens.inlineIcon()), qRound(tokens.inlineIcon())),
                                   tokens.textTertiary, devicePixelRatioF()));
  browser_->setHtml(*html);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { activateLink(url.toString()); });
  v->addWidget(browser_);
}

void OsReadmeMarkdown::activateLink(const QString& target) {
  const auto url = resolveLinkTarget(target);
  if (url && config_.onLink) osCallSafely([&] { config_.onLink(*url); });
}

}  // namespace ostrel_ui_kit
