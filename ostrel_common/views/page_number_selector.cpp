#include "ostrel_common/views/page_number_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "ostrel_common/views/small_views.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace page_number_detail {

std::pair<int, int> pageWindow(int n, int current, int w) {
  if (n <= w) return {1, n};
  const int start = current - w / 2;
  if (start < 1) return {1, w};
  const int end = start + w - 1;
  if (end > n) return {n - w + 1, n};
  return {start, end};
}

std::vector<int> pageRow(int n, int current, int w) {
  const auto [first, last] = pageWindow(n, current, w);
  std::vector<int> row;
  if (first > 1) {
    row.push_back(1);
    if (first > 2) row.push_back(0);
  }
  for (int p = first; p <= last; ++p) row.push_back(p);
  if (last < n) {
    if (last < n - 1) row.push_back(0);
    row.push_back(n);
  }
  return row;
}

std::optional<int> goToTarget(const QString& text, int pageCount, int current) {
  bool ok = false;
  const int page = text.trimmed().toInt(&ok);
  if (!ok || page <= 0 || page > pageCount || page == current) return std::nullopt;
  return page;
}

}  // namespace page_number_detail

using namespace page_number_detail;

namespace {

// A round page or arrow button; the current page is filled with the brand colour.
class PageButton : public QPushButton {
 public:
  PageButton(const QString& text, bool selected, bool enabled, int size, std::function<void()> action, QWidget* parent)
      : QPushButton(text, parent), selected_(selected) {
    setFixedSize(size, size);
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFlat(true);
    connect(this, &QPushButton::clicked, this, [action] { action(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Qt::transparent;
    if (selected_) {
      fill = QColor::fromRgba(UIKitColor::getPrimaryButton(this));
    } else if (isEnabled() && underMouse()) {
      fill = QColor::fromRgba(UIKitColor::getWebBorderColor(this));
      fill.setAlphaF(0.25f);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect());
    QColor ink = selected_ ? QColor(Qt::white) : QColor::fromRgba(UIKitColor::getTextColor(this));
    if (!isEnabled() && !selected_) ink.setAlphaF(0.25f);
    p.setPen(ink);
    p.setFont(UIKitTheme::osBodySmall().toFont());
    p.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  bool selected_;
};

}  // namespace

PageNumberSelector::PageNumberSelector(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setFixedHeight(heightFor());
  rebuild();
}

void PageNumberSelector::setConfig(Config config) {
  if (config.currentPage != config_.currentPage) goToText_.clear();
  config_ = std::move(config);
  rebuild();
}

void PageNumberSelector::goToPage(int page) {
  if (config_.disabled || page < 1 || page > config_.pageCount || page == config_.currentPage) return;
  if (config_.onGoToPage) config_.onGoToPage(page);
}

void PageNumberSelector::submitGoTo(const QString& text) {
  goToText_ = text;
  if (const auto page = goToTarget(text, config_.pageCount, config_.currentPage)) goToPage(*page);
}

int PageNumberSelector::fullFormWidth() const {
  const QFontMetrics metrics(UIKitTheme::osBodySmall().toFont());
  const QString label = config_.itemsPerPageLabelBuilder ? config_.itemsPerPageLabelBuilder(config_.countPerPage)
                                                         : QStringLiteral("%1 per page").arg(config_.countPerPage);
  return metrics.horizontalAdvance(label) + 387 + 2 * (metrics.horizontalAdvance(QStringLiteral("...")) + 16) + 96 + 80 + 48;
}

void PageNumberSelector::resizeEvent(QResizeEvent*) {
  const auto before = form_;
  const FormFactor factor = formFactorForWidth(width());
  PageNumberSelectorForm next = factor == FormFactor::compact ? PageNumberSelectorForm::compact
                                : factor == FormFactor::medium ? PageNumberSelectorForm::medium
                                                               : PageNumberSelectorForm::expanded;
  if (next == PageNumberSelectorForm::expanded && width() < fullFormWidth()) next = PageNumberSelectorForm::medium;
  form_ = next;
  if (form_ != before) rebuild();
}

void PageNumberSelector::rebuild() {
  delete row_;
  row_ = nullptr;
  if (config_.pageCount <= 0) return;
  row_ = new QWidget(this);
  auto* row = new QHBoxLayout(row_);
  row->setContentsMargins(24, 0, 24, 0);
  row->setSpacing(0);
  const int current = config_.currentPage;
  const bool enabled = !config_.disabled;
  const bool compact = form_ == PageNumberSelectorForm::compact;
  const int size = compact ? 44 : 35;
  auto go = [this](int page) { return [this, page] { goToPage(page); }; };
  if (form_ == PageNumberSelectorForm::expanded) {
    const QString label = config_.itemsPerPageLabelBuilder ? config_.itemsPerPageLabelBuilder(config_.countPerPage)
                                                           : QStringLiteral("%1 per page").arg(config_.countPerPage);
    row->addWidget(osMakeLabel(label, UIKitTheme::osBodySmall(), UIKitColor::getTextColor(this), row_));
    row->addSpacing(40);
  }
  row->addWidget(new PageButton(QStringLiteral("‹"), false, enabled && current != 1, size, go(current - 1), row_));
  if (compact) {
    auto* text = osMakeLabel(QStringLiteral("%1 / %2").arg(current).arg(config_.pageCount), UIKitTheme::osBodySmall(),
                             UIKitColor::getTextColor(this), row_);
    text->setAlignment(Qt::AlignCenter);
    text->setMinimumWidth(64);
    text->setContentsMargins(16, 0, 16, 0);
    row->addWidget(text);
  } else {
    const int w = form_ == PageNumberSelectorForm::expanded ? 5 : 3;
    for (int page : pageRow(config_.pageCount, current, w)) {
      if (page == 0) {
        auto* dots = osMakeLabel(QStringLiteral("..."), UIKitTheme::osBodySmall(), UIKitColor::getTextColor(this), row_);
        dots->setContentsMargins(8, 0, 8, 0);
        row->addWidget(dots);
        continue;
      }
      auto* b = new PageButton(QString::number(page), page == current, enabled, size, go(page), row_);
      b->setObjectName(QStringLiteral("jx-page-%1").arg(page));
      row->addWidget(b);
    }
  }
  row->addWidget(new PageButton(QStringLiteral("›"), false, enabled && current != config_.pageCount, size,
                                go(current + 1), row_));
  if (form_ == PageNumberSelectorForm::expanded) {
    row->addSpacing(40);
    auto* field = new QLineEdit(goToText_, row_);
    field->setFixedSize(96, 35);
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(config_.goToPageHint);
    field->setEnabled(enabled);
    connect(field, &QLineEdit::returnPressed, this, [this, field] { submitGoTo(field->text()); });
    row->addWidget(field);
  }
  const QSize hint = row_->sizeHint();
  row_->setGeometry((width() - hint.width()) / 2, 0, hint.width(), height());
  row_->show();
  update();
}

void PageNumberSelector::paintEvent(QPaintEvent*) {
  if (!row_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(row_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = QColor::fromRgba(UIKitColor::getWebCanvasColor(this));
  fill.setAlphaF(0.5f);
  p.setBrush(fill);
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

}  // namespace ostrel_common
