#include <gtest/gtest.h>

#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "ostrel_common/kanban/kanban_board_views.h"
#include "ostrel_common/kanban/kanban_card_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_common {
namespace {

using ostrel_ui_kit::UIKitColor;

const QUuid kUid("123e4567-e89b-12d3-a456-426614174000");

class KanbanViewsTest : public ostrel_ui_kit::OsThemeTest<true> {};

void click(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
}

void hover(QWidget* w, bool in) {
  if (in) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w, &enter);
  } else {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
  }
}

KanbanBoardItemInfo item(const std::string& status, std::optional<SequenceDeliverable> deliverable = {}) {
  KanbanBoardItemInfo i;
  i.sequenceMeta.uid = kUid;
  i.sequenceMeta.key = "drives/2024/run_17";
  i.sequenceMeta.status = SequenceStatus::fromId(status);
  i.datasetId = {"acme", "cars"};
  i.datasetName = "Cars";
  i.deliverable = std::move(deliverable);
  return i;
}

KanbanBoardColumn fixedColumn(SequenceKanbanColumn c) { return {c, std::nullopt, 0xFF00FF00, title(c), {}}; }

struct Taps {
  std::vector<std::string> items;
  std::vector<DatasetId> datasets;
  KanbanItemTap onItem() {
    return [this](const KanbanBoardItemInfo& i) { items.push_back(i.sequenceMeta.key); };
  }
  KanbanDatasetTap onDataset() {
    return [this](const DatasetId& d) { datasets.push_back(d); };
  }
};

TEST_F(KanbanViewsTest, CardFromColumnAndItem) {
  EXPECT_EQ(kanbanShortUid(kUid), "seq_123e45");
  Taps taps;
  const auto inReview = fixedColumn(SequenceKanbanColumn::inReview);
  auto card = KanbanBoardView::buildCard(inReview, item("qc_audit"), taps.onItem(), taps.onDataset(),
                                         KanbanDensity::comfortable);
  EXPECT_EQ(card.title, "run_17");
  EXPECT_EQ(card.subTitle.text, "Cars");
  EXPECT_EQ(card.subTitle.tooltip, "Go to dataset");
  EXPECT_EQ(card.width, 232);
  EXPECT_TRUE(card.showReviewState);
  EXPECT_FALSE(card.approvalText);
  card.onTap();
  card.subTitle.onTap();
  EXPECT_EQ(taps.items, std::vector<std::string>{"drives/2024/run_17"});
  ASSERT_EQ(taps.datasets.size(), 1u);
  EXPECT_EQ(taps.datasets[0], (DatasetId{"acme", "cars"}));

  // Which boards show the review state: the review-minded fixed columns only.
  struct Case {
    KanbanBoardColumn column;
    bool deliverable;
    bool shows;
  } cases[] = {
      {fixedColumn(SequenceKanbanColumn::rework), false, true},
      {fixedColumn(SequenceKanbanColumn::delivered), false, true},
      {fixedColumn(SequenceKanbanColumn::backlog), false, false},
      {inReview, true, false},
      {{std::nullopt, SequenceStatus::fromId("qc_audit"), 0, "QC", {}}, false, false},
  };
  SequenceDeliverable::Fields f;
  f.id = "D";
  f.approvalStateId = "waiting_customer";
  f.approvalStates = {{"ok", "Approved", 1}};
  for (const auto& c : cases) {
    const auto config = KanbanBoardView::buildCard(
        c.column, item("qc_audit", c.deliverable ? std::optional(SequenceDeliverable(f)) : std::nullopt), {}, {},
        KanbanDensity::compact);
    EXPECT_EQ(config.showReviewState, c.shows) << c.column.title.toStdString();
    if (c.deliverable) {
      EXPECT_EQ(config.approvalText, "Approval: waiting_customer");
    }
  }
  // A column with a status lends it to the card.
  const auto onWorkflow = KanbanBoardView::buildCard(cases[4].column, item("backlog"), {}, {}, KanbanDensity::compact);
  EXPECT_EQ(onWorkflow.status.id, "qc_audit");
}

