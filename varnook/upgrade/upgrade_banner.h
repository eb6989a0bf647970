#pragma once
// The page frame's slot for the upgrade notice. The desktop build shows nothing of its own for
// a required upgrade (the desktop updater handles new builds), so the slot stays empty.
#include <QWidget>
#include <memory>

namespace varnook {

class UpgradeCubit;

// The banner for the frame's banner area: none on the desktop target.
QWidget* makeUpgradeBanner(const std::shared_ptr<UpgradeCubit>& cubit, QWidget* parent);

}  // namespace varnook
