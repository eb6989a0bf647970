#include "annotation_editor/src/editor_actions/submit_editor_action_cubit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <nlohmann/json.hpp>

#include "annotation_editor/src/editor_actions/simple_callback_editor_action_cubit.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using platform::testing::FakeResponse;
using platform::testing::FakeServer;

void pump(int turns = 5) {
  for (int i = 0; i < turns; ++i) QCoreApplication::processEvents();
}

// An editor with one figure tool and the given actions listed in its state.
struct Editor {
  explicit Editor(std::vector<std::shared_ptr<EditorActionCubit>> actions, std::vector<Value<Figure>> figures = {}) {
    auto state = emptyEditorState({typeid(TestFigure)}, std::move(figures));
    for (const auto& action : actions) state.editorActionStates.push_back(action->state());
    editor = std::make_unique<EditorCubit>(state, actions, FigureTools{{typeid(TestFigure), tool}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
  }
  ~Editor() { editor->close(); }
  std::shared_ptr<TestFigureTool> tool = std::make_shared<TestFigureTool>();
  std::unique_ptr<EditorCubit> editor;
};

// Turns the event loop until `done` holds or `ms` passed.
template <typename Done>
bool pumpUntil(Done done, int ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return done();
}

std::vector<std::string> uids(const std::vector<Value<Figure>>& figures) {
  std::vector<std::string> out;
  for (const auto& f : figures) out.push_back(f->uid());
  return out;
}

TEST(SubmitEditorAction, AvailabilityChecks) {
  auto byDefault = std::make_shared<SubmitEditorActionCubit>();
  auto whenLeavable = std::make_shared<SubmitEditorActionCubit>(showSubmitWheneverToolCanBeDeactivated);
  Editor e({byDefault, whenLeavable});
  // No figures, no tool: only the lenient check offers submit.
  EXPECT_FALSE(byDefault->state()->isAvailable());
  EXPECT_TRUE(whenLeavable->state()->isAvailable());
  e.editor->addFigure(figure("a"));
  EXPECT_TRUE(byDefault->state()->isAvailable());
  e.editor->onFigureActivated(figure("a"));
  EXPECT_FALSE(byDefault->state()->isAvailable());
  EXPECT_TRUE(whenLeavable->state()->isAvailable());
  e.tool->edit(1, /*valid=*/false);
  EXPECT_FALSE(whenLeavable->state()->isAvailable());
}

TEST(SubmitEditorAction, FinishesTheActiveToolAndSubmitsEveryFigureOncePerPress) {
  std::vector<std::vector<std::string>> received;
  SubmitEditorActionCubitProvider<TestFigure> provider(
      [&](std::vector<Value<Figure>> figures) -> QCoro::Task<> {
        received.push_back(uids(figures));
        co_return;
      },
      showSubmitWheneverToolCanBeDeactivated, nullptr, nullptr);
  Editor e({provider.cubit()}, {figure("a")});
  e.editor->onFigureCreateRequested(typeid(TestFigure));
  const std::string drawn = e.editor->state().activeFigureToolState->figure()->uid();

  e.editor->onEditorActionTriggered(SubmitEditorActionState::kId);
  pump();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (std::vector<std::string>{"a", drawn}));
  EXPECT_FALSE(e.editor->state().activeFigureToolState);

  // A second press with nothing changed still reaches the host.
  e.editor->onEditorActionTriggered(SubmitEditorActionState::kId);
  pump();
  EXPECT_EQ(received.size(), 2u);
  EXPECT_EQ(provider.cubit()->submitState().submissionCount(), 2);
}

TEST(SubmitEditorAction, ClosingTheActionBeforeTheTurnEndsSubmitsNothing) {
  auto action = std::make_shared<SubmitEditorActionCubit>(showSubmitWheneverToolCanBeDeactivated);
  Editor e({action}, {figure("a")});
  e.editor->onEditorActionTriggered(SubmitEditorActionState::kId);
  action->close();
  pump();
  EXPECT_EQ(action->submitState().submissionCount(), 0);
  EXPECT_FALSE(action->submitState().submittedFigures());
}

TEST(SubmitEditorAction, UnexpectedFigureTypesAreReportedAndStillSubmitted) {
  ReportedErrors errors;
  std::vector<std::string> received;
  SubmitEditorActionCubitProvider<TestFigure> provider(
      [&](std::vector<Value<Figure>> figures) -> QCoro::Task<> {
        received = uids(figures);
        co_return;
      },
      nullptr, nullptr, nullptr);
  Editor e({provider.cubit()}, {figure("a"), makeValue<OtherFigure>("o")});
  e.editor->onEditorActionTriggered(SubmitEditorActionState::kId);
  pump();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "o"}));
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], "There are unexpected figures in callback. Expected: TestFigure. Got: {OtherFigure}");
}

TEST(SubmitEditorAction, AGivenCubitIsNotClosedByTheProvider) {
  auto action = std::make_shared<SubmitEditorActionCubit>();
  {
    SubmitEditorActionCubitProvider<TestFigure> provider(nullptr, nullptr, action, nullptr);
    EXPECT_EQ(provider.cubit(), action);
  }
  EXPECT_FALSE(action->isClosed());
  action->close();
}

// The host's submission: the figure uids as one JSON body to the server.
QCoro::Task<> postFigures(platform::http::HttpClient& http, QUrl url, std::vector<Value<Figure>> figures,
                          int* answers = nullptr) {
  platform::http::Request request;
  request.method = "POST";
  request.url = url;
  request.body = QByteArray::fromStdString(nlohmann::json(uids(figures)).dump());
  auto sending = http.send(std::move(request));
  auto response = co_await std::move(sending);
  if (answers) ++*answers;
  if (!response.isSuccess()) throw std::runtime_error("Submission failed with status " + std::to_string(response.status));
}

