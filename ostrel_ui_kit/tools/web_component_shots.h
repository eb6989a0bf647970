#pragma once
// Pictures of the web components (tables, cards, forms, menus, navigation) for the shots tool.
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace ostrel_ui_kit {

std::vector<std::pair<const char*, std::function<QWidget*()>>> webComponentShots();

}  // namespace ostrel_ui_kit
