#pragma once
// The loading placeholder of a data table: a card with a header bar and shimmering placeholder
// rows, as wide as the table that will replace it.
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace ostrel_ui_kit {

class OsTableSkeleton : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    int rowCount = 8;
    double rowHeight = 44;
    std::optional<double> minWidth;  // the real table's minimum; the skeleton scrolls sideways below it
    std::optional<QString> semanticsLabel;
    std::function<QWidget*()> headerBuilder;
    std::function<QWidget*(int row)> rowBuilder;
  };

  explicit OsTableSkeleton(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  bool scrollsHorizontally() const { return scrolls_; }
  QWidget* content() const { return content_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  Config config_;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* shimmer_ = nullptr;
  bool scrolls_ = false;
};

}  // namespace ostrel_ui_kit
