#pragma once
// A frameless scroll area that draws no background of its own and sizes its content to its width.
#include <QScrollArea>

namespace ostrel_ui_kit {

inline QScrollArea* osPlainScrollArea(QWidget* parent = nullptr) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}

}  // namespace ostrel_ui_kit
