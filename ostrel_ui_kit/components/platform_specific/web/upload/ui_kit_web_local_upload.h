#pragma once
// The large select-files area: a glyph, "Select files" and the supported file types. It tints
// while the pointer is over it, runs the wrapper's pick action on a click or key press and
// hands over local files dropped on it.
#include <QStringList>
#include <QWidget>
#include <functional>

namespace ostrel_ui_kit {

// The dropped addresses that are local files with one of the supported extensions (any case);
// an empty list of types accepts every local file.
QStringList uiKitAcceptedDroppedFiles(const QList<QUrl>& urls, const QStringList& supportedTypes);

class UIKitWebLocalUpload : public QWidget {
  Q_OBJECT
 public:
  UIKitWebLocalUpload(QStringList supportedTypes, std::function<void()> onPick = nullptr,
                      std::function<void(const QStringList& paths)> onFilesDropped = nullptr, QWidget* parent = nullptr);
  bool isHovered() const { return hovered_; }
  QString typesText() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dragLeaveEvent(QDragLeaveEvent*) override;
  void dropEvent(QDropEvent*) override;

 private:
  QStringList supportedTypes_;
  std::function<void()> onPick_;
  std::function<void(const QStringList&)> onFilesDropped_;
  bool hovered_ = false;
};

}  // namespace ostrel_ui_kit
