#pragma once
// The animated picture layer of the customer login's hero: a slow slideshow of pictures drawn
// through a pixel treatment in the brand colour and white, zooming and drifting gently, wiping
// from one picture to the next every three seconds, under a brand veil and a scrim that fades
// from the left edge. It holds still while the app is in the background, while hidden and when
// the platform asks for reduced motion.
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRgb>
#include <QTimer>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

namespace varnook::login {

struct LoginPixelCoverConfig {
  double shaderParam0 = 7.0;  // the treatment's cell size
  int shaderParam1 = 2;       // its colour levels
  double shaderParam2 = 1.0;
  double shaderParam3 = 0.0;
  double imageOpacity = 0.8;
  double secondsPerImage = 3.0;
  double transitionSeconds = 0.65;
  double driftPeriodSeconds = 24.0;
};

// Where the slideshow stands at animation time t with n pictures.
struct PixelCoverFrame {
  int current = 0;
  int next = 0;
  double wipe = 0;   // eased, 0 to 1, during the last transitionSeconds of each slot
  double drift = 0;  // (1 - cos(2 pi t / period)) / 2
  bool operator==(const PixelCoverFrame&) const = default;
};
PixelCoverFrame pixelCoverFrame(double t, int n, const LoginPixelCoverConfig& config = {});

// The pixel treatment of one picture: cells of `cellSize` pixels, each a blend of `backdrop`
// and `ink` by its brightness in `levels` + 1 steps.
QImage pixelTreatment(const QImage& picture, QRgb backdrop, QRgb ink, const LoginPixelCoverConfig& config);

// The login pictures: the five robotics scenes of the customer login.
const std::vector<QString>& loginCoverPictures();

class LoginPixelCover : public QWidget {
  Q_OBJECT
 public:
  // Pictures are decoded at 1200 pixels width; one that cannot be read is skipped.
  LoginPixelCover(std::vector<QString> images, LoginPixelCoverConfig config = {}, QWidget* parent = nullptr);

  bool isAnimating() const { return timer_.isActive(); }
  double animationTime() const;
  int decodedCount() const { return static_cast<int>(treated_.size()); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  bool event(QEvent*) override;

 private:
  void loadImages();
  void syncMotion();

  std::vector<QString> images_;
  LoginPixelCoverConfig config_;
  std::vector<QImage> treated_;  // decoded and treated, in index order
  QRgb treatedFor_ = 0;
  QTimer timer_;
  QElapsedTimer running_;
  double stoppedAt_ = 0;  // animation time when the clock last stopped
  bool appActive_ = true;
};

}  // namespace varnook::login