TEST(SubmitEditorAction, AFailedSubmissionKeepsEveryFigureAndTellsTheUser) {
  FakeServer server;
  server.on("POST", "/submit", FakeResponse::text(500, "storage unavailable"));
  platform::http::HttpClient http;
  std::vector<std::string> failures;
  SubmitEditorActionCubitProvider<TestFigure> provider(
      [&](std::vector<Value<Figure>> figures) { return postFigures(http, server.url("/submit"), std::move(figures)); },
      showSubmitWheneverToolCanBeDeactivated, nullptr, [&](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          failures.emplace_back(e.what());
        }
      });
  Editor e({provider.cubit()}, {figure("a", 1), figure("b", 2)});
  e.editor->onFigureActivated(figure("b", 2));
  e.tool->edit(7);
  const auto before = e.editor->state().editableAndActiveFigures();

  e.editor->onEditorActionTriggered(SubmitEditorActionState::kId);
  ASSERT_TRUE(pumpUntil([&] { return !failures.empty(); }));

  ASSERT_EQ(failures, (std::vector<std::string>{"Submission failed with status 500"}));
  EXPECT_EQ(server.requests()[0].body, R"(["a","b"])");
  // The edit of "b" that was finished for the submission is still in the editor.
  EXPECT_EQ(e.editor->state().figures.copy(), before);
  EXPECT_EQ(e.editor->state().figures[1].as<TestFigure>()->data().value, 7);
  EXPECT_EQ(provider.pendingSubmissions(), 0);
}

TEST(SubmitEditorAction, AnAnswerAfterTheHostIsGoneChangesNothing) {
  FakeServer server;
  FakeResponse held = FakeResponse::text(500, "late");
  held.holdUntil = "answer";
  server.on("POST", "/submit", held);
  platform::http::HttpClient http;
  int failures = 0;
  int answers = 0;
  auto provider = std::make_unique<SubmitEditorActionCubitProvider<TestFigure>>(
      [&](std::vector<Value<Figure>> figures) {
        return postFigures(http, server.url("/submit"), std::move(figures), &answers);
      },
      showSubmitWheneverToolCanBeDeactivated, nullptr, [&](std::exception_ptr) { ++failures; });
  auto action = provider->cubit();
  Editor e({action}, {figure("a")});
  e.editor->onEditorActionTriggered(SubmitEditorActionState::kId);
  ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 1; }));
  EXPECT_EQ(provider->pendingSubmissions(), 1);

  provider.reset();
  server.release("answer");
  ASSERT_TRUE(pumpUntil([&] { return answers == 1; }));
  pumpUntil([] { return false; }, 50);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(e.editor->state().figures.size(), 1u);
}

TEST(CallbackEditorActions, EachPressRunsTheCallbackOnce) {
  int runs = 0;
  SimpleCallbackEditorActionCubitProvider<DemoSkipEditorActionCubit> provider(
      [&] { ++runs; }, [] { return std::make_shared<DemoSkipEditorActionCubit>(); });
  Editor e({provider.cubit()});
  e.editor->onEditorActionTriggered("DemoSkipEditorActionCubit");
  e.editor->onEditorActionTriggered("DemoSkipEditorActionCubit");
  pump();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(provider.cubit()->activated());

  // A provider that starts listening after a pulse does not run its callback for it.
  auto pulsed = std::make_shared<DemoNextEditorActionCubit>();
  platform::testing::run(pulsed->onTriggered());
  int late = 0;
  SimpleCallbackEditorActionCubitProvider<DemoNextEditorActionCubit> lateProvider([&] { ++late; },
                                                                                  [pulsed] { return pulsed; });
  EXPECT_EQ(lateProvider.cubit(), pulsed);
  EXPECT_EQ(late, 0);
}

TEST(CallbackEditorActions, IsolateSelectionFlipsAndTellsTheHost) {
  std::vector<bool> changes;
  IsolateSelectionEditorActionCubitProvider provider([&](bool isolated) { changes.push_back(isolated); },
                                                     [](const EditorCubitState& s) {
                                                       return static_cast<bool>(s.activeFigureToolState);
                                                     });
  Editor e({provider.cubit()}, {figure("a")});
  EXPECT_FALSE(provider.cubit()->state()->isAvailable());
  e.editor->onFigureActivated(figure("a"));
  EXPECT_TRUE(provider.cubit()->state()->isAvailable());
  e.editor->onEditorActionTriggered(IsolateSelectionEditorActionState::kId);
  e.editor->onEditorActionTriggered(IsolateSelectionEditorActionState::kId);
  pump();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(EditorActionConfigs, ALaterConfigurationOfTheSameIdWins) {
  auto action = std::make_shared<SubmitEditorActionCubit>();
  const auto builders = editorActionBuilders({CommonSubmitButtonConfig::buildSubmitButtonConfig(action),
                                              CommonSubmitButtonConfig::buildSubmitButtonConfigTextBase(action)});
  ASSERT_EQ(builders.size(), 2u);
  EXPECT_EQ(builders[1].first, "SubmitEditorAction");
  const auto element = builders[1].second(action->state());
  const auto* text = element->presentation().as<TextButtonPresentation>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Save and submit");
  EXPECT_EQ(text->elementKey(), "CommonSubmitButtonConfig");
  const auto icon = builders[0].second(action->state());
  EXPECT_EQ(icon->presentation().as<IconButtonPresentation>()->fields().icon, 0xF1D8u);
  action->close();
}

}  // namespace
}  // namespace annotation_editor
