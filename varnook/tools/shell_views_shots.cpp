// Renders the shell's service views in the light and the dark theme offscreen and writes PNGs:
//   varnook_shell_views_shots <output folder>   ->   <folder>/<name>-<dark|light>.png
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

#include "ostrel_common/maintenance/maintenance_cubit.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"
#include "varnook/maintenance/maintenance_overlay.h"
#include "varnook/maintenance/maintenance_warning_banner.h"
#include "varnook/notifications_popup/notifications_popup_view.h"
#include "varnook/theme/theme_applier.h"
#include "varnook/ui_scale/panel_scale_settings_view.h"
#include "varnook/ui_scale/ui_scale_cubit.h"

using namespace varnook;
using namespace std::chrono_literals;

namespace {

class Canvas : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
  }
};

std::shared_ptr<ostrel_common::MaintenanceCubit> maintenance(const ostrel_common::MaintenanceState& state) {
  auto cubit = std::make_shared<ostrel_common::MaintenanceCubit>(
      []() -> QCoro::Task<ostrel_common::MaintenanceStatus> { co_return ostrel_common::MaintenanceStatus{}; });
  cubit->emit(state);
  return cubit;
}

ostrel_common::MaintenanceState dueIn(std::chrono::microseconds left) {
  ostrel_common::MaintenanceState s;
  s.isScheduled = true;
  s.timeUntilMaintenance = left;
  s.estimatedDurationMinutes = 20;
  s.message = "Database upgrade";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  ostrel_ui_kit::loadOstrelFonts();
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  int failures = 0;
  for (bool dark : {false, true}) {
    applyThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
    std::vector<std::pair<QString, std::function<QWidget*()>>> pages;
    pages.emplace_back("maintenance-banners", [] {
      auto* page = new Canvas;
      page->resize(900, 200);
      auto* column = new QVBoxLayout(page);
      column->setSpacing(12);
      for (std::chrono::minutes left : {180min, 50min, 10min}) column->addWidget(new MaintenanceWarningBanner(maintenance(dueIn(left)), page));
      column->addStretch(1);
      return page;
    });
    pages.emplace_back("maintenance-overlay", [] {
      auto* page = new Canvas;
      page->resize(900, 560);
      ostrel_common::MaintenanceState s;
      s.isActive = true;
      s.message = "We are upgrading the database.";
      s.estimatedDurationMinutes = 45;
      MaintenanceOverlay::install(page, maintenance(s));
      return page;
    });
    pages.emplace_back("ui-scale-picker", [] {
      auto* page = new Canvas;
      page->resize(320, 320);
      auto* column = new QVBoxLayout(page);
      column->addWidget(new PanelScaleSettingsView(
          std::make_shared<UiScaleCubit>(std::make_shared<platform::MemoryPreferenceStore>()), page));
      return page;
    });
    pages.emplace_back("notification-toasts", [&clock, &timers] {
      auto* page = new Canvas;
      page->resize(700, 520);
      NotificationsPopupServices services;
      services.bloc = std::make_shared<ostrel_common::OsNotificationBloc>(timers);
      services.clock = &clock;
      services.timers = &timers;
      auto* popup = new NotificationsPopupView(services, page);
      using T = ostrel_common::OsNotificationType;
      const std::pair<T, const char*> toasts[] = {{T::info, "Export ready"}, {T::warning, "Slow connection"},
                                                  {T::error, "Upload failed"}};
      for (const auto& [type, title] : toasts) {
        services.bloc->add(ostrel_common::OsNotificationAdded{ostrel_common::OsNotification("The file could not be sent; try again later.", title, type,
                                                          clock.nowEpochMs() - 5 * 60 * 1000)});
      }
      QApplication::processEvents();
      return page;
    });
    pages.emplace_back("notification-toasts-expanded", [&clock, &timers] {
      auto* page = new Canvas;
      page->resize(700, 520);
      NotificationsPopupServices services;
      services.bloc = std::make_shared<ostrel_common::OsNotificationBloc>(timers);
      services.clock = &clock;
      services.timers = &timers;
      auto* popup = new NotificationsPopupView(services, page);
      using T = ostrel_common::OsNotificationType;
      services.bloc->add(ostrel_common::OsNotificationAdded{ostrel_common::OsNotification("Saved to the dataset.", "Saved", T::success, clock.nowEpochMs())});
      services.bloc->add(ostrel_common::OsNotificationAdded{ostrel_common::OsNotification("No route to host.", "Upload failed", T::error, clock.nowEpochMs())});
      QApplication::processEvents();
      popup->setExpanded(true);
      popup->cards().back()->setHovered(true);
      return page;
    });
    for (auto& [name, build] : pages) {
      QWidget* page = build();
      page->show();
      QApplication::processEvents();
      const QString path = QString("%1/%2-%3.png").arg(out, name, dark ? "dark" : "light");
      if (page->grab().toImage().save(path)) {
        std::printf("%s\n", qPrintable(path));
      } else {
        ++failures;
      }
      delete page;
    }
  }
  return failures == 0 ? 0 : 1;
}
