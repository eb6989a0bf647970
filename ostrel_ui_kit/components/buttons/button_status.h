#pragma once
// The colour scheme toolbar and navigation buttons share, keyed by a button status. Pages,
// list rows and menu entries take their hover and selection fills from the same lookups.
#include <QRgb>

class QWidget;

namespace ostrel_ui_kit {

enum class ButtonStatus { hover, tap, selected, selectedAlt, disabled, idle, idleAlt, transparent };

QRgb defaultButtonBaseColor(const QWidget* context, ButtonStatus status);
QRgb defaultButtonIconColor(const QWidget* context, ButtonStatus status);
QRgb defaultButtonTextColor(const QWidget* context, ButtonStatus status);

}  // namespace ostrel_ui_kit
