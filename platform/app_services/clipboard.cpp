#include "platform/app_services/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QString SystemClipboard::text() const {
  auto* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void SystemClipboard::setText(const QString& text) {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace platform
