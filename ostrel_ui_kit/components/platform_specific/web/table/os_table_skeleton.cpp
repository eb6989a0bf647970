#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_skeleton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_column.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_ui_kit {

namespace {

// A placeholder bar in the panel border colour.
class Bar : public QWidget {
 public:
  Bar(int width, int height) { setFixedSize(width, height); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
  }
};

// One placeholder row: fixed height, a faint top border, content at the centre-left.
class Row : public QWidget {
 public:
  Row(double height, QWidget* content) {
    setFixedHeight(static_cast<int>(std::lround(height)));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(static_cast<int>(kOsTableCellInset), 0, static_cast<int>(kOsTableCellInset), 0);
    h->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
    h->addStretch(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRectF(0, 0, width(), 1),
                            QColor::fromRgba(osWithAlpha(UIKitColor::getWebBorderColor(this), 0.6)));
  }
};

}  // namespace

OsTableSkeleton::OsTableSkeleton(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-table-skeleton"));
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);

  content_ = new QWidget;
  content_->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("os-table-skeleton-header"));
  header->setFixedHeight(static_cast<int>(kOsTableHeaderHeight));
  auto* hl = new QHBoxLayout(header);
  hl->setContentsMargins(static_cast<int>(kOsTableCellInset), 0, static_cast<int>(kOsTableCellInset), 0);
  hl->addWidget(config_.headerBuilder ? config_.headerBuilder() : new Bar(220, 10), 0, Qt::AlignLeft | Qt::AlignVCenter);
  hl->addStretch(1);
  column->addWidget(header);
  for (int i = 0; i < config_.rowCount; ++i) {
    QWidget* inner = config_.rowBuilder ? config_.rowBuilder(i) : new Bar(i % 2 == 0 ? 280 : 200, 12);
    auto* row = new Row(config_.rowHeight, inner);
    row->setObjectName(QStringLiteral("os-table-skeleton-row-%1").arg(i));
    column->addWidget(row);
  }
  column->addStretch(1);
  // Placeholders take no pointer input and say nothing to assistive technology but the label.
  content_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* shimmer = new UIKitShimmerLoading(content_, true);
  shimmer->setAttribute(Qt::WA_TransparentForMouseEvents);
  shimmer_ = shimmer;
  scroll_->setWidget(shimmer);
  if (config_.semanticsLabel) {
    setAccessibleName(*config_.semanticsLabel);
  }
}

QSize OsTableSkeleton::sizeHint() const {
  const double rows = config_.rowCount * std::lround(config_.rowHeight);
  const int w = config_.minWidth ? static_cast<int>(std::ceil(*config_.minWidth)) : content_->sizeHint().width();
  return QSize(w + 2, static_cast<int>(kOsTableHeaderHeight + rows) + 2);
}

void OsTableSkeleton::resizeEvent(QResizeEvent*) {
  const QRect area = rect().adjusted(1, 1, -1, -1);
  scroll_->setGeometry(area);
  const double min = config_.minWidth.value_or(0);
  scrolls_ = area.width() < min;
  scroll_->setHorizontalScrollBarPolicy(scrolls_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int bar = scrolls_ ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
  const int width = scrolls_ ? static_cast<int>(std::ceil(min)) : area.width();
  shimmer_->resize(width, std::max(0, area.height() - bar));
}

void OsTableSkeleton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  p.setBrush(QColor::fromRgba(UIKitColor::getWebCardColor(this)));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace ostrel_ui_kit
