#pragma once
// What every pictures tool does around its own pictures: the output folder from its argument,
// the kit made ready for still pictures, and saving each picture under its name and theme.
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <optional>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook::tools {

// Offscreen unless the caller chose a platform; call before the application object exists.
inline void preferOffscreen() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The folder named by the one argument, created when missing; none (with a message) otherwise.
// Also loads the fonts and turns motion off, so pictures show settled states.
inline std::optional<QString> prepareShots(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return std::nullopt;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return std::nullopt;
  }
  ostrel_ui_kit::loadOstrelFonts();
  ostrel_ui_kit::OsMotion::instance().setReduced(true);
  return out;
}

// Writes <out>/<name>-<dark|light>.png and counts it, or says why it could not.
inline void saveShot(const QImage& image, const QString& out, const QString& name, bool dark, int& written) {
  const QString path = QStringLiteral("%1/%2-%3.png").arg(out, name, dark ? "dark" : "light");
  if (image.save(path)) {
    ++written;
  } else {
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
  }
}

// The tool's exit code: success when at least one picture was written.
inline int finishShots(int written, const QString& out) {
  std::printf("wrote %d pictures to %s\n", written, qPrintable(out));
  return written > 0 ? 0 : 1;
}

}  // namespace varnook::tools
