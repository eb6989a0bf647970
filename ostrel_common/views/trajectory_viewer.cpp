#include "ostrel_common/views/trajectory_viewer.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/input_media/input_media.h"
#include "ostrel_common/playback/playback_controller.h"
#include "ostrel_common/playback_sync/sync_playback_scope.h"
#include "ostrel_common/views/product_specific_widgets_builder.h"
#include "ostrel_common/views/result_views.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/async/clock.h"
#include "platform/async/detached.h"
#include "platform/async/timer_service.h"
#include "platform/http/http_client.h"

namespace ostrel_common {

namespace {

using platform::http::TransportErrorKind;

QString failureMessage(const platform::http::HttpTransportException& e) {
  const QString text = QString::fromStdString(e.what());
  switch (e.kind()) {
    case TransportErrorKind::Timeout: return "Request Timed Out: " + text;
    case TransportErrorKind::ConnectionRefused:
    case TransportErrorKind::HostNotFound:
    case TransportErrorKind::ConnectionClosed:
    case TransportErrorKind::Network: return "Network Error: " + text;
    default: return "Unexpected Error: " + text;
  }
}

TrajectorySeries readSeries(const nlohmann::json& action, const char* key) {
  auto it = action.find(key);
  if (it == action.end() || !it->is_array()) throw TrajectoryFormatError(std::string("missing series \"") + key + "\"");
  TrajectorySeries out;
  out.reserve(it->size());
  for (const auto& step : *it) {
    if (!step.is_array()) throw TrajectoryFormatError(std::string("a time step of \"") + key + "\" is not a list");
    std::vector<double> values;
    values.reserve(step.size());
    for (const auto& v : step) {
      if (!v.is_number()) throw TrajectoryFormatError(std::string("a value of \"") + key + "\" is not a number");
      values.push_back(v.get<double>());
    }
    if (!out.empty() && values.size() != out.front().size()) {
      throw TrajectoryFormatError(std::string("the time steps of \"") + key + "\" differ in length");
    }
    out.push_back(std::move(values));
  }
  return out;
}

std::vector<double> readScalars(const nlohmann::json& action, const char* key) {
  auto it = action.find(key);
  if (it == action.end() || !it->is_array()) throw TrajectoryFormatError(std::string("missing series \"") + key + "\"");
  std::vector<double> out;
  out.reserve(it->size());
  for (const auto& v : *it) {
    if (!v.is_number()) throw TrajectoryFormatError(std::string("a value of \"") + key + "\" is not a number");
    out.push_back(v.get<double>());
  }
  return out;
}

TrajectorySeries as2D(const std::vector<double>& values) {
  TrajectorySeries out;
  out.reserve(values.size());
  for (double v : values) out.push_back({v});
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TrajectoryViewerController::TrajectoryViewerController(std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media,
                                                       std::shared_ptr<platform::http::HttpClient> http,
                                                       std::chrono::milliseconds timeout)
    : Cubit(TrajectoryViewerLoading{}),
      media_(std::move(media)),
      http_(http ? std::move(http) : std::make_shared<platform::http::HttpClient>()),
      timeout_(timeout) {
  platform::runDetached(loadData());
}

TrajectoryViewerController::~TrajectoryViewerController() { close(); }

QCoro::Task<> TrajectoryViewerController::loadData() {
  emit(TrajectoryViewerLoading{});
  auto alive = alive_.token();
  auto http = http_;
  platform::http::Request request;
  request.url = media_->uri();
  request.timeout = timeout_;
  TrajectoryViewerState result = TrajectoryViewerLoading{};
  try {
    auto sending = http->send(request);
    platform::http::Response response = co_await std::move(sending);
    if (response.status != 200) {
      result = TrajectoryViewerErrorLoading{"HTTP Error: " + QString::number(response.status) + " " +
                                            QString::fromUtf8(response.reason)};
    } else {
      try {
        auto root = std::make_shared<nlohmann::json>(nlohmann::json::parse(response.body.toStdString()));
        if (!root->is_object()) throw std::runtime_error("the document's root is not a JSON object");
        result = TrajectoryViewerLoaded{std::move(root)};
      } catch (const nlohmann::json::parse_error& e) {
        result = TrajectoryViewerErrorLoading{"JSON Format Error: " + QString::fromStdString(e.what())};
      } catch (const std::exception& e) {
        result = TrajectoryViewerErrorLoading{"Decoding Error: " + QString::fromStdString(e.what())};
      }
    }
  } catch (const platform::http::HttpTransportException& e) {
    result = TrajectoryViewerErrorLoading{failureMessage(e)};
  } catch (const std::exception& e) {
    result = TrajectoryViewerErrorLoading{"Unexpected Error: " + QString::fromStdString(e.what())};
  }
  if (!alive || isClosed()) co_return;
  emit(std::move(result));
}

// ---------------------------------------------------------------------------------------------

TrajectoryData TrajectoryData::fromAction(const nlohmann::json& action) {
  if (!action.is_object()) throw TrajectoryFormatError("the document has no \"action\" object");
  TrajectoryData d;
  d.cartesianPosition = readSeries(action, "cartesian_position");
  d.cartesianVelocity = readSeries(action, "cartesian_velocity");
  d.jointPosition = readSeries(action, "joint_position");
  d.jointVelocity = readSeries(action, "joint_velocity");
  d.gripperPosition = readScalars(action, "gripper_position");
  d.gripperVelocity = readScalars(action, "gripper_velocity");
  return d;
}

TrajectorySeries TrajectoryData::gripperPositionAs2D() const { return as2D(gripperPosition); }
TrajectorySeries TrajectoryData::gripperVelocityAs2D() const { return as2D(gripperVelocity); }

QRgb chartColorForDimension(int d, bool dark) {
  static constexpr QRgb kLight[7] = {0xFFFF5C00, 0xFF6FC1E0, 0xFF1E5715, 0xFFA422E1, 0xFF00BCD4, 0xFFFDD835, 0xFFD93636};
  static constexpr QRgb kDark[7] = {0xFFFF5C00, 0xFF6FC1E0, 0xFF88FB75, 0xFFA422E1, 0xFF00BCD4, 0xFFFCFB51, 0xFFD93636};
  const int i = ((d % 7) + 7) % 7;
  return dark ? kDark[i] : kLight[i];
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr QRgb kPlayheadColor = 0xFFFF5C00;
constexpr double kTitleHeight = 20;
}  // namespace

TrajectoryChart::TrajectoryChart(TrajectorySeries series, QString title, std::function<void(double)> onSeek,
                                 QWidget* parent)
    : QWidget(parent), series_(std::move(series)), title_(std::move(title)), onSeek_(std::move(onSeek)) {
  bool any = false;
  for (const auto& step : series_) {
    for (double v : step) {
      if (!std::isfinite(v)) continue;
      if (!any) minY_ = maxY_ = v;
      minY_ = std::min(minY_, v);
      maxY_ = std::max(maxY_, v);
      any = true;
    }
  }
  if (!any) minY_ = 0, maxY_ = 1;
  if (maxY_ - minY_ < 1e-12) {
    minY_ -= 0.5;
    maxY_ += 0.5;
  }
  setMouseTracking(false);
}

void TrajectoryChart::setPlaybackProgress(double progress) {
  if (progress == progress_) return;
  progress_ = progress;
  update();
}

std::optional<double> TrajectoryChart::playheadStep() const {
  if (series_.empty()) return std::nullopt;
  const double last = double(series_.size() - 1);
  return std::clamp(progress_ * last, 0.0, last);
}

double TrajectoryChart::progressForX(double x) const {
  const double span = width() - kAxisWidth - kRightPadding;
  if (span <= 0) return 0;
  return std::clamp((x - kAxisWidth) / span, 0.0, 1.0);
}

void TrajectoryChart::seekAt(double x) {
  if (series_.empty() || !onSeek_) return;
  onSeek_(progressForX(x));
}

void TrajectoryChart::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) seekAt(e->position().x());
}

void TrajectoryChart::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) seekAt(e->position().x());
}

