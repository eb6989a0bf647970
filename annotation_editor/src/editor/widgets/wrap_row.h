#pragma once
// Views in a row that flows onto more lines when it is full.
#include <QWidget>
#include <vector>

namespace annotation_editor {

class WrapRow : public QWidget {
 public:
  WrapRow(std::vector<QWidget*> items, int spacing, int runSpacing, bool centred = false, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QSize place(int width, bool apply) const;
  std::vector<QWidget*> items_;
  int spacing_;
  int runSpacing_;
  bool centred_;
};

}  // namespace annotation_editor
