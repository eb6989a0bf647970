#pragma once
// The application toolbar: three regions (left, centre, right) filled with the page's items,
// centred around the middle of the bar, or, for customers on pages that ask for it, one row that
// scrolls sideways instead of squeezing.
#include <QLayout>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace varnook {

struct ToolbarRegionGeometry {
  QRect left;
  QRect center;
  QRect right;
  bool operator==(const ToolbarRegionGeometry&) const = default;
};

// The regular arrangement: left at the start, right at the end, the centre centred on the whole
// bar at most as wide as the bar less twice the wider side; all vertically centred.
ToolbarRegionGeometry toolbarRegionGeometry(QSize bar, QSize left, QSize center, QSize right);

// Lays its three widgets out by toolbarRegionGeometry.
class ToolbarRegionLayout : public QLayout {
 public:
  ToolbarRegionLayout(QWidget* left, QWidget* center, QWidget* right, QWidget* parent);
  ~ToolbarRegionLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  std::vector<QLayoutItem*> items_;  // left, centre, right
};

class Toolbar : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::vector<QWidget*> leftItems;
    std::vector<QWidget*> centerItems;
    std::vector<QWidget*> rightItems;
    bool customer = false;            // the signed-in user is a customer
    bool scrollableRegions = false;   // the page asks for the scrolling row
    std::optional<QSize> signInAllocation;
  };

  explicit Toolbar(Options options, QWidget* parent = nullptr);

  // 52 high, or the sign-in allocation's height plus 4.
  static int preferredHeight(const std::optional<QSize>& signInAllocation);
  bool isScrolling() const { return scroll_ != nullptr; }
  QWidget* leftRegion() const { return left_; }
  QWidget* centerRegion() const { return center_; }
  QWidget* rightRegion() const { return right_; }

 private:
  QWidget* left_;
  QWidget* center_;
  QWidget* right_;
  QScrollArea* scroll_ = nullptr;
};

// A constant title in the toolbar: upper case, centred, 16 pixels either side.
class ToolbarTitle : public QWidget {
  Q_OBJECT
 public:
  explicit ToolbarTitle(const QString& title, QWidget* parent = nullptr);
};

}  // namespace varnook
