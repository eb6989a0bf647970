#pragma once
// Media pieces of the card family: the image tile of image grids and its placeholder, the
// paged slideshow of images and videos, the video placeholder tile, the video-address rule and
// the small info label of media tables.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QTimer;

namespace ostrel_ui_kit {

// True when the address's path (query and fragment aside) ends in a video extension.
bool isVideoUrl(const QString& url);

class UIKitWebVideoThumbnail : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitWebVideoThumbnail(std::optional<QRgb> background = std::nullopt, std::function<void()> onTap = nullptr,
                                  std::function<void()> onDoubleTap = nullptr, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

 private:
  QRgb background_;
  std::function<void()> onTap_, onDoubleTap_;
  bool secondPress_ = false;
};

class UIKitImageSlideshow : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::vector<QString> urls;
    bool autoPlay = false;
    double indicatorBottomPadding = 10;
    bool autoPlayWithVideos = false;
    std::optional<QRgb> itemBackground;
    std::function<void()> onVideoTap, onVideoDoubleTap;
    // Draws an image page (the page's image loader); without it image pages stay empty.
    std::function<QWidget*(const QString& url)> imageBuilder;
  };
  explicit UIKitImageSlideshow(Config config, QWidget* parent = nullptr);
  int currentPage() const { return currentPage_; }
  void setCurrentPage(int page);
  void setAutoPlay(bool autoPlay);
  bool hasVideo() const;
  bool advancesAutomatically() const;
  bool currentIsVideo() const;
  static constexpr int kAdvanceMs = 1500;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void showPage();
  void restartTimer();
  Config config_;
  int currentPage_ = 0;
  std::vector<QWidget*> pages_;
  QTimer* timer_ = nullptr;
};

class UIKitWebImageCard : public QWidget {
  Q_OBJECT
 public:
  struct HeaderTextConfig {
    QString text;
    QRgb color = 0;
  };
  struct Config {
    QWidget* image = nullptr;
    bool cover = true;
    bool loading = false;
    bool selected = false;
    std::optional<HeaderTextConfig> headerTextConfig;
    QString caption;
    UIKitStatus status = UIKitStatus::none;
    std::function<QWidget*()> statusBuilder;
    std::function<void()> onTap, onOpen;
  };
  explicit UIKitWebImageCard(Config config, QWidget* parent = nullptr);
  bool interactive() const { return config_.onTap || config_.onOpen; }
  bool highlighted() const { return hovered_ || focused_; }

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void activate();
  Config config_;
  QWidget* overlay_ = nullptr;
  QWidget* caption_ = nullptr;
  QWidget* badge_ = nullptr;
  QWidget* header_ = nullptr;
  bool hovered_ = false;
  bool focused_ = false;
  bool secondPress_ = false;
};

class UIKitWebImageCardSkeleton : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitWebImageCardSkeleton(std::optional<QString> semanticLabel = std::nullopt, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QWidget* shimmer_ = nullptr;
};

// One equally wide cell per address: a video tile (running `onTap`) for videos, otherwise the
// image the page's loader builds.
QWidget* datasetImagesPreview(const std::vector<QString>& urls, std::function<void()> onTap,
                              const std::function<QWidget*(const QString& url)>& imageBuilder);

// A glyph and a short text with a tooltip; null when there is no text.
QWidget* datasetInfoLabel(const UIKitIcon& icon, const std::optional<QString>& text, const QString& tooltip);

}  // namespace ostrel_ui_kit
