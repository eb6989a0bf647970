#include "varnook/common/views/selected_file.h"

#include <QBuffer>
#include <QFile>

namespace varnook::common {

QCoro::Task<qint64> SelectedFile::size() const {
  const qint64 size = picked_.size;
  co_return size;
}

QCoro::Task<QByteArray> SelectedFile::bytes() const {
  QByteArray out;
  if (picked_.bytes) {
    out = *picked_.bytes;
  } else if (picked_.path) {
    QFile file(*picked_.path);
    if (file.open(QIODevice::ReadOnly)) out = file.readAll();
  }
  co_return out;
}

QCoro::Task<std::unique_ptr<QIODevice>> SelectedFile::openStream() const {
  std::unique_ptr<QIODevice> device;
  if (picked_.bytes) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*picked_.bytes);
    device = std::move(buffer);
  } else if (picked_.path) {
    device = std::make_unique<QFile>(*picked_.path);
  } else {
    device = std::make_unique<QBuffer>();
  }
  device->open(QIODevice::ReadOnly);
  co_return device;
}

QCoro::Task<std::vector<SelectedFile>> pickFolderFiles() {
  throw UnsupportedFileSelection(
      "pickFolderFiles is only implemented on web. See browser_folder_picker_stub for desktop wiring.");
  co_return {};
}

QCoro::Task<std::vector<SelectedFile>> pickBrowserFiles() {
  throw UnsupportedFileSelection("Browser file selection requires a web platform.");
  co_return {};
}

}  // namespace varnook::common