TEST_F(KanbanViewsTest, ReviewStateChipAndDot) {
  const auto card = [](const std::string& status, KanbanDensity density) {
    KanbanCardView::Config c;
    c.title = "run";
    c.uid = kUid;
    c.status = SequenceStatus::fromId(status);
    c.showReviewState = true;
    c.density = density;
    return std::make_unique<KanbanCardView>(c);
  };
  const auto chip = card("qc_audit", KanbanDensity::comfortable);
  ASSERT_NE(chip->reviewMarker(), nullptr);
  EXPECT_EQ(chip->reviewMarker()->objectName(), "kanban-review-chip");
  EXPECT_GT(chip->reviewMarker()->width(), 8);
  EXPECT_EQ(kanbanReviewStateColor("qc_audit", chip.get()), UIKitColor::getWarning1(chip.get()));
  EXPECT_EQ(kanbanOnReviewStateColor("qc_audit"), 0xFF1B1B1Bu);
  EXPECT_EQ(kanbanOnReviewStateColor("rework"), 0xFFFFFFFFu);
  const auto dot = card("rework_requested", KanbanDensity::compact);
  EXPECT_EQ(dot->reviewMarker()->objectName(), "kanban-review-dot");
  EXPECT_EQ(dot->reviewMarker()->size(), QSize(8, 8));
  EXPECT_EQ(dot->copyButton(), nullptr);
  EXPECT_EQ(dot->datasetLink(), nullptr);
  // A status without a review colour draws nothing.
  EXPECT_FALSE(kanbanReviewStateColor("export_in_progress", nullptr));
  EXPECT_EQ(card("export_in_progress", KanbanDensity::comfortable)->reviewMarker()->size(), QSize(0, 0));
}

TEST_F(KanbanViewsTest, CopyButtonOnlyWhileHoveredAndLinkTapStaysOnTheLink) {
  Taps taps;
  auto config = KanbanBoardView::buildCard(fixedColumn(SequenceKanbanColumn::backlog), item("backlog"), taps.onItem(),
                                           taps.onDataset(), KanbanDensity::comfortable);
  KanbanCardView card(config);
  card.show();
  ASSERT_NE(card.copyButton(), nullptr);
  EXPECT_FALSE(card.copyButton()->isVisible());
  const QRgb rest = card.backgroundColor();
  hover(&card, true);
  EXPECT_TRUE(card.copyButton()->isVisible());
  EXPECT_NE(card.backgroundColor(), rest);
  click(card.copyButton());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "123e4567-e89b-12d3-a456-426614174000");
  EXPECT_TRUE(taps.items.empty());
  hover(&card, false);
  EXPECT_FALSE(card.copyButton()->isVisible());

  click(card.datasetLink());
  EXPECT_EQ(taps.datasets.size(), 1u);
  EXPECT_TRUE(taps.items.empty()) << "the link's tap is not the card's";
  click(&card);
  EXPECT_EQ(taps.items.size(), 1u);

  // A new theme recolours the card, its copy button included.
  const QRgb darkInk = card.copyButton()->shownColor();
  ostrel_ui_kit::applyOstrelAppTheme(false);
  EXPECT_NE(UIKitColor::getForeground3(&card), darkInk);
  EXPECT_EQ(card.copyButton()->shownColor(), UIKitColor::getForeground3(&card));
  EXPECT_EQ(card.backgroundColor(), UIKitColor::getAppCardColor(&card));
}

TEST_F(KanbanViewsTest, CompactApprovalDetail) {
  KanbanCardView::Config c;
  c.title = "run";
  c.uid = kUid;
  c.density = KanbanDensity::compact;
  c.approvalText = "Approval: Waiting for the customer's final word";
  KanbanCardView card(c);
  card.show();
  auto* detail = card.compactDetail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->objectName(), "kanban-card-compact-detail");
  EXPECT_EQ(detail->text(), "Waiting for the customer's final word");
  EXPECT_LE(detail->width(), 72);
  EXPECT_TRUE(detail->shownText().endsWith(QChar(0x2026)));
}

