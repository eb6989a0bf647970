#pragma once
// Card grids of the browse pages: the card heights that follow the text scale, the two grid
// rules (compact dataset cards, project cards) and a layout that places cards by such a rule.
#include <QLayout>
#include <functional>
#include <vector>

namespace ostrel_ui_kit {

struct OsTextStyle;

// Height of one text line: ceil(size x scale x line height), the line height 1.5 when unset.
double osTextLineHeight(const OsTextStyle& style, double textScale);

struct OsCompactDatasetGeometry {
  double textScale = 1.0;
  double bodyHeight() const;
  double footerHeight() const;
  double heroHeight() const;
  double extent() const;  // + 16 bottom margin + 2 border
};

struct OsProjectCardGeometry {
  double textScale = 1.0;
  double titleHeight() const;
  double descriptionHeight() const;
  double bodyHeight() const;
  double footerHeight() const;
  double summaryFooterHeight() const;
  double heroHeight() const;
  double extentFor(double width, bool summary = false) const;
};

// One grid arrangement: equal columns without spacing, one tile height.
struct OsGridArrangement {
  int columns = 1;
  double tileWidth = 0;
  double tileHeight = 0;
  bool operator==(const OsGridArrangement&) const = default;
};

struct OsCompactDatasetGridDelegate {
  double textScale = 1.0;
  OsGridArrangement layout(double crossAxisExtent) const;
  bool shouldRelayout(const OsCompactDatasetGridDelegate& old) const { return old.textScale != textScale; }
};

struct OsProjectGridDelegate {
  double textScale = 1.0;
  OsGridArrangement layout(double crossAxisExtent) const;
  bool shouldRelayout(const OsProjectGridDelegate& old) const { return old.textScale != textScale; }
};

// Places its items row by row as the arrangement for the current width says.
class OsCardGridLayout : public QLayout {
 public:
  using Rule = std::function<OsGridArrangement(double width)>;
  explicit OsCardGridLayout(Rule rule, QWidget* parent = nullptr);
  ~OsCardGridLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

 private:
  Rule rule_;
  std::vector<QLayoutItem*> items_;
};

}  // namespace ostrel_ui_kit
