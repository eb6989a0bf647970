// Cold start: from launching the app process to its first painted frame of the login page, with
// a fresh configuration folder each time (no stored session, so the guard shows login).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void BM_ColdStartToLoginFrame(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir home;
    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("VARNOOK_EXIT_AFTER_FIRST_FRAME", "1");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_RUNTIME_DIR", home.path());
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    app.start(VARNOOK_APP_PATH, {});
    bool seen = false;
    while (!seen && app.waitForReadyRead(20000)) {
      while (app.canReadLine()) {
        if (app.readLine().startsWith("first-frame")) seen = true;
      }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    app.waitForFinished(5000);
    if (app.state() != QProcess::NotRunning) app.kill(), app.waitForFinished(2000);
    if (!seen) {
      state.SkipWithError("the app never showed the login page");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ColdStartToLoginFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