TEST_F(KanbanViewsTest, EmptyBoardShowsEveryColumn) {
  KanbanBoardView board(KanbanBoardColumn::columnsFromSequenceMetaList(nullptr, {}), {}, {},
                        KanbanDensity::comfortable);
  board.resize(2000, 600);
  board.show();
  EXPECT_EQ(board.scaffold()->columnViews().size(), 8u);
  EXPECT_EQ(board.findChildren<QWidget*>("kanban-column-header").size(), 8);
  EXPECT_EQ(board.findChildren<QWidget*>("kanban-column-empty").size(), 8);
  for (auto* header : board.findChildren<QWidget*>("kanban-column-header")) {
    EXPECT_EQ(header->property("count").toString(), "0");
  }
}

TEST_F(KanbanViewsTest, BoundedColumnsScrollUnboundedShowEverything) {
  std::vector<KanbanScaffoldColumn> columns;
  const auto tall = [](QWidget* context, int) {
    auto* w = new QWidget(context);
    w->setFixedSize(232, 100);
    return w;
  };
  columns.push_back({"many", 0xFFFF0000, 10, "none", tall, nullptr});
  columns.push_back({"custom", 0xFFFF0000, 0, "Nothing", nullptr, [](QWidget* c) { return new QWidget(c); }});
  {
    KanbanBoardScaffold bounded(columns, KanbanBoardHeight::bounded);
    bounded.resize(600, 400);
    bounded.show();
    platform::testing::pumpEvents(0);
    QScrollArea* list = bounded.columnScrollArea(0);
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->height(), 400 - 32);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(bounded.columnScrollArea(1), nullptr);
  }
  KanbanBoardScaffold unbounded(columns, KanbanBoardHeight::unbounded);
  EXPECT_EQ(unbounded.columnScrollArea(0), nullptr);
  EXPECT_GE(unbounded.height(), 24 + 8 + 10 * 100 + 9 * 6);
}

TEST_F(KanbanViewsTest, SwimlanesCollapseByIdAndSurviveNewLists) {
  KanbanBoardWithSwimlanesView none({}, {}, {}, KanbanDensity::comfortable);
  EXPECT_EQ(none.findChildren<QWidget*>("kanban-swimlane-header").size(), 0);
  bool saysNoSequences = false;
  for (auto* w : none.findChildren<QWidget*>()) saysNoSequences |= w->accessibleName() == "No sequences";
  EXPECT_TRUE(saysNoSequences);

  const auto lanes = createSwimlanesFromSequences(nullptr, {}, KanbanGroupBy::none);
  KanbanBoardWithSwimlanesView view(lanes, {}, {}, KanbanDensity::comfortable);
  view.resize(1200, 800);
  view.show();
  ASSERT_NE(view.swimlaneHeader("all"), nullptr);
  ASSERT_NE(view.swimlaneBoard("all"), nullptr);
  bool countsNone = false;
  for (auto* w : view.swimlaneHeader("all")->findChildren<QWidget*>()) {
    countsNone |= w->accessibleName() == QString::fromUtf8("\u00B7 0 sequences");
  }
  EXPECT_TRUE(countsNone);
  {
    // Without cards the mini bar is all border colour.
    auto* bar = view.swimlaneHeader("all")->findChild<QWidget*>("kanban-swimlane-minibar");
    const QImage image = bar->grab().toImage();
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), UIKitColor::getBorder2(bar));
  }
  click(view.swimlaneHeader("all"));
  platform::testing::pumpEvents(0);
  EXPECT_EQ(view.collapsedSwimlaneIds(), std::set<QString>{"all"});
  EXPECT_EQ(view.swimlaneBoard("all"), nullptr);
  ASSERT_NE(view.swimlaneHeader("all"), nullptr) << "the header stays";
  EXPECT_NE(view.swimlaneHeader("all")->findChild<QWidget*>("kanban-swimlane-minibar"), nullptr);
  view.setSwimlanes(lanes);
  EXPECT_EQ(view.swimlaneBoard("all"), nullptr) << "still collapsed under the same id";
  click(view.swimlaneHeader("all"));
  platform::testing::pumpEvents(0);
  EXPECT_NE(view.swimlaneBoard("all"), nullptr);
}

