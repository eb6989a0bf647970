#include "ostrel_ui_kit/components/common/os_paint_text.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace ostrel_ui_kit {
namespace {

struct Laid {
  QStringList lines;
  bool overflow = false;   // more text than maxLines
  bool tooWide = false;    // a line wider than the box (an unbreakable word)
  double lineHeight = 0;
};

Laid layOutUncached(const QString& text, const QFont& font, double lineHeight, double width, int maxLines);

// Painted cards lay out the same texts in the same widths frame after frame: keep the lines.
Laid layOut(const QString& text, const QFont& font, double lineHeight, double width, int maxLines) {
  static QCache<QString, Laid> cache(512);
  const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(font.key()).arg(lineHeight).arg(width).arg(maxLines).arg(text);
  if (const Laid* hit = cache.object(key)) return *hit;
  Laid laid = layOutUncached(text, font, lineHeight, width, maxLines);
  cache.insert(key, new Laid(laid));
  return laid;
}

Laid layOutUncached(const QString& text, const QFont& font, double lineHeight, double width, int maxLines) {
  Laid out;
  out.lineHeight = lineHeight;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (out.lines.size() == maxLines) {
      out.overflow = true;
      break;
    }
    if (line.naturalTextWidth() > width + 0.01) out.tooWide = true;
    out.lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return out;
}

}  // namespace

double osTextBlockHeight(const QString& text, const OsTextStyle& style, double width, int maxLines) {
  const Laid laid = layOut(text, style.toFont(), style.lineHeightPx(), width, qMax(1, maxLines));
  return qMax<qsizetype>(1, laid.lines.size()) * laid.lineHeight;
}

bool osTextFits(const QString& text, const OsTextStyle& style, double width, double height, int maxLines) {
  const Laid laid = layOut(text, style.toFont(), style.lineHeightPx(), width, qMax(1, maxLines));
  if (laid.overflow || laid.tooWide) return false;
  return height <= 0 || laid.lines.size() * laid.lineHeight <= height + 0.01;
}

double osAutoSizeFontSize(const QString& text, const OsTextStyle& style, double width, double height,
                          int maxLines, double minSize, double maxSize) {
  for (double size = maxSize; size > minSize; size -= 1) {
    if (osTextFits(text, style.withSize(size), width, height, maxLines)) return size;
  }
  return minSize;
}

double osDrawTextBlock(QPainter& painter, const QRectF& rect, const QString& text, const OsTextStyle& style,
                       QRgb color, int maxLines, int flags) {
  const QFont font = style.toFont();
  const Laid laid = layOut(text, font, style.lineHeightPx(), rect.width(), qMax(1, maxLines));
  const QFontMetricsF fm(font);
  painter.save();
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(color));
  const int align = (flags & (Qt::AlignHCenter | Qt::AlignRight)) ? (flags & (Qt::AlignHCenter | Qt::AlignRight))
                                                                   : int(Qt::AlignLeft);
  double y = rect.top();
  for (qsizetype i = 0; i < laid.lines.size(); ++i) {
    QString line = laid.lines[i].trimmed();
    const bool last = i + 1 == laid.lines.size();
    if (laid.tooWide) line = fm.elidedText(line, Qt::ElideRight, rect.width());
    if (last && laid.overflow) line = fm.elidedText(line + QChar(0x2026), Qt::ElideRight, rect.width());
    painter.drawText(QRectF(rect.left(), y, rect.width(), laid.lineHeight), align | Qt::AlignVCenter, line);
    y += laid.lineHeight;
  }
  painter.restore();
  return y - rect.top();
}

}  // namespace ostrel_ui_kit
