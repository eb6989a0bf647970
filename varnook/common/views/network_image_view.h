#pragma once
// An image from the network through the shared load queue, covering its box; the crossed-out
// picture when it cannot be loaded.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/async/alive_guard.h"

namespace varnook::common {

class NetworkImageLoader;

class NetworkImageView : public QWidget {
 public:
  enum class Status { loading, loaded, failed };
  // `errorBuilder` makes what shows on failure; the crossed-out picture by default.
  NetworkImageView(std::shared_ptr<NetworkImageLoader> loader, QString url, QWidget* parent = nullptr,
                   std::function<QWidget*(QWidget* parent)> errorBuilder = {});
  Status status() const { return status_; }
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void showFailure();
  Status status_ = Status::loading;
  QImage image_;
  std::function<QWidget*(QWidget*)> errorBuilder_;
  QPointer<QWidget> error_;
  platform::AliveGuard alive_;
};

}  // namespace varnook::common