TEST_F(KanbanViewsTest, MiniBarSegmentsFollowTheCardCounts) {
  const auto columns = KanbanBoardColumn::columnsFromItems(
      nullptr, {item("rework_requested"), item("customer_approved"), item("customer_approved"), item("customer_approved")});
  KanbanBoardWithSwimlanesView view({{{"lane", "Lane"}, columns}}, {}, {}, KanbanDensity::comfortable);
  view.resize(1200, 600);
  view.show();
  auto* bar = view.swimlaneHeader("lane")->findChild<QWidget*>("kanban-swimlane-minibar");
  ASSERT_NE(bar, nullptr);
  const QImage image = bar->grab().toImage();
  EXPECT_EQ(image.pixel(17, 3), UIKitColor::getAccent2(bar)) << "a quarter of 140 pixels for Rework";
  EXPECT_EQ(image.pixel(60, 3), UIKitColor::getSuccess2(bar));
  EXPECT_EQ(image.pixel(122, 3), UIKitColor::getSuccess2(bar));
}

TEST_F(KanbanViewsTest, SwimlanesAreMadeAsTheListScrolls) {
  std::vector<KanbanSwimlaneData> lanes;
  for (int i = 0; i < 30; ++i) {
    lanes.push_back({{QString::number(i), QString::number(i)}, KanbanBoardColumn::columnsFromSequenceMetaList(nullptr, {})});
  }
  KanbanBoardWithSwimlanesView view(lanes, {}, {}, KanbanDensity::compact);
  view.resize(1200, 300);
  view.show();
  platform::testing::pumpEvents(0);
  const std::size_t first = view.builtSwimlaneCount();
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, 30u);
  EXPECT_EQ(view.swimlaneBoard("29"), nullptr);
  for (int i = 0; i < 100 && view.builtSwimlaneCount() < 30; ++i) {
    auto* bar = view.scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    platform::testing::pumpEvents(0);
  }
  EXPECT_EQ(view.builtSwimlaneCount(), 30u);
  EXPECT_NE(view.swimlaneBoard("29"), nullptr);
}

TEST_F(KanbanViewsTest, ToolbarAndSegments) {
  std::vector<KanbanGroupBy> groupBys;
  std::vector<KanbanDensity> densities;
  KanbanToolbar toolbar({.groupBy = KanbanGroupBy::owner,
                         .onGroupByChanged = [&](KanbanGroupBy g) { groupBys.push_back(g); },
                         .density = KanbanDensity::comfortable,
                         .onDensityChanged = [&](KanbanDensity d) { densities.push_back(d); },
                         .sequenceCount = 12,
                         .showGroupBy = true});
  toolbar.resize(900, toolbar.heightForWidth(900));
  toolbar.show();
  ASSERT_EQ(toolbar.items().size(), 3u);
  click(toolbar.groupByControl()->segments()[2]);  // already selected
  EXPECT_TRUE(groupBys.empty());
  click(toolbar.groupByControl()->segments()[1]);
  EXPECT_EQ(groupBys, std::vector<KanbanGroupBy>{KanbanGroupBy::datasetType});
  click(toolbar.densityControl()->segments()[1]);
  EXPECT_EQ(densities, std::vector<KanbanDensity>{KanbanDensity::compact});
  EXPECT_GT(toolbar.heightForWidth(200), toolbar.heightForWidth(900)) << "items wrap onto new runs";

  // The owner may replace the toolbar from the handler itself.
  KanbanToolbar* replaced = nullptr;
  replaced = new KanbanToolbar({.onDensityChanged = [&](KanbanDensity d) {
    densities.push_back(d);
    delete replaced;
  }});
  replaced->show();
  click(replaced->densityControl()->segments()[1]);
  EXPECT_EQ(densities.size(), 2u);

  KanbanToolbar noGroupBy({.showGroupBy = false});
  EXPECT_EQ(noGroupBy.groupByControl(), nullptr);
  ASSERT_EQ(noGroupBy.items().size(), 2u);
  EXPECT_EQ(noGroupBy.items()[0]->findChild<QWidget*>("kanban-segmented-control"), noGroupBy.densityControl());
}

}  // namespace
}  // namespace ostrel_common
