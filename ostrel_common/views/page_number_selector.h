#pragma once
// The page navigator of paged lists: previous and next, a window of page buttons with the first
// and last page always reachable, a count-per-page label and a go-to field, in a full, medium or
// compact form depending on the room it has. The owner keeps the paging state.
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace ostrel_common {

enum class PageNumberSelectorForm { compact, medium, expanded };

namespace page_number_detail {
// The first and last page of the window of `width` pages around `current`.
std::pair<int, int> pageWindow(int pageCount, int current, int width);
// The entries of the page row: page numbers, and 0 for an ellipsis.
std::vector<int> pageRow(int pageCount, int current, int width);
// The page a go-to text asks for, when it is a page to go to.
std::optional<int> goToTarget(const QString& text, int pageCount, int current);
}  // namespace page_number_detail

class PageNumberSelector : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    int countPerPage = 0;
    int pageCount = 0;
    int currentPage = 1;
    std::function<void(int)> onGoToPage;
    bool disabled = false;
    QString goToPageHint = QStringLiteral("Go to");
    std::function<QString(int)> itemsPerPageLabelBuilder;
  };
  explicit PageNumberSelector(Config config, QWidget* parent = nullptr);
  void setConfig(Config config);
  PageNumberSelectorForm form() const { return form_; }
  // The single place the owner's callback is called from.
  void goToPage(int page);
  void submitGoTo(const QString& text);
  static int heightFor() { return 55; }
  // The width the full form needs.
  int fullFormWidth() const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild();
  Config config_;
  PageNumberSelectorForm form_ = PageNumberSelectorForm::expanded;
  QWidget* row_ = nullptr;
  QString goToText_;
};

}  // namespace ostrel_common
