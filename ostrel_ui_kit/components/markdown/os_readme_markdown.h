#pragma once
// A readme in markdown, shown without ever loading remote content: images become a placeholder
// with their alternative text, only web and mail links are passed on, and a document over the
// complexity budget is shown as plain selectable text.
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QTextBrowser;

namespace ostrel_ui_kit {

enum class OsReadmeMarkdownStyle { standard, compact };

class OsReadmeMarkdown : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNodeBudget = 4096;
  struct Config {
    QString markdown;
    std::function<void(const QUrl&)> onLink;
    bool selectable = true;
    OsReadmeMarkdownStyle style = OsReadmeMarkdownStyle::standard;
  };
  explicit OsReadmeMarkdown(Config config, QWidget* parent = nullptr);

  // Nodes of the parsed document (blocks, spans and text runs); null when parsing fails.
  static std::optional<int> countNodes(const QString& markdown);
  static bool isWithinComplexityBudget(const QString& markdown);
  // The link target to pass on: only http, https and mailto addresses.
  static std::optional<QUrl> resolveLinkTarget(const QString& target);
  // The document as the rich text the view shows; null when parsing fails.
  static std::optional<QString> toHtml(const QString& markdown);

  bool showsFallback() const { return fallback_; }
  QTextBrowser* browser() const { return browser_; }
  // What a tap on a link with `target` does.
  void activateLink(const QString& target);

 private:
  Config config_;
  bool fallback_ = false;
  QTextBrowser* browser_ = nullptr;
};

}  // namespace ostrel_ui_kit
