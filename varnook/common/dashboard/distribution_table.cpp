#include "varnook/common/dashboard/distribution_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/platform_specific/web/table/os_table.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

namespace varnook::common::dashboard {

using ostrel_ui_kit::OsTable;
using ostrel_ui_kit::OsTableCellContext;
using ostrel_ui_kit::OsTableColumn;
using ostrel_ui_kit::OsTableFixedWidth;
using ostrel_ui_kit::OsTableFlexWidth;
using ostrel_ui_kit::OsTableRow;
using ostrel_ui_kit::UIKitTheme;

namespace {

constexpr double kDotSize = 11.2;
constexpr double kDotGap = 8;

QLabel* styledLabel(const QString& text, QRgb color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(UIKitTheme::osTableCellText().withWeight(700).toFont());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
  label->setPalette(palette);
  return label;
}

}  // namespace

DistributionTable::DistributionTable(QString title, std::vector<DistributionInputItem> items,
                                     std::function<QRgb(const DistributionInputItem&)> colorFor, QWidget* parent)
    : QWidget(parent) {
  const double total = distributionTotal(items);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch();
  auto* titleRow = new QHBoxLayout();
  titleRow->addWidget(styledLabel(title, UIKitTheme::osTableCellText().color.value_or(ostrel_ui_kit::UIKitColor::getForeground1(this)), this));
  titleRow->addStretch();
  outOf_ = styledLabel(distributionOutOfText(total), tokens.textSecondary, this);
  titleRow->addWidget(outOf_);
  column->addLayout(titleRow);
  column->addSpacing(16);

  typename OsTable<DistributionInputItem>::Config config;
  OsTableColumn<DistributionInputItem> label;
  label.width = OsTableFlexWidth{1, 80};
  label.alignment = Qt::AlignLeft | Qt::AlignVCenter;
  label.semanticsLabel = QStringLiteral("Label");
  label.cellBuilder = [colorFor](QPainter& p, const QRectF& r, const DistributionInputItem& item,
                                 const OsTableCellContext& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(colorFor ? colorFor(item) : 0));
    p.drawEllipse(QRectF(r.left(), r.center().y() - kDotSize / 2, kDotSize, kDotSize));
    p.restore();
    ostrel_ui_kit::osTablePaintText(p, r.adjusted(kDotSize + kDotGap, 0, 0, 0), item.label, c);
  };
  OsTableColumn<DistributionInputItem> count;
  count.width = OsTableFixedWidth{50};
  count.alignment = Qt::AlignRight | Qt::AlignVCenter;
  count.semanticsLabel = QStringLiteral("Count");
  count.cellBuilder = ostrel_ui_kit::osTableTextCell<DistributionInputItem>(
      [](const DistributionInputItem& item) { return QString::number(item.count); });
  OsTableColumn<DistributionInputItem> percent;
  percent.width = OsTableFixedWidth{80};
  percent.alignment = Qt::AlignRight | Qt::AlignVCenter;
  percent.semanticsLabel = QStringLiteral("Percent");
  const QRgb secondary = tokens.textSecondary;
  percent.cellBuilder = [total, secondary](QPainter& p, const QRectF& r, const DistributionInputItem& item,
                                           const OsTableCellContext& c) {
    const QFont font = UIKitTheme::osTableCellText().toFont();
    p.setFont(font);
    p.setPen(QColor::fromRgba(secondary));
    p.drawText(r, static_cast<int>(c.alignment) | Qt::TextSingleLine, distributionPercentText(item.count, total));
  };
  config.columns = {label, count, percent};
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    config.rows.push_back(OsTableRow<DistributionInputItem>{distributionRowKey(items[i], i), items[i], {}, {}, false});
  }
  config.rowHeight = 32;
  config.shrinkWrap = true;
  table_ = new OsTable<DistributionInputItem>(std::move(config), this);
  column->addWidget(table_);
  column->addStretch();
}

QString DistributionTable::outOfText() const { return outOf_->text(); }

}  // namespace varnook::common::dashboard