void TrajectoryChart::paintEvent(QPaintEvent*) {
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  const bool dark = ostrel_ui_kit::UIKitTheme::isDarkMode(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(tokens.caption.toFont());
  p.setPen(QColor::fromRgba(dark ? tokens.textSecondary : tokens.textTertiary));
  p.drawText(QRectF(8, 0, width() - 8, kTitleHeight - 4), Qt::AlignLeft | Qt::AlignVCenter, title_);

  const QRectF plot(kAxisWidth, kTitleHeight + 4, std::max(0.0, width() - kAxisWidth - kRightPadding),
                    std::max(0.0, height() - kTitleHeight - 12));
  if (plot.width() <= 0 || plot.height() <= 0) return;
  const std::size_t steps = series_.size();
  const double lastStep = steps > 1 ? double(steps - 1) : 1.0;
  auto xOf = [&](double step) { return plot.left() + step / lastStep * plot.width(); };
  auto yOf = [&](double v) { return plot.bottom() - (v - minY_) / (maxY_ - minY_) * plot.height(); };

  // Grid and the value labels of the left axis.
  QPen grid(QColor::fromRgba(tokens.borderSubtle), 0.5, Qt::DashLine);
  QFont small = tokens.micro.toFont();
  p.setFont(small);
  constexpr int kRows = 4;
  const double rowStep = (maxY_ - minY_) / kRows;
  const int decimals = std::clamp(1 - int(std::floor(std::log10(rowStep))), 0, 6);
  for (int i = 0; i <= kRows; ++i) {
    const double v = minY_ + (maxY_ - minY_) * i / kRows;
    const double y = yOf(v);
    p.setPen(grid);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(QColor::fromRgba(tokens.textTertiary));
    p.drawText(QRectF(0, y - 8, kAxisWidth - 4, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'f', decimals));
  }
  constexpr int kColumns = 6;
  p.setPen(grid);
  for (int i = 0; i <= kColumns; ++i) {
    const double x = plot.left() + plot.width() * i / kColumns;
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  if (steps == 0) return;

  const std::size_t dims = series_.front().size();
  for (std::size_t d = 0; d < dims; ++d) {
    QPainterPath path;
    for (std::size_t i = 0; i < steps; ++i) {
      const QPointF pt(xOf(double(i)), yOf(series_[i][d]));
      if (i == 0) {
        path.moveTo(pt);
      } else {
        path.lineTo(pt);
      }
    }
    p.setPen(QPen(QColor::fromRgba(chartColorForDimension(int(d), dark)), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  if (auto step = playheadStep()) {
    QPen pen(QColor::fromRgba(kPlayheadColor), 2);
    pen.setDashPattern({2, 1});  // 4 on, 2 off at a width of 2
    p.setPen(pen);
    const double x = steps > 1 ? xOf(*step) : plot.left();
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
}

// ---------------------------------------------------------------------------------------------

TrajectoryViewer::TrajectoryViewer(std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media, Services services,
                                   QWidget* parent)
    : QWidget(parent), media_(std::move(media)), services_(std::move(services)) {
  if (!services_.timers) services_.timers = &platform::QtTimerService::instance();
  if (!services_.clock) services_.clock = &platform::SystemClock::instance();
  makeController();
}

TrajectoryViewer::~TrajectoryViewer() {
  ticker_.reset();
  sub_ = {};
}

void TrajectoryViewer::makeController() {
  sub_ = {};
  data_.reset();
  controller_ = std::make_unique<TrajectoryViewerController>(media_, services_.http, services_.timeout);
  sub_ = controller_->listen([this](const TrajectoryViewerState&) { rebuild(); });
  rebuild();
}

void TrajectoryViewer::setMedia(std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media) {
  if (media == media_) return;
  media_ = std::move(media);
  makeController();
}

bool TrajectoryViewer::event(QEvent* e) {
  if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange) resolveGroup();
  return QWidget::event(e);
}

void TrajectoryViewer::resolveGroup() {
  auto group = SyncPlaybackScope::of(this);
  if (group == group_ && (ticker_ || !group)) return;
  group_ = std::move(group);
  ticker_.reset();
  if (!group_) return;
  ticker_ = std::make_unique<FrameTicker>(*services_.timers, *services_.clock,
                                          [this](std::chrono::milliseconds) { syncPlayhead(); });
  ticker_->start();
}

void TrajectoryViewer::syncPlayhead() {
  if (!group_ || group_->isClosed()) return;
  const auto durationMs = std::chrono::duration_cast<std::chrono::milliseconds>(group_->state().duration).count();
  if (durationMs == 0) return;
  const auto positionMs = std::chrono::duration_cast<std::chrono::milliseconds>(group_->playbackPosition()).count();
  const double progress = std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0);
  if (std::abs(progress - progress_) > 0.001) showProgress(progress);
}

void TrajectoryViewer::onSeek(double progress) {
  if (group_) group_->seekToProgress(progress);
  showProgress(progress);
}

void TrajectoryViewer::showProgress(double progress) {
  progress_ = progress;
  for (auto* chart : charts_) chart->setPlaybackProgress(progress);
}

void TrajectoryViewer::rebuild() {
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = nullptr;
  charts_.clear();
  const auto& state = controller_->state();
  if (std::holds_alternative<TrajectoryViewerLoading>(state)) {
    const QString text = "Loading trajectory file";
    content_ = services_.widgets ? services_.widgets->animatedLoadingIndicator(text, this) : nullptr;
    if (!content_) content_ = new ostrel_ui_kit::UIKitLoadingIndicator(32, std::nullopt, 4, text, this);
  } else if (const auto* failed = std::get_if<TrajectoryViewerErrorLoading>(&state)) {
    content_ = new ErrorTextView("Error loading trajectory file", failed->message, 4, this);
  } else {
    const auto& loaded = std::get<TrajectoryViewerLoaded>(state);
    if (!data_) {
      try {
        static const nlohmann::json kNone;
        auto it = loaded.root->find("action");
        data_ = TrajectoryData::fromAction(it == loaded.root->end() ? kNone : *it);
      } catch (const TrajectoryFormatError& e) {
        content_ = new ErrorTextView("Error loading trajectory file",
                                     "Decoding Error: " + QString::fromStdString(e.what()), 4, this);
      }
    }
    if (data_) {
      content_ = new QWidget(this);
      const std::pair<TrajectorySeries, const char*> charts[] = {
          {data_->cartesianPosition, "Cartesian Position"}, {data_->cartesianVelocity, "Cartesian Velocity"},
          {data_->jointPosition, "Joint Position"},         {data_->jointVelocity, "Joint Velocity"},
          {data_->gripperPositionAs2D(), "Gripper Position"}, {data_->gripperVelocityAs2D(), "Gripper Velocity"}};
      for (const auto& [series, title] : charts) {
        auto* chart = new TrajectoryChart(series, title, [this](double p) { onSeek(p); }, content_);
        chart->setPlaybackProgress(progress_);
        charts_.push_back(chart);
      }
    }
  }
  content_->setParent(this);
  content_->setGeometry(rect());
  content_->show();
  layoutCharts();
}

void TrajectoryViewer::layoutCharts() {
  if (charts_.empty()) return;
  constexpr double kGap = 8;
  const double chartHeight = std::max(0.0, (height() - 48.0) / 6.0);
  double y = 0;
  for (auto* chart : charts_) {
    chart->setGeometry(0, int(std::round(y)), width(), int(std::round(chartHeight)));
    y += chartHeight + kGap;
  }
}

void TrajectoryViewer::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(rect());
  layoutCharts();
}

}  // namespace ostrel_common
